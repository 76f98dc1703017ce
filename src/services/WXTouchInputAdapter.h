#pragma once
// Pieces the mini-game channels use: the touch-input override added on those channels, and the inert club button
// handed out where no channel offers one.

#include "engine/Component.h"

#include <string>

namespace Quorvel {

class WXTouchInputAdapter : public engine::Behaviour {
public:
    // On the mini-game channels only: adds the channel's touch-input override when that component exists.
    void Awake() override;
    static constexpr const char* OverrideType = "WXTouchInputOverride,Wx";
};

class SimpleWXGameClubBtn {
public:
    void Show() {}
    void Hide() {}
    void Destroy() {}
    void SetShareStyle(const std::string&, const std::string&, const std::string&) {}
};

} // namespace Quorvel
