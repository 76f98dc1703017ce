/*
 * Builds and drives the sliding panel that shows the next score to beat and the points still
 * missing. Create assembles the parts while inactive, and activating them runs Awake, which
 * records the resting look in Init and picks the first target in NewGame. From then on Update is a
 * state machine: slide in, compare the run's score with the target, slide out, ask
 * HighestScoreSystem for another target and slide in again. Without a ladder the player's own best
 * is the one target. The animation state, _current and _topRun tie the methods together, so Init
 * has to come before anything that moves or fades the widget.
 */
#include "foundation/HighestScoreHelper.h"

#include "engine/Assets.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/Texture2D.h"
#include "foundation/HighestScoreSystem.h"
#include "foundation/PlayerInfo.h"
#include "foundation/Strings.h"
#include "progression/Characters.h"
#include "widgets/UIAtlas.h"
#include "widgets/UILabel.h"
#include "widgets/UIPanel.h"
#include "widgets/UISprite.h"
#include "widgets/UITemplates.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(HighestScoreHelper);

namespace {

// Head names run from js_1 to js_9. GetHeadSpriteName and GetHeadSpriteNameByRank have the limit 8
// written into them, so a change here has to be made there too.
constexpr int kHeadSprites = 9;

// The widget's own pictures: a backing plate, the icon disc and one head picture per opponent slot.
std::shared_ptr<widgets::UIAtlas> chaseAtlas() {
    // The static local is filled once, on the first call, and later widgets share the same atlas.
    static std::shared_ptr<widgets::UIAtlas> atlas = [] {
        auto a = std::make_shared<widgets::UIAtlas>();
        widgets::UISpriteRecipe plate;
        plate.name = "hs_bg";
        plate.size = {64, 64};
        plate.shape = widgets::UISpriteShape::RoundRect;
        plate.radius = 20;
        plate.color = engine::Color(0.1f, 0.12f, 0.2f, 1);
        // The border of 22 is wider than the corner radius of 20, so the sliced plate keeps its
        // round corners when 64 by 64 is stretched to 250 by 96.
        plate.border = {22, 22, 22, 22};
        a->Add(plate);
        widgets::UISpriteRecipe disc;
        disc.name = "hs_icon_bg";
        disc.size = {72, 72};
        disc.shape = widgets::UISpriteShape::Circle;
        disc.color = engine::Color(1, 0.82f, 0.29f, 1);
        disc.outline = 4;
        disc.outlineColor = engine::Color(0.69f, 0.47f, 0, 1);
        a->Add(disc);
        widgets::UISpriteRecipe star;
        star.name = "hs_icon";
        star.size = {40, 40};
        star.shape = widgets::UISpriteShape::Triangle;
        star.color = engine::Color::white();
        a->Add(star);
        static const engine::Color heads[kHeadSprites] = {
            {0.95f, 0.55f, 0.35f, 1}, {0.45f, 0.7f, 0.95f, 1}, {0.55f, 0.85f, 0.45f, 1},
            {0.9f, 0.45f, 0.7f, 1},   {0.95f, 0.8f, 0.35f, 1}, {0.6f, 0.5f, 0.9f, 1},
            {0.4f, 0.85f, 0.8f, 1},   {0.85f, 0.4f, 0.4f, 1},  {0.75f, 0.75f, 0.75f, 1}};
        for (int i = 0; i < kHeadSprites; ++i) {
            widgets::UISpriteRecipe head;
            head.name = "js_" + std::to_string(i + 1);
            head.size = {64, 64};
            head.shape = widgets::UISpriteShape::Circle;
            head.color = heads[i];
            head.outline = 3;
            head.outlineColor = engine::Color(0.15f, 0.15f, 0.2f, 1);
            a->Add(head);
        }
        return a;
    }();
    return atlas;
}

engine::GameObject* uiChild(const char* name, engine::Transform* parent, engine::Vector3 at) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    // Takes over the parent's layer, so that whatever draws or filters by layer treats the new
    // part like its parent.
    if (parent) go->SetLayer(parent->gameObject()->layer());
    go->transform()->SetLocalPosition(at);
    return go;
}

widgets::UISprite* sprite(engine::GameObject* go, const char* spriteName, int w, int h, int depth) {
    auto* s = go->AddComponent<widgets::UISprite>();
    s->SetAtlas(chaseAtlas());
    s->SetSpriteName(spriteName);
    s->SetDimensions(w, h);
    s->SetDepth(depth);
    return s;
}

widgets::UILabel* label(engine::GameObject* go, int fontSize, int depth, engine::Color color) {
    auto* l = go->AddComponent<widgets::UILabel>();
    l->SetFontSize(fontSize);
    // The box grows with its text, because opponents' names and point counts vary in length.
    l->SetOverflowMethod(widgets::UILabelOverflow::ResizeFreely);
    l->SetDepth(depth);
    l->SetColor(color);
    l->SetEffectStyle(widgets::UILabelEffect::Outline);
    l->SetEffectColor(engine::Color::black());
    return l;
}

} // namespace

HighestScoreHelper* HighestScoreHelper::Create(engine::Transform* parent, HighestScoreRunFeed feed) {
    // The ladder has to exist before the holder is activated below: Awake then looks it up and
    // asks it for the first target straight away.
    if (!HighestScoreSystem::Instance()) {
        if (auto t = engine::Assets::LoadTemplate(SystemTemplatePath))
            engine::Instantiate(t);
        else
            engine::Log::Warning("[HighestScoreHelper] no opponents' ladder; the player's own best is the target");
    }
    if (!parent) parent = widgets::CreateUIRoot("HighestScore UI Root")->transform();

    // The holder sits at the top right of the screen; the widget slides relative to it.
    engine::GameObject* holder = uiChild("HighestScore", parent, {215, 560, 0});
    // Kept inactive while parts are added. Otherwise Awake would run at AddComponent, with no
    // feed, no sprites and the default _resetPosition.
    holder->SetActive(false);
    holder->AddComponent<widgets::UIPanel>()->SetDepth(20);
    engine::GameObject* widget = uiChild("HighestScoreHelper", holder->transform(), {300, -240, 0});
    auto* helper = widget->AddComponent<HighestScoreHelper>();
    helper->feed = std::move(feed);
    // Waiting right of the screen's edge, so that it slides in from outside.
    helper->_resetPosition = {300, -240, 0};
    engine::Transform* w = widget->transform();
    helper->background = sprite(uiChild("Background", w, {0, 0, 0}), "hs_bg", 250, 96, 0);
    helper->background->SetType(widgets::UISpriteType::Sliced);
    // Set before activation because Init records it as the plate's full opacity; fades then scale
    // 0.8 rather than 1.
    helper->background->SetAlpha(0.8f);
    helper->iconBg = sprite(uiChild("IconBg", w, {-95, 0, 0}), "hs_icon_bg", 76, 76, 1);
    helper->head = sprite(uiChild("Head", w, {-95, 0, 0}), "js_1", 62, 62, 2);
    helper->icon = sprite(uiChild("Icon", w, {-68, -28, 0}), "hs_icon", 26, 26, 3);
    helper->scoreType = label(uiChild("ScoreType", w, {30, 22, 0}), 24, 4, engine::Color(1, 0.82f, 0.29f, 1));
    helper->points = label(uiChild("Points", w, {30, -16, 0}), 36, 4, engine::Color::white());
    // Awake (Init, NewGame) runs with every part in place.
    holder->SetActive(true);
    return helper;
}

void HighestScoreHelper::describe(engine::Fields& f) {
    f("background", background)("iconBg", iconBg)("icon", icon)("head", head)("points", points)("scoreType", scoreType);
    f("_inPosition", _inPosition)("_outPosition", _outPosition)("_resetPosition", _resetPosition)("_duration",
                                                                                                  _duration);
}

void HighestScoreHelper::Awake() {
    Init();
    NewGame();
}

void HighestScoreHelper::OnDestroy() {
    gameStarted_.Disconnect();
    gameEnded_.Disconnect();
}

// Records each part's present alpha as its full value, with 1 for a missing part. Running it in
// the middle of a fade would make the dimmed values permanent, hence the _inited test in Update.
void HighestScoreHelper::Init() {
    auto alphaOf = [](const auto& w) { return w ? w->alpha() : 1.0f; };
    _backgroundAlphaDefault = alphaOf(background);
    _iconBgAlphaDefault = alphaOf(iconBg);
    _iconAlphaDefault = alphaOf(icon);
    _pointsAlphaDefault = alphaOf(points);
    _scoreTypeAlphaDefault = alphaOf(scoreType);
    _headAlphaDefault = alphaOf(head);
    _cachedTransform = transform();
    _highestScore = HighestScoreSystem::Instance();
    _inited = true;
    subscribe();
}

// Can be called every frame: an event that is already connected is skipped, and a getter that is
// empty or answers null is simply tried again next time.
void HighestScoreHelper::subscribe() {
    if (!gameStarted_.connected() && feed.gameStarted)
        if (engine::Event<>* started = feed.gameStarted()) gameStarted_ = started->Subscribe([this] { NewGame(); });
    if (!gameEnded_.connected() && feed.gameEnded)
        if (engine::Event<>* ended = feed.gameEnded()) gameEnded_ = ended->Subscribe([this] { GameOver(); });
}

bool HighestScoreHelper::tutorialDone() {
    return PlayerInfo::Instance().tutorialStep() > 0;
}

// The factor multiplies the recorded alphas, not the current ones, so repeated calls don't add up.
// A factor of 0.5 puts the plate at 0.8 * 0.5 = 0.4, and a factor of 1 restores it exactly.
void HighestScoreHelper::setAlphas(float factor) {
    if (background) background->SetAlpha(_backgroundAlphaDefault * factor);
    if (iconBg) iconBg->SetAlpha(_iconBgAlphaDefault * factor);
    if (icon) icon->SetAlpha(_iconAlphaDefault * factor);
    if (points) points->SetAlpha(_pointsAlphaDefault * factor);
    if (scoreType) scoreType->SetAlpha(_scoreTypeAlphaDefault * factor);
    if (head) head->SetAlpha(_headAlphaDefault * factor);
}

void HighestScoreHelper::place(const engine::Vector3& p) {
    if (_cachedTransform) _cachedTransform->SetLocalPosition(p);
}

void HighestScoreHelper::showPoints(int value) {
    if (points) points->SetText(std::to_string(value));
}

void HighestScoreHelper::NewGame() {
    // The run controller clears the run's statistics at every intro; clearing them again here, once the run
    // proper has begun, would throw away the intro's score and any power-up already started.
    GameOver();
    // Set after GameOver, which clears it, and before RefreshUI, which writes the name only while
    // a run is on.
    _gameRunning = true;
    if (!_highestScore) _highestScore = HighestScoreSystem::Instance();
    // Forgets the opponent beaten in the previous run before the ladder restarts at its weakest
    // entry.
    if (_highestScore) _highestScore->SetLastBeatenTopRun(std::nullopt);
    _topRun = _highestScore ? _highestScore->Init() : std::nullopt;
    _currentHeadIndex = 0;
    // Before the tutorial is done the run counts as running but the widget stays off screen, and
    // finishing the tutorial mid-run doesn't bring it in; the next NewGame does.
    if (!tutorialDone()) return;
    SetNewHighScore();
    showPoints(_HighestScore);
    // Has to be cleared before AnimateIn, which refuses to start while it is set.
    _passedHighScore = false;
    RefreshUI();
    // With a target of 0 and a score of 0 the test 0 < 0 fails, so a player without a best score
    // sees no widget in that run.
    if (CheckNewHighScore()) AnimateIn();
}

void HighestScoreHelper::AnimateIn() {
    if (_passedHighScore) return;
    place(_resetPosition);
    _current = 0;
    currentAnimationState = AnimatingState::AnimatingIn;
}

void HighestScoreHelper::AnimateOut() {
    if (!_gameRunning) return;
    _current = 0;
    currentAnimationState = AnimatingState::AnimatingOut;
}

// Resets the widget at once, without a slide. It serves both the end of a run and the first step
// of NewGame, and the OffScreen state keeps Update idle until AnimateIn is called.
void HighestScoreHelper::GameOver() {
    _gameRunning = false;
    _current = 0;
    place(_resetPosition);
    setAlphas(1);
    currentAnimationState = AnimatingState::OffScreen;
}

// Takes the target from _topRun when there is one, else from the player's own best. Callers set
// _topRun first, and then refresh the points and the name themselves.
void HighestScoreHelper::SetNewHighScore() {
    if (_topRun) {
        _HighestScore = _topRun->highestScore;
        _playerName = _topRun->userId;
    } else {
        _HighestScore = PlayerInfo::Instance().highestScore();
        _playerName = Strings::Get(LanguageKey::INGAME_UI_HIGHSCORE);
    }
    UpdateHeadSprite();
}

void HighestScoreHelper::RefreshUI() {
    if (_gameRunning && scoreType) scoreType->SetText(_playerName);
}

bool HighestScoreHelper::CheckNewHighScore() const {
    return currentScore() < _HighestScore;
}

std::string HighestScoreHelper::GetHeadSpriteName(const std::string& characterID) {
    CharacterDatabase* db = Characters::Database();
    if (!db) return "js_1";
    const int index = db->IndexOfCharacterID(characterID);
    // Database positions 0 to 8 map to js_1 to js_9. Anything else, including an unknown id at a
    // negative position, falls back to js_1.
    if (index < 0 || index > 8) return "js_1";
    return "js_" + std::to_string(index + 1);
}

std::string HighestScoreHelper::GetHeadSpriteNameByRank(int rank) {
    if (rank < 0) return "js_1";
    if (rank >= 8) return "js_9";
    return "js_" + std::to_string(rank + 1);
}

void HighestScoreHelper::UpdateHeadSprite() {
    if (!head) return;
    std::string name;
    if (_topRun) {
        name = GetHeadSpriteName(_topRun->userId);
        // js_1 can mean the first character or the fallback. Only an id the database doesn't know
        // gets a head by the count of targets already shown: the first gets js_1, the fourth js_4,
        // the ninth and later js_9.
        if (name == "js_1")
            if (CharacterDatabase* db = Characters::Database()) {
                if (db->IndexOfCharacterID(_topRun->userId) < 0) name = GetHeadSpriteNameByRank(_currentHeadIndex);
            }
    } else {
        name = GetHeadSpriteName(PlayerInfo::Instance().currentCharacter());
    }
    head->SetSpriteName(name);
}

void HighestScoreHelper::Update() {
    if (!_inited) Init();
    // The run controller may be made after the widget: subscribe once its events exist.
    subscribe();

    const float dt = engine::Time::deltaTime();
    // A _duration of zero or less counts as finished, which avoids a division by zero and makes
    // the slide a jump.
    auto progress = [this] { return std::clamp(_duration > 0 ? _current / _duration : 1.0f, 0.0f, 1.0f); };
    switch (currentAnimationState) {
    case AnimatingState::AnimatingOut: {
        _current += dt;
        const float t = progress();
        // Halfway through, with _current 0.25 of 0.5 seconds, the default positions give y =
        // -332.5 between -240 and -425, and the plate's alpha falls from 0.8 to 0.4.
        _vector = engine::Vector3::Lerp(_inPosition, _outPosition, t);
        setAlphas(1 - t);
        if (_current >= _duration) {
            _current = 0;
            // Position and opacity are restored before the next target is chosen, so it enters
            // from the side at full strength.
            place(_resetPosition);
            setAlphas(1);
            currentAnimationState = AnimatingState::OffScreen;
            // Read now rather than when the target was passed, so that opponents overtaken during
            // the slide are skipped too.
            const int score = currentScore();
            std::optional<TopRun> next = _highestScore ? _highestScore->Next(score) : std::nullopt;
            // Raised before SetNewHighScore, whose head choice may depend on it. It counts targets
            // shown, not ladder entries skipped by Next.
            ++_currentHeadIndex;
            if (next) {
                _topRun = std::move(next);
                SetNewHighScore();
                showPoints(CalculateGapToFriendsScore(_HighestScore, score));
                RefreshUI();
                AnimateIn();
            } else {
                _passedHighScore = true;
                if (points) points->SetText("0");
            }
        } else {
            place(_vector);
        }
        // During the slide the score check below must not run: the old target is still beaten, so
        // AnimateOut would reset _current every frame and the slide would never end.
        if (currentAnimationState != AnimatingState::AnimatingIn && currentAnimationState != AnimatingState::OnScreen)
            return;
        break;
    }
    case AnimatingState::AnimatingIn: {
        _current += dt;
        place(engine::Vector3::Lerp(_resetPosition, _inPosition, progress()));
        // From here the state falls through to the score check, as it does during the whole slide
        // in, so the gap already counts down while the widget is moving.
        if (_current >= _duration) {
            _current = 0;
            currentAnimationState = AnimatingState::OnScreen;
        }
        break;
    }
    case AnimatingState::OnScreen:
        break;
    case AnimatingState::_notset:
    case AnimatingState::OffScreen:
        return;
    }

    if (!_gameRunning || _passedHighScore || !tutorialDone()) return;
    const int score = currentScore();
    // A tie isn't a win: at target 300 a score of 300 shows 0, and 301 starts the slide out.
    if (_HighestScore >= score) {
        showPoints(CalculateGapToFriendsScore(_HighestScore, score));
        return;
    }
    AnimateOut();
    if (_topRun) {
        if (points) points->SetText("0");
        // Recorded at the moment of passing, so it holds even if the run ends before the slide out
        // does.
        if (_highestScore) _highestScore->SetLastBeatenTopRun(_topRun);
    } else {
        // The player's own best has no successor. The flag blocks further checks and AnimateIn,
        // while the slide out still finishes because Update handles the state first.
        _passedHighScore = true;
    }
}
