#pragma once
// The designer-field visitor: one describe(Fields&) per type reads its fields from JSON and writes them back.

#include "engine/Assets.h"
#include "engine/Curve.h"
#include "engine/EnumNames.h"
#include "engine/Math.h"
#include "engine/Object.h"

#include <nlohmann/json.hpp>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class GameObject;
class Component;
class AnimationCurve;

// A step left for when the whole tree stands (resolving a reference). Small plain closures are held in place, since
// every instantiation mid-run defers a few of them; others go through std::function.
class DeferredStep {
public:
    template <class F> DeferredStep(F f) {
        if constexpr (std::is_trivially_copyable_v<F> && sizeof(F) <= kInline && alignof(F) <= alignof(void*)) {
            new (held_) F(f);
            call_ = [](const unsigned char* held) { (*std::launder(reinterpret_cast<const F*>(held)))(); };
        } else {
            fn_ = std::move(f);
        }
    }
    void operator()() const {
        if (call_)
            call_(held_);
        else
            fn_();
    }

private:
    static constexpr size_t kInline = 32;
    void (*call_)(const unsigned char*) = nullptr;
    alignas(void*) unsigned char held_[kInline];
    std::function<void()> fn_;
};

// Where fields are read from: the file for error messages, the JSON path, and the references left to resolve.
// Its lists' storage is kept between contexts (every template instantiation makes one).
struct FieldContext {
    std::string file;
    std::vector<std::string> path;
    GameObject* root = nullptr; // references by path resolve from here
    std::vector<DeferredStep> deferred;
    int errors = 0;
    bool writing = false;
    GameObject* writeRoot = nullptr;

    FieldContext();
    ~FieldContext();
    FieldContext(const FieldContext&) = delete;
    FieldContext& operator=(const FieldContext&) = delete;

    std::string location() const;
    // "file: location", built in one piece (references keep it for a message after their scope has gone).
    std::string where() const;
    // where(), kept in storage that lasts while any context is alive: for the steps left to resolve.
    struct Place {
        uint32_t at = 0, size = 0;
    };
    Place KeepWhere() const;
    // Writes where() onto the end of out.
    void appendWhere(std::string& out) const;
    static std::string TextOf(Place p);
    void Error(const std::string& msg);
    // An error reported later, at a place saved with where().
    static void ErrorAt(const std::string& where, const std::string& msg);
    struct Scope {
        FieldContext& c;
        Scope(FieldContext& ctx, std::string seg) : c(ctx) { c.path.push_back(std::move(seg)); }
        ~Scope() { c.path.pop_back(); }
    };
    void ResolveDeferred();
};

template <class V, class Enable = void> struct FieldCodec;

template <class V>
concept Describable = requires(V v, Fields& f) { v.describe(f); };

class Fields {
public:
    // Reading: fields absent from the JSON keep their current values.
    Fields(const nlohmann::json& in, FieldContext& ctx) : in_(&in), ctx_(ctx), named_(std::move(spareNamed())) {
        named_.clear();
    }
    // Writing.
    Fields(nlohmann::json& out, FieldContext& ctx) : out_(&out), ctx_(ctx) {}
    ~Fields() {
        named_.clear();
        if (named_.capacity() > spareNamed().capacity()) spareNamed() = std::move(named_);
    }

    bool reading() const { return in_ != nullptr; }
    FieldContext& context() { return ctx_; }

    template <class V> Fields& operator()(const char* name, V& value) {
        if (in_) {
            if (!in_->is_object()) return *this;
            auto it = in_->find(name);
            if (it == in_->end()) return *this;
            named_.push_back(&it.key());
            if (it->is_null()) return *this;
            FieldContext::Scope s(ctx_, name);
            FieldCodec<V>::Read(*it, value, ctx_);
        } else {
            (*out_)[name] = FieldCodec<V>::Write(value, ctx_);
        }
        return *this;
    }

    // Keys of the input that no field named (reported as unknown by the caller).
    std::vector<std::string> unknownKeys(std::initializer_list<const char*> alsoKnown = {}) const;

private:
    const nlohmann::json* in_ = nullptr;
    nlohmann::json* out_ = nullptr;
    FieldContext& ctx_;
    // The input's keys that a field named (the keys themselves, which live as long as the input).
    std::vector<const std::string*> named_;
    // Every template instantiation reads its components' fields: the list's storage is kept between them (a
    // nested read simply starts a list of its own).
    static std::vector<const std::string*>& spareNamed() {
        thread_local std::vector<const std::string*> kept;
        return kept;
    }
};

// Reads every field of a describable value from an object, reporting keys no field names.
template <class V> void ReadDescribed(const nlohmann::json& j, V& v, FieldContext& ctx,
                                      std::initializer_list<const char*> alsoKnown = {}) {
    if (!j.is_object()) {
        ctx.Error("expected an object");
        return;
    }
    Fields f(j, ctx);
    v.describe(f);
    for (auto& k : f.unknownKeys(alsoKnown)) ctx.Error("unknown field \"" + k + "\"");
}

template <class V> nlohmann::json WriteDescribed(V& v, FieldContext& ctx) {
    nlohmann::json j = nlohmann::json::object();
    Fields f(j, ctx);
    v.describe(f);
    return j;
}

// ---- codecs ----

template <> struct FieldCodec<bool> {
    static void Read(const nlohmann::json& j, bool& v, FieldContext& c) {
        if (j.is_boolean())
            v = j.get<bool>();
        else if (j.is_number())
            v = j.get<double>() != 0;
        else
            c.Error("expected true or false");
    }
    static nlohmann::json Write(const bool& v, FieldContext&) { return v; }
};

// A value that tells its owner of each assignment (a collider's shape fields) is read and written as what it holds.
template <class V>
concept WatchedValue = requires { typename V::WatchedType; };
template <class V> struct FieldCodec<V, std::enable_if_t<WatchedValue<V>>> {
    using T = typename V::WatchedType;
    static void Read(const nlohmann::json& j, V& v, FieldContext& c) {
        T t = v;
        FieldCodec<T>::Read(j, t, c);
        v = t;
    }
    static nlohmann::json Write(const V& v, FieldContext& c) { return FieldCodec<T>::Write(v, c); }
};

template <class V> struct FieldCodec<V, std::enable_if_t<std::is_arithmetic_v<V> && !std::is_same_v<V, bool>>> {
    static void Read(const nlohmann::json& j, V& v, FieldContext& c) {
        if (j.is_number())
            v = static_cast<V>(j.get<double>());
        else if (j.is_boolean())
            v = static_cast<V>(j.get<bool>());
        else
            c.Error("expected a number");
    }
    static nlohmann::json Write(const V& v, FieldContext&) { return v; }
};

template <> struct FieldCodec<std::string> {
    static void Read(const nlohmann::json& j, std::string& v, FieldContext& c) {
        if (j.is_string())
            v = j.get<std::string>();
        else if (j.is_number())
            v = j.dump();
        else
            c.Error("expected a string");
    }
    static nlohmann::json Write(const std::string& v, FieldContext&) { return v; }
};

// Enumerations are stored by member name; numbers are accepted too.
template <class V> struct FieldCodec<V, std::enable_if_t<std::is_enum_v<V>>> {
    static void Read(const nlohmann::json& j, V& v, FieldContext& c);
    static nlohmann::json Write(const V& v, FieldContext&);
};

void ReadFloats(const nlohmann::json& j, float* out, int n, FieldContext& c, const char* names);

template <> struct FieldCodec<Vector2> {
    static void Read(const nlohmann::json& j, Vector2& v, FieldContext& c) { ReadFloats(j, &v.x, 2, c, "xy"); }
    static nlohmann::json Write(const Vector2& v, FieldContext&) { return {v.x, v.y}; }
};
template <> struct FieldCodec<Vector3> {
    static void Read(const nlohmann::json& j, Vector3& v, FieldContext& c) { ReadFloats(j, &v.x, 3, c, "xyz"); }
    static nlohmann::json Write(const Vector3& v, FieldContext&) { return {v.x, v.y, v.z}; }
};
template <> struct FieldCodec<Vector4> {
    static void Read(const nlohmann::json& j, Vector4& v, FieldContext& c) { ReadFloats(j, &v.x, 4, c, "xyzw"); }
    static nlohmann::json Write(const Vector4& v, FieldContext&) { return {v.x, v.y, v.z, v.w}; }
};
template <> struct FieldCodec<Rect> {
    static void Read(const nlohmann::json& j, Rect& v, FieldContext& c) { ReadFloats(j, &v.x, 4, c, "xywh"); }
    static nlohmann::json Write(const Rect& v, FieldContext&) { return {v.x, v.y, v.width, v.height}; }
};
// Three numbers are Euler degrees, four are a quaternion.
template <> struct FieldCodec<Quaternion> {
    static void Read(const nlohmann::json& j, Quaternion& v, FieldContext& c);
    static nlohmann::json Write(const Quaternion& v, FieldContext&) {
        Vector3 e = v.eulerAngles();
        return {e.x, e.y, e.z};
    }
};
// [r,g,b(,a)] in 0..1, or "#RRGGBB(AA)".
template <> struct FieldCodec<Color> {
    static void Read(const nlohmann::json& j, Color& v, FieldContext& c);
    static nlohmann::json Write(const Color& v, FieldContext&) { return {v.r, v.g, v.b, v.a}; }
};

template <class V, class A> struct FieldCodec<std::vector<V, A>> {
    static void Read(const nlohmann::json& j, std::vector<V, A>& v, FieldContext& c) {
        if (!j.is_array()) {
            c.Error("expected a list");
            return;
        }
        // Read in place: references inside items are resolved later through their addresses.
        v.clear();
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            FieldContext::Scope s(c, std::to_string(i));
            if constexpr (std::is_same_v<V, bool>) {
                bool b = false;
                FieldCodec<bool>::Read(j[i], b, c);
                v[i] = b;
            } else {
                FieldCodec<V>::Read(j[i], v[i], c);
            }
        }
    }
    static nlohmann::json Write(const std::vector<V, A>& v, FieldContext& c) {
        nlohmann::json a = nlohmann::json::array();
        for (auto& item : v) a.push_back(FieldCodec<V>::Write(item, c));
        return a;
    }
};

template <class V, size_t N> struct FieldCodec<std::array<V, N>> {
    static void Read(const nlohmann::json& j, std::array<V, N>& v, FieldContext& c) {
        if (!j.is_array()) {
            c.Error("expected a list");
            return;
        }
        for (size_t i = 0; i < N && i < j.size(); ++i) {
            FieldContext::Scope s(c, std::to_string(i));
            FieldCodec<V>::Read(j[i], v[i], c);
        }
    }
    static nlohmann::json Write(const std::array<V, N>& v, FieldContext& c) {
        nlohmann::json a = nlohmann::json::array();
        for (auto& item : v) a.push_back(FieldCodec<V>::Write(item, c));
        return a;
    }
};

template <class V> struct FieldCodec<std::map<std::string, V>> {
    static void Read(const nlohmann::json& j, std::map<std::string, V>& v, FieldContext& c) {
        if (!j.is_object()) {
            c.Error("expected an object");
            return;
        }
        v.clear();
        for (auto it = j.begin(); it != j.end(); ++it) {
            FieldContext::Scope s(c, it.key());
            FieldCodec<V>::Read(it.value(), v[it.key()], c);
        }
    }
    static nlohmann::json Write(const std::map<std::string, V>& v, FieldContext& c) {
        nlohmann::json o = nlohmann::json::object();
        for (auto& [k, item] : v) o[k] = FieldCodec<V>::Write(item, c);
        return o;
    }
};

// Plain records with their own describe().
template <class V> struct FieldCodec<V, std::enable_if_t<Describable<V> && !std::is_base_of_v<Object, V>>> {
    static void Read(const nlohmann::json& j, V& v, FieldContext& c) { ReadDescribed(j, v, c); }
    static nlohmann::json Write(const V& v, FieldContext& c) { return WriteDescribed(const_cast<V&>(v), c); }
};

// References inside a tree by path from its root ("" or "." is the root itself; "A/B" a descendant);
// "/Name" finds an object anywhere in the loaded scenes.
namespace detail {
GameObject* resolveObjectPath(GameObject* root, const std::string& path);
Object* findObjectById(uint64_t id);
nlohmann::json writeObjectRef(const Object* target, FieldContext& c);
GameObject* objectOf(Object* o);
} // namespace detail

template <class T> struct FieldCodec<Ref<T>> {
    static void Read(const nlohmann::json& j, Ref<T>& v, FieldContext& c) {
        GameObject* root = c.root;
        if (j.is_object() && j.contains("$object")) {
            uint64_t id = j["$object"].get<uint64_t>();
            c.deferred.push_back([&v, id] { v = resolve(detail::objectOf(detail::findObjectById(id))); });
            return;
        }
        if (!j.is_string()) {
            c.Error("expected a path to an object");
            return;
        }
        // The path is read where it stands in the source, which outlives the resolving; only the place it was
        // read from is copied, for the message.
        const std::string* path = j.get_ptr<const std::string*>();
        c.deferred.push_back([&v, path, root, where = c.KeepWhere()] {
            GameObject* go = detail::resolveObjectPath(root, *path);
            v = resolve(go);
            if (!v) FieldContext::ErrorAt(FieldContext::TextOf(where), "reference \"" + *path + "\" was not found");
        });
    }
    static nlohmann::json Write(const Ref<T>& v, FieldContext& c) {
        return v ? detail::writeObjectRef(dynamic_cast<const Object*>(v.get()), c) : nlohmann::json("");
    }
    static T* resolve(GameObject* go);
};

template <> struct FieldCodec<std::shared_ptr<Template>> {
    static void Read(const nlohmann::json& j, std::shared_ptr<Template>& v, FieldContext& c);
    static nlohmann::json Write(const std::shared_ptr<Template>& v, FieldContext&);
};

template <class T> struct FieldCodec<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<DataAsset, T>>> {
    static void Read(const nlohmann::json& j, std::shared_ptr<T>& v, FieldContext& c) {
        if (j.is_string()) {
            auto a = Assets::LoadData(j.get<std::string>());
            v = std::dynamic_pointer_cast<T>(a);
            if (!v) c.Error("data asset \"" + j.get<std::string>() + "\" is missing or of another type");
        } else if (j.is_object()) {
            v = std::dynamic_pointer_cast<T>(Assets::DataFromJson(j, c.location()));
        } else {
            c.Error("expected the path of a data asset");
        }
    }
    static nlohmann::json Write(const std::shared_ptr<T>& v, FieldContext&) {
        return v ? nlohmann::json(v->assetPath) : nlohmann::json("");
    }
};

template <class V>
void FieldCodec<V, std::enable_if_t<std::is_enum_v<V>>>::Read(const nlohmann::json& j, V& v, FieldContext& c) {
    if (j.is_string()) {
        if (!TryParseEnum<V>(j.get<std::string>(), v, true)) c.Error("unknown value \"" + j.get<std::string>() + "\"");
    } else if (j.is_number_integer()) {
        v = static_cast<V>(j.get<int64_t>());
    } else {
        c.Error("expected a name");
    }
}

template <class V> nlohmann::json FieldCodec<V, std::enable_if_t<std::is_enum_v<V>>>::Write(const V& v, FieldContext&) {
    auto n = EnumToString(v);
    if (n.empty()) return static_cast<int64_t>(v);
    return std::string(n);
}

// [[time, value, inTangent, outTangent], ...] or {"keys": [...], "pre": "Clamp", "post": "Loop"}.
template <> struct FieldCodec<AnimationCurve> {
    static void Read(const nlohmann::json& j, AnimationCurve& v, FieldContext& c);
    static nlohmann::json Write(const AnimationCurve& v, FieldContext&);
};

} // namespace engine

#include "engine/GameObject.h"

namespace engine {
template <class T> T* FieldCodec<Ref<T>>::resolve(GameObject* go) {
    if (!go) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>) {
        return go;
    } else if constexpr (std::is_same_v<T, Transform>) {
        return go->transform();
    } else {
        return go->GetComponent<T>();
    }
}
} // namespace engine
