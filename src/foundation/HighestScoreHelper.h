#pragma once
// The in-run widget of the high-score chase: the next score to beat and the points still missing.

#include "engine/Component.h"
#include "engine/EnumNames.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "foundation/TopRun.h"

#include <functional>
#include <optional>
#include <string>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace widgets {
class UILabel;
class UISprite;
} // namespace widgets

class HighestScoreSystem;

// What the chase needs of the run, which sits above it: the current score and the game-started event, and
// optionally an event after which the run is over for the widget (until a game-over screen calls GameOver). The
// run scene fills it in; the event getters may answer null until the run controller exists.
struct HighestScoreRunFeed {
    std::function<int()> currentScore;
    std::function<engine::Event<>*()> gameStarted;
    std::function<engine::Event<>*()> gameEnded;
};

// Scene component of the in-run screen. Slides each target in, counts the gap down every frame and, once the
// target is passed, slides it out and brings the next one in.
class HighestScoreHelper : public engine::Behaviour {
public:
    enum class AnimatingState { _notset = 0, OnScreen = 1, OffScreen = 2, AnimatingIn = 3, AnimatingOut = 4 };

    engine::Ref<widgets::UISprite> background, iconBg, icon, head;
    engine::Ref<widgets::UILabel> points;
    engine::Ref<widgets::UILabel> scoreType;
    AnimatingState currentAnimationState = AnimatingState::_notset;
    engine::Vector3 _inPosition{0, -240, 0};
    engine::Vector3 _outPosition{0, -425, 0};
    engine::Vector3 _resetPosition{150, -240, 0};
    float _duration = 0.5f;

    HighestScoreRunFeed feed;

    // Builds the widget (with its own interface root when parent is null) and, when the scene has none, the
    // ladder of opponents from templates/run/HighestScoreSystem. Returns the helper.
    static HighestScoreHelper* Create(engine::Transform* parent, HighestScoreRunFeed feed);
    static constexpr const char* SystemTemplatePath = "templates/run/HighestScoreSystem";

    void describe(engine::Fields& f) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void Init();
    void NewGame();
    void AnimateIn();
    void AnimateOut();
    void GameOver();
    void SetNewHighScore();
    void RefreshUI();
    // The run's score is still below the target.
    bool CheckNewHighScore() const;
    static int CalculateGapToFriendsScore(int scoreTo, int currentScore) { return scoreTo - currentScore; }
    void UpdateHeadSprite();
    static std::string GetHeadSpriteName(const std::string& characterID);
    static std::string GetHeadSpriteNameByRank(int rank);

    int highestScore() const { return _HighestScore; }
    const std::string& playerName() const { return _playerName; }
    bool passedHighScore() const { return _passedHighScore; }
    bool gameRunning() const { return _gameRunning; }
    const std::optional<TopRun>& topRun() const { return _topRun; }

private:
    int currentScore() const { return feed.currentScore ? feed.currentScore() : 0; }
    static bool tutorialDone();
    void setAlphas(float factor);
    void place(const engine::Vector3& p);
    void showPoints(int value);

    int _HighestScore = 0;
    std::string _playerName;
    bool _passedHighScore = false;
    float _backgroundAlphaDefault = 1, _iconBgAlphaDefault = 1, _iconAlphaDefault = 1, _pointsAlphaDefault = 1,
          _scoreTypeAlphaDefault = 1, _headAlphaDefault = 1;
    engine::Ref<engine::Transform> _cachedTransform;
    float _current = 0;
    bool _gameRunning = false;
    bool _inited = false;
    engine::Vector3 _vector{};
    engine::Ref<HighestScoreSystem> _highestScore;
    std::optional<TopRun> _topRun;
    int _currentHeadIndex = 0;
    void subscribe();
    engine::Subscription gameStarted_, gameEnded_;
};

ENGINE_ENUM_NAMES(HighestScoreHelper::AnimatingState, {HighestScoreHelper::AnimatingState::_notset, "_notset"},
                  {HighestScoreHelper::AnimatingState::OnScreen, "OnScreen"},
                  {HighestScoreHelper::AnimatingState::OffScreen, "OffScreen"},
                  {HighestScoreHelper::AnimatingState::AnimatingIn, "AnimatingIn"},
                  {HighestScoreHelper::AnimatingState::AnimatingOut, "AnimatingOut"})
