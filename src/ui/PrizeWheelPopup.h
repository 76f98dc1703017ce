#pragma once
// The prize wheel "PrizeWheelPopup": a free spin every four hours, paid spins for coins; a spin draws a segment by
// weight, pays it at once, turns the wheel to stop inside that segment and then shows the prize.

#include "engine/Component.h"
#include "engine/EnumNames.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "ui/PauseScreen.h"
#include "ui/UIBaseScreen.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Transform;
} // namespace engine
namespace widgets {
class UICollider;
class UILabel;
class UISprite;
} // namespace widgets

enum class WheelRewardType : int32_t {
    Coin = 0,
    Key = 1,
    Scorebooster = 2,
    Headstart = 3,
    LeeSymbol = 4,
    TurtlefokSymbol = 5,
};
ENGINE_ENUM_NAMES(WheelRewardType, {WheelRewardType::Coin, "Coin"}, {WheelRewardType::Key, "Key"},
                  {WheelRewardType::Scorebooster, "Scorebooster"}, {WheelRewardType::Headstart, "Headstart"},
                  {WheelRewardType::LeeSymbol, "LeeSymbol"}, {WheelRewardType::TurtlefokSymbol, "TurtlefokSymbol"})

struct WheelReward {
    WheelRewardType type = WheelRewardType::Coin;
    std::string icon;
    int count = 0;
    float probability = 0;

    void describe(engine::Fields& f);
};

// The spin button: a free face while a free spin is due, else a paid face with the price and the countdown.
class LotteryButtonHelp : public engine::Behaviour {
public:
    static constexpr int TypeFree = 2, TypePaid = 0, TypeDisabled = -1;

    int amount = 250;
    engine::Ref<engine::GameObject> free, usePay, nextFreeTimeGo;
    engine::Ref<widgets::UILabel> nextLbl, timeLbl, usecoinAmound, freeLabel;
    engine::Ref<widgets::UICollider> buttonCollider;
    engine::Event<> OnButtonClick;
    int type = TypeDisabled;
    bool isActive = false;
    bool force = false;

    void describe(engine::Fields& f) override;
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void Reload(bool force);
    void OnClick();
};

// A hint on the menu's wheel entry while a free spin is due, looked at every interval frames.
class LotteryHelper : public engine::Behaviour {
public:
    engine::Ref<widgets::UISprite> tip;
    int interval = 30;
    int frame = 0;

    void describe(engine::Fields& f) override;
    void OnEnable() override;
    void Update() override;
};

class PrizeWheelPopup : public UIBaseScreen {
public:
    static constexpr const char* ScreenName = "PrizeWheelPopup";
    enum class ScreenUI { FrontUI = 0, GameOverUI = 1 };
    static ScreenUI screenUI;

    engine::Ref<widgets::UILabel> titleLbl, freeSpinLbl, coinLabel;
    engine::Ref<widgets::UISprite> luckySpr;
    engine::Ref<engine::GameObject> mask;
    engine::Ref<engine::Transform> pointer, wheel;
    engine::Ref<LotteryButtonHelp> button;
    bool willInitUI = true;
    std::vector<RewardUI> rewardUIs;
    // Where each segment's icon and border go, about the wheel's centre.
    float iconRadius = 190;
    std::vector<engine::Ref<engine::Transform>> borders;
    float borderRadius = 130;
    std::vector<int> rewardDisplayWeights;
    std::vector<WheelReward> rewardItems_FrontUI, rewardItems_GameOverUI;
    std::vector<int> bestGameoverRewards;
    int targetAngel = 1440;
    float targetVelocity = 720, acc = 720, dec = 360;
    bool isClockWise = true;
    int pointerTargetAngel = 30, pointerFrequency = 4;

    std::vector<WheelReward> rewardItems_Selected;
    std::vector<float> probability, probability_FrontUI, probability_GameOverUI;
    int currentId = 0;
    int total = 0;
    float pointerDeltaAngel = 45;

    void describe(engine::Fields& f) override;
    void Init() override;
    void Show() override;
    void Hide() override;
    void GainFocus() override;

    void OnStartRoll();
    // The first index of weight above 0 whose running weight reaches a uniform draw in [0, sum]; 0 when no
    // weight is above 0.
    static int Get(const std::vector<float>& prob);
    // The same for a given draw r.
    static int Pick(const std::vector<float>& prob, float r);
    // Pays the reward into the profile (marked changed).
    static void PayReward(const WheelReward& reward);
    void GoTo(int id);
    void OnEnd();

    bool spinning() const { return spinning_; }
    float wheelAngle() const { return wheelAngle_; }
    // Puts the wheel at an angle (degrees, counter-clockwise), as a spin does.
    void SetWheelAngle(float degrees);
    // The display position (0..total) under the pointer.
    float PositionUnderPointer() const;
    // The first display unit of a segment.
    int SegmentStart(int id) const;

private:
    void FillSegments();
    void RefreshCoins();
    void SelectList();
    engine::Routine Spin(float distance, bool clockwise);
    engine::RoutineHandle spin_;
    float wheelAngle_ = 0;
    bool spinning_ = false;
    engine::Subscription buttonClick_;
};
