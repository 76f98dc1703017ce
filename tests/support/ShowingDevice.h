#pragma once
// Stands for a device that shows the frames (the default one only counts), for what only changes while shown.

#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"

#include <memory>

namespace testsupport {

class ShowingDevice : public engine::RenderDevice {
public:
    const char* name() const override { return "showing"; }
    void BeginFrame(int, int) override {}
    void DrawCamera(const engine::CameraPass&) override {}
    void DrawSprites(engine::SpriteBatch&) override {}
    void EndFrame() override {}
};

inline void Show(engine::RenderSystem* rs) {
    rs->SetDevice(std::make_unique<ShowingDevice>());
}

} // namespace testsupport
