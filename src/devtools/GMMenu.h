#pragma once
// The testers' hidden menu: adds coins, keys or experience, gives tokens to the characters bought with tokens,
// completes the current tasks and erases all saved data. A quick series of taps on its trigger unlocks it.

#include "engine/Component.h"
#include "engine/Math.h"

#include <string>

namespace RailvaneBase::GM {

class GMMenu : public engine::Behaviour {
public:
    enum class ResourceType { Coins = 0, Keys = 1, Exp = 2 };

    static constexpr int c_ClickThreshold = 7;
    static constexpr float c_ClickTimeout = 0.5f;

    void describe(engine::Fields& f) override;
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // One GUI pass: the window while it is shown.
    void OnGUI();
    void DrawGMWindow(int windowID);

    // Bound to the trigger control.
    void OnClick() { OnTriggerClicked(); }
    void OnTriggerClicked();

    // The amount is the field's number, 1000 when it is not one; totals stop at the largest int value.
    void AddResource(ResourceType type);
    void GiveTokensForAllLockedCharacters();
    void CompleteAndClaimAllTasks();
    // The first call asks for confirmation; the second erases the game's data folder and quits.
    void ClearAllGameData();
    // Whether the folder is one the menu may empty: not empty, not the file system's root, not the home folder.
    static bool IsSafeToClear(const std::string& folder);
    void CancelClear();

    // Actions other than Close and Clear All Data are taken at most once per timeout.
    bool AcceptAction();

    bool unlocked() const { return m_IsUnlockedThisSession; }
    bool showing() const { return m_ShowPanel; }
    bool confirmingClear() const { return m_ConfirmClear; }

    int m_ClickCount = 0;
    float m_LastClickTime = -1000;
    bool m_IsUnlockedThisSession = false;
    bool m_ShowPanel = false;
    engine::Vector4 m_WindowRect{0, 0, 300, 200};
    std::string m_InputValue = "1000";
    float m_LastActionTime = -1000;

    // The trigger: a square in the screen's top-left corner, in pixels.
    static constexpr float c_TriggerSize = 48;

private:
    bool m_ConfirmClear = false;
    int guiHandler_ = 0;
};

} // namespace RailvaneBase::GM
