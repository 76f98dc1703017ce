#pragma once
// Render assets made by code (meshes, materials, textures) registered by name, so that templates and data can
// name them; also gives unregistered assets a weak automatic name so that object copies keep sharing them.

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// A process-unique id for a render asset; a copied asset gets a new one (device caches key on it).
struct AssetId {
    uint64_t value;
    AssetId() : value(next()) {}
    AssetId(const AssetId&) : AssetId() {}
    AssetId& operator=(const AssetId&) { return *this; }

private:
    static uint64_t next() {
        static std::atomic<uint64_t> n{1};
        return n++;
    }
};

template <class T> class NamedLibrary {
public:
    // Replaces an earlier asset of the same name (names ignore case).
    static void Register(const std::string& name, std::shared_ptr<T> asset) {
        if (name.empty() || !asset) return;
        state().strong[lower(name)] = std::move(asset);
    }
    static void Unregister(const std::string& name) { state().strong.erase(lower(name)); }
    // Null when the name is unknown (callers log with their own context).
    static std::shared_ptr<T> Find(std::string_view name) {
        auto& s = state();
        std::string key = lower(name);
        if (auto it = s.strong.find(key); it != s.strong.end()) return it->second;
        if (auto it = s.weak.find(key); it != s.weak.end()) {
            if (auto p = it->second.lock()) return p;
            s.weak.erase(it);
        }
        if (s.builtin)
            if (auto p = s.builtin(key)) {
                s.strong[key] = p;
                return p;
            }
        return nullptr;
    }
    // The registered name of an asset; an unregistered one gets a weak name "#<kind><n>" that lives with it.
    static std::string NameOf(const std::shared_ptr<T>& asset) {
        if (!asset) return "";
        auto& s = state();
        for (auto& [k, v] : s.strong)
            if (v == asset) return k;
        for (auto it = s.weak.begin(); it != s.weak.end();) {
            auto p = it->second.lock();
            if (!p) {
                it = s.weak.erase(it);
                continue;
            }
            if (p == asset) return it->first;
            ++it;
        }
        std::string n = "#" + s.kind + std::to_string(++s.counter);
        s.weak[n] = asset;
        return n;
    }
    // Tests: forget every registered asset (built-ins come back on demand).
    static void Clear() {
        state().strong.clear();
        state().weak.clear();
    }
    // Set once by the asset type: makes built-in assets by name on first use.
    static void SetBuiltins(std::string kind, std::function<std::shared_ptr<T>(std::string_view)> f) {
        state().kind = std::move(kind);
        state().builtin = std::move(f);
    }

private:
    struct State {
        std::map<std::string, std::shared_ptr<T>> strong;
        std::map<std::string, std::weak_ptr<T>> weak;
        std::function<std::shared_ptr<T>(std::string_view)> builtin;
        std::string kind = "asset";
        uint64_t counter = 0;
    };
    static State& state() {
        static State s;
        return s;
    }
    static std::string lower(std::string_view n) {
        std::string s(n);
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
        return s;
    }
};

class Mesh;
class Material;
class Texture2D;
// Built-in meshes by name: "box", "cube", "roundedbox", "cylinder", "cone", "sphere", "capsule", "plane", "quad".
using MeshLibrary = NamedLibrary<Mesh>;
using MaterialLibrary = NamedLibrary<Material>;
// Built-in textures: "white", "softSpot".
using TextureLibrary = NamedLibrary<Texture2D>;

} // namespace engine
