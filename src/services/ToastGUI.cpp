/*
 * Shows one centred text panel at a time. ShowToast stores the text, lets Layout choose the font
 * size and both rectangles, and restarts the timer; the GUI pass then calls OnGUI, which advances
 * the timer and draws while the notice is playing. SdkToast goes through QuorvelSdk instead of
 * calling this class.
 */
#include "services/ToastGUI.h"

#include "engine/Screen.h"
#include "engine/Time.h"
#include "foundation/ApplicationRun.h"
#include "services/QuorvelSdk.h"
#include "widgets/GUI.h"

#include <algorithm>
#include <mutex>

namespace Quorvel {

namespace {
std::unique_ptr<ToastGUI>& slot() {
    static std::unique_ptr<ToastGUI> s;
    return s;
}
std::mutex& lock() {
    static std::mutex m;
    return m;
}
widgets::GUIStyle labelStyle(int size) {
    widgets::GUIStyle s;
    s.fontSize = size;
    s.richText = true;
    s.border = s.padding = s.margin = 2;
    s.alignment = widgets::GUIAnchor::MiddleCenter;
    s.textColor = engine::Color::white();
    return s;
}
// Hooks up the reset during static initialisation; a new run then starts without the old notice,
// and numbering begins again at 1.
[[maybe_unused]] const bool kReset = (ApplicationRun::OnNewRun([] { ToastGUI::ResetInstance(); }), true);
} // namespace

ToastGUI& ToastGUI::Instance() {
    if (!slot()) {
        std::lock_guard<std::mutex> g(lock());
        if (!slot()) slot().reset(new ToastGUI());
    }
    return *slot();
}

bool ToastGUI::HasInstance() {
    return slot() != nullptr;
}

void ToastGUI::ResetInstance() {
    slot().reset();
}

ToastGUI::ToastGUI() {
    guiHandler_ = widgets::GUI::AddOnGUI([this] { OnGUI(); });
}

ToastGUI::~ToastGUI() {
    // The handler captures this, so it must be gone before the object is.
    widgets::GUI::RemoveOnGUI(guiHandler_);
}

int ToastGUI::ShowToast(const std::string& content, float duration) {
    text_ = content;
    // Layout measures text_, so the text has to be stored first.
    Layout();
    playing_ = true;
    playingTime_ = 0;
    duration_ = duration;
    return ++popUpId_;
}

void ToastGUI::Layout() {
    const float W = static_cast<float>(engine::Screen::width());
    const float H = static_cast<float>(engine::Screen::height());
    const float bgWidth = std::clamp(W * 0.8f, 600.0f, 1920.0f);
    const float allowed = bgWidth * 0.8f;
    fontSize_ = FontSizeOptions.back();
    engine::Vector2 size;
    // Sizes run from large to small and the first one narrower than allowed wins. On a screen 1080
    // wide the panel is 864 and the text must stay under 691.2. If none fits, the last option, 24,
    // remains.
    for (int option : FontSizeOptions) {
        size = widgets::GUI::CalcSize(text_, labelStyle(option));
        fontSize_ = option;
        if (size.x < allowed) break;
    }
    const float bgHeight = size.y + 44;
    rectBg_ = engine::Rect((W - bgWidth) * 0.5f, (H - bgHeight) * 0.5f, bgWidth, bgHeight);
    rectLabel_ =
        engine::Rect(rectBg_.x + (bgWidth - size.x) * 0.5f, rectBg_.y + (bgHeight - size.y) * 0.5f, size.x, size.y);
}

void ToastGUI::Tick(float unscaledSeconds) {
    if (!playing_) return;
    playingTime_ += unscaledSeconds;
    // A notice of 2 seconds still plays at exactly 2 and ends on the next advance.
    if (playingTime_ > duration_) playing_ = false;
}

void ToastGUI::OnGUI() {
    Tick(engine::Time::unscaledDeltaTime());
    if (!playing_) return;
    // The depth is shared GUI state, so it is put back after drawing.
    const int previous = widgets::GUI::depth;
    widgets::GUI::depth = kDepth;
    // No picture ships with the game: the background is a plain translucent panel.
    widgets::GUIStyle bg;
    bg.background = engine::Color(0.05f, 0.05f, 0.08f, 0.8f);
    widgets::GUI::Box(rectBg_, {}, bg);
    widgets::GUI::Label(rectLabel_, text_, labelStyle(fontSize_));
    widgets::GUI::depth = previous;
}

int SdkToast::Toast(const std::string& text, bool blocksRaycasts, float duration) {
    return QuorvelSdk::Instance().ShowToast(text, blocksRaycasts, duration);
}

} // namespace Quorvel
