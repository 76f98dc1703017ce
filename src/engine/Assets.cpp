/*
 * Loads templates and data assets from JSON through two caches, builds object trees from template
 * nodes, and writes live trees back to JSON. The Instantiate overloads all build through
 * instantiateJson, which makes the tree under an inactive root, resolves the references put off
 * during the build, and only then activates. Copying a live object takes the same road:
 * SaveTemplate turns it into JSON, which is built like a loaded template. Bad input is reported
 * through the FieldContext that travels with the build, and the build goes on with the remaining
 * nodes. The caches are static and take no lock.
 */
#include "engine/Assets.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Resources.h"
#include "engine/World.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

namespace engine {

namespace {

// The lambda takes unsigned char because tolower is undefined for the negative values a plain char
// can hold. Paths that differ only in letter case share one cache key.
std::string lower(std::string_view s) {
    std::string o(s);
    std::transform(o.begin(), o.end(), o.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return o;
}

// Both maps hold a counted reference, so an entry lives until ForgetUnheldTemplates or ClearCache
// drops it, and whoever was handed the object can outlive the entry.
struct Cache {
    std::unordered_map<std::string, std::shared_ptr<Template>> templates;
    std::unordered_map<std::string, std::shared_ptr<DataAsset>> data;
};
Cache& cache() {
    static Cache c;
    return c;
}

// A new node key must be added here as well as read below, or build reports it as unknown.
const char* const kNodeKeys[] = {"name",     "tag",   "layer",      "active",   "position",
                                 "rotation", "scale", "components", "children", "template"};

// A key that starts with '#' is accepted without being read, so a node can carry a note such as
// "#why".
bool isNodeKey(const std::string& k) {
    for (const char* n : kNodeKeys)
        if (k == n) return true;
    return !k.empty() && k[0] == '#';
}

// The state of one instantiation: depth guards the recursion and pendingActive gathers nested
// roots, so instantiateJson makes a new Builder for each call.
struct Builder {
    int depth = 0;

    // Builds one node under parent. The root is created inactive; its wanted state is returned in rootActive.
    GameObject* build(const nlohmann::json& node, Transform* parent, FieldContext& ctx, bool isRoot, bool* rootActive) {
        if (!node.is_object()) {
            ctx.Error("expected an object node");
            return nullptr;
        }
        // Children and nested templates share this count. An inclusion takes two levels, one for
        // the node that names the template and one for the template's own root, so a template
        // whose child includes itself stops at level 65, after 32 rounds. The early return undoes
        // its own increment so that later siblings start from the right depth.
        if (++depth > 64) {
            --depth;
            ctx.Error("templates nest too deeply (a template that includes itself?)");
            return nullptr;
        }
        GameObject* go = nullptr;
        if (node.contains("template")) {
            go = buildNested(node, parent, ctx, isRoot, rootActive);
        } else {
            bool active = true;
            if (node.contains("active")) FieldCodec<bool>::Read(node["active"], active, ctx);
            std::string name = node.value("name", std::string("GameObject"));
            // The root starts inactive whatever its node says, which holds the whole tree back
            // while components and references are still being filled in. Children can take their
            // own flag at once because they sit under that inactive root.
            go = World::current().CreateObject(name, parent, isRoot ? false : active);
            if (isRoot && rootActive) *rootActive = active;
            // The first object made in a context becomes its root, and this is set before any of
            // its components or children are read.
            if (!ctx.root) ctx.root = go;
            applyPlacement(node, go, ctx);
            if (auto it = node.find("components"); it != node.end()) {
                FieldContext::Scope s(ctx, "components");
                if (!it->is_array()) {
                    ctx.Error("expected a list of components");
                } else {
                    for (size_t i = 0; i < it->size(); ++i) {
                        FieldContext::Scope si(ctx, std::to_string(i));
                        addComponent((*it)[i], go, ctx);
                    }
                }
            }
            if (auto it = node.find("children"); it != node.end()) {
                FieldContext::Scope s(ctx, "children");
                if (!it->is_array()) {
                    ctx.Error("expected a list of children");
                } else {
                    for (size_t i = 0; i < it->size(); ++i) {
                        FieldContext::Scope si(ctx, std::to_string(i));
                        build((*it)[i], go->transform(), ctx, false, nullptr);
                    }
                }
            }
            // A misspelt key such as "postion" is reported, but the node is still built and
            // returned.
            for (auto it = node.begin(); it != node.end(); ++it)
                if (!isNodeKey(it.key())) ctx.Error("unknown node key \"" + it.key() + "\"");
        }
        --depth;
        return go;
    }

    // Builds the named template first and then lays the node's own name, active flag, placement,
    // components and children over it, so the including node wins over the template.
    GameObject* buildNested(const nlohmann::json& node, Transform* parent, FieldContext& ctx, bool isRoot,
                            bool* rootActive) {
        std::string path = node["template"].is_string() ? node["template"].get<std::string>() : "";
        auto t = Assets::LoadTemplate(path);
        if (!t) {
            ctx.Error("template \"" + path + "\" was not found");
            return nullptr;
        }
        // The template gets its own context, so its errors name its own file and its root is the
        // nested object, not the outer one.
        FieldContext sub;
        sub.file = t->source;
        bool active = true;
        GameObject* go = build(t->root, parent, sub, true, &active);
        // Deferred work moves to the outer context and waits until the whole tree stands. This
        // comes before the null check so that the errors of a failed nested build still count.
        ctx.deferred.insert(ctx.deferred.end(), sub.deferred.begin(), sub.deferred.end());
        ctx.errors += sub.errors;
        if (!go) return nullptr;
        if (!ctx.root) ctx.root = go;
        if (node.contains("name") && node["name"].is_string()) go->SetName(node["name"].get<std::string>());
        // Here active still holds what the template's root asked for, so it changes only if the
        // including node has a flag of its own.
        if (node.contains("active")) FieldCodec<bool>::Read(node["active"], active, ctx);
        applyPlacement(node, go, ctx);
        // Components listed beside a nested template are added to its root (a button part with its message).
        if (auto it = node.find("components"); it != node.end() && it->is_array()) {
            FieldContext::Scope s(ctx, "components");
            for (size_t i = 0; i < it->size(); ++i) {
                FieldContext::Scope si(ctx, std::to_string(i));
                addComponent((*it)[i], go, ctx);
            }
        }
        if (auto it = node.find("children"); it != node.end() && it->is_array()) {
            FieldContext::Scope s(ctx, "children");
            for (size_t i = 0; i < it->size(); ++i) {
                FieldContext::Scope si(ctx, std::to_string(i));
                build((*it)[i], go->transform(), ctx, false, nullptr);
            }
        }
        if (isRoot) {
            if (rootActive) *rootActive = active;
        } else {
            // Nested roots were built inactive; activation of the whole tree happens once at the end.
            pendingActive.push_back({go, active});
        }
        return go;
    }

    // Runs on a plain node right after its creation and on a nested one after the template's own
    // placement. An absent key changes nothing, so a node with only "position" keeps the
    // template's rotation and scale.
    void applyPlacement(const nlohmann::json& node, GameObject* go, FieldContext& ctx) {
        if (auto it = node.find("tag"); it != node.end()) {
            std::string tag;
            FieldCodec<std::string>::Read(*it, tag, ctx);
            go->SetTag(tag);
        }
        if (auto it = node.find("layer"); it != node.end()) {
            if (it->is_string()) {
                // A negative answer means the name is unknown, and the layer then stays as it was.
                // Integers skip the look-up; that is the form saveNode writes.
                int l = LayerMask::NameToLayer(it->get<std::string>());
                if (l < 0)
                    ctx.Error("unknown layer \"" + it->get<std::string>() + "\"");
                else
                    go->SetLayer(l);
            } else if (it->is_number_integer()) {
                go->SetLayer(it->get<int>());
            }
        }
        Transform* t = go->transform();
        if (auto it = node.find("position"); it != node.end()) {
            FieldContext::Scope s(ctx, "position");
            Vector3 p = t->localPosition();
            FieldCodec<Vector3>::Read(*it, p, ctx);
            t->SetLocalPosition(p);
        }
        if (auto it = node.find("rotation"); it != node.end()) {
            FieldContext::Scope s(ctx, "rotation");
            Quaternion q = t->localRotation();
            FieldCodec<Quaternion>::Read(*it, q, ctx);
            t->SetLocalRotation(q);
        }
        if (auto it = node.find("scale"); it != node.end()) {
            FieldContext::Scope s(ctx, "scale");
            Vector3 sc = t->localScale();
            FieldCodec<Vector3>::Read(*it, sc, ctx);
            t->SetLocalScale(sc);
        }
    }

    // The order matters: enabled is set while the component belongs to no object yet, then it is
    // attached, and its fields are read last, when it already has its object.
    void addComponent(const nlohmann::json& cj, GameObject* go, FieldContext& ctx) {
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
            ctx.Error("a component needs a \"type\"");
            return;
        }
        std::string type = cj["type"].get<std::string>();
        auto c = Registry::CreateComponent(type);
        if (!c) {
            ctx.Error("unknown component type \"" + type + "\"");
            return;
        }
        Component* raw = c.get();
        if (auto* b = dynamic_cast<Behaviour*>(raw); b && cj.contains("enabled")) {
            bool en = true;
            FieldCodec<bool>::Read(cj["enabled"], en, ctx);
            b->SetEnabled(en);
        }
        World::current().Attach(go, std::move(c));
        Fields f(cj, ctx);
        raw->describe(f);
        // These two keys are handled above and not by describe, so they are excepted from the
        // check.
        for (auto& k : f.unknownKeys({"type", "enabled"}))
            ctx.Error("unknown field \"" + k + "\" of " + type);
    }

    // An object destroyed meanwhile keeps its memory until the frame ends, so asking it is safe.
    struct Activation {
        GameObject* go;
        bool active;
    };
    // Inner nested roots come before the ones that contain them, since buildNested adds its entry
    // only after building what is inside.
    std::vector<Activation> pendingActive;
};

// References are resolved and the pose is set before the root is activated, so code that runs on
// activation finds fields, references and place complete. pos and rot are world values that
// replace the root node's own placement; null keeps what the node gave.
GameObject* instantiateJson(const nlohmann::json& root, const std::string& source, Transform* parent,
                            const Vector3* pos, const Quaternion* rot) {
    FieldContext ctx;
    ctx.file = source;
    Builder b;
    bool active = true;
    GameObject* go = b.build(root, parent, ctx, true, &active);
    if (!go) return nullptr;
    ctx.ResolveDeferred();
    for (auto& a : b.pendingActive)
        if (a.go->alive()) a.go->SetActive(a.active);
    if (pos) go->transform()->SetPosition(*pos);
    if (rot) go->transform()->SetRotation(*rot);
    go->SetActive(active);
    return go;
}

} // namespace

std::string Template::name() const {
    return root.is_object() ? root.value("name", std::string()) : std::string();
}

// A failed load is not cached, so the next call tries the file again. On a hit the template keeps
// the path spelling of its first load.
std::shared_ptr<Template> Assets::LoadTemplate(std::string_view path) {
    std::string key = lower(path);
    auto& c = cache().templates;
    if (auto it = c.find(key); it != c.end()) return it->second;
    auto j = Resources::LoadJson(path);
    if (!j) return nullptr;
    auto file = Resources::Find(path);
    auto t = std::make_shared<Template>(std::move(*j), file ? *file : std::string(path));
    t->path = std::string(path);
    c[key] = t;
    return t;
}

// Fields, name and deferred references are in place before OnLoaded runs, so it may rely on them.
// An unknown field is reported but the asset is still returned; a missing or unregistered type
// gives null.
std::shared_ptr<DataAsset> Assets::DataFromJson(const nlohmann::json& j, const std::string& source) {
    FieldContext ctx;
    ctx.file = source;
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
        ctx.Error("a data asset needs a \"type\"");
        return nullptr;
    }
    std::string type = j["type"].get<std::string>();
    std::unique_ptr<DataAsset> a = Registry::CreateData(type);
    if (!a) {
        ctx.Error("unknown data type \"" + type + "\"");
        return nullptr;
    }
    Fields f(j, ctx);
    a->describe(f);
    for (auto& k : f.unknownKeys({"type", "name"}))
        ctx.Error("unknown field \"" + k + "\" of " + type);
    if (j.contains("name") && j["name"].is_string()) a->name = j["name"].get<std::string>();
    ctx.ResolveDeferred();
    std::shared_ptr<DataAsset> out(std::move(a));
    World::GuardCall("OnLoaded", nullptr, [&] { out->OnLoaded(); });
    return out;
}

std::shared_ptr<DataAsset> Assets::LoadData(std::string_view path) {
    std::string key = lower(path);
    auto& c = cache().data;
    if (auto it = c.find(key); it != c.end()) return it->second;
    auto j = Resources::LoadJson(path);
    if (!j) return nullptr;
    auto file = Resources::Find(path);
    // If reading the fields loads further data assets, they go into the same map. The reference c
    // stays valid through that, and the entry is stored by key only afterwards.
    auto a = DataFromJson(*j, file ? *file : std::string(path));
    if (!a) return nullptr;
    a->assetPath = std::string(path);
    // An asset left without a name takes the part of its path after the last slash: "shop/hats"
    // gives "hats".
    if (a->name.empty()) {
        size_t slash = a->assetPath.rfind('/');
        a->name = slash == std::string::npos ? a->assetPath : a->assetPath.substr(slash + 1);
    }
    c[key] = a;
    return a;
}

// The same describe that reads fields writes them once writing is set. The type is added
// separately because DataFromJson needs it to read the result back.
nlohmann::json Assets::DataToJson(DataAsset& asset) {
    FieldContext ctx;
    ctx.writing = true;
    nlohmann::json j = WriteDescribed(asset, ctx);
    if (const std::string* n = Registry::NameOf(typeid(asset))) j["type"] = *n;
    return j;
}

// A count of 1 means the cache holds the last reference. Data assets are left alone.
int Assets::ForgetUnheldTemplates() {
    return static_cast<int>(
        std::erase_if(cache().templates, [](const auto& entry) { return entry.second.use_count() == 1; }));
}

void Assets::ClearCache() {
    cache().templates.clear();
    cache().data.clear();
}

GameObject* Instantiate(const Template& t, Transform* parent) {
    return instantiateJson(t.root, t.source, parent, nullptr, nullptr);
}
GameObject* Instantiate(const Template& t, Vector3 position, Quaternion rotation, Transform* parent) {
    return instantiateJson(t.root, t.source, parent, &position, &rotation);
}
GameObject* Instantiate(const std::shared_ptr<Template>& t, Transform* parent) {
    if (!t) {
        Log::Error("Instantiate of a missing template");
        return nullptr;
    }
    return Instantiate(*t, parent);
}
GameObject* Instantiate(const std::shared_ptr<Template>& t, Vector3 position, Quaternion rotation, Transform* parent) {
    if (!t) {
        Log::Error("Instantiate of a missing template");
        return nullptr;
    }
    return Instantiate(*t, position, rotation, parent);
}

// Tag, layer and active are written only when they differ from "Untagged", 0 and true. The
// object's own flag is saved, not the state it inherits from its parents.
static nlohmann::json saveNode(GameObject* go, FieldContext& ctx) {
    nlohmann::json n;
    n["name"] = go->name();
    if (go->tag() != "Untagged") n["tag"] = go->tag();
    if (go->layer() != 0) n["layer"] = go->layer();
    if (!go->activeSelf()) n["active"] = false;
    Transform* t = go->transform();
    Quaternion r = t->localRotation();
    n["position"] = FieldCodec<Vector3>::Write(t->localPosition(), ctx);
    n["rotation"] = {r.x, r.y, r.z, r.w};
    n["scale"] = FieldCodec<Vector3>::Write(t->localScale(), ctx);
    nlohmann::json comps = nlohmann::json::array();
    for (auto& c : go->components()) {
        if (!c->alive()) continue;
        if (c->typeName().empty()) {
            Log::Warning("a component of an unregistered type is not copied", go);
            continue;
        }
        nlohmann::json cj = nlohmann::json::object();
        Fields f(cj, ctx);
        c->describe(f);
        // Written after describe, so the type name stands even if a component writes a field under
        // that key.
        cj["type"] = c->typeName();
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->enabled()) cj["enabled"] = false;
        comps.push_back(std::move(cj));
    }
    if (!comps.empty()) n["components"] = std::move(comps);
    nlohmann::json children = nlohmann::json::array();
    for (Transform* ch : t->children())
        children.push_back(saveNode(ch->gameObject(), ctx));
    if (!children.empty()) n["children"] = std::move(children);
    return n;
}

nlohmann::json SaveTemplate(GameObject* root) {
    FieldContext ctx;
    ctx.writing = true;
    ctx.writeRoot = root;
    return saveNode(root, ctx);
}

GameObject* Instantiate(GameObject* original, Transform* parent) {
    if (!original || !original->alive()) {
        Log::Error("Instantiate of a destroyed object");
        return nullptr;
    }
    nlohmann::json j = SaveTemplate(original);
    Vector3 p = original->transform()->position();
    Quaternion r = original->transform()->rotation();
    // Saved placement is local. Without a new parent the copy therefore takes the original's world
    // pose: local (1,0,0) under an unrotated, unscaled parent at (10,0,0) ends at (11,0,0). With a
    // parent the null pointers keep the local values, so it sits at (1,0,0) below the new parent.
    return instantiateJson(j, "copy of " + original->name(), parent, parent ? nullptr : &p, parent ? nullptr : &r);
}

GameObject* Instantiate(GameObject* original, Vector3 position, Quaternion rotation, Transform* parent) {
    if (!original || !original->alive()) {
        Log::Error("Instantiate of a destroyed object");
        return nullptr;
    }
    nlohmann::json j = SaveTemplate(original);
    return instantiateJson(j, "copy of " + original->name(), parent, &position, &rotation);
}

// An empty path means no template and clears v without an error. A value that is not a string
// leaves v untouched, while a path that fails to load sets it to null.
void FieldCodec<std::shared_ptr<Template>>::Read(const nlohmann::json& j, std::shared_ptr<Template>& v,
                                                 FieldContext& c) {
    if (!j.is_string()) {
        c.Error("expected the path of a template");
        return;
    }
    if (j.get<std::string>().empty()) {
        v.reset();
        return;
    }
    v = Assets::LoadTemplate(j.get<std::string>());
    if (!v) c.Error("template \"" + j.get<std::string>() + "\" was not found");
}

nlohmann::json FieldCodec<std::shared_ptr<Template>>::Write(const std::shared_ptr<Template>& v, FieldContext&) {
    return v ? nlohmann::json(v->path) : nlohmann::json("");
}

} // namespace engine
