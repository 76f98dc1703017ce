#pragma once
// The ranking screen: the weekly high-score board and the all-time board in two tabs, above the player's own
// row (rank, score, name, level, country, picture), where the player can change the displayed name; and the
// small loading popup with its fading tip.

#include "engine/Object.h"
#include "engine/Routine.h"
#include "ui/RankCell.h"
#include "ui/ScrollViewRecycle.h"
#include "ui/UIBaseScreen.h"

#include <string>
#include <vector>

namespace widgets {
class UICollider;
class UIInput;
class UILabel;
class UISprite;
class UITable;
class UITexture;
class UITweener;
} // namespace widgets
class GlobalScrollView;
class TimeLeft;
class TopRunCell;
class TopRunToggle;
enum class PullListResult;

namespace Network {

class RankScreen;

// The two tab toggles.
class RankToggles : public engine::Behaviour {
public:
    void describe(engine::Fields& f) override;
    void Global();
    void Friend();

    engine::Ref<TopRunToggle> global;
    engine::Ref<TopRunToggle> friend_;
};

// The friends board: no friends exist on the device, so it shows no rows.
class FriendsScrollView : public engine::Behaviour {
public:
    void describe(engine::Fields& f) override;
    void Show() { isShow = true; }
    void Hide() { isShow = false; }
    void FillTable() {}

    std::shared_ptr<engine::Template> rankcellPrefab;
    engine::Ref<widgets::UITable> table;
    engine::Ref<engine::GameObject> _separateGo;
    std::vector<engine::Ref<TopRunCell>> _cacheCells;
    float pullListTime = 0;
    std::vector<TopRun> topRunList;
    bool isShow = false;
};

// A recycling list of ranking rows.
class RankCellScrollView : public ScrollViewRecycle<RankCell, TopRun> {
public:
    void RefreshUI(int cellIndex, const TopRun& item) override;
};

// The player's own row.
class MyRankCell : public engine::Behaviour {
public:
    // Longest name the row accepts, in characters.
    static constexpr size_t MaxNameLength = 16;

    void describe(engine::Fields& f) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void Show();
    void OnChangeNameClick();
    void SubmitNameClick();
    void OnChangeNameCloseClick();
    void UpdateUI(int rankType);
    void RefreshPlayerName();
    void RefreshPlayerLevel();
    void RefreshScore();
    void RefreshRankID();
    void RefreshCountryCode();
    void RefreshHead();

    // The typed text as it is stored: trimmed of white space and cut to MaxNameLength characters.
    static std::string CleanName(const std::string& typed);

    engine::Ref<widgets::UILabel> rankLbl;
    engine::Ref<widgets::UILabel> scoreLbl;
    engine::Ref<widgets::UILabel> playerNameLbl;
    engine::Ref<widgets::UILabel> playerLevelLbl;
    engine::Ref<widgets::UITexture> headTxt;
    engine::Ref<widgets::UISprite> coutrySpr;
    engine::Ref<engine::GameObject> changeNameBtn;
    engine::Ref<engine::GameObject> inputGo;
    engine::Ref<widgets::UIInput> inputField;
    engine::Ref<widgets::UICollider> changeNameCollider;
    int rankType = 3;
};

class RankScreen : public UIBaseScreen {
public:
    enum class RankPopupType { HighScore = 0, Friends = 2, None = 3 };

    void describe(engine::Fields& f) override;
    void Show() override;
    void Hide() override;

    void RefreshLabel();
    void RefreshFacebook();
    void ChangeState(RankPopupType type);
    void ToggleGlobalScrollView();
    void ToggleFriendScrollView();
    void OnConnectClick() {}
    void OnBackClick();

    engine::Ref<widgets::UILabel> titleLbl;
    engine::Ref<widgets::UILabel> globalLbl;
    engine::Ref<widgets::UILabel> friendLbl;
    engine::Ref<widgets::UILabel> changeNameLbl;
    engine::Ref<widgets::UILabel> submitLbl;
    engine::Ref<widgets::UILabel> connectLbl;
    engine::Ref<MyRankCell> myRankCell;
    engine::Ref<TimeLeft> timeLeft;
    engine::Ref<GlobalScrollView> highScore;
    engine::Ref<FriendsScrollView> friends;
    engine::Ref<RankToggles> toggles;
    engine::Ref<widgets::UICollider> connectCollider;
    RankPopupType currentType = RankPopupType::None;
};

// The loading popup of slow lists: a tip that fades in, closed by a tap on its background, Escape or Home.
class RankLoadingPopup : public UIBaseScreen {
public:
    void describe(engine::Fields& f) override;
    void Init() override;
    void Show() override;
    void Hide() override;
    void Update() override;

    void OnPress(bool isPressed);
    void RefreshLable();

    engine::Ref<engine::GameObject> bgBtn;
    engine::Ref<widgets::UILabel> tipLbl;
    engine::Ref<widgets::UITweener> ta;

private:
    engine::Routine PlayTween();
    engine::RoutineHandle tween_;
};

} // namespace Network
