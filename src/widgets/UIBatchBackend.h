#pragma once
// The adapter from the toolkit's draw lists to the engine's 2D batch (the "Widgets" layer over the scene).

#include "widgets/UIDrawList.h"

#include <string>

namespace widgets {

class UIBatchBackend : public UIRenderBackend {
public:
    static constexpr const char* kLayerName = "Widgets";
    // Among camera depths: after every camera up to this depth.
    static constexpr float kLayerDepth = 100;
    void Submit(const UIDrawList& list) override;
};

} // namespace widgets
