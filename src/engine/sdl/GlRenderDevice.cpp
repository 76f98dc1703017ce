#include "engine/sdl/GlRenderDevice.h"

#include "engine/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/Texture2D.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>

namespace engine {

namespace {

// Mesh shaders are built twice: sampling _MainTex, and without it for materials whose texture is plain white
// (most of the world), which saves a texture fetch per fragment and gives the same colours. The view distance
// is linear in the position, so it is interpolated from the vertices rather than worked out per fragment.
// Lit meshes are lit per vertex: the world is mostly flat faces, where that is exact, and the fragments (most of
// a frame on a software driver) are left the texture, the emission and the fog.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform mat4 u_model;
uniform mat4 u_viewProj;
uniform mat3 u_normalMatrix;
uniform vec3 u_cameraPos;
uniform vec3 u_cameraForward;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
out vec3 v_world;
out float v_viewDistance;
#if VERTEX_LIT
uniform vec4 _Color;
uniform vec3 u_lightDir;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
#endif
void main() {
    vec4 w = u_model * vec4(a_pos, 1.0);
    v_world = w.xyz;
    v_viewDistance = dot(w.xyz - u_cameraPos, u_cameraForward);
    v_normal = u_normalMatrix * a_normal;
    v_uv = a_uv;
#if VERTEX_LIT
    float ndl = max(dot(normalize(v_normal), -u_lightDir), 0.0);
    vec4 base = _Color * a_color;
    v_color = vec4(base.rgb * (u_ambient + u_lightColor * ndl), base.a);
#else
    v_color = a_color;
#endif
    gl_Position = u_viewProj * w;
}
)";

// Shared by the mesh fragment shaders: linear fog by the distance along the view axis.
const char* kFragmentCommon = R"(
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
in vec3 v_world;
in float v_viewDistance;
out vec4 o_color;
uniform vec3 u_cameraPos;
uniform vec4 u_fog;      // start, end, enabled
uniform vec3 u_fogColor;
uniform sampler2D _MainTex;
uniform vec4 _Color;
float viewDistance() { return v_viewDistance; }
float fogKeep() {
    if (u_fog.z < 0.5) return 1.0;
    return clamp((u_fog.y - viewDistance()) / max(u_fog.y - u_fog.x, 1e-4), 0.0, 1.0);
}
vec4 mainTexture() {
#if TEXTURED
    return texture(_MainTex, v_uv);
#else
    return vec4(1.0);
#endif
}
)";

// v_color holds the colour times the light (see the vertex shader).
const char* kLitFragment = R"(
uniform vec4 _EmissionColor;
void main() {
    vec4 base = mainTexture() * v_color;
    vec3 c = base.rgb + _EmissionColor.rgb;
    o_color = vec4(mix(u_fogColor, c, fogKeep()), base.a);
}
)";

// Unlit, Additive and Glow share one program, told apart by u_mode (a linked program holds most of a megabyte in
// a software driver, and these draw little of a frame). Unlit takes the fog's colour; additive light fades out
// in the fog instead; glow fades by its own distance and ignores the fog. _MainColor is Glow's alone (white for
// the others).
const char* kUnlitFragment = R"(
uniform vec4 _MainColor;
uniform float _Falloff;
uniform float u_mode; // 0 Unlit, 1 Additive, 2 Glow
void main() {
    vec4 base = mainTexture() * _Color * _MainColor * v_color;
    if (u_mode < 0.5) {
        o_color = vec4(mix(u_fogColor, base.rgb, fogKeep()), base.a);
        return;
    }
    float k = u_mode < 1.5 ? fogKeep() : _Falloff > 0.0 ? clamp(1.0 - viewDistance() / _Falloff, 0.0, 1.0) : 1.0;
    o_color = vec4(base.rgb * base.a * k, 1.0);
}
)";

// Vertical gradient by the direction from the camera: bottom colour at the horizon, top colour above.
const char* kSkyGradient = R"(
uniform vec4 _SkyGradientTopColor;
uniform vec4 _SkyGradientBottomColor;
uniform float _SkyGradientOffset;
vec3 skyColor(vec3 dir) {
    float t = clamp(normalize(dir).y * 2.0 + _SkyGradientOffset, 0.0, 1.0);
    t = t * t * (3.0 - 2.0 * t);
    return mix(_SkyGradientBottomColor.rgb, _SkyGradientTopColor.rgb, t);
}
)";

const char* kSkyMeshFragment = R"(
void main() { o_color = vec4(skyColor(v_world - u_cameraPos) * (_Color * v_color).rgb, 1.0); }
)";

const char* kFullScreenVertex = R"(#version 330 core
layout(location = 0) in vec2 a_pos;
out vec2 v_ndc;
void main() {
    v_ndc = a_pos;
    gl_Position = vec4(a_pos, 1.0, 1.0);
}
)";

const char* kSkyBackgroundFragment = R"(#version 330 core
in vec2 v_ndc;
out vec4 o_color;
uniform mat4 u_invViewProj;
uniform vec3 u_cameraPos;
%SKY%
void main() {
    vec4 p = u_invViewProj * vec4(v_ndc, 1.0, 1.0);
    o_color = vec4(skyColor(p.xyz / p.w - u_cameraPos), 1.0);
}
)";

// Full-screen fade: the colour over the image, fully there at _TintValue 0, gone at 1.
const char* kFadeFragment = R"(#version 330 core
in vec2 v_ndc;
out vec4 o_color;
uniform vec4 _Color;
uniform float _TintValue;
void main() { o_color = vec4(_Color.rgb, _Color.a * (1.0 - clamp(_TintValue, 0.0, 1.0))); }
)";

const char* kSpriteVertex = R"(#version 330 core
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 a_clip;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_clip;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_clip = a_clip;
    gl_Position = vec4(a_pos / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kSpriteFragment = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
in vec4 v_clip;
out vec4 o_color;
uniform sampler2D _MainTex;
uniform vec4 _Color;
void main() {
    vec2 p = gl_FragCoord.xy;
    if (p.x < v_clip.x || p.y < v_clip.y || p.x >= v_clip.z || p.y >= v_clip.w) discard;
    o_color = texture(_MainTex, v_uv) * v_color * _Color;
}
)";

std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
    for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
        s.replace(p, from.size(), to);
    return s;
}

GLuint compile(GLenum type, const std::string& src, const std::string& label) {
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::Error("GL shader \"" + label + "\" failed to compile: " + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Interleaved mesh vertex in 4-byte words: position (3 floats), normal (3 normalized shorts and a spare), uv (2
// floats), colour (4 half floats); without the uv when they are all zero (most of the world: its shaders never
// sample a texture), which the attribute's constant value then gives. The short normal and half colour are finer
// than a step of the 8-bit picture, and the buffer takes 30 % less of the driver's memory than all floats.
constexpr int kMeshWords = 9, kMeshWordsWithoutUv = 7;

// Without branches (0 when not finite; halves away from zero): skinned copies write three a vertex every frame.
[[gnu::always_inline]] inline int16_t normalizedShort(float v) {
    const float x = std::fabs(v) <= std::numeric_limits<float>::max() ? std::clamp(v, -1.0f, 1.0f) * 32767.0f : 0.0f;
    return static_cast<int16_t>(x + std::copysign(0.5f, x));
}

// To the nearest half float (ties to even); past the largest half it is infinite, as a conversion by the GPU.
uint16_t halfFloat(float value) {
    uint32_t f;
    std::memcpy(&f, &value, sizeof f);
    const auto sign = static_cast<uint16_t>((f >> 16) & 0x8000u);
    f &= 0x7fffffffu;
    if (f >= 0x47800000u) return static_cast<uint16_t>(sign | (f > 0x7f800000u ? 0x7e00u : 0x7c00u));
    // Below the smallest normal half: a count of the smallest steps, 2^-24.
    if (f < 0x38800000u)
        return static_cast<uint16_t>(sign | static_cast<uint16_t>(std::nearbyint(std::fabs(value) * 16777216.0f)));
    const uint32_t rounded = f + 0x0fffu + ((f >> 13) & 1u);
    return static_cast<uint16_t>(sign | ((rounded - 0x38000000u) >> 13));
}

// A mesh is drawn in runs of this many triangles (in its own order), leaving out the runs that lie wholly outside
// the view: the track and scenery pieces reach far behind the camera and to the sides of a narrow portrait view,
// and the software driver sets up every triangle it is given.
constexpr size_t kChunkTriangles = 64;

// Whether a box in a mesh's space lies wholly outside one of the view's planes carried into that space (with a
// margin for rounding, so that what touches the view stays).
bool outsideView(const Bounds& b, const std::array<Vector4, 6>& planes) {
    for (const Vector4& p : planes) {
        const float d = p.x * b.center.x + p.y * b.center.y + p.z * b.center.z + p.w;
        const float r = std::fabs(p.x) * b.extents.x + std::fabs(p.y) * b.extents.y + std::fabs(p.z) * b.extents.z;
        if (d + r < -1e-4f * (std::fabs(d) + r)) return true;
    }
    return false;
}

// Sprite vertex: position, uv, colour, clip.
constexpr int kSpriteFloats = 12;

Matrix4x4 normalMatrixOf(const Matrix4x4& m) {
    Matrix4x4 inv = m.inverse();
    Matrix4x4 out;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            out.at(r, c) = inv.at(c, r);
    return out;
}

// The sources of each program by name: the mesh shaders textured under their own name and, but for the sky mesh,
// without the texture as "NAME (white)"; the full-screen and sprite programs. Nothing when the name is unknown.
std::optional<std::pair<std::string, std::string>> sourcesOf(const std::string& name) {
    static const std::string sky = kSkyGradient;
    static const std::pair<const char*, std::string> meshes[] = {
        {"Lit", kLitFragment}, {"Unlit", kUnlitFragment}, {"Sky", sky + kSkyMeshFragment}};
    const std::string white = " (white)";
    const bool textured = name.size() <= white.size() || name.compare(name.size() - white.size(), white.size(), white);
    const std::string base = textured ? name : name.substr(0, name.size() - white.size());
    for (const auto& [n, fragment] : meshes) {
        if (base != n || (!textured && base == "Sky")) continue;
        const std::string head = std::string("#version 330 core\n#define TEXTURED ") + (textured ? "1" : "0") +
                                 "\n#define VERTEX_LIT " + (base == "Lit" ? "1" : "0") + "\n";
        return std::make_pair(head + kMeshVertex, head + kFragmentCommon + fragment);
    }
    if (name == "SkyBackground")
        return std::make_pair(std::string(kFullScreenVertex), replaceAll(kSkyBackgroundFragment, "%SKY%", sky));
    if (name == "Fade") return std::make_pair(std::string(kFullScreenVertex), std::string(kFadeFragment));
    if (name == "UI") return std::make_pair(std::string(kSpriteVertex), std::string(kSpriteFragment));
    return std::nullopt;
}

} // namespace

struct GlRenderDevice::Program {
    GLuint id = 0;
    GLint model = -1, viewProj = -1, normalMatrix = -1, cameraPos = -1, cameraForward = -1, fog = -1, fogColor = -1;
    GLint lightDir = -1, lightColor = -1, ambient = -1, invViewProj = -1, screen = -1, mode = -1;
    // The value u_mode holds (the Unlit program's kind of shader).
    float modeSet = -1;
    struct Prop {
        GLint location;
        GLenum type;
        int id;
        int unit;
        Vector4 fallback;
    };
    std::vector<Prop> props;
    std::string name;
    // The camera pass whose uniforms the program holds.
    int64_t pass = -1;
};

struct GlRenderDevice::GpuMesh {
    std::weak_ptr<Mesh> source;
    // The mesh's versions and vertex count as uploaded.
    uint64_t version = 0, streamsVersion = 0, trianglesVersion = 0;
    size_t vertexCount = 0;
    // 4-byte words per vertex in the buffer (with or without uv); 0 before the first upload.
    int words = 0;
    GLuint vao = 0, vbo = 0, ibo = 0;
    std::vector<std::pair<size_t, size_t>> ranges; // per submesh: first index, count
    // Whether the element buffer holds 16-bit indices (else 32-bit).
    bool shortIndices = false;
    // The bounds of each run of kChunkTriangles triangles of the element buffer, in the mesh's space; empty when
    // the mesh is small or its vertices move without its triangles (skinned copies).
    std::vector<Bounds> chunks;
    int64_t lastUsed = 0;
};

struct GlRenderDevice::GpuTexture {
    std::weak_ptr<Texture2D> source;
    uint64_t version = 0;
    GLuint id = 0;
    // Every pixel opaque white, as uploaded: sampling it changes nothing.
    bool white = false;
    // The storage as made: its size, and whether it holds alpha alone; -1 before the first upload.
    int width = -1, height = -1;
    bool alphaOnly = false;
};

std::unique_ptr<GlRenderDevice::Program> GlRenderDevice::build(const std::string& name, const std::string& vs,
                                                               const std::string& fs) {
    GLuint v = compile(GL_VERTEX_SHADER, vs, name), f = compile(GL_FRAGMENT_SHADER, fs, name);
    if (!v || !f) {
        glDeleteShader(v);
        glDeleteShader(f);
        return nullptr;
    }
    auto p = std::make_unique<Program>();
    p->name = name;
    p->id = glCreateProgram();
    glAttachShader(p->id, v);
    glAttachShader(p->id, f);
    glLinkProgram(p->id);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p->id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p->id, sizeof log, nullptr, log);
        Log::Error("GL program \"" + name + "\" failed to link: " + log);
        glDeleteProgram(p->id);
        return nullptr;
    }
    auto loc = [&](const char* n) { return glGetUniformLocation(p->id, n); };
    p->model = loc("u_model");
    p->viewProj = loc("u_viewProj");
    p->normalMatrix = loc("u_normalMatrix");
    p->cameraPos = loc("u_cameraPos");
    p->cameraForward = loc("u_cameraForward");
    p->fog = loc("u_fog");
    p->fogColor = loc("u_fogColor");
    p->lightDir = loc("u_lightDir");
    p->lightColor = loc("u_lightColor");
    p->ambient = loc("u_ambient");
    p->invViewProj = loc("u_invViewProj");
    p->screen = loc("u_screen");
    p->mode = loc("u_mode");
    // Uniforms named like material properties ("_Color") are filled from the material, then the globals.
    GLint count = 0;
    glGetProgramiv(p->id, GL_ACTIVE_UNIFORMS, &count);
    int unit = 0;
    glUseProgram(p->id);
    for (GLint i = 0; i < count; ++i) {
        char uname[128];
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(p->id, i, sizeof uname, nullptr, &size, &type, uname);
        if (uname[0] != '_') continue;
        Program::Prop prop{glGetUniformLocation(p->id, uname), type, Shader::PropertyToID(uname), -1,
                           Vector4{1, 1, 1, 1}};
        std::string n = uname;
        if (n.find("Emission") != std::string::npos) prop.fallback = {0, 0, 0, 0};
        if (type == GL_FLOAT) prop.fallback = {0, 0, 0, 0};
        if (type == GL_SAMPLER_2D) {
            prop.unit = unit++;
            glUniform1i(prop.location, prop.unit);
        }
        p->props.push_back(prop);
    }
    return p;
}

GlRenderDevice::GlRenderDevice() {
    // Programs are built on first use (a linked program holds over a megabyte in a software driver, and a run
    // uses only some of them); the sprite program is built now, as every frame needs it and it shows that the
    // context can build programs at all.
    ok_ = program("UI") != nullptr;

    // Two triangles over the whole viewport.
    const float quad[] = {-1, -1, -1, 1, 1, 1, -1, -1, 1, 1, 1, -1};
    glGenVertexArrays(1, &quadVao_);
    glGenBuffers(1, &quadVbo_);
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);

    glGenVertexArrays(1, &spriteVao_);
    glGenBuffers(1, &spriteVbo_);
    glGenBuffers(1, &spriteIbo_);
    glBindVertexArray(spriteVao_);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, spriteIbo_);
    const GLsizei stride = kSpriteFloats * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
    glBindVertexArray(0);

    // Meshes are wound clockwise seen from the front (the left-handed world); the projection keeps that on
    // screen, so clockwise is GL's front face here.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    skyShader_ = Shader::Find("Sky");
    if (!ok_) Log::Error("The GL renderer could not build its shaders; nothing will be drawn");
}

GlRenderDevice::~GlRenderDevice() {
    if (handedOver_) glDeleteSync(static_cast<GLsync>(handedOver_));
    if (fragmentQuery_) glDeleteQueries(1, &fragmentQuery_);
    for (auto& [n, p] : programs_)
        if (p) glDeleteProgram(p->id);
    for (auto& [id, m] : meshes_) {
        glDeleteVertexArrays(1, &m->vao);
        glDeleteBuffers(1, &m->vbo);
        glDeleteBuffers(1, &m->ibo);
    }
    for (auto& [id, t] : textures_)
        glDeleteTextures(1, &t->id);
    glDeleteVertexArrays(1, &quadVao_);
    glDeleteBuffers(1, &quadVbo_);
    glDeleteVertexArrays(1, &spriteVao_);
    glDeleteBuffers(1, &spriteVbo_);
    glDeleteBuffers(1, &spriteIbo_);
}

GlRenderDevice::Program* GlRenderDevice::programFor(const Shader* s, const Material* m) {
    // The built-in shaders live as long as the process, so their programs are looked up by name once.
    Choice& c = programOf_[s];
    if (c.name.empty()) {
        const std::string& n = s ? s->name() : std::string("Lit");
        // Transparent draws like Unlit with blending, Additive and Glow with the Unlit program in their own mode;
        // the blend comes from the shader's description.
        c.name = n == "Transparent" || !sourcesOf(n) ? std::string("Unlit") : n;
        c.twin = sourcesOf(c.name + " (white)").has_value();
        c.mode = n == "Additive" ? 1.0f : n == "Glow" ? 2.0f : 0.0f;
    }
    const int white = c.twin && m && whiteMainTexture(*m) ? 1 : 0;
    if (!c.looked[white]) {
        c.looked[white] = true;
        c.program[white] = program(white ? c.name + " (white)" : c.name);
    }
    return c.program[white];
}

int GlRenderDevice::programsBuilt() const {
    return static_cast<int>(
        std::count_if(programs_.begin(), programs_.end(), [](const auto& p) { return p.second != nullptr; }));
}

GlRenderDevice::Program* GlRenderDevice::program(const std::string& name) {
    auto it = programs_.find(name);
    if (it != programs_.end()) return it->second.get();
    // A program that failed stays null, so it is built and logged once.
    std::unique_ptr<Program>& slot = programs_[name];
    auto src = sourcesOf(name);
    if (!src) return nullptr;
    slot = build(name, src->first, src->second);
    // Building binds the new program to set its samplers; the draws go on with the one they had.
    glUseProgram(current_ ? current_->id : 0);
    return slot.get();
}

void GlRenderDevice::useProgram(Program* p) {
    if (p == current_) return;
    current_ = p;
    glUseProgram(p ? p->id : 0);
}

void GlRenderDevice::setBlend(int mode, bool zWrite, bool zTest) {
    if (mode != blend_) {
        blend_ = mode;
        if (mode == static_cast<int>(BlendMode::Opaque)) {
            glDisable(GL_BLEND);
        } else {
            glEnable(GL_BLEND);
            if (mode == static_cast<int>(BlendMode::Additive))
                glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
            else
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        }
    }
    if (static_cast<int>(zWrite) != zWrite_) {
        zWrite_ = zWrite;
        glDepthMask(zWrite ? GL_TRUE : GL_FALSE);
    }
    if (static_cast<int>(zTest) != zTest_) {
        zTest_ = zTest;
        if (zTest)
            glEnable(GL_DEPTH_TEST);
        else
            glDisable(GL_DEPTH_TEST);
    }
}

GlRenderDevice::GpuTexture& GlRenderDevice::textureFor(const std::shared_ptr<Texture2D>& t) {
    const std::shared_ptr<Texture2D>& tex = t ? t : Texture2D::white();
    auto& slot = textures_[tex->id()];
    if (!slot) {
        slot = std::make_unique<GpuTexture>();
        glGenTextures(1, &slot->id);
        slot->source = tex;
    }
    glBindTexture(GL_TEXTURE_2D, slot->id);
    if (slot->version != tex->version()) {
        TextureRegion part;
        const bool partial = slot->width == tex->width() && slot->height == tex->height() &&
                             tex->ChangedSince(slot->version, part) && uploadRegion(*slot, *tex, part);
        slot->version = tex->version();
        if (partial) return *slot;
        // A texture that let its pixels go makes them for the upload and lets them go again after it.
        const bool released = tex->pixelsReleased();
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // A released texture that gives its alpha alone (glyph pages) makes no pixels for the upload.
        std::vector<uint8_t> alpha;
        static const std::vector<Color32> none;
        const bool alphaGiven = tex->ReleasedAlpha(alpha);
        const std::vector<Color32>& px = alphaGiven ? none : tex->pixels();
        // White with any alpha (glyph pages) goes up as its alpha alone, a quarter of the size, and samples the
        // same through the swizzle.
        const bool alphaOnly = alphaGiven || (!px.empty() && std::all_of(px.begin(), px.end(), [](const Color32& c) {
                                   return c.r == 255 && c.g == 255 && c.b == 255;
                               }));
        ++uploads_.textures;
        uploads_.textureBytes += alphaGiven ? alpha.size() : px.size() * (alphaOnly ? 1 : 4);
        const bool sameStorage =
            slot->width == tex->width() && slot->height == tex->height() && slot->alphaOnly == alphaOnly;
        if (alphaOnly) {
            if (!alphaGiven) {
                alpha.resize(px.size());
                for (size_t i = 0; i < px.size(); ++i)
                    alpha[i] = px[i].a;
            }
            if (sameStorage)
                glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, tex->width(), tex->height(), GL_RED, GL_UNSIGNED_BYTE,
                                alpha.data());
            else
                glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, tex->width(), tex->height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                             alpha.data());
        } else if (sameStorage) {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, tex->width(), tex->height(), GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        } else {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex->width(), tex->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         px.data());
        }
        if (!sameStorage) {
            const GLint one[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED}, same[] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
            glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, alphaOnly ? one : same);
            slot->width = tex->width();
            slot->height = tex->height();
            slot->alphaOnly = alphaOnly;
        }
        bool mips = tex->filterMode == FilterMode::Trilinear;
        if (mips) glGenerateMipmap(GL_TEXTURE_2D);
        GLint mag = tex->filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
        GLint min = mips ? GL_LINEAR_MIPMAP_LINEAR : mag;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
        GLint wrap = tex->wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        const Color32 opaqueWhite{255, 255, 255, 255};
        slot->white =
            alphaOnly &&
            (alphaGiven ? std::all_of(alpha.begin(), alpha.end(), [](uint8_t a) { return a == 255; })
                        : std::all_of(px.begin(), px.end(), [&](const Color32& c) { return c == opaqueWhite; }));
        if (released) tex->ReleasePixels();
    }
    return *slot;
}

void GlRenderDevice::UploadAhead(const std::shared_ptr<Texture2D>& texture) {
    if (!ok_ || !texture) return;
    textureFor(texture);
    glBindTexture(GL_TEXTURE_2D, 0);
}

bool GlRenderDevice::uploadRegion(GpuTexture& slot, Texture2D& tex, const TextureRegion& r) {
    if (r.empty()) return true;
    const bool released = tex.pixelsReleased();
    std::vector<uint8_t> alpha;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (slot.alphaOnly) {
        if (!tex.ReleasedAlpha(alpha, r)) {
            // Kept pixels go up as alpha while the changed part stays white; else the storage changes (whole).
            const std::vector<Color32>& px = tex.pixels();
            alpha.resize(static_cast<size_t>(r.width) * r.height);
            for (int y = 0; y < r.height; ++y)
                for (int x = 0; x < r.width; ++x) {
                    const Color32& c = px[static_cast<size_t>(r.y + y) * tex.width() + r.x + x];
                    if (c.r != 255 || c.g != 255 || c.b != 255) {
                        if (released) tex.ReleasePixels();
                        return false;
                    }
                    alpha[static_cast<size_t>(y) * r.width + x] = c.a;
                }
        }
        glTexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.width, r.height, GL_RED, GL_UNSIGNED_BYTE, alpha.data());
        slot.white = slot.white && std::all_of(alpha.begin(), alpha.end(), [](uint8_t a) { return a == 255; });
        uploads_.textureBytes += alpha.size();
    } else {
        const std::vector<Color32>& px = tex.pixels();
        glPixelStorei(GL_UNPACK_ROW_LENGTH, tex.width());
        glTexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.width, r.height, GL_RGBA, GL_UNSIGNED_BYTE,
                        px.data() + static_cast<size_t>(r.y) * tex.width() + r.x);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        uploads_.textureBytes += static_cast<size_t>(r.width) * r.height * 4;
    }
    ++uploads_.textures;
    if (tex.filterMode == FilterMode::Trilinear) glGenerateMipmap(GL_TEXTURE_2D);
    if (released) tex.ReleasePixels();
    return true;
}

bool GlRenderDevice::whiteMainTexture(const Material& m) {
    const ShaderValue* v = m.Resolve(ShaderIDs::MainTex());
    if (!v || v->type != ShaderValue::Type::Texture || !v->texture) return true; // drawn with the white texture
    return textureFor(v->texture).white;
}

GlRenderDevice::GpuMesh* GlRenderDevice::upload(const std::shared_ptr<Mesh>& mesh) {
    auto& slot = meshes_[mesh->id()];
    if (!slot) {
        slot = std::make_unique<GpuMesh>();
        slot->source = mesh;
        glGenVertexArrays(1, &slot->vao);
        glGenBuffers(1, &slot->vbo);
        glGenBuffers(1, &slot->ibo);
        glBindVertexArray(slot->vao);
        glBindBuffer(GL_ARRAY_BUFFER, slot->vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, slot->ibo);
        boundVao_ = slot->vao;
    }
    slot->lastUsed = frame_;
    if (slot->version != mesh->version()) {
        slot->version = mesh->version();
        // A mesh that let its streams go makes them for the upload and lets them go again after it.
        const bool released = mesh->streamsReleased();
        mesh->EnsureStreams();
        const Mesh& m = *mesh;
        if (boundVao_ != slot->vao) {
            glBindVertexArray(slot->vao);
            boundVao_ = slot->vao;
        }
        // A skinned copy moves its vertices every frame; its uv, colours and triangles stay as uploaded.
        const bool sameCount = slot->vertexCount == m.vertices.size();
        const bool movedOnly = sameCount && slot->streamsVersion == m.streamsVersion();
        writeVertices(*slot, m, movedOnly);
        if (!sameCount || slot->trianglesVersion != m.trianglesVersion()) writeTriangles(*slot, m);
        if (movedOnly)
            slot->chunks.clear();
        else
            boundChunks(*slot, m);
        if (released) mesh->ReleaseStreams();
    }
    return slot.get();
}

void GlRenderDevice::writeVertices(GpuMesh& slot, const Mesh& m, bool movedOnly) {
    const size_t n = m.vertices.size();
    slot.vertexCount = n;
    slot.streamsVersion = m.streamsVersion();
    glBindBuffer(GL_ARRAY_BUFFER, slot.vbo);
    if (!movedOnly) {
        const bool uv =
            std::any_of(m.uv.begin(), m.uv.end(), [](const Vector2& t) { return t.x != 0.0f || t.y != 0.0f; });
        const int words = uv ? kMeshWords : kMeshWordsWithoutUv;
        if (words != slot.words) {
            slot.words = words;
            // The layout belongs to the vertex array, which the caller bound.
            const GLsizei stride = words * 4;
            const auto at = [](int w) { return reinterpret_cast<void*>(static_cast<uintptr_t>(w) * 4); };
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(0));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_SHORT, GL_TRUE, stride, at(3));
            if (uv) {
                glEnableVertexAttribArray(2);
                glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, at(5));
            } else {
                glDisableVertexAttribArray(2);
                glVertexAttrib4f(2, 0, 0, 0, 1);
            }
            glEnableVertexAttribArray(3);
            glVertexAttribPointer(3, 4, GL_HALF_FLOAT, GL_FALSE, stride, at(uv ? 7 : 5));
        }
    }
    const int words = slot.words;
    const bool uv = words == kMeshWords;
    const GLsizeiptr bytes = static_cast<GLsizeiptr>(n * static_cast<size_t>(words) * 4);
    ++uploads_.meshes;
    uploads_.meshBytes += static_cast<size_t>(bytes);
    // Written in place through a mapping: no copy of the mesh is packed on the side.
    if (!movedOnly) glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_DYNAMIC_DRAW);
    if (n == 0) return;
    const GLbitfield access = movedOnly ? GL_MAP_WRITE_BIT : GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT;
    auto* data = static_cast<uint8_t*>(glMapBufferRange(GL_ARRAY_BUFFER, 0, bytes, access));
    if (!data) {
        Log::Error("GL mesh \"" + m.name + "\" could not be mapped for its upload");
        slot.version = 0;
        return;
    }
    const size_t stride = static_cast<size_t>(words) * 4;
    if (movedOnly) {
        // Positions and normals alone (a skinned copy, every frame), with the vertices past the normals apart.
        const auto write = [&](size_t i, const Vector3& nn) {
            uint8_t* d = data + i * stride;
            const Vector3& p = m.vertices[i];
            const float position[3] = {p.x, p.y, p.z};
            const int16_t normal[4] = {normalizedShort(nn.x), normalizedShort(nn.y), normalizedShort(nn.z), 0};
            std::memcpy(d, position, sizeof position);
            std::memcpy(d + 12, normal, sizeof normal);
        };
        const size_t withNormals = std::min(n, m.normals.size());
        for (size_t i = 0; i < withNormals; ++i)
            write(i, m.normals[i]);
        for (size_t i = withNormals; i < n; ++i)
            write(i, Vector3::up());
        if (!glUnmapBuffer(GL_ARRAY_BUFFER)) slot.version = slot.streamsVersion = 0;
        return;
    }
    for (size_t i = 0; i < n; ++i) {
        uint8_t* d = data + i * stride;
        const Vector3 p = m.vertices[i];
        const Vector3 nn = i < m.normals.size() ? m.normals[i] : Vector3::up();
        const float position[3] = {p.x, p.y, p.z};
        const int16_t normal[4] = {normalizedShort(nn.x), normalizedShort(nn.y), normalizedShort(nn.z), 0};
        std::memcpy(d, position, sizeof position);
        std::memcpy(d + 12, normal, sizeof normal);
        if (uv) {
            const Vector2 t = i < m.uv.size() ? m.uv[i] : Vector2{};
            const float tex[2] = {t.x, t.y};
            std::memcpy(d + 20, tex, sizeof tex);
        }
        const Color c = i < m.colors.size() ? m.colors[i] : Color::white();
        const uint16_t colour[4] = {halfFloat(c.r), halfFloat(c.g), halfFloat(c.b), halfFloat(c.a)};
        std::memcpy(d + (uv ? 28 : 20), colour, sizeof colour);
    }
    // False when the buffer's storage was lost meanwhile: upload it all again next time.
    if (!glUnmapBuffer(GL_ARRAY_BUFFER)) slot.version = slot.streamsVersion = 0;
}

void GlRenderDevice::writeTriangles(GpuMesh& slot, const Mesh& m) {
    const size_t n = m.vertices.size();
    slot.trianglesVersion = m.trianglesVersion();
    slot.ranges.clear();
    size_t total = 0;
    for (int s = 0; s < m.subMeshCount(); ++s) {
        const size_t count = m.GetTriangles(s).size();
        slot.ranges.push_back({total, count});
        total += count;
    }
    // The element buffer belongs to the vertex array, which the caller bound. A mesh of up to 65,536 vertices
    // (nearly all of them) takes half the bytes in short indices.
    slot.shortIndices = n <= 65536;
    const size_t indexBytes = slot.shortIndices ? sizeof(uint16_t) : sizeof(uint32_t);
    const GLsizeiptr bytes = static_cast<GLsizeiptr>(total * indexBytes);
    uploads_.meshBytes += static_cast<size_t>(bytes);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, bytes, nullptr, GL_DYNAMIC_DRAW);
    if (total == 0) return;
    void* data = glMapBufferRange(GL_ELEMENT_ARRAY_BUFFER, 0, bytes, GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT);
    if (!data) {
        Log::Error("GL mesh \"" + m.name + "\" could not be mapped for its triangles");
        slot.version = slot.trianglesVersion = 0;
        slot.ranges.assign(slot.ranges.size(), {0, 0});
        return;
    }
    const auto fill = [&](auto* idx) {
        using Index = std::remove_pointer_t<decltype(idx)>;
        for (int s = 0; s < m.subMeshCount(); ++s)
            for (uint32_t i : m.GetTriangles(s))
                *idx++ = static_cast<Index>(i < n ? i : 0);
    };
    if (slot.shortIndices)
        fill(static_cast<uint16_t*>(data));
    else
        fill(static_cast<uint32_t*>(data));
    if (!glUnmapBuffer(GL_ELEMENT_ARRAY_BUFFER)) slot.version = slot.trianglesVersion = 0;
}

void GlRenderDevice::boundChunks(GpuMesh& slot, const Mesh& m) {
    slot.chunks.clear();
    size_t total = 0;
    for (const auto& r : slot.ranges)
        total += r.second;
    if (total < 2 * 3 * kChunkTriangles || m.vertices.empty()) return;
    slot.chunks.reserve((total / 3 + kChunkTriangles - 1) / kChunkTriangles);
    const size_t n = m.vertices.size();
    size_t at = 0;
    Vector3 lo, hi;
    // In the element buffer's order: the submeshes' lists one after the other.
    for (int s = 0; s < m.subMeshCount(); ++s)
        for (uint32_t i : m.GetTriangles(s)) {
            const Vector3& v = m.vertices[i < n ? i : 0];
            const size_t k = at++ % (3 * kChunkTriangles);
            lo = k == 0 ? v : Vector3::Min(lo, v);
            hi = k == 0 ? v : Vector3::Max(hi, v);
            if (k == 3 * kChunkTriangles - 1 || at == total) slot.chunks.push_back(Bounds((lo + hi) * 0.5f, hi - lo));
        }
}

void GlRenderDevice::drawElements(const GpuMesh& g, size_t first, size_t count, const Matrix4x4& model,
                                  const CameraView& view) {
    const auto draw = [&](size_t from, size_t to) {
        if (from >= to) return;
        const size_t indexBytes = g.shortIndices ? sizeof(uint16_t) : sizeof(uint32_t);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(to - from),
                       g.shortIndices ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(from * indexBytes));
        ++glDraws_;
        glTriangles_ += static_cast<int64_t>((to - from) / 3);
    };
    const size_t chunkIndices = 3 * kChunkTriangles;
    if (g.chunks.empty() || count <= chunkIndices) {
        draw(first, first + count);
        return;
    }
    // The view's planes in the mesh's space: a plane's row times the model matrix.
    std::array<Vector4, 6> planes;
    for (size_t k = 0; k < planes.size(); ++k) {
        const Vector4& p = view.planes[k];
        const auto column = [&](int c) {
            return p.x * model.at(0, c) + p.y * model.at(1, c) + p.z * model.at(2, c) + p.w * model.at(3, c);
        };
        planes[k] = Vector4{column(0), column(1), column(2), column(3)};
    }
    // Neighbouring runs in view go as one draw.
    const size_t end = first + count;
    size_t from = first;
    for (size_t c = first / chunkIndices; c * chunkIndices < end && c < g.chunks.size(); ++c) {
        const size_t lo = std::max(first, c * chunkIndices), hi = std::min(end, (c + 1) * chunkIndices);
        if (!outsideView(g.chunks[c], planes)) continue;
        draw(from, lo);
        from = hi;
    }
    draw(from, end);
}

void GlRenderDevice::applyMaterial(Program& p, const Material* m) {
    // The Unlit program draws as the material's shader asks (programFor has seen that shader).
    float mode = 0;
    if (p.mode >= 0) {
        const auto it = m ? programOf_.find(m->shader()) : programOf_.end();
        mode = it != programOf_.end() ? it->second.mode : 0.0f;
        if (mode != p.modeSet) {
            p.modeSet = mode;
            glUniform1f(p.mode, mode);
        }
    }
    for (auto& prop : p.props) {
        const ShaderValue* v = m ? m->Resolve(prop.id) : Shader::globals().Find(prop.id);
        if (p.mode >= 0 && mode != 2.0f && prop.id == ShaderIDs::MainColor()) v = nullptr;
        if (prop.type == GL_SAMPLER_2D) {
            glActiveTexture(GL_TEXTURE0 + prop.unit);
            textureFor(v && v->type == ShaderValue::Type::Texture ? v->texture : nullptr);
            glActiveTexture(GL_TEXTURE0);
        } else if (prop.type == GL_FLOAT) {
            glUniform1f(prop.location, v ? v->v.x : prop.fallback.x);
        } else if (prop.type == GL_FLOAT_VEC4) {
            Vector4 x = v ? v->v : prop.fallback;
            glUniform4f(prop.location, x.x, x.y, x.z, x.w);
        } else if (prop.type == GL_FLOAT_VEC3) {
            Vector4 x = v ? v->v : prop.fallback;
            glUniform3f(prop.location, x.x, x.y, x.z);
        }
    }
}

void GlRenderDevice::drawFullScreen(Program&) {
    if (boundVao_ != quadVao_) {
        glBindVertexArray(quadVao_);
        boundVao_ = quadVao_;
    }
    glDrawArrays(GL_TRIANGLES, 0, 6);
    ++glDraws_;
}

void GlRenderDevice::BeginFrame(int width, int height) {
    ++frame_;
    glDraws_ = 0;
    glTriangles_ = 0;
    hiddenDraws_ = 0;
    hiddenTriangles_ = 0;
    flushedAt_ = 0;
    flushes_ = 0;
    if (handedOver_) {
        glDeleteSync(static_cast<GLsync>(handedOver_));
        handedOver_ = nullptr;
    }
    glClears_ = 1;
    depthClearPending_ = false;
    uploads_ = {};
    width_ = width;
    height_ = height;
    current_ = nullptr;
    blend_ = zWrite_ = zTest_ = cull_ = -1;
    glUseProgram(0);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    fragments_ = -1;
    if (countFragments_) {
        if (!fragmentQuery_) glGenQueries(1, &fragmentQuery_);
        glBeginQuery(GL_SAMPLES_PASSED, fragmentQuery_);
        counting_ = true;
    }
}

// A software driver keeps every triangle it was handed, binned by screen tile, until it draws them at the end of
// the frame, so its memory follows the busiest frame. Handing the work over every so many triangles, and waiting
// for the last part handed over before the next goes (it is drawn by then, while this part was being set up),
// keeps at most two parts' triangles at a time. The picture is the same: the driver draws in the same order.
void GlRenderDevice::handOver() {
    if (handedOver_) {
        glClientWaitSync(static_cast<GLsync>(handedOver_), GL_SYNC_FLUSH_COMMANDS_BIT, 1000000000ull);
        glDeleteSync(static_cast<GLsync>(handedOver_));
    }
    handedOver_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    flushedAt_ = glTriangles_;
    ++flushes_;
}

void GlRenderDevice::clear(unsigned mask) {
    glClear(mask);
    ++glClears_;
}

void GlRenderDevice::clearDepthIfPending(const PixelRect& current) {
    if (!depthClearPending_) return;
    depthClearPending_ = false;
    const PixelRect& r = pendingDepthRect_;
    const bool same = r.x == current.x && r.y == current.y && r.width == current.width && r.height == current.height;
    if (!same) glScissor(r.x, r.y, r.width, r.height);
    glDepthMask(GL_TRUE);
    zWrite_ = 1;
    clear(GL_DEPTH_BUFFER_BIT);
    if (!same) glScissor(current.x, current.y, current.width, current.height);
}

namespace {

Vector4 globalOr(int id, Vector4 fallback) {
    const ShaderValue* v = Shader::globals().Find(id);
    return v ? v->v : fallback;
}

// The rows of a viewport where the sky's gradient is only its bottom colour, as [first, end), bottom up; empty
// when that cannot be told. The gradient is the bottom colour where the view direction lies at or below
// -offset / 2; for an offset of 0 or more those directions make a convex cone, so a row whose two end pixels
// lie in it lies in it whole, and the rows that do are one run.
std::pair<int, int> skyBottomRows(const Matrix4x4& invViewProj, Vector3 camera, float offset, int width, int height) {
    if (offset < 0 || width <= 0 || height <= 0) return {0, 0};
    auto bottomOnly = [&](float x, float y) {
        const Vector4 p = invViewProj * Vector4{x, y, 1, 1};
        if (std::fabs(p.w) < 1e-12f) return false;
        const Vector3 d = Vector3{p.x / p.w, p.y / p.w, p.z / p.w} - camera;
        const float len = d.magnitude();
        // A margin well over rounding: rows at the edge are drawn, and there the gradient is its bottom colour.
        return len > 0 && d.y / len * 2 + offset <= -1e-3f;
    };
    const float left = -1 + 1.0f / static_cast<float>(width), right = 1 - 1.0f / static_cast<float>(width);
    // Every few rows and the last: the rows between two sampled ones of the run belong to it too, so the run
    // found is the true one or a little shorter, never longer.
    constexpr int step = 8;
    int first = -1, end = -1;
    for (int j = 0;; j = std::min(j + step, height - 1)) {
        const float y = -1 + (2.0f * static_cast<float>(j) + 1) / static_cast<float>(height);
        const bool bottom = bottomOnly(left, y) && bottomOnly(right, y);
        if (bottom && first < 0) first = j;
        if (bottom) end = j + 1;
        if (j == height - 1) break;
    }
    return first < 0 ? std::pair<int, int>{0, 0} : std::pair<int, int>{first, end};
}

// The colour the sky leaves below its gradient, cleared before the opaque draws (see drawSky).
Color skyBottomColor() {
    const Vector4 c = globalOr(ShaderIDs::SkyBottom(), Vector4{1, 1, 1, 1});
    return Color(c.x, c.y, c.z, 1);
}

} // namespace

// The sky goes where nothing opaque was drawn: after the opaque draws, at the far plane and tested against the
// depth they left, so it shades only the pixels it shows. Rows where it would be its bottom colour alone keep the
// colour the pass was cleared to, which is that colour.
void GlRenderDevice::drawSky(const CameraPass& pass) {
    Program* p = program("SkyBackground");
    if (!p) return;
    clearDepthIfPending(pass.viewport);
    useProgram(p);
    setBlend(static_cast<int>(BlendMode::Opaque), false, true);
    setCull(false);
    glDepthFunc(GL_LEQUAL);
    Matrix4x4 inv = pass.view.viewProj.inverse();
    glUniformMatrix4fv(p->invViewProj, 1, GL_FALSE, inv.m);
    glUniform3f(p->cameraPos, pass.view.position.x, pass.view.position.y, pass.view.position.z);
    applyMaterial(*p, nullptr);
    const PixelRect& r = pass.viewport;
    const float offset = globalOr(ShaderIDs::SkyOffset(), Vector4{}).x;
    const auto [first, end] = skyBottomRows(inv, pass.view.position, offset, r.width, r.height);
    if (first < end) {
        // The rows under the run and over it, each as a scissored draw.
        for (auto [from, to] : {std::pair<int, int>{0, first}, std::pair<int, int>{end, r.height}}) {
            if (from >= to) continue;
            glScissor(r.x, r.y + from, r.width, to - from);
            drawFullScreen(*p);
        }
        glScissor(r.x, r.y, r.width, r.height);
    } else {
        drawFullScreen(*p);
    }
    glDepthFunc(GL_LESS);
}

// What a solid box hides: every point whose segment from the camera passes through the box. That region is convex,
// so a draw whose bounds' corners all lie in it lies in it whole. The box is shrunk by a quarter pixel at its far
// side first and each corner must lie deep enough behind the box's near face for the depth buffer to tell them
// apart, so that the rounding of the driver's rasterizer cannot let a hidden draw's pixel through.
void GlRenderDevice::findHidden(const CameraPass& pass) {
    const size_t n = pass.items.size();
    hidden_.assign(n, 0);
    occluders_.clear();
    const CameraView& v = pass.view;
    if (v.orthographic || n < 2) return;
    const float nearZ = std::max(v.nearClip, 1e-3f);
    const float ndcPerUnit = std::min(std::fabs(v.proj.at(0, 0)) * static_cast<float>(pass.viewport.width),
                                      std::fabs(v.proj.at(1, 1)) * static_cast<float>(pass.viewport.height));
    if (!(ndcPerUnit > 0)) return;
    const auto ahead = [&](const Vector3& p) { return Vector3::Dot(p - v.position, v.forward); };
    const auto toScreen = [&](const Vector3& p, float* rect, bool first) {
        const Vector4 c = v.viewProj * Vector4{p.x, p.y, p.z, 1};
        const float x = c.x / c.w, y = c.y / c.w;
        rect[0] = first ? x : std::min(rect[0], x);
        rect[1] = first ? y : std::min(rect[1], y);
        rect[2] = first ? x : std::max(rect[2], x);
        rect[3] = first ? y : std::max(rect[3], y);
    };
    for (size_t i = 0; i < n; ++i) {
        const DrawItem& d = pass.items[i];
        if (!d.mesh || d.mesh->solidBoxes.empty() || !d.material || d.submesh != 0 || d.mesh->subMeshCount() != 1)
            continue;
        const Shader* s = d.material->shader();
        if (!s || s == skyShader_ || s->blend() != BlendMode::Opaque || !s->zWrite()) continue;
        if (!programFor(s, d.material.get())) continue;
        const Vector3 scale{Vector3{d.model.at(0, 0), d.model.at(1, 0), d.model.at(2, 0)}.magnitude(),
                            Vector3{d.model.at(0, 1), d.model.at(1, 1), d.model.at(2, 1)}.magnitude(),
                            Vector3{d.model.at(0, 2), d.model.at(1, 2), d.model.at(2, 2)}.magnitude()};
        if (!(scale.x > 0 && scale.y > 0 && scale.z > 0)) continue;
        bool inverted = false;
        Matrix4x4 toMesh;
        for (const Bounds& b : d.mesh->solidBoxes) {
            float nearest = std::numeric_limits<float>::max(), farthest = 0;
            for (int k = 0; k < 8; ++k) {
                const float a = ahead(d.model.MultiplyPoint(BoxCorner(b.min(), b.max(), k)));
                nearest = std::min(nearest, a);
                farthest = std::max(farthest, a);
            }
            // Wholly beyond the near plane, so that none of its near faces is clipped away.
            if (!(nearest > 2 * nearZ)) continue;
            const float margin = 0.02f + 0.25f * 2 * farthest / ndcPerUnit;
            const Vector3 shrink{margin / scale.x, margin / scale.y, margin / scale.z};
            Occluder o;
            o.item = i;
            o.lo = b.min() + shrink;
            o.hi = b.max() - shrink;
            if (!(o.lo.x < o.hi.x && o.lo.y < o.hi.y && o.lo.z < o.hi.z)) continue;
            for (int k = 0; k < 8; ++k)
                toScreen(d.model.MultiplyPoint(BoxCorner(o.lo, o.hi, k)), o.rect, k == 0);
            if (!inverted) {
                toMesh = d.model.inverse();
                inverted = true;
            }
            o.toMesh = toMesh;
            o.camera = toMesh.MultiplyPoint(v.position);
            occluders_.push_back(o);
        }
    }
    if (occluders_.empty()) return;
    drawBoxes_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const DrawItem& d = pass.items[i];
        DrawBox& box = drawBoxes_[i];
        box.inFront = d.mesh != nullptr;
        if (!box.inFront) continue;
        const Bounds& b = d.mesh->bounds();
        for (int k = 0; k < 8 && box.inFront; ++k) {
            box.corners[k] = d.model.MultiplyPoint(BoxCorner(b.min(), b.max(), k));
            box.ahead[k] = ahead(box.corners[k]);
            box.inFront = box.ahead[k] > nearZ;
            if (box.inFront) toScreen(box.corners[k], box.rect, k == 0);
        }
    }
    const auto behind = [&](const Occluder& o, const DrawBox& box) {
        for (int k = 0; k < 8; ++k) {
            // Where the segment from the camera to the corner enters the box, as a fraction of the segment.
            const Vector3 dir = o.toMesh.MultiplyPoint(box.corners[k]) - o.camera;
            float enter = 0, exit = 1;
            for (int a = 0; a < 3; ++a) {
                const float from = o.camera[a], step = dir[a], lo = o.lo[a], hi = o.hi[a];
                if (std::fabs(step) < 1e-12f) {
                    if (from < lo || from > hi) return false;
                    continue;
                }
                float t0 = (lo - from) / step, t1 = (hi - from) / step;
                if (t0 > t1) std::swap(t0, t1);
                enter = std::max(enter, t0);
                exit = std::min(exit, t1);
            }
            if (enter > exit) return false;
            const float z = box.ahead[k];
            if (z * (1 - enter) < 0.02f + 1e-6f * z * z / nearZ) return false;
        }
        return true;
    };
    for (size_t i = 0; i < n; ++i) {
        const DrawBox& box = drawBoxes_[i];
        if (!box.inFront) continue;
        for (const Occluder& o : occluders_) {
            if (o.item == i || box.rect[0] < o.rect[0] || box.rect[1] < o.rect[1] || box.rect[2] > o.rect[2] ||
                box.rect[3] > o.rect[3])
                continue;
            if (behind(o, box)) {
                hidden_[i] = 1;
                break;
            }
        }
    }
}

void GlRenderDevice::setCull(bool on) {
    if (static_cast<int>(on) == cull_) return;
    cull_ = on;
    if (on)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
}

void GlRenderDevice::DrawCamera(const CameraPass& pass) {
    if (!ok_) return;
    const PixelRect& r = pass.viewport;
    if (r.width <= 0 || r.height <= 0) return;
    ++pass_;
    current_ = nullptr;
    glViewport(r.x, r.y, r.width, r.height);
    glScissor(r.x, r.y, r.width, r.height);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    zWrite_ = 1;
    // A clear of a pass's own depth waits for the first draw that tests it: the interface's cameras clear it
    // and mostly draw nothing, and every clear after a draw is a fill of the whole rectangle in a software driver.
    // A later clear that covers the waiting one's rectangle makes it needless.
    const auto covers = [&](const PixelRect& p) {
        return r.x <= p.x && r.y <= p.y && r.x + r.width >= p.x + p.width && r.y + r.height >= p.y + p.height;
    };
    if (pass.clearFlags != CameraClearFlags::Nothing && depthClearPending_ && covers(pendingDepthRect_))
        depthClearPending_ = false;
    bool skyFromGlobals = Shader::globals().Has(ShaderIDs::SkyTop()) || Shader::globals().Has(ShaderIDs::SkyBottom());
    bool skyPending = false;
    switch (pass.clearFlags) {
    case CameraClearFlags::Skybox:
        if (!skyFromGlobals) {
            glClearColor(pass.background.r, pass.background.g, pass.background.b, 1);
            clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else {
            const Color c = skyBottomColor();
            glClearColor(c.r, c.g, c.b, 1);
            clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            skyPending = true;
        }
        break;
    case CameraClearFlags::SolidColor:
        glClearColor(pass.background.r, pass.background.g, pass.background.b, pass.background.a);
        clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClearFlags::Depth:
        // Two waiting clears of different rectangles: the first goes now.
        clearDepthIfPending(r);
        depthClearPending_ = true;
        pendingDepthRect_ = r;
        break;
    case CameraClearFlags::Nothing:
        break;
    }
    const LightingState& l = pass.lighting;
    const Vector3 lightDir = l.hasLight ? l.direction.normalized() : Vector3::down();
    const Color lightColor = l.hasLight ? l.color : Color::black();
    const Material* lastMat = nullptr;
    uint64_t lastMatVersion = 0;
    Program* matProgram = nullptr; // the program the last material chose
    // A draw behind a solid box would write no pixel: the driver is spared binning its triangles.
    findHidden(pass);
    for (size_t i = 0; i < pass.items.size(); ++i) {
        const DrawItem& d = pass.items[i];
        if (!d.mesh || !d.material) continue;
        if (hidden_[i]) {
            ++hiddenDraws_;
            hiddenTriangles_ += static_cast<int64_t>(d.mesh->indexCount(d.submesh) / 3);
            continue;
        }
        const Shader* s = d.material->shader();
        const bool opaque = s->blend() == BlendMode::Opaque;
        // Until here every draw was opaque and wrote depth, so the sky fills exactly what they left.
        if (skyPending && !(opaque && s->zWrite())) {
            drawSky(pass);
            skyPending = false;
            lastMat = nullptr;
        }
        const bool newMaterial = d.material.get() != lastMat || d.material->version() != lastMatVersion;
        if (newMaterial) {
            matProgram = programFor(s, d.material.get());
        }
        Program* p = matProgram;
        if (!p) continue;
        clearDepthIfPending(r);
        const bool programChanged = p != current_;
        useProgram(p);
        setBlend(static_cast<int>(s->blend()), s->zWrite(), true);
        if (p->pass != pass_) {
            p->pass = pass_;
            glUniformMatrix4fv(p->viewProj, 1, GL_FALSE, pass.view.viewProj.m);
            glUniform3f(p->cameraPos, pass.view.position.x, pass.view.position.y, pass.view.position.z);
            glUniform3f(p->cameraForward, pass.view.forward.x, pass.view.forward.y, pass.view.forward.z);
            glUniform4f(p->fog, l.fogStart, l.fogEnd, l.fog ? 1.0f : 0.0f, 0);
            glUniform3f(p->fogColor, l.fogColor.r, l.fogColor.g, l.fogColor.b);
            glUniform3f(p->lightDir, lightDir.x, lightDir.y, lightDir.z);
            glUniform3f(p->lightColor, lightColor.r, lightColor.g, lightColor.b);
            glUniform3f(p->ambient, l.ambient.r, l.ambient.g, l.ambient.b);
        }
        // Material values are the program's own uniforms, but textures are bound per unit for every program.
        if (newMaterial || programChanged) {
            applyMaterial(*p, d.material.get());
            lastMat = d.material.get();
            lastMatVersion = d.material->version();
        }
        glUniformMatrix4fv(p->model, 1, GL_FALSE, d.model.m);
        if (p->normalMatrix >= 0) {
            Matrix4x4 nm = normalMatrixOf(d.model);
            float n3[9] = {nm.at(0, 0), nm.at(1, 0), nm.at(2, 0), nm.at(0, 1), nm.at(1, 1),
                           nm.at(2, 1), nm.at(0, 2), nm.at(1, 2), nm.at(2, 2)};
            glUniformMatrix3fv(p->normalMatrix, 1, GL_FALSE, n3);
        }
        // Sky domes and flat effects are seen from inside or from both sides.
        setCull(opaque && s != skyShader_);
        GpuMesh* g = upload(d.mesh);
        if (boundVao_ != g->vao) {
            glBindVertexArray(g->vao);
            boundVao_ = g->vao;
        }
        if (d.submesh < 0 || d.submesh >= static_cast<int>(g->ranges.size())) continue;
        auto [first, count] = g->ranges[d.submesh];
        if (!count) continue;
        drawElements(*g, first, count, d.model, pass.view);
        if (flushEvery_ > 0 && glTriangles_ - flushedAt_ >= flushEvery_) handOver();
    }
    if (skyPending) drawSky(pass);
    setCull(false);
    if (pass.postEffect) {
        Program* p = programFor(pass.postEffect->shader(), nullptr);
        if (p && pass.postEffect->shader()->name() == "Fade") {
            useProgram(p);
            setBlend(static_cast<int>(BlendMode::Alpha), false, false);
            applyMaterial(*p, pass.postEffect.get());
            drawFullScreen(*p);
        }
    }
    glDisable(GL_SCISSOR_TEST);
}

void GlRenderDevice::DrawSprites(SpriteBatch& batch) {
    if (!ok_) return;
    const SpriteBatch::Built& b = batch.Build();
    if (b.batches.empty()) return;
    size_t quads = b.clips.size();
    if (quads == 0) return;
    glBindVertexArray(spriteVao_);
    boundVao_ = spriteVao_;
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
    // Packed straight into fresh storage (the last frame's may still be read), without a copy on the side.
    const GLsizeiptr bytes = static_cast<GLsizeiptr>(quads * 4 * kSpriteFloats * sizeof(float));
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
    auto* data = static_cast<float*>(
        glMapBufferRange(GL_ARRAY_BUFFER, 0, bytes, GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT));
    if (!data) return;
    for (size_t q = 0; q < quads; ++q)
        for (int k = 0; k < 4; ++k) {
            const SpriteVertex& v = b.vertices[q * 4 + k];
            float* d = &data[(q * 4 + k) * kSpriteFloats];
            const Vector4& c = b.clips[q];
            d[0] = v.position.x, d[1] = v.position.y, d[2] = v.uv.x, d[3] = v.uv.y;
            d[4] = v.color.r, d[5] = v.color.g, d[6] = v.color.b, d[7] = v.color.a;
            d[8] = c.x, d[9] = c.y, d[10] = c.z, d[11] = c.w;
        }
    if (!glUnmapBuffer(GL_ARRAY_BUFFER)) return;
    if (quads > spriteIndexQuads_) {
        spriteIndexQuads_ = std::max(quads, spriteIndexQuads_ * 2);
        std::vector<uint32_t> idx(spriteIndexQuads_ * 6);
        for (uint32_t q = 0; q < spriteIndexQuads_; ++q) {
            uint32_t* i = &idx[q * 6];
            i[0] = q * 4, i[1] = q * 4 + 1, i[2] = q * 4 + 2, i[3] = q * 4, i[4] = q * 4 + 2, i[5] = q * 4 + 3;
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, idx.size() * sizeof(uint32_t), idx.data(), GL_STATIC_DRAW);
    }
    glViewport(0, 0, width_, height_);
    setCull(false);
    Program* p = program("UI");
    if (!p) return;
    useProgram(p);
    glUniform2f(p->screen, static_cast<float>(std::max(width_, 1)), static_cast<float>(std::max(height_, 1)));
    for (const SpriteBatch::Batch& bt : b.batches) {
        setBlend(static_cast<int>(bt.blend), false, false);
        // The batch texture wins over the material's; the material adds its colour and other values.
        applyMaterial(*p, bt.material.get());
        glActiveTexture(GL_TEXTURE0);
        textureFor(bt.texture);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(bt.quadCount * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(bt.firstQuad * 6 * sizeof(uint32_t)));
        ++glDraws_;
    }
}

void GlRenderDevice::EndFrame() {
    if (counting_) {
        counting_ = false;
        glEndQuery(GL_SAMPLES_PASSED);
        GLuint64 n = 0;
        glGetQueryObjectui64v(fragmentQuery_, GL_QUERY_RESULT, &n);
        fragments_ = static_cast<int64_t>(n);
    }
    glBindVertexArray(0);
    boundVao_ = 0;
    if (frame_ % 120 == 0) sweepCaches();
}

void GlRenderDevice::sweepCaches() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second->source.expired()) {
            glDeleteVertexArrays(1, &it->second->vao);
            glDeleteBuffers(1, &it->second->vbo);
            glDeleteBuffers(1, &it->second->ibo);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second->source.expired()) {
            glDeleteTextures(1, &it->second->id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

bool GlRenderDevice::ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) {
    if (width_ <= 0 || height_ <= 0) return false;
    width = width_;
    height = height_;
    rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // The frame is opaque on screen whatever blending left in its alpha.
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    return true;
}

} // namespace engine
