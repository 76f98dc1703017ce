#pragma once
// A shader and its property values by id; shared between renderers, or copied per renderer on demand.

#include "engine/Fields.h"
#include "engine/Math.h"
#include "engine/render/AssetCodecs.h"
#include "engine/render/Shader.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Texture2D;

class Material : public std::enable_shared_from_this<Material> {
public:
    // Unknown shader names fall back to "Lit" (the lookup has logged the warning).
    explicit Material(std::string_view shaderName = "Lit");
    explicit Material(const Shader* shader);
    // A copy with the same shader, values and queue (what a per-renderer instance starts from).
    Material(const Material& other)
        : std::enable_shared_from_this<Material>(), name(other.name), shader_(other.shader_), queue_(other.queue_),
          props_(other.props_) {}
    Material& operator=(const Material& other) = default;
    static std::shared_ptr<Material> Create(std::string_view shaderName, Color color = Color::white());

    std::string name;

    const Shader* shader() const { return shader_; }
    void SetShader(const Shader* s);

    // The queue of the shader unless set (-1 goes back to the shader's).
    int renderQueue() const { return queue_ >= 0 ? queue_ : shader_->renderQueue(); }
    void SetRenderQueue(int q) { queue_ = q; }

    void SetColor(int id, Color c);
    void SetColor(std::string_view name, Color c) { SetColor(Shader::PropertyToID(name), c); }
    // Unset colours read as white (so a tint that was never set leaves things as they are).
    Color GetColor(int id) const;
    Color GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
    void SetFloat(int id, float f);
    void SetFloat(std::string_view name, float f) { SetFloat(Shader::PropertyToID(name), f); }
    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
    void SetVector(int id, Vector4 v);
    void SetVector(std::string_view name, Vector4 v) { SetVector(Shader::PropertyToID(name), v); }
    Vector4 GetVector(int id) const;
    void SetTexture(int id, std::shared_ptr<Texture2D> t);
    void SetTexture(std::string_view name, std::shared_ptr<Texture2D> t) {
        SetTexture(Shader::PropertyToID(name), std::move(t));
    }
    std::shared_ptr<Texture2D> GetTexture(int id) const;
    bool HasProperty(int id) const { return props_.Has(id); }
    bool HasProperty(std::string_view name) const { return HasProperty(Shader::PropertyToID(name)); }

    // "_Color" and "_MainTex".
    Color color() const { return GetColor(ShaderIDs::Color()); }
    void SetColor(Color c) { SetColor(ShaderIDs::Color(), c); }
    std::shared_ptr<Texture2D> mainTexture() const { return GetTexture(ShaderIDs::MainTex()); }
    void SetMainTexture(std::shared_ptr<Texture2D> t) { SetTexture(ShaderIDs::MainTex(), std::move(t)); }

    // A property of the material, else the global value of that id, else null.
    const ShaderValue* Resolve(int id) const;
    const PropertyBlock& properties() const { return props_; }
    // Bumped by every change, for devices that cache uniforms.
    uint64_t version() const { return version_; }

    // Designer form: {"shader": "Lit", "name": ..., "color": [...], "mainTexture": "white", "renderQueue": 3000,
    // "floats": {"_Falloff": 200}, "colors": {"_MainColor": "#FFD700"}, "vectors": {...}}.
    static std::shared_ptr<Material> FromJson(const nlohmann::json& j, FieldContext& c);
    nlohmann::json ToJson() const;

private:
    const Shader* shader_;
    int queue_ = -1;
    PropertyBlock props_;
    uint64_t version_ = 1;
};

// Materials by registered name, or written inline as an object (see Material::FromJson).
template <> struct FieldCodec<std::shared_ptr<Material>> {
    static void Read(const nlohmann::json& j, std::shared_ptr<Material>& v, FieldContext& c);
    static nlohmann::json Write(const std::shared_ptr<Material>& v, FieldContext&);
};

} // namespace engine
