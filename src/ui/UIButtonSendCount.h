#pragma once
// Two editor-data buttons: a counting button that only checks its ids, and the footer bar's items.

#include "engine/Component.h"
#include "foundation/FootItem.h"
#include "widgets/IUIEventHandler.h"

#include <string>
#include <vector>

class UIButtonSendCount : public engine::Behaviour, public widgets::IUIEventHandler {
public:
    std::vector<std::string> IdString{"", ""};
    std::string toPanelString;

    void describe(engine::Fields& f) override;
    // Logs "Idstring is null!!" when IdString is empty.
    void OnClick() override;
};

// The footer bar: its items are template data; its operations do nothing.
class UIFooterHandler : public engine::Behaviour {
public:
    FootItem helm, character, upgrade, store;
    std::vector<engine::Ref<engine::Behaviour>> tips{nullptr, nullptr, nullptr};
};
