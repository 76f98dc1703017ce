#pragma once
// The game-over screen ("GameoverUI"): the run's tally, counted up once what the run won has been revealed, with
// the choice of banking the run's coins or multiplying them by a video, then the way back to the main menu.

#include "engine/Object.h"
#include "engine/Routine.h"
#include "ui/UIBaseScreen.h"

#include <functional>
#include <string>

namespace engine {
class GameObject;
}
namespace widgets {
class UILabel;
class UIToggle;
class UITweener;
} // namespace widgets
class NumberSprite;
class ScoreCounterSoundPlayer;

class GameOverScreen : public UIBaseScreen {
public:
    static constexpr const char* ScreenName = "GameoverUI";
    static constexpr const char* VideoPlacement = "double_coins";
    static constexpr const char* InterstitialPlacement = "end";

    engine::Ref<NumberSprite> multipleNumber;
    engine::Ref<widgets::UILabel> scoreLabel;
    engine::Ref<widgets::UILabel> collectedCoinLabel;
    // The tally block, hidden until what the run won has been revealed.
    engine::Ref<engine::GameObject> showGo;
    // Its show animation; the template starts the count-up when it has played.
    engine::Ref<widgets::UITweener> show_anim;
    engine::Ref<engine::GameObject> doubleBtnGo;
    engine::Ref<engine::GameObject> confirmBtnGo;
    // Texts the screen fills from the language table.
    engine::Ref<widgets::UILabel> titleLbl, scoreTitleLbl, coinsTitleLbl, bestLbl, doubleLbl, confirmLbl;
    float confirmBtnDelay = 0.5f;

    int collectedCoinsFrom = 0, collectedCoinsTo = 0;
    int scoreFrom = 0, scoreTo = 0;
    bool countingUpCoins = false;
    bool hasBeenSetupAfterAGame = false;
    engine::Ref<ScoreCounterSoundPlayer> scoreCounterSoundPlayer;
    bool interactionLocked = false;
    int gameOverDoubleCoinViewRate = 2;

    // Where the interstitial is asked for (null: the services manager); tests watch it here.
    static inline std::function<void(const std::string&)> showInterstitial;

    void describe(engine::Fields& f) override;
    void Init() override;
    void Show() override;
    void Hide() override;

    void SetupBeforeChest();
    // The second stage of the tally, once per game over: after the celebration and the open box, or at once.
    void SetupAfterChest();
    void StartCountUpCoins();
    void CountUpCompleted();
    bool IsCountingUpCoins() const { return countingUpCoins; }
    void PushNewHighScoreCelebrationScreen(int newHighSchore);
    void ShowRatingPopupIfNeeded();
    void OnDoubleClick(engine::GameObject* go);
    void OnConfirmClick(engine::GameObject* go);
    void AfterDoubleCoins(int coins);
    void FinishSettlementAndExit();

    // The count-up's length for a number of coins, after its short pause.
    static float CountUpSeconds(int coins);
    // The eased value between from and to at progress p (halves to the even neighbour).
    static int CountUpValue(int from, int to, float p);

private:
    engine::Routine CountUpCoins();
    engine::Routine DelayShowConfirmBtn();
    engine::Routine ShowIntersDelayed();
    engine::Routine WaitAndGoToMainMenu();
    void Localize();
    void ShowConfirmButton();
    void OnVideoSucceeded();
    void OnVideoFailed();

    engine::RoutineHandle countUp_, confirmDelay_, interstitial_, exitWait_;
    // The run's coins and score, read once at Show.
    int runCoins_ = 0;
    int runScore_ = 0;
    // Set while a video request is out; a second answer does nothing.
    bool videoPending_ = false;
    // The way out is taken once per game over.
    bool exiting_ = false;
};

// Asks before the video of the double-coins offer, with a flag to stop asking.
class GameOverDoubleConfirmPopup : public UIBaseScreen {
public:
    static constexpr const char* ScreenName = "GameOverDoubleConfirmPopup";

    engine::Ref<widgets::UILabel> titleLbl, descriptionLbl, watchLbl, reminderLbl;
    engine::Ref<engine::GameObject> confirmGo;
    engine::Ref<widgets::UIToggle> toggle;

    void describe(engine::Fields& f) override;
    void Init() override;
    void Show() override;
    void RefreshLabel();
    void OnDoubleClick(engine::GameObject* go);
    void OnToggleChange();
};

// Marks the game-over screen's object; it has no behaviour.
class GameOverNewUI : public engine::Behaviour {};
