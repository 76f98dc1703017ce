#pragma once
// The OpenGL 3.3 core renderer (through libepoxy): draws the camera passes and 2D layers of the render system
// into the current context. Needs a current GL context when made and when drawing.

#include "engine/render/RenderDevice.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Mesh;
class Texture2D;
struct TextureRegion;
class Material;
class Shader;

class GlRenderDevice : public RenderDevice {
public:
    GlRenderDevice();
    ~GlRenderDevice() override;
    // False when a shader failed to build (logged); the device then draws nothing.
    bool ok() const { return ok_; }

    const char* name() const override { return "GL"; }
    void BeginFrame(int width, int height) override;
    void DrawCamera(const CameraPass& pass) override;
    void DrawSprites(SpriteBatch& batch) override;
    void EndFrame() override;
    void UploadAhead(const std::shared_ptr<Texture2D>& texture) override;
    bool ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) override;

    // GL-side counts of the last frame (for checks against the render system's counts).
    int glDrawCalls() const { return glDraws_; }
    // Triangles the mesh draws of the last frame handed to GL (the sky, sprites and full-screen passes aside).
    int64_t glTriangles() const { return glTriangles_; }
    // Draws of the last frame left out, and their triangles, because a solid box drawn in the same pass hides them.
    int hiddenDraws() const { return hiddenDraws_; }
    int64_t hiddenTriangles() const { return hiddenTriangles_; }
    // The triangles after which the frame's work so far goes to the driver (0: only at the frame's end), and how
    // often that happened in the last frame.
    static constexpr int64_t kTrianglesPerHandOver = 20000;
    void HandOverEvery(int64_t triangles) { flushEvery_ = triangles; }
    int handOvers() const { return flushes_; }
    // Clears of the last frame (colour, depth or both), the frame's own first clear included.
    int glClears() const { return glClears_; }
    // Counts the fragments each frame writes (those that pass the depth test, sprites and full-screen passes
    // included) while on, for measuring overdraw; reading the count waits for the frame to be drawn.
    void CountFragments(bool on) { countFragments_ = on; }
    // The last frame's count; -1 when it was not counted.
    int64_t fragments() const { return fragments_; }
    // What the last frame sent up: textures and meshes (whole or moved vertices) and their bytes.
    struct Uploads {
        int textures = 0, meshes = 0;
        size_t textureBytes = 0, meshBytes = 0;
    };
    const Uploads& uploads() const { return uploads_; }
    // Programs built so far (each is built on first use).
    int programsBuilt() const;

private:
    struct Program;
    struct GpuMesh;
    struct GpuTexture;
    // The shader's program for the material: its twin without the main texture when that texture is plain white.
    Program* programFor(const Shader* s, const Material* m);
    // The program of that name, built on first use; null when the name is unknown or it failed (logged once).
    Program* program(const std::string& name);
    static std::unique_ptr<Program> build(const std::string& name, const std::string& vs, const std::string& fs);
    GpuMesh* upload(const std::shared_ptr<Mesh>& m);
    // Positions and normals, and unless movedOnly uv and colours, into the bound mesh's vertex buffer.
    void writeVertices(GpuMesh& slot, const Mesh& m, bool movedOnly);
    // The triangle lists into the element buffer of the bound vertex array.
    void writeTriangles(GpuMesh& slot, const Mesh& m);
    // The bounds of the element buffer's runs of triangles, for drawElements.
    static void boundChunks(GpuMesh& slot, const Mesh& m);
    // Indices [first, first + count) of the bound mesh, without the runs that lie outside the view.
    void drawElements(const GpuMesh& g, size_t first, size_t count, const Matrix4x4& model, const CameraView& view);
    // Uploads the texture when it changed and binds it to the active unit.
    GpuTexture& textureFor(const std::shared_ptr<Texture2D>& t);
    // Sends up only the changed region into the bound texture's storage; false when it must go up whole.
    bool uploadRegion(GpuTexture& slot, Texture2D& tex, const TextureRegion& region);
    bool whiteMainTexture(const Material& m);
    void useProgram(Program* p);
    void setBlend(int mode, bool zWrite, bool zTest);
    void setCull(bool on);
    void applyMaterial(Program& p, const Material* m);
    void drawFullScreen(Program& p);
    void drawSky(const CameraPass& pass);
    void clear(unsigned mask);
    // The depth clear a pass asked for, made before the first draw that needs it (current: the pass's rectangle,
    // which the scissor holds).
    void clearDepthIfPending(const PixelRect& current);
    void sweepCaches();
    void handOver();
    // Marks in hidden_ the pass's draws that lie wholly behind a solid box of an opaque draw of the same pass.
    void findHidden(const CameraPass& pass);

    bool ok_ = false;
    int width_ = 0, height_ = 0;
    int64_t frame_ = 0;
    int glDraws_ = 0;
    int64_t glTriangles_ = 0;
    int glClears_ = 0;
    int hiddenDraws_ = 0;
    // Hand-over of the driver's work within a frame (see handOver).
    int64_t flushEvery_ = kTrianglesPerHandOver;
    int64_t flushedAt_ = 0;
    int flushes_ = 0;
    void* handedOver_ = nullptr; // the fence of the last part handed over
    int64_t hiddenTriangles_ = 0;
    // A solid box of this pass in its mesh's space, shrunk by the margin, with the camera there and the box's
    // bounding rectangle on screen (normalised device coordinates).
    struct Occluder {
        size_t item = 0;
        Matrix4x4 toMesh;
        Vector3 camera;
        Vector3 lo, hi;
        float rect[4] = {};
    };
    // A draw's bounds: corners in the world, their distance along the view axis and their rectangle on screen.
    struct DrawBox {
        bool inFront = false;
        Vector3 corners[8];
        float ahead[8] = {};
        float rect[4] = {};
    };
    std::vector<Occluder> occluders_;
    std::vector<DrawBox> drawBoxes_;
    std::vector<uint8_t> hidden_;
    bool countFragments_ = false;
    unsigned fragmentQuery_ = 0;
    bool counting_ = false; // the query runs in this frame
    int64_t fragments_ = -1;
    bool depthClearPending_ = false;
    PixelRect pendingDepthRect_;
    Uploads uploads_;
    std::unordered_map<std::string, std::unique_ptr<Program>> programs_;
    // Per shader: the program's name, whether it has a twin without the texture, and both once looked up; the
    // Unlit program's mode for it.
    struct Choice {
        std::string name;
        bool twin = false;
        float mode = 0;
        bool looked[2] = {false, false};
        Program* program[2] = {nullptr, nullptr};
    };
    std::unordered_map<const Shader*, Choice> programOf_;
    const Shader* skyShader_ = nullptr;
    std::unordered_map<uint64_t, std::unique_ptr<GpuMesh>> meshes_;
    std::unordered_map<uint64_t, std::unique_ptr<GpuTexture>> textures_;
    unsigned quadVao_ = 0, quadVbo_ = 0;
    unsigned spriteVao_ = 0, spriteVbo_ = 0, spriteIbo_ = 0;
    size_t spriteIndexQuads_ = 0;
    Program* current_ = nullptr;
    int blend_ = -1, zWrite_ = -1, zTest_ = -1, cull_ = -1;
    int64_t pass_ = 0;
    unsigned boundVao_ = 0;
};

} // namespace engine
