/*
 * Stores a material's shader and its own property values, and converts materials to and from JSON.
 * Lookups go through Resolve, which tries the material's own values and then the shader globals.
 * The property setters here raise version_ with each write, even when the value is unchanged. The
 * field codec at the end chooses between a shared library material and a new one.
 */
#include "engine/render/Material.h"

#include "engine/render/Texture2D.h"

namespace engine {

namespace {
// Both constructors and SetShader pass through here, so an unknown or null shader becomes "Lit".
const Shader* orLit(const Shader* s) {
    return s ? s : Shader::Find("Lit");
}
} // namespace

Material::Material(std::string_view shaderName) : shader_(orLit(Shader::Find(shaderName))) {}
Material::Material(const Shader* shader) : shader_(orLit(shader)) {}

std::shared_ptr<Material> Material::Create(std::string_view shaderName, Color color) {
    auto m = std::make_shared<Material>(shaderName);
    m->SetColor(color);
    return m;
}

void Material::SetShader(const Shader* s) {
    shader_ = orLit(s);
    ++version_;
}

void Material::SetColor(int id, Color c) {
    props_.Set(id, {ShaderValue::Type::Vector, {c.r, c.g, c.b, c.a}, nullptr});
    ++version_;
}

Color Material::GetColor(int id) const {
    const ShaderValue* v = Resolve(id);
    // The stored type is not checked: a property set as the float 0.5 reads back as the colour
    // (0.5, 0, 0, 0). White is returned only when neither the material nor the globals have the
    // property.
    return v ? Color(v->v.x, v->v.y, v->v.z, v->v.w) : Color::white();
}

void Material::SetFloat(int id, float f) {
    props_.Set(id, {ShaderValue::Type::Float, {f, 0, 0, 0}, nullptr});
    ++version_;
}

float Material::GetFloat(int id) const {
    const ShaderValue* v = Resolve(id);
    return v ? v->v.x : 0.0f;
}

void Material::SetVector(int id, Vector4 v) {
    props_.Set(id, {ShaderValue::Type::Vector, v, nullptr});
    ++version_;
}

Vector4 Material::GetVector(int id) const {
    const ShaderValue* v = Resolve(id);
    return v ? v->v : Vector4{};
}

void Material::SetTexture(int id, std::shared_ptr<Texture2D> t) {
    props_.Set(id, {ShaderValue::Type::Texture, {}, std::move(t)});
    ++version_;
}

std::shared_ptr<Texture2D> Material::GetTexture(int id) const {
    const ShaderValue* v = Resolve(id);
    return v && v->type == ShaderValue::Type::Texture ? v->texture : nullptr;
}

// The pointer refers to an entry inside the property storage, so use it at once and do not keep it
// across later writes.
const ShaderValue* Material::Resolve(int id) const {
    if (const ShaderValue* v = props_.Find(id)) return v;
    return Shader::globals().Find(id);
}

// Only a value that is not an object gives null. An unknown shader or texture is reported through
// c and reading goes on, so the caller still gets a material.
std::shared_ptr<Material> Material::FromJson(const nlohmann::json& j, FieldContext& c) {
    if (!j.is_object()) {
        c.Error("expected a material name or object");
        return nullptr;
    }
    std::string shaderName = j.value("shader", "Lit");
    const Shader* s = Shader::Find(shaderName);
    if (!s) c.Error("unknown shader \"" + shaderName + "\"");
    // Instantiating a template reads its renderers' own materials: their storage comes from the block pools.
    auto m = std::allocate_shared<Material>(BlockAllocator<Material>(), s);
    m->name = j.value("name", "");
    if (j.contains("color")) {
        Color col;
        FieldContext::Scope sc(c, "color");
        FieldCodec<Color>::Read(j["color"], col, c);
        m->SetColor(col);
    }
    if (j.contains("renderQueue") && j["renderQueue"].is_number()) m->SetRenderQueue(j["renderQueue"].get<int>());
    if (j.contains("mainTexture") && j["mainTexture"].is_string()) {
        auto t = TextureLibrary::Find(j["mainTexture"].get<std::string>());
        if (!t) c.Error("texture \"" + j["mainTexture"].get<std::string>() + "\" was not found");
        m->SetMainTexture(t);
    }
    if (auto it = j.find("floats"); it != j.end() && it->is_object())
        for (auto f = it->begin(); f != it->end(); ++f)
            if (f->is_number()) m->SetFloat(f.key(), f->get<float>());
    if (auto it = j.find("colors"); it != j.end() && it->is_object())
        for (auto f = it->begin(); f != it->end(); ++f) {
            Color col;
            FieldContext::Scope sc(c, f.key());
            FieldCodec<Color>::Read(f.value(), col, c);
            m->SetColor(f.key(), col);
        }
    if (auto it = j.find("vectors"); it != j.end() && it->is_object())
        for (auto f = it->begin(); f != it->end(); ++f) {
            Vector4 v;
            FieldContext::Scope sc(c, f.key());
            FieldCodec<Vector4>::Read(f.value(), v, c);
            m->SetVector(f.key(), v);
        }
    // The first material to use a name keeps it. A later one of the same name is still returned,
    // but stays out of the library, so lookups by that name go on giving the first.
    if (!m->name.empty() && !MaterialLibrary::Find(m->name)) MaterialLibrary::Register(m->name, m);
    return m;
}

nlohmann::json Material::ToJson() const {
    nlohmann::json j = {{"shader", shader_->name()}};
    if (!name.empty()) j["name"] = name;
    // A negative queue_ is left out of the JSON.
    if (queue_ >= 0) j["renderQueue"] = queue_;
    nlohmann::json floats = nlohmann::json::object(), colors = nlohmann::json::object();
    for (auto& [id, v] : props_.entries()) {
        const std::string& n = Shader::IDToName(id);
        if (v.type == ShaderValue::Type::Float)
            floats[n] = v.v.x;
        else if (v.type == ShaderValue::Type::Vector)
            colors[n] = {v.v.x, v.v.y, v.v.z, v.v.w};
        else if (v.texture && n == "_MainTex")
            j["mainTexture"] = TextureLibrary::NameOf(v.texture);
    }
    if (!floats.empty()) j["floats"] = floats;
    if (!colors.empty()) j["vectors"] = colors;
    return j;
}

void FieldCodec<std::shared_ptr<Material>>::Read(const nlohmann::json& j, std::shared_ptr<Material>& v,
                                                 FieldContext& c) {
    // A name yields the library's shared instance, so edits to it reach every user of that name;
    // an object builds a new material for this field. An unknown name leaves v null as well as
    // reporting the error.
    if (j.is_string()) {
        std::string n = j.get<std::string>();
        if (n.empty()) {
            v.reset();
            return;
        }
        v = MaterialLibrary::Find(n);
        if (!v) c.Error("material \"" + n + "\" was not found");
    } else {
        v = Material::FromJson(j, c);
    }
}

nlohmann::json FieldCodec<std::shared_ptr<Material>>::Write(const std::shared_ptr<Material>& v, FieldContext&) {
    // Writes a name, never the properties: an unregistered material gets a weak automatic name
    // that stops resolving once the material is gone.
    return v ? nlohmann::json(MaterialLibrary::NameOf(v)) : nlohmann::json("");
}

} // namespace engine
