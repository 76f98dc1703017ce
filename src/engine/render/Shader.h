#pragma once
// Shaders found by name (the small built-in set the devices know), property ids and global shader values.

#include "engine/Blocks.h"
#include "engine/Math.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Texture2D;

enum class BlendMode { Opaque, Alpha, Additive };

// Default render queues (lower draws first).
struct RenderQueue {
    static constexpr int Background = 1000;
    static constexpr int Geometry = 2000;
    static constexpr int AlphaTest = 2450;
    static constexpr int Transparent = 3000;
    static constexpr int Overlay = 4000;
};

// A typed value stored by property id: colours and vectors share the four floats.
struct ShaderValue {
    enum class Type { Float, Vector, Texture } type = Type::Float;
    Vector4 v;
    std::shared_ptr<Texture2D> texture;
};

// A small id → value table used by materials and by the globals.
class PropertyBlock {
public:
    const ShaderValue* Find(int id) const;
    void Set(int id, ShaderValue v);
    bool Has(int id) const { return Find(id) != nullptr; }
    void Clear() { entries_.clear(); }
    const BlockVector<std::pair<int, ShaderValue>>& entries() const { return entries_; }

private:
    BlockVector<std::pair<int, ShaderValue>> entries_;
};

class Shader {
public:
    // The built-in shaders: "Lit", "Unlit", "Transparent" (also "UnlitTransparent"), "Additive", "Glow", "Sky",
    // "UI" and "Fade". Unknown names log a warning and give null. The lookup ignores case.
    static const Shader* Find(std::string_view name);
    static const std::vector<const Shader*>& all();

    const std::string& name() const { return name_; }
    BlendMode blend() const { return blend_; }
    bool zWrite() const { return zWrite_; }
    bool lit() const { return lit_; }
    int renderQueue() const { return queue_; }

    // Stable small ids for property names ("_Color" → id); the same name always gives the same id.
    static int PropertyToID(std::string_view name);
    static const std::string& IDToName(int id);

    // Values every material can read when it does not set them itself (fog, sky gradient...).
    static void SetGlobalColor(int id, Color c);
    static void SetGlobalColor(std::string_view name, Color c) { SetGlobalColor(PropertyToID(name), c); }
    static void SetGlobalFloat(int id, float f);
    static void SetGlobalFloat(std::string_view name, float f) { SetGlobalFloat(PropertyToID(name), f); }
    static void SetGlobalVector(int id, Vector4 v);
    static void SetGlobalVector(std::string_view name, Vector4 v) { SetGlobalVector(PropertyToID(name), v); }
    static void SetGlobalTexture(int id, std::shared_ptr<Texture2D> t);
    static Color GetGlobalColor(int id);
    static Color GetGlobalColor(std::string_view name) { return GetGlobalColor(PropertyToID(name)); }
    static float GetGlobalFloat(int id);
    static float GetGlobalFloat(std::string_view name) { return GetGlobalFloat(PropertyToID(name)); }
    static Vector4 GetGlobalVector(int id);
    static const PropertyBlock& globals();
    // Tests: forget every global value.
    static void ClearGlobals();

    Shader(std::string name, BlendMode blend, bool zWrite, bool lit, int queue)
        : name_(std::move(name)), blend_(blend), zWrite_(zWrite), lit_(lit), queue_(queue) {}

private:
    std::string name_;
    BlendMode blend_;
    bool zWrite_, lit_;
    int queue_;
};

// Property ids the engine itself reads.
struct ShaderIDs {
    static int Color();
    static int MainTex();
    static int EmissionColor();
    static int MainColor();
    static int TintColor();
    static int Falloff();
    static int UseVertexColor();
    static int SkyTop();
    static int SkyBottom();
    static int SkyOffset();
};

} // namespace engine
