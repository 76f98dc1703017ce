/*
 * Draws a window of tester buttons and carries out what they ask for on the player's profile, the
 * tasks and the saved data. Update turns touches in the trigger corner into OnTriggerClicked
 * calls, which count taps until the window is unlocked and later toggle it. OnGUI, registered from
 * OnEnable to OnDisable, draws the window while m_ShowPanel is set, and DrawGMWindow sends each
 * press to its action. The add buttons share the amount typed into m_InputValue, and erasing takes
 * two presses, remembered in m_ConfirmClear.
 */
#include "devtools/GMMenu.h"

#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Registry.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "foundation/PlayerInfo.h"
#include "progression/Characters.h"
#include "progression/LevelExpManager.h"
#include "progression/TasksManager.h"
#include "widgets/GUI.h"

#include <charconv>
#include <climits>
#include <cstdlib>
#include <filesystem>

ENGINE_REGISTER_COMPONENT_AS(RailvaneBase::GM::GMMenu, "GMMenu");

namespace RailvaneBase::GM {

namespace {
// Adds in long long because overflow of an int is undefined in C++. For example 2147483000 + 1000
// gives 2147484000, which is cut to 2147483647. The lower bound is needed too, as the typed amount
// may be negative.
int saturatedAdd(int total, int amount) {
    const long long sum = static_cast<long long>(total) + amount;
    if (sum > INT_MAX) return INT_MAX;
    if (sum < INT_MIN) return INT_MIN;
    return static_cast<int>(sum);
}

int parseAmount(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, value);
    // from_chars accepts neither leading spaces nor a plus sign, and it reports a number too large
    // for int as an error. The test against end rejects trailing characters. So "250" gives 250
    // and "-50" gives -50, while "12a", "+5", "99999999999" and an empty text all give 1000.
    if (ec != std::errc() || p != end || text.empty()) return 1000;
    return value;
}
} // namespace

void GMMenu::describe(engine::Fields& f) {
    f("m_InputValue", m_InputValue);
}

void GMMenu::Awake() {
    engine::GameObject::DontDestroyOnLoad(gameObject());
}

void GMMenu::OnEnable() {
    // The callback captures this, so the handler has to be removed in OnDisable; guiHandler_ keeps
    // the number needed for that.
    guiHandler_ = widgets::GUI::AddOnGUI([this] { OnGUI(); });
}

void GMMenu::OnDisable() {
    widgets::GUI::RemoveOnGUI(guiHandler_);
    guiHandler_ = 0;
}

void GMMenu::Update() {
    // The trigger is the screen's top-left corner. It only listens, so whatever stands there still gets the tap.
    const float h = static_cast<float>(engine::Screen::height());
    // Touch positions are measured from the bottom of the screen: with a height of 1280, a tap
    // counts when y is above 1232 and x below 48. Taking just the Began phase makes a held or
    // dragged finger count once.
    for (const engine::Touch& t : engine::Input::touches())
        if (t.phase == engine::TouchPhase::Began && t.position.x < c_TriggerSize && t.position.y > h - c_TriggerSize)
            OnClick();
}

void GMMenu::OnGUI() {
    if (!m_ShowPanel) return;
    const float w = static_cast<float>(engine::Screen::width());
    // Leaves before the matrix is touched, since a width of zero would scale the window to
    // nothing.
    if (w <= 0) return;
    const engine::Matrix4x4 previous = widgets::GUI::matrix;
    // The layout is written in units of 1/720 of the screen's width. On a screen 1080 pixels wide
    // the scale is 1.5, so the 600-unit window covers 900 pixels.
    const float scale = w / 720.0f;
    widgets::GUI::matrix = engine::Matrix4x4::TRS({0, 0, 0}, engine::Quaternion::identity(), {scale, scale, 1});
    const engine::Rect r = widgets::GUI::Window(
        999, engine::Rect(m_WindowRect.x, m_WindowRect.y, m_WindowRect.z, m_WindowRect.w),
        [this](int id) { DrawGMWindow(id); }, "GM Menu");
    // The returned rectangle is stored so that a window moved by dragging stays where it was left
    // on the next pass.
    m_WindowRect = engine::Vector4(r.x, r.y, r.width, r.height);
    // The matrix is shared by all GUI drawing, so whatever is drawn after this window would be
    // scaled as well if it were not put back.
    widgets::GUI::matrix = previous;
}

void GMMenu::DrawGMWindow(int) {
    using widgets::GUILayout;
    widgets::GUIStyle label = widgets::GUIStyle::Label();
    label.fontSize = 35;
    widgets::GUIStyle button = widgets::GUIStyle::Button();
    button.fontSize = 35;
    // Works on a copy of the button style, so a tint for one button does not spread to the plain
    // ones.
    auto coloured = [&](engine::Color c) {
        widgets::GUIStyle s = button;
        s.background = c;
        return s;
    };
    widgets::GUI::DragWindow(engine::Rect(0, 0, m_WindowRect.z, 60));
    GUILayout::BeginArea(engine::Rect(20, 40, m_WindowRect.z - 40, m_WindowRect.w - 60));
    GUILayout::BeginHorizontal();
    GUILayout::Label("Value:", 60, label);
    m_InputValue = GUILayout::TextField(m_InputValue, 12, 60);
    GUILayout::EndHorizontal();
    GUILayout::Space(20);
    // The order of the two conditions matters: AcceptAction records the time when it agrees, so it
    // may run only after a real press. Asked first, it would use up the timeout on passes without
    // a press.
    if (GUILayout::Button("Add Coins", 70, button) && AcceptAction()) AddResource(ResourceType::Coins);
    if (GUILayout::Button("Add Keys", 70, button) && AcceptAction()) AddResource(ResourceType::Keys);
    if (GUILayout::Button("Add Exp", 70, button) && AcceptAction()) AddResource(ResourceType::Exp);
    GUILayout::Space(20);
    if (GUILayout::Button("Unlock Chars (100 Tokens)", 70, coloured(engine::Color(0, 0.6f, 0, 1))) && AcceptAction())
        GiveTokensForAllLockedCharacters();
    GUILayout::Space(20);
    if (GUILayout::Button("Complete All Tasks", 70, coloured(engine::Color(0, 0.6f, 0.7f, 1))) && AcceptAction())
        CompleteAndClaimAllTasks();
    GUILayout::Space(20);
    // The first press on "Clear All Data" merely sets the flag, and from the next pass this pair
    // of buttons stands in its place. Both erase buttons call the same method, which tells the two
    // steps apart by the flag.
    if (m_ConfirmClear) {
        GUILayout::BeginHorizontal();
        if (GUILayout::Button("Really erase everything?", 70, coloured(engine::Color(0.8f, 0, 0, 1))))
            ClearAllGameData();
        if (GUILayout::Button("Keep", 70, button)) CancelClear();
        GUILayout::EndHorizontal();
    } else if (GUILayout::Button("Clear All Data", 70, coloured(engine::Color(0.8f, 0, 0, 1)))) {
        ClearAllGameData();
    }
    GUILayout::Space(20);
    // Hides the window but keeps it unlocked, so a single tap on the trigger brings it back.
    if (GUILayout::Button("Close", 70, button)) m_ShowPanel = false;
    GUILayout::EndArea();
}

void GMMenu::Start() {
    // Centred vertically in a screen 720 units wide.
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    // At 1080 by 1920 pixels the scale is 1.5 and the screen is 1280 units high, so y becomes
    // (1280 - 700) / 2 = 290. The fixed x of 60 centres 600 units within 720.
    const float y = w > 0 ? (h / (w / 720.0f) - 700.0f) * 0.5f : 0.0f;
    m_WindowRect = engine::Vector4(60, y, 600, 700);
}

// Uses real time, so a changed game time scale does not alter the tap rhythm. The pause is
// measured from the previous tap, not from the first: seven taps with no gap above 0.5 s unlock
// the menu however long the series takes, and a longer gap starts again at one.
void GMMenu::OnTriggerClicked() {
    const float now = engine::Time::realtimeSinceStartup();
    if (m_IsUnlockedThisSession) {
        m_ShowPanel = !m_ShowPanel;
        m_LastClickTime = now;
        return;
    }
    if (now - m_LastClickTime > c_ClickTimeout)
        m_ClickCount = 1;
    else
        ++m_ClickCount;
    m_LastClickTime = now;
    if (m_ClickCount >= c_ClickThreshold) {
        m_IsUnlockedThisSession = true;
        m_ShowPanel = true;
        m_ClickCount = 0;
    }
}

// One timestamp serves all the buttons that ask here, so adding coins also holds back adding keys.
// A refusal does not extend the wait: after an action at 10.0 s, a press at 10.4 s is refused and
// one at 10.5 s is taken.
bool GMMenu::AcceptAction() {
    const float now = engine::Time::realtimeSinceStartup();
    if (now - m_LastActionTime < c_ClickTimeout) return false;
    m_LastActionTime = now;
    return true;
}

void GMMenu::AddResource(ResourceType type) {
    if (!PlayerInfo::HasInstance()) {
        engine::Log::Warning("[GMMenu] PlayerInfo.Instance is null, cannot add resource.");
        return;
    }
    PlayerInfo& p = PlayerInfo::Instance();
    const int amount = parseAmount(m_InputValue);
    switch (type) {
    case ResourceType::Exp:
        p.SetAmountOfExp(saturatedAdd(p.amountOfExp(), amount));
        // Has to come after the new total is stored, so that the level check sees the added
        // experience.
        TasksManager::Instance().CheckPlayerLevel();
        engine::Log::Info("[GMMenu] Added " + std::to_string(amount) +
                          " Exp. Current: " + std::to_string(p.amountOfExp()));
        break;
    case ResourceType::Keys:
        p.SetAmountOfKeys(saturatedAdd(p.amountOfKeys(), amount));
        engine::Log::Info("[GMMenu] Added " + std::to_string(amount) +
                          " Keys. Current: " + std::to_string(p.amountOfKeys()));
        break;
    case ResourceType::Coins:
        p.SetAmountOfCoins(saturatedAdd(p.amountOfCoins(), amount));
        engine::Log::Info("[GMMenu] Added " + std::to_string(amount) +
                          " Coins. Current: " + std::to_string(p.amountOfCoins()));
        break;
    }
}

void GMMenu::GiveTokensForAllLockedCharacters() {
    if (!PlayerInfo::HasInstance()) {
        engine::Log::Warning("[GMMenu] PlayerInfo.Instance is null, cannot give tokens.");
        return;
    }
    CharacterDatabase* db = Characters::Database();
    if (!db || db->ActiveCharacters().empty()) {
        engine::Log::Warning("[GMMenu] Characters.Database is not ready, cannot give tokens.");
        return;
    }
    constexpr int kTokens = 100;
    PlayerInfo& p = PlayerInfo::Instance();
    int given = 0;
    for (const CharacterData* c : db->ActiveCharacters()) {
        // The unlock type alone decides: active characters of the symbols type receive 100 more
        // tokens on each call, and the others are passed over.
        if (c->unlockType != Characters::UnlockType::symbols) continue;
        p.CollectSymbol(c->characterID, kTokens);
        ++given;
        engine::Log::Info("[GMMenu] Gave " + std::to_string(kTokens) + " tokens to '" + c->characterID +
                          "'. Current: " + std::to_string(p.GetCollectedSymbols(c->characterID)) + "/" +
                          std::to_string(c->price));
    }
    engine::Log::Info("[GMMenu] Gave " + std::to_string(kTokens) + " tokens to " + std::to_string(given) +
                      " character(s) that require symbol unlock.");
}

void GMMenu::CompleteAndClaimAllTasks() {
    TasksManager& tasks = TasksManager::Instance();
    for (int i = 0; i < TasksManager::TasksPerSet; ++i)
        tasks.SkipTask(i);
    PlayerInfo& p = PlayerInfo::Instance();
    for (int i = 0; i < TasksManager::TasksPerSet; ++i)
        p.SetCurrentTaskReward(i, true);
    LevelExpManager::Instance().SetNewTime();
    engine::Log::Info("[GMMenu] Completed and claimed all 3 tasks. Cooldown timer started.");
}

// Compares resolved paths, so links and ".." cannot hide the real target: "/data/..", with /data
// an ordinary folder, becomes "/" and is refused. A path that cannot be resolved is refused as
// well.
bool GMMenu::IsSafeToClear(const std::string& folder) {
    if (folder.empty()) return false;
    std::error_code ec;
    std::filesystem::path path = std::filesystem::weakly_canonical(folder, ec);
    if (ec || path.empty() || path == path.root_path()) return false;
    if (const char* home = std::getenv("HOME"); home && *home) {
        std::filesystem::path h = std::filesystem::weakly_canonical(home, ec);
        // Equality is what refuses; a folder somewhere below the home folder passes.
        if (!ec && path == h) return false;
    }
    return true;
}

void GMMenu::ClearAllGameData() {
    if (!m_ConfirmClear) {
        m_ConfirmClear = true;
        return;
    }
    // Reset before the work starts, so a refused erase needs both presses again.
    m_ConfirmClear = false;
    const std::string folder = engine::Files::UserDataPath();
    if (!IsSafeToClear(folder)) {
        engine::Log::Error("[GMMenu] Error clearing persistentDataPath: refusing to delete \"" + folder + "\"");
        return;
    }
    // Comes after the folder check, so a refusal leaves the preferences as they were.
    engine::Preferences::DeleteAll();
    engine::Preferences::Save();
    try {
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            std::filesystem::remove_all(entry.path());
        // Nothing of the profile in memory may be written back.
        PlayerInfo::ResetInstance();
        engine::Log::Info("[GMMenu] All game data was erased.");
    } catch (const std::exception& e) {
        // A failed removal ends the loop; entries erased before it stay erased.
        engine::Log::Error(std::string("[GMMenu] Error clearing persistentDataPath: ") + e.what());
    }
    if (engine::Engine::exists()) engine::Engine::current().RequestQuit();
}

void GMMenu::CancelClear() {
    m_ConfirmClear = false;
}

} // namespace RailvaneBase::GM
