#pragma once
// Where the render system's draw lists go: the headless device counts, the GL device draws.

#include "engine/render/RenderTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class SpriteBatch;
class Texture2D;

class RenderDevice {
public:
    virtual ~RenderDevice() = default;
    virtual const char* name() const = 0;
    // Width and height of the frame in pixels.
    virtual void BeginFrame(int width, int height) = 0;
    virtual void DrawCamera(const CameraPass& pass) = 0;
    virtual void DrawSprites(SpriteBatch& batch) = 0;
    virtual void EndFrame() = 0;
    // Sends a texture up now, ahead of its first draw (between BeginFrame and EndFrame); a device without
    // textures of its own ignores it.
    virtual void UploadAhead(const std::shared_ptr<Texture2D>& texture) { (void)texture; }
    // The composed frame as RGBA rows, bottom row first; false when the device keeps no pixels.
    virtual bool ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) {
        (void)width, (void)height, (void)rgba;
        return false;
    }
};

// Draws nothing; counts what it was given.
class HeadlessRenderDevice : public RenderDevice {
public:
    const char* name() const override { return "headless"; }
    void BeginFrame(int, int) override { ++frames; }
    void DrawCamera(const CameraPass& pass) override {
        int64_t tris = 0;
        for (const DrawItem& d : pass.items)
            if (d.mesh) tris += static_cast<int64_t>(d.mesh->indexCount(d.submesh) / 3);
        CountCamera(static_cast<int64_t>(pass.items.size()), tris);
    }
    // A camera pass given as its counts alone (the render system skips making draw lists for this device).
    void CountCamera(int64_t passDraws, int64_t passTriangles) {
        ++cameras;
        draws += passDraws;
        triangles += passTriangles;
    }
    void DrawSprites(SpriteBatch&) override { ++spriteLayers; }
    void EndFrame() override {}

    // Totals since the device was made.
    int64_t frames = 0, cameras = 0, draws = 0, triangles = 0, spriteLayers = 0;
};

} // namespace engine
