#pragma once
// The base of every screen and popup of the screen stack: shown, focused, covered and hidden by the screen
// controller.

#include "engine/Component.h"

#include <string>

// A screen lives on its own scene object; showing activates the object, hiding deactivates it.
class UIBaseScreen : public engine::Behaviour {
public:
    // The name the screen controller knows it by ("SaveMePopup", "IngameUI"...).
    std::string screenName;

    void describe(engine::Fields& f) override;

    // In this order: gains the front place; asked to hide; about to hide; hidden; made once before its first show;
    // covered by another popup; shown; after showing.
    virtual void GainFocus() { hasFocus_ = true; }
    virtual bool TryHide() { return true; }
    virtual void PrepareHide() {}
    virtual void Hide();
    virtual void Init() { initialized_ = true; }
    virtual void LooseFocus() { hasFocus_ = false; }
    virtual void Show();
    virtual void AfterShow() {}

    bool initialized() const { return initialized_; }
    bool hasFocus() const { return hasFocus_; }
    bool isShowing() const;

    // True when the screen is taller than 16:9.
    static bool IsOutOfProportion();

private:
    bool initialized_ = false;
    bool hasFocus_ = false;
};
