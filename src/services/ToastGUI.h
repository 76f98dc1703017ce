#pragma once
// The services layer's on-screen notice, drawn by the immediate-mode GUI and timed on unscaled time.

#include "engine/Math.h"

#include <array>
#include <memory>
#include <string>

namespace Quorvel {

class ToastGUI {
public:
    static constexpr std::array<int, 8> FontSizeOptions{118, 102, 96, 80, 64, 48, 32, 24};
    static constexpr int kDepth = 30000;

    static ToastGUI& Instance();
    static bool HasInstance();
    static void ResetInstance();

    // Shows the text for duration seconds of real time, replacing any notice on screen; returns its number.
    int ShowToast(const std::string& content, float duration);
    void Build() {}

    int PopUpID() const { return popUpId_; }
    bool IsPlaying() const { return playing_; }
    const std::string& TxtContent() const { return text_; }
    int fontSize() const { return fontSize_; }
    engine::Rect RectBg() const { return rectBg_; }
    engine::Rect RectLabel() const { return rectLabel_; }
    float PlayingTime() const { return playingTime_; }
    float Duration() const { return duration_; }

    // Advances the clock by unscaled seconds (the GUI pass does it every frame) and stops an expired notice.
    void Tick(float unscaledSeconds);

    ~ToastGUI();

private:
    ToastGUI();
    void Layout();
    void OnGUI();

    int popUpId_ = 0;
    bool playing_ = false;
    float playingTime_ = 0, duration_ = 0;
    std::string text_;
    int fontSize_ = FontSizeOptions.back();
    engine::Rect rectBg_, rectLabel_;
    int guiHandler_ = 0;
};

// A shortcut to the facade's notice.
struct SdkToast {
    static int Toast(const std::string& text, bool blocksRaycasts, float duration);
};

} // namespace Quorvel
