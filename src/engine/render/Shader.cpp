/*
 * Keeps three process-wide tables, each a function-local static built on first use: the built-in
 * shaders, the registry of property names, and the block of global values. A property name is
 * turned into a small id once, and values are then stored and read by that id. Shaders and ids are
 * never removed, so both stay valid for the rest of the run, while global values can be replaced
 * or cleared.
 */
#include "engine/render/Shader.h"

#include "engine/Log.h"
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace engine {

namespace {
// Compares byte by byte. The casts matter because tolower is undefined for negative char values.
bool iequal(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Each shader sits in its own allocation, so the raw pointers in list and aliases stay good when
// owned grows. Aliases stay out of list, so all() shows each shader once.
struct ShaderTable {
    std::vector<std::unique_ptr<Shader>> owned;
    std::vector<const Shader*> list;
    std::vector<std::pair<std::string, const Shader*>> aliases;
    ShaderTable() {
        auto add = [&](const char* n, BlendMode b, bool zw, bool lit, int q) {
            owned.push_back(std::make_unique<Shader>(n, b, zw, lit, q));
            list.push_back(owned.back().get());
            return owned.back().get();
        };
        add("Lit", BlendMode::Opaque, true, true, RenderQueue::Geometry);
        add("Unlit", BlendMode::Opaque, true, false, RenderQueue::Geometry);
        const Shader* t = add("Transparent", BlendMode::Alpha, false, false, RenderQueue::Transparent);
        add("Additive", BlendMode::Additive, false, false, RenderQueue::Transparent);
        add("Glow", BlendMode::Additive, false, false, RenderQueue::Transparent);
        add("Sky", BlendMode::Opaque, false, false, RenderQueue::Background);
        add("UI", BlendMode::Alpha, false, false, RenderQueue::Overlay);
        add("Fade", BlendMode::Alpha, false, false, RenderQueue::Overlay);
        aliases.push_back({"UnlitTransparent", t});
    }
};
ShaderTable& shaders() {
    static ShaderTable t;
    return t;
}

// An id is the index of its name in names, so both containers must grow together. The transparent
// std::less<> lets a string_view be looked up without building a string.
struct PropertyNames {
    std::map<std::string, int, std::less<>> ids;
    std::vector<std::string> names;
};
PropertyNames& propertyNames() {
    static PropertyNames p;
    return p;
}

PropertyBlock& globalBlock() {
    static PropertyBlock g;
    return g;
}
} // namespace

// The result points into the entry list: use it before the next Set or Clear.
const ShaderValue* PropertyBlock::Find(int id) const {
    for (auto& e : entries_)
        if (e.first == id) return &e.second;
    return nullptr;
}

// Replaces the whole value, type and texture included, so an id has at most one entry.
void PropertyBlock::Set(int id, ShaderValue v) {
    for (auto& e : entries_)
        if (e.first == id) {
            e.second = std::move(v);
            return;
        }
    entries_.push_back({id, std::move(v)});
}

// Listed names are tried before aliases. "unlittransparent" matches none of the former, then finds
// the alias and gives the shader whose name() is "Transparent".
const Shader* Shader::Find(std::string_view name) {
    auto& t = shaders();
    for (auto* s : t.list)
        if (iequal(s->name(), name)) return s;
    for (auto& [alias, s] : t.aliases)
        if (iequal(alias, name)) return s;
    Log::Warning("Shader \"" + std::string(name) + "\" not found");
    return nullptr;
}

const std::vector<const Shader*>& Shader::all() {
    return shaders().list;
}

// The id is the number of names so far: the first gets 0, the next 1. Unlike Find, case counts
// here, so "_color" and "_Color" are two properties.
int Shader::PropertyToID(std::string_view name) {
    auto& p = propertyNames();
    auto it = p.ids.find(name);
    if (it != p.ids.end()) return it->second;
    int id = static_cast<int>(p.names.size());
    p.names.emplace_back(name);
    p.ids.emplace(std::string(name), id);
    return id;
}

// Ids out of range give a static empty string, as a reference needs something that outlives the
// call.
const std::string& Shader::IDToName(int id) {
    static const std::string empty;
    auto& p = propertyNames();
    return id >= 0 && id < static_cast<int>(p.names.size()) ? p.names[id] : empty;
}

void Shader::SetGlobalColor(int id, Color c) {
    globalBlock().Set(id, {ShaderValue::Type::Vector, {c.r, c.g, c.b, c.a}, nullptr});
}
void Shader::SetGlobalFloat(int id, float f) {
    globalBlock().Set(id, {ShaderValue::Type::Float, {f, 0, 0, 0}, nullptr});
}
void Shader::SetGlobalVector(int id, Vector4 v) {
    globalBlock().Set(id, {ShaderValue::Type::Vector, v, nullptr});
}
// A null texture still makes an entry, so Has(id) is true afterwards.
void Shader::SetGlobalTexture(int id, std::shared_ptr<Texture2D> t) {
    globalBlock().Set(id, {ShaderValue::Type::Texture, {}, std::move(t)});
}
// The stored type is not checked: after SetGlobalFloat(id, 0.5f) this gives (0.5, 0, 0, 0).
Color Shader::GetGlobalColor(int id) {
    auto* v = globalBlock().Find(id);
    return v ? Color(v->v.x, v->v.y, v->v.z, v->v.w) : Color::clear();
}
float Shader::GetGlobalFloat(int id) {
    auto* v = globalBlock().Find(id);
    return v ? v->v.x : 0.0f;
}
Vector4 Shader::GetGlobalVector(int id) {
    auto* v = globalBlock().Find(id);
    return v ? v->v : Vector4{};
}
const PropertyBlock& Shader::globals() {
    return globalBlock();
}
// Only values go; property ids, including those cached below, stay valid.
void Shader::ClearGlobals() {
    globalBlock().Clear();
}

// The static looks the name up once. The number depends on which names were registered earlier, so
// it holds for this run only.
int ShaderIDs::Color() {
    static int id = Shader::PropertyToID("_Color");
    return id;
}
int ShaderIDs::MainTex() {
    static int id = Shader::PropertyToID("_MainTex");
    return id;
}
int ShaderIDs::EmissionColor() {
    static int id = Shader::PropertyToID("_EmissionColor");
    return id;
}
int ShaderIDs::MainColor() {
    static int id = Shader::PropertyToID("_MainColor");
    return id;
}
int ShaderIDs::TintColor() {
    static int id = Shader::PropertyToID("_TintColor");
    return id;
}
int ShaderIDs::Falloff() {
    static int id = Shader::PropertyToID("_Falloff");
    return id;
}
int ShaderIDs::UseVertexColor() {
    static int id = Shader::PropertyToID("_UseVertexColor");
    return id;
}
int ShaderIDs::SkyTop() {
    static int id = Shader::PropertyToID("_SkyGradientTopColor");
    return id;
}
int ShaderIDs::SkyBottom() {
    static int id = Shader::PropertyToID("_SkyGradientBottomColor");
    return id;
}
int ShaderIDs::SkyOffset() {
    static int id = Shader::PropertyToID("_SkyGradientOffset");
    return id;
}

} // namespace engine
