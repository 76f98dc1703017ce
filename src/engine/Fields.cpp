/*
 * Converts field values from and to JSON, with a context that tracks where in the data the reader
 * is. Codecs report a wrong shape through FieldContext::Error, which counts it and logs the file
 * and path, and then reading goes on. Contexts recycle their buffers through a per-thread store,
 * which also holds the location texts kept for later messages. The functions at the end turn
 * object references into paths or ids and look them up again.
 */
#include "engine/Fields.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

namespace {
// Buffers left by a destroyed context, emptied but handed on so the next one can reuse their
// memory.
struct KeptContext {
    std::string file;
    std::vector<std::string> path;
    std::vector<DeferredStep> deferred;
};
struct ContextStore {
    std::vector<KeptContext> spare;
    std::string places; // KeepWhere's texts, dropped when the last context goes
    int alive = 0;
};
ContextStore& store() {
    // One store per thread needs no lock, but a context must be destroyed on the thread that made
    // it, or the alive counts of both threads go wrong.
    thread_local ContextStore s;
    return s;
}
} // namespace

FieldContext::FieldContext() {
    ContextStore& s = store();
    ++s.alive;
    if (s.spare.empty()) return;
    KeptContext& k = s.spare.back();
    file = std::move(k.file);
    path = std::move(k.path);
    deferred = std::move(k.deferred);
    s.spare.pop_back();
}

FieldContext::~FieldContext() {
    ContextStore& s = store();
    file.clear();
    path.clear();
    // Steps that were never resolved are dropped here without running.
    deferred.clear();
    s.spare.push_back({std::move(file), std::move(path), std::move(deferred)});
    // Kept texts last while any context of this thread is alive, so a Place can outlive the
    // context that made it.
    if (--s.alive == 0) s.places.clear();
}

FieldContext::Place FieldContext::KeepWhere() const {
    std::string& places = store().places;
    Place p;
    // An offset stays valid when the string grows and moves, where a pointer would not. With 10
    // characters already stored, file "a" and path "b" append "a: /b", giving at = 10 and size =
    // 5.
    p.at = static_cast<uint32_t>(places.size());
    appendWhere(places);
    p.size = static_cast<uint32_t>(places.size() - p.at);
    return p;
}

void FieldContext::appendWhere(std::string& out) const {
    out += file;
    out += ": ";
    if (path.empty()) out += '/';
    for (auto& seg : path) {
        out += '/';
        out += seg;
    }
}

std::string FieldContext::TextOf(Place p) {
    const std::string& places = store().places;
    // A range beyond the stored text gives an empty string. Only the range is checked, so a Place
    // must not be used after its texts are dropped.
    return p.at + p.size <= places.size() ? places.substr(p.at, p.size) : std::string();
}

std::string FieldContext::location() const {
    std::string s;
    for (auto& p : path) s += "/" + p;
    return s.empty() ? "/" : s;
}

std::string FieldContext::where() const {
    // The 3 covers ": " and the lone "/" written for an empty path, so one reservation is enough.
    size_t n = file.size() + 3;
    for (auto& p : path)
        n += p.size() + 1;
    std::string s;
    s.reserve(n);
    appendWhere(s);
    return s;
}

void FieldContext::Error(const std::string& msg) {
    ++errors;
    ErrorAt(where(), msg);
}

void FieldContext::ErrorAt(const std::string& where, const std::string& msg) {
    Log::Error(where + ": " + msg);
}

void FieldContext::ResolveDeferred() {
    // The list is run from a spare one, so that steps deferred while it runs wait for the next call as before.
    FieldContext running;
    // Walking the member list itself would be unsound, since a step that defers another could
    // reallocate it under the loop.
    running.deferred.swap(deferred);
    for (auto& fn : running.deferred)
        fn();
}

std::vector<std::string> Fields::unknownKeys(std::initializer_list<const char*> alsoKnown) const {
    std::vector<std::string> out;
    if (!in_ || !in_->is_object()) return out;
    for (auto it = in_->begin(); it != in_->end(); ++it) {
        const std::string& k = it.key();
        // Compares addresses, not text: named_ points at the key strings inside this very object,
        // which must stay unchanged between reading the fields and this call.
        if (std::find(named_.begin(), named_.end(), &k) != named_.end()) continue;
        bool known = false;
        for (const char* a : alsoKnown) known |= k == a;
        if (!known && !k.empty() && k[0] != '#') out.push_back(k); // "#..." keys are designer comments
    }
    return out;
}

void ReadFloats(const nlohmann::json& j, float* out, int n, FieldContext& c, const char* names) {
    if (j.is_array()) {
        if (static_cast<int>(j.size()) != n) {
            c.Error("expected " + std::to_string(n) + " numbers");
            return;
        }
        // Every element is checked before the first is stored, so a bad list leaves out untouched.
        for (int i = 0; i < n; ++i) {
            if (!j[static_cast<size_t>(i)].is_number()) {
                c.Error("expected numbers");
                return;
            }
        }
        for (int i = 0; i < n; ++i) out[i] = j[static_cast<size_t>(i)].get<float>();
    } else if (j.is_object()) {
        // Each letter of names is a key of its own, and a missing or non-numeric one keeps the old
        // value: {"y": 2} with "xyz" sets only out[1].
        for (int i = 0; i < n; ++i) {
            std::string k(1, names[i]);
            if (j.contains(k) && j[k].is_number()) out[i] = j[k].get<float>();
        }
    } else if (j.is_number() && n == 3) {
        // A single number for a scale-like vector.
        out[0] = out[1] = out[2] = j.get<float>();
    } else {
        c.Error("expected a list of " + std::to_string(n) + " numbers");
    }
}

void FieldCodec<Quaternion>::Read(const nlohmann::json& j, Quaternion& v, FieldContext& c) {
    if (j.is_array() && j.size() == 4) {
        float q[4];
        ReadFloats(j, q, 4, c, "xyzw");
        v = Quaternion{q[0], q[1], q[2], q[3]}.normalized();
    } else {
        // Whatever is not a list of four is read as Euler angles: three numbers, an object with x,
        // y and z, or one number for all three.
        Vector3 e;
        ReadFloats(j, &e.x, 3, c, "xyz");
        v = Quaternion::Euler(e);
    }
}

void FieldCodec<Color>::Read(const nlohmann::json& j, Color& v, FieldContext& c) {
    if (j.is_string()) {
        if (!Color::TryParseHex(j.get<std::string>().c_str(), v)) c.Error("expected a colour like \"#RRGGBB\"");
    } else if (j.is_array() && j.size() == 3) {
        float f[3];
        ReadFloats(j, f, 3, c, "rgb");
        v = {f[0], f[1], f[2], 1.0f};
    } else {
        // Writes through the address of r, so r, g, b and a must be adjacent floats in that order.
        // An object may name some channels only, and the others keep their values.
        ReadFloats(j, &v.r, 4, c, "rgba");
    }
}

void FieldCodec<AnimationCurve>::Read(const nlohmann::json& j, AnimationCurve& v, FieldContext& c) {
    const nlohmann::json* keys = &j;
    if (j.is_object()) {
        if (!j.contains("keys")) {
            c.Error("a curve needs \"keys\"");
            return;
        }
        keys = &j["keys"];
        // An absent or non-string mode leaves the curve's present one, and an unknown name does
        // too after an error is reported.
        auto wrap = [&](const char* k, CurveWrapMode& m) {
            if (!j.contains(k) || !j[k].is_string()) return;
            std::string w = j[k].get<std::string>();
            if (w == "Loop") m = CurveWrapMode::Loop;
            else if (w == "PingPong") m = CurveWrapMode::PingPong;
            else if (w == "Clamp") m = CurveWrapMode::Clamp;
            else c.Error("unknown wrap mode \"" + w + "\"");
        };
        wrap("pre", v.preWrapMode);
        wrap("post", v.postWrapMode);
    }
    if (!keys->is_array()) {
        c.Error("expected a list of keys");
        return;
    }
    std::vector<Keyframe> out;
    for (size_t i = 0; i < keys->size(); ++i) {
        const auto& k = (*keys)[i];
        FieldContext::Scope s(c, std::to_string(i));
        if (!k.is_array() || k.size() < 2 || k.size() > 4) {
            c.Error("a key is [time, value] or [time, value, inTangent, outTangent]");
            // Only the malformed key is skipped; the remaining ones still make up the curve.
            continue;
        }
        float f[4] = {0, 0, 0, 0};
        for (size_t n = 0; n < k.size(); ++n) f[n] = k[n].is_number() ? k[n].get<float>() : 0.0f;
        // A key of three numbers uses the third for both tangents: [1, 2, 3] enters and leaves
        // with slope 3, while [1, 2] is flat on both sides.
        out.push_back({f[0], f[1], f[2], k.size() == 4 ? f[3] : f[2]});
    }
    v.keys = std::move(out);
    // The data may list keys in any order, but Evaluate needs them sorted.
    v.SortKeys();
}

nlohmann::json FieldCodec<AnimationCurve>::Write(const AnimationCurve& v, FieldContext&) {
    nlohmann::json a = nlohmann::json::array();
    for (auto& k : v.keys) a.push_back({k.time, k.value, k.inTangent, k.outTangent});
    return a;
}

namespace detail {

GameObject* resolveObjectPath(GameObject* root, const std::string& path) {
    // A leading slash searches from the top and needs no root: "/Door/Knob" looks up "Door/Knob".
    // Other paths are relative to root and give null without one.
    if (!path.empty() && path[0] == '/') return GameObject::Find(std::string_view(path).substr(1));
    if (!root) return nullptr;
    // The empty path means the root itself, which matches the text writeObjectRef builds when no
    // parent step is needed.
    if (path.empty() || path == ".") return root;
    Transform* t = root->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

Object* findObjectById(uint64_t id) {
    // Walks the whole world, so the cost grows with its objects and components. Objects no longer
    // alive are passed over together with their components.
    for (GameObject* g : World::current().objects()) {
        if (!g->alive()) continue;
        if (g->instanceId() == id) return g;
        if (g->transform()->instanceId() == id) return g->transform();
        for (auto& c : g->components())
            if (c->instanceId() == id) return c.get();
    }
    return nullptr;
}

GameObject* objectOf(Object* o) {
    if (!o) return nullptr;
    if (auto* g = dynamic_cast<GameObject*>(o)) return g;
    if (auto* t = dynamic_cast<Transform*>(o)) return t->gameObject();
    if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject();
    // Other kinds of object belong to no game object; the null makes writeObjectRef fall back to
    // the id.
    return nullptr;
}

nlohmann::json writeObjectRef(const Object* target, FieldContext& c) {
    GameObject* go = objectOf(const_cast<Object*>(target));
    if (go && c.writeRoot && go->transform()->IsChildOf(c.writeRoot->transform())) {
        std::string p;
        // Climbs from the target to the root, putting each name in front: for C under B under the
        // root, p is "C" and then "B/C". A component is written as the path of its game object.
        for (Transform* t = go->transform(); t && t != c.writeRoot->transform(); t = t->parent())
            p = p.empty() ? t->gameObject()->name() : t->gameObject()->name() + "/" + p;
        return p;
    }
    // Targets outside the written tree are stored by instance id, and a null target as 0.
    return nlohmann::json{{"$object", target ? target->instanceId() : 0}};
}

} // namespace detail

} // namespace engine
