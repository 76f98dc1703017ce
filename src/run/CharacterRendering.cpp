/*
 * Drives the runner's animations and effects from the events of a run. It instantiates the
 * selected character's model, keeps tables of clip names for the current way of moving, and plays,
 * fades or queues names from them when an event arrives. Mode switches such as boarding, jetpack
 * or super shoes rewrite the tables, and reactions such as jumping or landing read them, so a
 * switch has to come before the reaction that should show it. Many reactions are also sent to the
 * board's or raft's own animation. Initialize builds model, tables and subscriptions;
 * RefreshCharacterIfNeeded later swaps the model under the same subscriptions.
 */
#include "run/CharacterRendering.h"

#include "engine/Assets.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/AnimatorAdapter.h"
#include "foundation/PlayerInfo.h"
#include "progression/Characters.h"
#include "run/Boss.h"
#include "run/CharacterAttachmentCollection.h"
#include "run/CharacterCamera.h"
#include "run/CharacterModel.h"
#include "run/CharacterRenderingEffects.h"
#include "run/Game.h"
#include "run/PointAnimationCtrl.h"
#include "run/PointsManager.h"
#include "run/Revive.h"
#include "run/SceneInstance.h"
#include "run/TopMenuAnimations.h"
#include "ui/myTween.h"
#include "world/BoundJump.h"
#include "world/CoinMagnet.h"
#include "world/Flypack.h"
#include "world/Helmet.h"
#include "world/HelmetManager.h"
#include "world/HelmetRendering.h"
#include "world/IngameChestPickedHelper.h"
#include "world/Raft.h"
#include "world/RaftRendering.h"
#include "world/SpeedUp.h"
#include "world/SpringJump.h"
#include "world/SuperShoes.h"
#include "world/WallWalking.h"
#include "world/WaterBoard.h"

#include <algorithm>
#include <cmath>
#include <optional>

using Framework::AnimationProxy::AnimationStateProxy;
using Framework::AnimationProxy::AnimatorAdapter;

ENGINE_REGISTER_COMPONENT(CharacterRendering);

namespace {

// An untouched set of tables, made on the first call and never written. The mode switches fall
// back to it when a clip list is empty, so a table overwritten by a power-up can still return to
// the built-in names.
const CharacterRendering::Animations& builtIn() {
    static const CharacterRendering::Animations a;
    return a;
}

float clamp01(float t) {
    return std::clamp(t, 0.0f, 1.0f);
}

// Lets each power-up look the new model up again.
template <class T> void invalidate(T& singleton) {
    // The test is made at compile time: a type that has no InvalidateCache compiles to an empty
    // function, so the caller can pass any of the power-ups without knowing which of them keep a
    // cache.
    if constexpr (requires { singleton.InvalidateCache(); }) singleton.InvalidateCache();
}

// The component of that registered type on the object, or null.
engine::Component* componentNamed(engine::GameObject* go, std::string_view typeName) {
    if (!go) return nullptr;
    // Components no longer alive can still be in the list and are passed over. The name must match
    // exactly, so a derived type registered under another name is not found.
    for (const auto& c : go->components())
        if (c->alive() && c->typeName() == typeName) return c.get();
    return nullptr;
}

// Searches depth first, the object before its children, and stops at the first match. With matches
// on both a parent and its child, the parent's is returned.
engine::Component* componentNamedInChildren(engine::GameObject* go, std::string_view typeName) {
    if (!go) return nullptr;
    if (engine::Component* c = componentNamed(go, typeName)) return c;
    for (engine::Transform* t : go->transform()->children())
        if (engine::Component* c = componentNamedInChildren(t->gameObject(), typeName)) return c;
    return nullptr;
}

// The first board's animation set, read from its template: it stands in for boards that carry none, and for the
// lists a board leaves empty.
std::optional<HelmetRendering::AnimationList> firstBoardLists() {
    // Gives nothing when the order is missing or empty, or when its first entry is null or has no
    // template. Callers have to take that as "no defaults" rather than as an empty set.
    const auto* order = HelmetManager::Instance().GetHelmetOrder();
    if (!order || order->empty() || !order->front() || !order->front()->helmetPrefab) return std::nullopt;
    return HelmetRendering::ListsOfTemplate(*order->front()->helmetPrefab);
}

// Makes a holder for the first board's lists, to stand in for boards without a set of their own.
// The object is switched off before the component is added, so the component joins an inactive
// object. Null when no lists can be read; ToggleCustomHelmet checks for that.
engine::Component* makeDefaultHelmetRendering(engine::Transform* parent) {
    std::optional<HelmetRendering::AnimationList> lists = firstBoardLists();
    if (!lists) return nullptr;
    engine::GameObject* go = engine::GameObject::Create("DefaultHelmetRendering", parent);
    go->SetActive(false);
    auto* rendering = go->AddComponent<HelmetRendering>();
    rendering->lists = std::move(*lists);
    return rendering;
}

} // namespace

// ---- the clip tables ----

std::string CharacterRendering::Animations::GetRandomAnimationName(const Table& names) {
    // An empty table gives an empty name. The play, fade and speed helpers further down ignore
    // empty names, so an action without clips leaves the current animation running.
    if (names.empty()) return {};
    return names[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(names.size())))];
}

void CharacterRendering::AnimationClipLists::describe(engine::Fields& f) {
    f("run", run)("intoRun", intoRun)("superRun", superRun)("startWallRunLeft", startWallRunLeft);
    f("wallRunLeft", wallRunLeft)("endWallRunLeft", endWallRunLeft)("startWallRunRight", startWallRunRight);
    f("wallRunRight", wallRunRight)("endWallRunRight", endWallRunRight)("jump", jump)("hangtime", hangtime);
    f("landing", landing)("dodgeLeft", dodgeLeft)("dodgeRight", dodgeRight)("roll", roll)("hitMid", hitMid);
    f("hitUpper", hitUpper)("hitLower", hitLower)("hitMoving", hitMoving)("fallWater", fallWater);
    f("pickChest", pickChest)("stumble", stumble)("stumbleMix", stumbleMix)("stumbleDeath", stumbleDeath);
    f("stumbleLeftSide", stumbleLeftSide)("stumbleRightSide", stumbleRightSide);
    f("stumbleLeftCorner", stumbleLeftCorner)("stumbleRightCorner", stumbleRightCorner);
}

void CharacterRendering::JetpackClips::describe(engine::Fields& f) {
    f("run", run)("dodgeLeft", dodgeLeft)("dodgeRight", dodgeRight);
}

void CharacterRendering::PogostickClips::describe(engine::Fields& f) {
    f("run", run)("hangtime", hangtime)("dodgeLeft", dodgeLeft)("dodgeRight", dodgeRight);
}

void CharacterRendering::SuperSneaksClips::describe(engine::Fields& f) {
    f("run", run);
}

void CharacterRendering::WaterBoardClips::describe(engine::Fields& f) {
    f("run", run);
}

// ---- component ----

CharacterRendering* CharacterRendering::Instance() {
    return SceneInstance<CharacterRendering>();
}

void CharacterRendering::describe(engine::Fields& f) {
    f("defaultAnimations", defaultAnimations)("jetpackAnimations", jetpackAnimations);
    f("SuperShoesAnimations", SuperShoesAnimations)("pogostickClips", pogostickClips);
    f("WaterBoardAnimations", WaterBoardAnimations)("jetpackParticleOffsetCurve", jetpackParticleOffsetCurve);
    f("characterRenderingEffectsPrefab", characterRenderingEffectsPrefab);
}

void CharacterRendering::Start() {
    // The model is announced at most once. The flag is set before the listeners and the model are
    // checked, so a call that finds neither also uses up the announcement.
    if (modelAnnounced_) return;
    modelAnnounced_ = true;
    if (!CharacterModelInitialized.empty() && characterModel)
        CharacterModelInitialized.Raise(characterModel->GetHelmetRoot());
}

void CharacterRendering::OnDestroy() {
    // The handlers capture this object, and several of the events belong to singletons that can
    // outlive it. Without the release, a later event would call into a destroyed component.
    subscriptions_.Clear();
}

std::vector<std::string> CharacterRendering::InitializeClips(const ClipList& clips) const {
    std::vector<std::string> names;
    InitializeClipsInto(names, clips);
    return names;
}

void CharacterRendering::InitializeClipsInto(std::vector<std::string>& names, const ClipList& clips) const {
    // The result keeps one entry per clip, index for index. A null clip leaves an empty text:
    // clips A, null, C give "A", "", "C". The old texts are cleared rather than replaced, so their
    // storage is reused. Without an adapter the table has the right size but holds only empty
    // names, which play nothing.
    names.resize(clips.size());
    for (std::string& n : names)
        n.clear();
    if (!characterAnimation) {
        engine::Log::Error("[CharacterRendering] The AnimatorAdapter is missing on the character model; attach it to "
                           "the active character model template.",
                           gameObject());
        return;
    }
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i]) names[i].assign(clips[i]->name);
}

// Reserves space for the longest list and the longest clip name among the lists, so that a later
// in-place refill need not allocate. Lists of 2 and 5 clips whose longest name has 14 characters
// reserve 5 entries, with 14 characters for each text. Text room goes to the entries the table
// holds at the time of the call, so the table should already be filled.
void CharacterRendering::RoomForClips(std::vector<std::string>& names, std::initializer_list<const ClipList*> lists) {
    size_t most = 0, longest = 0;
    for (const ClipList* l : lists) {
        most = std::max(most, l->size());
        for (const auto& c : *l)
            if (c) longest = std::max(longest, c->name.size());
    }
    names.reserve(most);
    for (std::string& n : names)
        n.reserve(longest);
}

// Only a list without entries counts as unset and takes the fallback. A list that has entries is
// used even when some of its clips are null, and those become empty names.
void CharacterRendering::FillClips(std::vector<std::string>& names, const ClipList& clips,
                                   const std::vector<std::string>& fallback) const {
    // Assigned in place: the table's texts keep their storage as the states switch.
    if (clips.empty())
        names = fallback;
    else
        InitializeClipsInto(names, clips);
}

// The runner's clip may have no counterpart on the board. The name is passed on only when the
// board has a state for it; otherwise, and also when there is no board animation, the default
// animation's name is returned.
std::string CharacterRendering::GetHelmetAnimationName(const std::string& name) const {
    return helmetAnimation && helmetAnimation->GetState(name) ? name : animations.DEFAULT_ANIMATION;
}

std::string CharacterRendering::GetRaftAnimationName(const std::string& name) const {
    return raftAnimation && raftAnimation->GetState(name) ? name : animations.DEFAULT_ANIMATION;
}

// ---- building ----

bool CharacterRendering::InitializeCharacterModel() {
    // The fields are assigned only after the last check has passed, so a false return leaves the
    // previous model, adapter and recorded selection in place.
    const std::string id = PlayerInfo::Instance().currentCharacter();
    CharacterDatabase* db = Characters::Database();
    const CharacterData* data = db ? db->GetCharacterData(id) : nullptr;
    if (!data) {
        engine::Log::Error("[CharacterRendering] CharacterData not found for '" + id +
                               "'! Please check CharacterDatabase.",
                           gameObject());
        return false;
    }
    engine::Log::Info("[CharacterRendering] Initializing character: " + id + ", CharacterID: '" + data->characterID +
                      "'");
    if (!data->modelPrefab) {
        engine::Log::Error("[CharacterRendering] The catalogue entry of '" + id + "' has no model template.",
                           gameObject());
        return false;
    }
    engine::GameObject* go = engine::Instantiate(data->modelPrefab, transform());
    if (!go) return false;
    auto* model = go->GetComponent<CharacterModel>();
    if (!model) {
        engine::Log::Error("[CharacterRendering] The model template of '" + id + "' has no CharacterModel.",
                           gameObject());
        // The instance is already a child of this object, so a failed attempt has to remove it at
        // once or it would stay in the scene beside the old model.
        engine::DestroyImmediate(go);
        return false;
    }
    go->transform()->SetLocalPosition(engine::Vector3::zero());
    go->transform()->SetLocalRotation(engine::Quaternion::identity());
    characterModel = model;
    characterAnimation = model->GetAnimation();
    // This points to a state inside the previous model's adapter, and must not be used once that
    // model is gone.
    caught = nullptr;
    // Records what the model was built for; RefreshCharacterIfNeeded compares these with the
    // profile. The id stored is the catalogue's own, not the profile's text, so the comparison has
    // to translate the profile's id in the same way.
    m_CurrentCharacterID = data->characterID;
    m_CurrentHelmetType = PlayerInfo::Instance().currentHelmet();
    m_CurrentThemeIndex = PlayerInfo::Instance().currentThemeIndex();
    return true;
}

void CharacterRendering::InitializeAnimations() {
    // Starts again from the built-in names, so nothing written for an earlier model or ride
    // survives. The model must exist before this runs, because clip names are only filled in when
    // its adapter is there.
    animations = Animations{};
    auto fill = [this](Animations::Table& table, const ClipList& list) {
        // An empty designer list keeps the built-in names.
        if (!list.empty()) InitializeClipsInto(table, list);
    };
    const AnimationClipLists& d = defaultAnimations;
    fill(animations.HIT_MID, d.hitMid);
    fill(animations.HIT_UPPER, d.hitUpper);
    fill(animations.HIT_LOWER, d.hitLower);
    fill(animations.HIT_MOVING, d.hitMoving);
    fill(animations.STUMBLE, d.stumble);
    fill(animations.STUMBLE_MIX, d.stumbleMix);
    fill(animations.STUMBLE_LEFT_SIDE, d.stumbleLeftSide);
    fill(animations.STUMBLE_RIGHT_SIDE, d.stumbleRightSide);
    fill(animations.STUMBLE_LEFT_CORNER, d.stumbleLeftCorner);
    fill(animations.STUMBLE_RIGHT_CORNER, d.stumbleRightCorner);
    fill(animations.FALLWATER, d.fallWater);
    fill(animations.PICKCHEST, d.pickChest);
    // The power-ups' lists are written into these tables mid-run: room for their longest now.
    const JetpackClips& j = jetpackAnimations;
    const PogostickClips& p = pogostickClips;
    // These tables still hold the built-in names here. The designers' lists for running, dodging
    // and hanging in the air are written by the first mode switch, for example when OnIntroRun
    // calls OnSwitchToRunning.
    RoomForClips(animations.RUN, {&d.run, &j.run, &p.run, &SuperShoesAnimations.run, &WaterBoardAnimations.run});
    RoomForClips(animations.DODGE_LEFT, {&d.dodgeLeft, &j.dodgeLeft, &p.dodgeLeft});
    RoomForClips(animations.DODGE_RIGHT, {&d.dodgeRight, &j.dodgeRight, &p.dodgeRight});
    RoomForClips(animations.HANGTIME, {&d.hangtime, &p.hangtime});
    RoomForBoards();
    if (!characterAnimation) return;
    AnimatorAdapter& a = *characterAnimation;
    // The caught state stays disabled until OnCatchPlayer starts it. Layers and weights are only
    // notes kept on the proxy and do not blend anything by themselves, which is why
    // BegainCatchPlayerAnim also starts a real fade.
    a["caught"].layer = 4;
    a["caught"].SetEnabled(false);
    for (const char* s : {"stumble", "stumbleCornerLeft", "stumbleCornerRight"}) {
        a[s].layer = 2;
        a[s].weight = 1;
    }
}

void CharacterRendering::RoomForBoards() {
    // The board is picked mid-run, and its lists are written into the ride's tables then: room for every board's,
    // read from the templates (the tables are built anew only with a model, never mid-run).
    const auto* order = HelmetManager::Instance().GetHelmetOrder();
    if (!order || order->empty()) return;
    std::optional<HelmetRendering::AnimationList> defaults = firstBoardLists();
    static const HelmetRendering::AnimationList noLists;
    const HelmetRendering::AnimationList& fallback = defaults ? *defaults : noLists;
    // The first board is its own fallback, so it is handled apart and the loop starts at 1. When
    // its template gives no lists, an empty set takes its place and the remaining boards still get
    // their room.
    HelmetRendering::RoomInTables(fallback, fallback, animations);
    for (size_t i = 1; i < order->size(); ++i)
        if (const auto& board = (*order)[i]; board && board->helmetPrefab)
            if (auto lists = HelmetRendering::ListsOfTemplate(*board->helmetPrefab))
                HelmetRendering::RoomInTables(*lists, fallback, animations);
}

void CharacterRendering::InitializeCharacterRenderingEffects() {
    if (!characterRenderingEffectsPrefab) return;
    // The effects are created without a parent but are initialized with the current model. They do
    // not go away with the model, so RefreshCharacterIfNeeded destroys and rebuilds them itself.
    engine::GameObject* go = engine::Instantiate(characterRenderingEffectsPrefab);
    if (!go) return;
    characterRenderingEffects = go->GetComponent<CharacterRenderingEffects>();
    if (characterRenderingEffects) characterRenderingEffects->Initialize(characterModel.get());
}

// Runs once; the early return also keeps the handlers from being subscribed twice. The model comes
// first because the tables need its adapter and the effects need the model itself. A failed model
// does not stop the rest: the handlers are still subscribed, and the play helpers do nothing while
// there is no adapter.
void CharacterRendering::Initialize() {
    if (initialized_) return;
    initialized_ = true;
    InitializeCharacterModel();
    InitializeAnimations();
    waterBoards = {false, false, false};
    isOnWaterBoard = false;
    game = Game::Instance();
    // A Character on the same object takes precedence over the scene's instance. It is handed the
    // model here, and again after each successful model change.
    character = GetComponent<Character>();
    if (!character) character = Character::Instance();
    if (character) character->characterModel = characterModel;
    characterController = Game::Charactercontroller();
    // These three come from references and cannot be null, so subscribe uses them unchecked. The
    // ones that follow are pointers that may be null and are tested before use.
    superShoes = &SuperShoes::Instance();
    helmet = &Helmet::Instance();
    raft = &Raft::Instance();
    flypack = Flypack::Instance();
    springJump = SpringJump::Instance();
    boundJump = BoundJump::Instance();
    wallWalking = WallWalking::Instance();
    boss = Boss::Instance();
    revive = Revive::Instance();
    speedup = SpeedUp::Instance();
    InitializeCharacterRenderingEffects();
    if (!defaultHelmetRendering) defaultHelmetRendering = makeDefaultHelmetRendering(transform());
    // Comes last because the handlers work with the fields set above, and the sources have to be
    // known before their events can be joined.
    subscribe();
}

// Keeps each subscription in subscriptions_ so that OnDestroy can drop them together. Sources that
// may be absent in a scene are skipped, and their events then simply never arrive.
void CharacterRendering::subscribe() {
    if (character) {
        Character& c = *character;
        subscriptions_ += c.OnChangeTrack.Subscribe([this](Character::OnChangeTrackDirection d) { OnChangeTrack(d); });
        subscriptions_ += c.OnStumble.Subscribe([this](Character::StumbleType s, Character::StumbleHorizontalHit h,
                                                       Character::StumbleVerticalHit v,
                                                       const std::string& name) { OnStumble(s, h, v, name); });
        subscriptions_ +=
            c.OnTutorialMoveBackToCheckPoint.Subscribe([this](float d) { OnTutorialMoveBackToCheckPoint(d); });
        subscriptions_ += c.OnTutorialStartFromCheckPoint.Subscribe([this] { OnTutorialStartFromCheckPoint(); });
        subscriptions_ += c.OnHitByTrain.Subscribe([this] { OnHitByTrain(); });
        subscriptions_ += c.OnFallIntoWater.Subscribe([this] { OnFallIntoWater(); });
        subscriptions_ += c.OnJump.Subscribe([this] { OnJump(); });
        subscriptions_ += c.OnJumpIfHitByTrain.Subscribe([this] { OnJump(); });
        subscriptions_ += c.OnRoll.Subscribe([this] { OnRoll(); });
        subscriptions_ += c.OnLanding.Subscribe([this](engine::Transform* t) { OnLanding(t); });
        subscriptions_ += c.OnJumpRoll.Subscribe([this] { OnJumpRoll(); });
        subscriptions_ += c.OnHangtime.Subscribe([this] { OnHangtime(); });
        subscriptions_ += c.IsGrounded.OnChange.Subscribe([this](bool g) { OnChangeIsGrounded(g); });
        subscriptions_ += c.OnHandleWaterBoard.Subscribe([this](int lane) { OnHandleWaterBoard(lane); });
    }
    subscriptions_ += WaterBoard::GetOnWaterBoard.Subscribe([this](int lane) { OnGetOnWaterBoard(lane); });
    subscriptions_ += WaterBoard::GetOffWaterBoard.Subscribe([this](int lane) { OnGetOffWaterBoard(lane); });
    subscriptions_ += IngameChestPickedHelper::OnPickedChest().Subscribe([this] { OnPickedChest(); });
    if (speedup) {
        subscriptions_ += speedup->OnStart.Subscribe([this] { OnSpeedupStart(); });
        subscriptions_ += speedup->OnStop.Subscribe([this] { OnSpeedupStop(); });
    }
    if (game) {
        subscriptions_ += game->IsInGame.OnChange.Subscribe([this](bool v) { IsInGame_OnChange(v); });
        subscriptions_ += game->OnStageMenuSequence.Subscribe([this] { OnStageMenuSequence(); });
        subscriptions_ += game->OnIntroRun.Subscribe([this] { OnIntroRun(); });
        subscriptions_ += game->OnTurboHeadstartInput.Subscribe([this] { HandleOnTurboHeadstart(); });
        subscriptions_ += game->OnGameStarted.Subscribe([this] { OnGameStart(); });
    }
    subscriptions_ += helmet->OnSwitchToHelmet.Subscribe([this](engine::GameObject* b) { OnSwitchToHelmet(b); });
    // The end of a board goes straight to OnSwitchToRunning, which resets the tables and puts the
    // board away but starts no clip.
    subscriptions_ += helmet->OnEndHelmet.Subscribe([this] { OnSwitchToRunning(); });
    subscriptions_ += helmet->OnJump.Subscribe([this] { OnJump(); });
    subscriptions_ += helmet->OnRun.Subscribe([this] { OnRun(); });
    subscriptions_ += raft->OnSwitchToRoft.Subscribe([this](engine::GameObject* r) { OnSwitchToRaft(r); });
    subscriptions_ += raft->_OnEndRaft.Subscribe([this] { OnEndRaft(); });
    if (flypack) {
        subscriptions_ += flypack->OnStart.Subscribe([this](bool headStart) { OnSwitchToFlypack(headStart); });
        subscriptions_ += flypack->OnStop.Subscribe([this] { FlypackOnStop(); });
        // Records the flames' pose at the start of the fly-ahead. FlypackOnFlyAheadUpdate offsets
        // from that record, so the start has to be handled before the first update.
        subscriptions_ += flypack->OnFlyAheadStart.Subscribe([this] { SpringJumpOnFlyAheadStart(); });
        subscriptions_ += flypack->OnFlyAheadUpdate.Subscribe([this](float r) { FlypackOnFlyAheadUpdate(r); });
        subscriptions_ += flypack->OnFlyAheadEnd.Subscribe([this] { FlypackOnFlyAheadEnd(); });
        subscriptions_ += flypack->OnHidTurboHeadstartButtons.Subscribe([this] { OnHidTurboHeadstartButtons(); });
    }
    subscriptions_ += superShoes->OnSwitchToSuperShoes.Subscribe([this] { OnSwitchToSuperShoes(); });
    subscriptions_ += superShoes->SuperShoesOnStop.Subscribe([this] { SuperShoesOnStop(); });
    if (springJump) {
        subscriptions_ += springJump->OnStart.Subscribe([this] { SpringJumpOnStart(); });
        subscriptions_ += springJump->OnHangtime.Subscribe([this] { SpringJumpOnHangtime(); });
        subscriptions_ += springJump->OnStop.Subscribe([this] { SpringJumpOnStop(); });
    }
    if (wallWalking) {
        subscriptions_ +=
            wallWalking->OnJumpAheadStart.Subscribe([this](SwipeDir d) { WallWalkingOnJumpAheadStart(d); });
        subscriptions_ += wallWalking->OnJumpAheadEnd.Subscribe([this](SwipeDir d) { WallWalkingOnJumpAheadEnd(d); });
        subscriptions_ += wallWalking->OnLeaveWall.Subscribe([this](SwipeDir d) { OnLeaveWallRun(d); });
    }
    if (boundJump) {
        subscriptions_ += boundJump->OnStart.Subscribe([this] { SpringJumpOnStart(); });
        subscriptions_ += boundJump->OnStop.Subscribe([this] { SpringJumpOnStop(); });
    }
    if (boss)
        subscriptions_ += boss->OnCatchPlayer.Subscribe(
            [this](std::string clip, float catchUpTime, float wait) { OnCatchPlayer(clip, catchUpTime, wait); });
    if (revive) {
        subscriptions_ += revive->OnRevive.Subscribe([this] { OnRevive(); });
        subscriptions_ += revive->OnSwitchToRunning.Subscribe([this] { OnSwitchToRunning(); });
    }
}

// True means a new model was built. False covers both an unchanged selection and a failed build,
// and in either case the model in use stays.
bool CharacterRendering::RefreshCharacterIfNeeded() {
    PlayerInfo& profile = PlayerInfo::Instance();
    std::string id = profile.currentCharacter();
    // The profile's id is replaced by the catalogue's, because that is what m_CurrentCharacterID
    // holds. An id the catalogue does not know is compared as it stands.
    if (CharacterDatabase* db = Characters::Database())
        if (const CharacterData* data = db->GetCharacterData(id)) id = data->characterID;
    const int theme = profile.currentThemeIndex();
    if (id == m_CurrentCharacterID && theme == m_CurrentThemeIndex && characterModel) {
        // A changed board alone needs no new character. The new choice is recorded and the
        // existing model loads its board.
        if (m_CurrentHelmetType != profile.currentHelmet()) {
            m_CurrentHelmetType = profile.currentHelmet();
            characterModel->PreloadHelmetModel();
        }
        return false;
    }
    engine::Log::Info("[CharacterRendering] RefreshCharacterIfNeeded: 角色变更 '" + m_CurrentCharacterID + "' → '" +
                      id + "'，重建模型。");
    // The new model is built first: when it cannot be, the old one stays and so does everything built on it.
    const engine::Ref<CharacterModel> oldModel = characterModel;
    const engine::Ref<AnimatorAdapter> oldAnimation = characterAnimation;
    const std::string oldId = m_CurrentCharacterID;
    const Helmets::HelmType oldHelmet = m_CurrentHelmetType;
    const int oldTheme = m_CurrentThemeIndex;
    AnimationStateProxy* oldCaught = caught;
    if (!InitializeCharacterModel()) {
        characterModel = oldModel;
        characterAnimation = oldAnimation;
        m_CurrentCharacterID = oldId;
        m_CurrentHelmetType = oldHelmet;
        m_CurrentThemeIndex = oldTheme;
        caught = oldCaught;
        engine::Log::Warning("[CharacterRendering] The model of '" + id + "' could not be built; keeping '" + oldId +
                                 "'.",
                             gameObject());
        return false;
    }
    if (oldModel && oldModel != characterModel) engine::DestroyImmediate(oldModel->gameObject());
    InitializeAnimations();
    // The board's references were looked up with the old model. Clearing them makes the next
    // ToggleCustomHelmet start afresh instead of comparing against the old board.
    currentHelmet = nullptr;
    helmetAnimation = nullptr;
    helmetRendering = nullptr;
    if (character) {
        character->characterModel = characterModel;
        character->characterRoot = characterModel->transform();
    }
    if (characterRenderingEffects) engine::DestroyImmediate(characterRenderingEffects->gameObject());
    characterRenderingEffects = nullptr;
    InitializeCharacterRenderingEffects();
    characterModel->HideAllPowerups();
    characterModel->StartIdleAnimations();
    // The power-ups may remember parts of the old model. They are told last, when the character
    // already points to the new model and its effects exist, so a fresh lookup finds the new
    // parts.
    invalidate(Helmet::Instance());
    invalidate(CoinMagnet::Instance());
    invalidate(SuperShoes::Instance());
    if (flypack) invalidate(*flypack);
    if (springJump) invalidate(*springJump);
    if (boundJump) invalidate(*boundJump);
    return true;
}

void CharacterRendering::ActivateSnow(bool activate) {
    if (!characterRenderingEffects) return;
    if (activate)
        characterRenderingEffects->ActivateSnow();
    else
        characterRenderingEffects->DeactivateSnow();
}

// ---- commands ----

void CharacterRendering::play(const std::string& name) {
    // Empty names and a missing adapter are ignored here and in the helpers below, so the
    // reactions can pass on whatever a table gives them without checking it first.
    if (!name.empty() && characterAnimation) characterAnimation->Play(name, 0);
}

void CharacterRendering::crossFade(const std::string& name, float seconds) {
    if (name.empty() || !characterAnimation) return;
    // The adapter's fade is a fraction of the playing state's length.
    float length = 0;
    // Turns seconds into that fraction: a fade of 0.3 seconds during a state 1.5 seconds long is
    // passed as 0.2. Without an animator, or with a length of zero, the seconds are passed
    // unchanged, which also avoids a division by zero.
    if (engine::Animator* a = characterAnimation->m_Animator.get()) length = a->GetCurrentAnimatorStateInfo(0).length;
    characterAnimation->CrossFade(name, length > 0 ? seconds / length : seconds);
}

void CharacterRendering::crossFadeQueued(const std::string& name, float seconds) {
    if (!name.empty() && characterAnimation) characterAnimation->CrossFadeQueued(name, seconds);
}

void CharacterRendering::playQueued(const std::string& name) {
    if (!name.empty() && characterAnimation) characterAnimation->PlayQueued(name);
}

void CharacterRendering::setSpeed(const std::string& name, float speed) {
    if (!name.empty() && characterAnimation) (*characterAnimation)[name].SetSpeed(speed);
}

// For boards and rafts, which play through the engine's Animation instead of the runner's adapter.
// The time is handed over in seconds, without the conversion in crossFade.
void CharacterRendering::crossFadeOn(engine::Animation* a, const std::string& name, float seconds) {
    if (a && !name.empty()) a->CrossFade(name, seconds);
}

void CharacterRendering::crossFadeQueuedOn(engine::Animation* a, const std::string& name, float seconds) {
    if (a && !name.empty()) a->CrossFadeQueued(name, seconds);
}

// Repeats the runner's clip on at most one vehicle. An active raft takes it when testRaft is set;
// otherwise an active board does. The name is mapped for the vehicle that receives it, since the
// two need not have the same clips.
void CharacterRendering::mirrorCrossFade(const std::string& name, float seconds, bool queued, bool testRaft) {
    auto send = [&](engine::Animation* a, const std::string& mapped) {
        if (queued)
            crossFadeQueuedOn(a, mapped, seconds);
        else
            crossFadeOn(a, mapped, seconds);
    };
    if (testRaft && raftActive() && raftAnimation)
        send(raftAnimation.get(), GetRaftAnimationName(name));
    else if (boardActive() && helmetAnimation)
        send(helmetAnimation.get(), GetHelmetAnimationName(name));
}

// Asks the game's attachments whether the ride is in progress. That is not the same as
// helmetAnimation being set, which lasts until ToggleCustomHelmet clears it. A missing game or
// attachment collection counts as no ride.
bool CharacterRendering::boardActive() const {
    return helmet && game && game->attachment && game->attachment->IsActive(helmet);
}

bool CharacterRendering::raftActive() const {
    return raft && game && game->attachment && game->attachment->IsActive(raft);
}

engine::Transform* CharacterRendering::jetFlames() const {
    if (!characterRenderingEffects) return nullptr;
    engine::GameObject* go = characterRenderingEffects->FlypackParticles();
    return go ? go->transform() : nullptr;
}

// ---- mode switches ----

void CharacterRendering::OnSwitchToRunning() {
    // Rewrites the tables for travel on foot and puts the board away. It starts no clip, so a
    // caller that wants to see the change follows it with OnRun, OnJump or OnHangtime.
    auto fill = [this](Animations::Table& table, const ClipList& list, const Animations::Table& fallback) {
        FillClips(table, list, fallback);
    };
    const AnimationClipLists& d = defaultAnimations;
    const Animations& b = builtIn();
    // Super shoes come before the water board, and the water board before the plain run, but a
    // mode counts only when it has run clips. With shoes active, an empty shoe list and the runner
    // on a water board, the water board's run is used.
    if (superShoes && superShoes->IsActive() && !SuperShoesAnimations.run.empty())
        fill(animations.RUN, SuperShoesAnimations.run, b.RUN);
    else if (isOnWaterBoard && !WaterBoardAnimations.run.empty())
        fill(animations.RUN, WaterBoardAnimations.run, b.RUN);
    else
        fill(animations.RUN, d.run, b.RUN);
    fill(animations.START_WALLRUN_LEFT, d.startWallRunLeft, b.START_WALLRUN_LEFT);
    fill(animations.WALLRUN_LEFT, d.wallRunLeft, b.WALLRUN_LEFT);
    fill(animations.END_WALLRUN_LEFT, d.endWallRunLeft, b.END_WALLRUN_LEFT);
    fill(animations.START_WALLRUN_RIGHT, d.startWallRunRight, b.START_WALLRUN_RIGHT);
    fill(animations.WALLRUN_RIGHT, d.wallRunRight, b.WALLRUN_RIGHT);
    fill(animations.END_WALLRUN_RIGHT, d.endWallRunRight, b.END_WALLRUN_RIGHT);
    fill(animations.LAND, d.landing, b.LAND);
    fill(animations.JUMP, d.jump, b.JUMP);
    fill(animations.HANGTIME, d.hangtime, b.HANGTIME);
    fill(animations.ROLL, d.roll, b.ROLL);
    fill(animations.DODGE_LEFT, d.dodgeLeft, b.DODGE_LEFT);
    fill(animations.DODGE_RIGHT, d.dodgeRight, b.DODGE_RIGHT);
    // Clears the board's animation and rendering as well, so later reactions no longer reach it.
    if (currentHelmet) ToggleCustomHelmet(nullptr);
}

void CharacterRendering::OnSwitchToSuperShoes() {
    // While a board's set is in use the tables hold the board's names and must not be overwritten.
    // The shoes are not forgotten: when the board ends, OnSwitchToRunning asks for them again.
    if (helmetRendering) return;
    OnSwitchToRunning();
    OnRun();
}

void CharacterRendering::SuperShoesOnStop() {
    // The same path serves start and stop, because OnSwitchToRunning asks the shoes whether they
    // are active and picks the run list from the answer.
    OnSwitchToSuperShoes();
}

void CharacterRendering::OnSwitchToPogostickJump() {
    // Replaces only the run, dodge and hangtime names; the other tables keep those of the mode
    // before. They stay replaced until the next mode switch, which SpringJumpOnStop makes through
    // returnToCurrentMode.
    const Animations& b = builtIn();
    auto fill = [this](Animations::Table& t, const ClipList& l, const Animations::Table& f) { FillClips(t, l, f); };
    fill(animations.RUN, pogostickClips.run, b.RUN);
    fill(animations.DODGE_LEFT, pogostickClips.dodgeLeft, b.DODGE_LEFT);
    fill(animations.DODGE_RIGHT, pogostickClips.dodgeRight, b.DODGE_RIGHT);
    fill(animations.HANGTIME, pogostickClips.hangtime, b.HANGTIME);
    crossFade(animations.Run(), 0.3f);
}

void CharacterRendering::OnSwitchToFlypack(bool) {
    // The pack's meshes, its animation and the flames switched on here are switched off again in
    // FlypackOnStop, so a part added to one belongs in the other too.
    const Animations& b = builtIn();
    auto fill = [this](Animations::Table& t, const ClipList& l, const Animations::Table& f) { FillClips(t, l, f); };
    fill(animations.RUN, jetpackAnimations.run, b.RUN);
    fill(animations.DODGE_LEFT, jetpackAnimations.dodgeLeft, b.DODGE_LEFT);
    fill(animations.DODGE_RIGHT, jetpackAnimations.dodgeRight, b.DODGE_RIGHT);
    if (characterModel) {
        for (auto& r : characterModel->meshFlypack)
            if (r) r->SetEnabled(true);
        if (characterModel->animFlypack) characterModel->animFlypack->Play();
    }
    if (characterRenderingEffects) {
        if (engine::GameObject* flames = characterRenderingEffects->FlypackParticles()) flames->SetActive(true);
        characterRenderingEffects->SetStartParticlesActive();
    }
    crossFade(animations.Run(), 0.3f);
}

void CharacterRendering::OnSwitchToWaterBoard() {
    // On a board the tables keep the board's names. The callers still set isOnWaterBoard, so the
    // runner is known to be on the water board even when the animation does not show it.
    if (helmetRendering) return;
    FillClips(animations.RUN, WaterBoardAnimations.run, builtIn().RUN);
    crossFade(animations.Run(), 0.1f);
}

// Makes the given board the current one, or with null puts the current one away and forgets its
// animation and rendering. Passing the board already in use is allowed: it is neither hidden nor
// destroyed, and its names are written into the tables again, which returnToCurrentMode relies on.
void CharacterRendering::ToggleCustomHelmet(engine::GameObject* board) {
    // The model keeps its own board for the next ride, hidden; any other goes.
    if (currentHelmet && currentHelmet.get() != board) {
        if (characterModel && characterModel->currentHelmet == currentHelmet.get())
            currentHelmet->SetActive(false);
        else
            engine::Destroy(currentHelmet.get());
    }
    currentHelmet = board;
    if (!board) {
        helmetAnimation = nullptr;
        helmetRendering = nullptr;
        return;
    }
    board->SetActive(true);
    helmetAnimation = board->GetComponentInChildren<engine::Animation>(true);
    helmetRendering = componentNamedInChildren(board, "HelmetRendering");
    // A board without a set of its own borrows the default one. If that is missing too, the board
    // is still shown and keeps its animation, but the tables stay as they were.
    if (!helmetRendering) helmetRendering = defaultHelmetRendering;
    if (!helmetRendering) {
        engine::Log::Warning(
            "[CharacterRendering] defaultHelmetRendering is null! Cannot initialize helmet animations.", gameObject());
        return;
    }
    // The set rewrites the ride's tables (RUN, SUPERRUN, LAND, JUMP, HANGTIME, ROLL, DODGE_*, GRIND, GET_ON and
    // DEFAULT_ANIMATION) with the board's names when it initializes.
    if (auto* set = dynamic_cast<HelmetRendering*>(helmetRendering.get())) {
        // For a board that borrowed the default set, set and fallback are the same object. For any
        // other, the fallback supplies the lists the board leaves empty.
        const auto* fallback = dynamic_cast<HelmetRendering*>(defaultHelmetRendering.get());
        static const HelmetRendering::AnimationList noLists;
        // Both lvalues: the chosen lists are passed on, not copied.
        set->Initialize(characterAnimation.get(), helmetAnimation.get(), fallback ? fallback->lists : noLists,
                        addedAnimClipsNames, animations);
    }
}

// Looks up the raft's animation and set and lets the set write into the tables. The raft object
// itself is neither stored nor destroyed here. Null only forgets the two references; the tables
// keep their names until the next mode switch.
void CharacterRendering::ToggleRaft(engine::GameObject* raftObject) {
    if (!raftObject) {
        raftAnimation = nullptr;
        raftRendering = nullptr;
        return;
    }
    raftAnimation = raftObject->GetComponentInChildren<engine::Animation>(true);
    raftRendering = componentNamedInChildren(raftObject, "RaftRendering");
    if (auto* set = dynamic_cast<RaftRendering*>(raftRendering.get()))
        set->Initialize(characterAnimation.get(), raftAnimation.get(), addedAnimClipsNames, animations);
}

void CharacterRendering::returnToCurrentMode() {
    // Chooses what to go back to from what is still active when a power-up ends. A jetpack that
    // runs out during a board ride leads to OnSwitchToHelmet, which brings the board's names back.
    // The board is asked first because OnSwitchToSuperShoes does nothing while a board's set is in
    // use.
    if (boardActive())
        OnSwitchToHelmet(currentHelmet.get());
    else if (superShoes && superShoes->IsActive())
        OnSwitchToSuperShoes();
    else
        OnSwitchToRunning();
}

void CharacterRendering::FlypackOnStop() {
    if (engine::Transform* flames = jetFlames()) flames->SetLocalScale(effectInitScale);
    if (characterRenderingEffects)
        if (engine::GameObject* flames = characterRenderingEffects->FlypackParticles()) flames->SetActive(false);
    if (characterModel) {
        for (auto& r : characterModel->meshFlypack)
            if (r) r->SetEnabled(false);
        if (characterModel->animFlypack) characterModel->animFlypack->Stop();
    }
    returnToCurrentMode();
    OnHangtime();
}

void CharacterRendering::SpringJumpOnStop() {
    // The order matters: OnHangtime uses a name from the tables that have just been restored. The
    // other way round, the runner would hang in the air with the pogostick's clip.
    returnToCurrentMode();
    OnHangtime();
}

void CharacterRendering::OnEndRaft() {
    returnToCurrentMode();
    OnJump();
}

void CharacterRendering::IsInGame_OnChange(bool inGame) {
    // When a run ends, both stop handlers are called whether or not their power-up was active,
    // which also leaves the tables in the mode that still applies.
    if (inGame) return;
    FlypackOnStop();
    SpringJumpOnStop();
}

// ---- reactions ----

void CharacterRendering::OnJump() {
    // The name is taken once and used for runner and board alike, because a table can hold several
    // names and a second pick might differ. The hangtime is chosen now too, so that on a board
    // OnHangtime continues with the one that belongs to this jump.
    jumpAnimation = animations.Jump();
    hangtimeAnimation = animations.Hangtime();
    crossFade(jumpAnimation, 0.15f);
    mirrorCrossFade(jumpAnimation, 0.15f, false);
}

void CharacterRendering::OnHangtime() {
    // A roll begun in the air must not be cut short by the hangtime clip.
    if (character && character->isRolling) return;
    // On a board the name chosen by OnJump or OnSwitchToHelmet is kept. On foot, or when none has
    // been chosen yet, a new one is taken from the table.
    if (!boardActive() || hangtimeAnimation.empty()) hangtimeAnimation = animations.Hangtime();
    crossFade(hangtimeAnimation, 0.3f);
    if (raftAnimation)
        crossFadeOn(raftAnimation.get(), GetRaftAnimationName(hangtimeAnimation), 0.3f);
    else if (helmetAnimation)
        crossFadeOn(helmetAnimation.get(), GetHelmetAnimationName(hangtimeAnimation), 0.3f);
}

void CharacterRendering::OnRun() {
    // In the air the request is dropped, since a run clip would replace the jump. OnLanding queues
    // the run once the ground is reached.
    if (character && (character->IsFalling() || character->IsJumping())) return;
    if (characterController && !characterController->isGrounded()) return;
    const std::string run = animations.Run();
    setSpeed(run, game ? game->DefaultSpeedForAnimation() : 1.0f);
    crossFade(run, 0.3f);
    if (raftAnimation)
        crossFadeOn(raftAnimation.get(), GetRaftAnimationName(run), 0.3f);
    else if (helmetAnimation)
        crossFadeOn(helmetAnimation.get(), GetHelmetAnimationName(run), 0.3f);
}

void CharacterRendering::OnPickedChest() {
    // The pick-up clip is shown only while running on the ground, so it does not break into a
    // jump, a fall or a flying mode. The run is queued behind it, and no later event is needed to
    // bring it back.
    if (!game || !game->IsInRunningMode()) return;
    if (character && (character->IsJumping() || character->IsFalling())) return;
    const std::string chest = animations.PickChest();
    const std::string run = animations.Run();
    crossFade(chest, 0.2f);
    crossFadeQueued(run, 0.3f);
    if (boardActive() && helmetAnimation) {
        crossFadeOn(helmetAnimation.get(), chest, 0.1f);
        crossFadeQueuedOn(helmetAnimation.get(), run, 0.1f);
    }
}

void CharacterRendering::OnHitByTrain() {
    play(animations.HitMoving());
    if (!character) return;
    engine::Transform* runner = character->transform();
    const engine::Vector3 p = runner->position();
    engine::Vector3 c = p;
    // Without a camera the target is worked out from the runner's own position, which makes it a
    // point 33 units straight below.
    if (CharacterCamera* cam =
            game && game->characterCamera ? game->characterCamera.get() : CharacterCamera::Instance())
        if (engine::Camera* camera = cam->Camera()) c = camera->transform()->position();
    // The runner slides to the camera's x and 33 units below its height, keeping its own z. With
    // the camera at (0, 40, -30) and the runner at (20, 0, 100) the target is (0, 7, 100), and
    // halfway through the half second the runner is at (10, 3.5, 100).
    const engine::Vector3 to(c.x, c.y - 33, p.z);
    // The slide lasts over several frames, in which the runner may be destroyed; the reference is
    // tested at each step for that reason.
    engine::Ref<engine::Transform> target(runner);
    StartRoutine(myTween::ToCallable(0.5f, [target, p, to](float t) {
        if (target) target->SetPosition(p + (to - p) * clamp01(t));
    }));
}

void CharacterRendering::OnFallIntoWater() {
    play(animations.FallWater());
}

void CharacterRendering::OnJumpRoll() {
    if (characterRenderingEffects) characterRenderingEffects->SetJumpRool();
}

void CharacterRendering::OnChangeIsGrounded(bool grounded) {
    if (characterModel && characterModel->shadow) characterModel->shadow->SetEnabled(grounded);
}

void CharacterRendering::OnTutorialMoveBackToCheckPoint(float duration) {
    // The fade is given the length of the move back, so the run pose is fully reached when the
    // move ends.
    crossFade(animations.Run(), duration);
}

void CharacterRendering::OnTutorialStartFromCheckPoint() {
    play(animations.Run());
}

void CharacterRendering::OnSwitchToHelmet(engine::GameObject* board) {
    // The board's set has to be installed first, because the get-on, run and hangtime names below
    // are read from the tables it rewrites.
    ToggleCustomHelmet(board);
    const std::string getOn = animations.GetOn();
    crossFade(getOn, 0.1f);
    if (helmetAnimation) crossFadeOn(helmetAnimation.get(), GetHelmetAnimationName(getOn), 0.1f);
    hangtimeAnimation = animations.Hangtime();
    // In the air the runner fades on to the hangtime without waiting for the get-on clip, while
    // the board queues it. On the ground both queue the run behind the get-on clip.
    if (character && (character->IsFalling() || character->IsJumping())) {
        crossFade(hangtimeAnimation, 0.2f);
        if (helmetAnimation) crossFadeQueuedOn(helmetAnimation.get(), GetHelmetAnimationName(hangtimeAnimation), 0.2f);
    } else {
        const std::string run = animations.Run();
        crossFadeQueued(run, 0.2f);
        if (helmetAnimation) crossFadeQueuedOn(helmetAnimation.get(), GetHelmetAnimationName(run), 0.2f);
    }
}

void CharacterRendering::OnSwitchToRaft(engine::GameObject* raftObject) {
    ToggleRaft(raftObject);
    crossFade(animations.GetOn(), 0.2f);
    const std::string run = animations.Run();
    crossFadeQueued(run, 0.2f);
    if (raftAnimation) crossFadeOn(raftAnimation.get(), run, 0.2f);
}

void CharacterRendering::OnSpeedupStart() {
    if (characterRenderingEffects) characterRenderingEffects->SetSpeedupActive();
    // The super run is only faded in and the tables stay as they are, so OnSpeedupStop can return
    // to the ordinary run simply by reading it again.
    const std::string run = animations.SuperRun();
    crossFade(run, 0.1f);
    if (boardActive() && helmetAnimation) crossFadeOn(helmetAnimation.get(), GetHelmetAnimationName(run), 0.1f);
}

void CharacterRendering::OnSpeedupStop() {
    if (characterRenderingEffects) characterRenderingEffects->SetSpeedupDeactive();
    // The effects are switched off in any case, but outside a run no run clip may be started over
    // whatever is showing then.
    if (!game || !game->IsInGame.Value()) return;
    const std::string run = animations.Run();
    crossFade(run, 0.2f);
    if (boardActive() && helmetAnimation) crossFadeOn(helmetAnimation.get(), GetHelmetAnimationName(run), 0.2f);
}

void CharacterRendering::SpringJumpOnHangtime() {
    crossFade(animations.Hangtime(), 0.2f);
}

// Plays the entry clip once and queues the loop, which goes on until OnLeaveWallRun fades to the
// exit clip. Any direction other than Right counts as left, here and in OnLeaveWallRun, so the two
// pick the same side.
void CharacterRendering::WallWalkingOnJumpAheadStart(SwipeDir dir) {
    const bool right = dir == SwipeDir::Right;
    const std::string start = right ? animations.StartWallRunRight() : animations.StartWallRunLeft();
    const std::string loop = right ? animations.WallRunRight() : animations.WallRunLeft();
    crossFade(start, 0.1f);
    crossFadeQueued(loop, 0.1f);
    if (boardActive() && helmetAnimation) {
        crossFadeOn(helmetAnimation.get(), start, 0.1f);
        crossFadeQueuedOn(helmetAnimation.get(), loop, 0.1f);
    }
}

void CharacterRendering::OnLeaveWallRun(SwipeDir dir) {
    const std::string end = dir == SwipeDir::Right ? animations.EndWallRunRight() : animations.EndWallRunLeft();
    crossFade(end, 0.1f);
    if (boardActive() && helmetAnimation) crossFadeOn(helmetAnimation.get(), end, 0.1f);
}

void CharacterRendering::OnGetOnWaterBoard(int lane) {
    if (lane < 0 || lane > 2) {
        engine::Log::Warning("[CharacterRendering] water board in lane " + std::to_string(lane) + " ignored",
                             gameObject());
        return;
    }
    if (character && character->IsStumbling()) character->StopStumble();
    // Two things are remembered: waterBoards says which of the three lanes has a board,
    // isOnWaterBoard whether the runner is on one now. The range check above protects the array.
    waterBoards[lane] = true;
    isOnWaterBoard = true;
    OnSwitchToWaterBoard();
}

// Compares the given lane with the boards known. After getting on in lane 1, a move to lane 2
// without a board ends the water board run, but lane 1 stays marked, so moving back there starts
// it again. Nothing happens when the state already fits the lane.
void CharacterRendering::OnHandleWaterBoard(int lane) {
    // A lane outside the track has no water board.
    const bool boardHere = lane >= 0 && lane <= 2 && waterBoards[lane];
    if (boardHere) {
        if (!isOnWaterBoard) {
            OnSwitchToWaterBoard();
            isOnWaterBoard = true;
        }
    } else if (isOnWaterBoard) {
        // Must be cleared before the mode switch: OnSwitchToRunning reads the flag and would
        // otherwise choose the water board's run again.
        isOnWaterBoard = false;
        if (boardActive())
            OnSwitchToHelmet(currentHelmet.get());
        else if (superShoes && superShoes->IsActive())
            OnSwitchToSuperShoes();
        else
            OnSwitchToRunning();
        OnRun();
    }
}

void CharacterRendering::OnGetOffWaterBoard(int lane) {
    if (lane < 0 || lane > 2) {
        engine::Log::Warning("[CharacterRendering] water board in lane " + std::to_string(lane) + " ignored",
                             gameObject());
        return;
    }
    waterBoards[lane] = false;
    // Cleared first for the same reason as in OnHandleWaterBoard. On a board the tables were not
    // changed by getting on, so no mode switch is needed and OnRun alone follows.
    isOnWaterBoard = false;
    if (!boardActive()) {
        if (superShoes && superShoes->IsActive())
            OnSwitchToSuperShoes();
        else
            OnSwitchToRunning();
    }
    OnRun();
}

void CharacterRendering::OnStageMenuSequence() {
    if (!characterAnimation) return;
    if (caught) caught->SetEnabled(false);
    characterAnimation->transform()->SetLocalRotation(engine::Quaternion::identity());
}

void CharacterRendering::OnRevive() {
    // Ends what the crash may have left running, such as the slide of OnHitByTrain or the wait
    // before the caught pose. Left alone, these would go on moving or posing the revived runner.
    StopAllRoutines();
    waterBoards = {false, false, false};
    isOnWaterBoard = false;
    if (caught && characterAnimation) caught->SetEnabled(false);
    OnJump();
}

void CharacterRendering::OnIntroRun() {
    waterBoards = {false, false, false};
    isOnWaterBoard = false;
    if (characterModel) characterModel->transform()->SetLocalPosition(engine::Vector3::zero());
    OnSwitchToRunning();
    // The intro clip is optional and is asked for by its fixed name, not through a table. A model
    // without it gets its tables reset here but no clip started.
    if (characterAnimation && characterAnimation->HasAnimation("intorun")) {
        play("intorun");
        crossFadeQueued(animations.Run(), 0.15f);
    }
}

void CharacterRendering::OnGameStart() {
    if (game && game->topMenu) {
        if (PointsManager* player = game->topMenu->Player()) player->EndIntroMovement();
        if (PointsManager* enemy = game->topMenu->Enemy())
            if (enemy->targetAnim) enemy->targetAnim->introModeActive = false;
    }
    const std::string run = animations.Run();
    setSpeed(run, 1.5f);
    // The run starts at one and a half times its speed and settles to normal within 1.5 seconds.
    StartRoutine(EaseRunSpeedToNormal(run, 1.5f, 1.0f, 1.5f));
}

// Eases the speed along 3s² - 2s³, slow at both ends. From 1.5 to 1.0 in 1.5 seconds, the speed is
// about 1.42 after 0.375 seconds and 1.25 after 0.75. The clip name is taken by value because the
// routine lives on after the caller's string is gone. A duration of zero skips the loop, and with
// it the division, and sets the end speed directly.
engine::Routine CharacterRendering::EaseRunSpeedToNormal(std::string clip, float startSpeed, float endSpeed,
                                                         float duration) {
    float elapsed = 0;
    while (elapsed < duration) {
        elapsed += engine::Time::deltaTime();
        const float s = clamp01(elapsed / duration);
        const float e = 3 * s * s - 2 * s * s * s;
        setSpeed(clip, startSpeed + (endSpeed - startSpeed) * e);
        co_await engine::NextFrame{};
    }
    setSpeed(clip, endSpeed);
}

void CharacterRendering::OnLanding(engine::Transform*) {
    std::string run = animations.Run();
    // Done before the check for a roll, so the run that follows a roll also plays at normal speed.
    // The roll has queued that run itself, which is why nothing more is needed in that case.
    setSpeed(run, 1);
    if (character && character->isRolling) return;
    const bool onBoard = boardActive(), onRaft = raftActive();
    if (!onBoard && !onRaft) {
        crossFade(animations.Land(), 0.05f);
        crossFadeQueued(run, 0.1f);
        return;
    }
    std::string land = animations.Land();
    // Above the ground the ride shows its grind when the runner's model has the state. The names
    // derive from each other: a grind called "grind1" lands with "grind1_land" and then loops
    // "grind1" in place of the run.
    if (character && character->IsAboveGround()) {
        const std::string grind = animations.Grind();
        if (!grind.empty() && characterAnimation && characterAnimation->HasState(grind)) {
            land = grind + "_land";
            run = grind;
        }
    }
    crossFade(land, 0.1f);
    crossFadeQueued(run, 0.2f);
    if (raftAnimation) {
        crossFadeOn(raftAnimation.get(), GetRaftAnimationName(land), 0.1f);
        crossFadeQueuedOn(raftAnimation.get(), GetRaftAnimationName(run), 0.2f);
    } else if (helmetAnimation) {
        crossFadeOn(helmetAnimation.get(), GetHelmetAnimationName(land), 0.1f);
        crossFadeQueuedOn(helmetAnimation.get(), GetHelmetAnimationName(run), 0.2f);
    }
}

void CharacterRendering::OnRoll() {
    StartRoutine(OnRollPlayAnimation());
}

engine::Routine CharacterRendering::OnRollPlayAnimation() {
    // Starts the roll with the run queued behind it, on runner and vehicle, then watches until it
    // is over. The character's roll is ended from here, so the length of the clip also decides how
    // long the character counts as rolling.
    isRolling = true;
    const std::string roll = animations.Roll();
    const std::string run = animations.Run();
    setSpeed(run, 1);
    crossFade(roll, 0.1f);
    if (raftActive()) {
        crossFadeQueued(run, 0.2f);
        if (raftAnimation) {
            crossFadeOn(raftAnimation.get(), GetRaftAnimationName(roll), 0.1f);
            crossFadeQueuedOn(raftAnimation.get(), GetRaftAnimationName(run), 0.2f);
        }
    } else if (boardActive()) {
        crossFadeQueued(run, 0.2f);
        if (helmetAnimation) {
            crossFadeOn(helmetAnimation.get(), GetHelmetAnimationName(roll), 0.1f);
            crossFadeQueuedOn(helmetAnimation.get(), GetHelmetAnimationName(run), 0.2f);
        }
    } else {
        crossFadeQueued(run, 0.1f);
    }
    // The clip has only just been requested. Waiting a frame lets the fade begin, so that
    // IsPlaying does not report the roll as finished straight away.
    co_await engine::NextFrame{};
    const float length = characterAnimation && !roll.empty() ? (*characterAnimation)[roll].length : 0.0f;
    // An upper limit in case the clip never reports its end: a roll of 0.6 seconds checked at time
    // 10 is ended at 10.8 at the latest, give or take a frame. It ends sooner when another clip,
    // such as a jump, takes its place.
    const float deadline = engine::Time::time() + length + 0.2f;
    while (true) {
        const bool playing = characterAnimation && characterAnimation->IsPlaying(roll);
        if (engine::Time::time() >= deadline || !playing || !isRolling) {
            EndRollAnim();
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

void CharacterRendering::EndRollAnim() {
    // Clears this component's flag and the character's roll together. Each way out of a roll has
    // to pass through here, or the character would go on rolling without a clip.
    isRolling = false;
    if (character) character->EndRoll();
}

void CharacterRendering::OnChangeTrack(Character::OnChangeTrackDirection direction) {
    const bool grounded = characterController && characterController->isGrounded();
    // The sidestep is shown only on the ground and outside the spring jump. In the air the lane
    // still changes, but the clip in progress goes on.
    if (grounded && !(game && game->IsInSpringJumpMode())) {
        const std::string dodge =
            direction == Character::OnChangeTrackDirection::Left ? animations.DodgeLeft() : animations.DodgeRight();
        setSpeed(dodge, 1);
        crossFade(dodge, 0.02f);
        mirrorCrossFade(dodge, 0.02f, false);
    }
    // During a jump no run is queued, as it would follow the jump clip in mid-air; OnLanding takes
    // care of it.
    if (character && character->IsJumping()) return;
    const std::string run = animations.Run();
    crossFadeQueued(run, boardActive() ? 0.15f : 0.02f);
    mirrorCrossFade(run, 0.02f, true);
}

void CharacterRendering::OnStumble(Character::StumbleType stumbleType, Character::StumbleHorizontalHit horizontalHit,
                                   Character::StumbleVerticalHit verticalHit, const std::string& colliderName) {
    using H = Character::StumbleHorizontalHit;
    using V = Character::StumbleVerticalHit;
    const bool board = boardActive();
    // A further stumble during a stumble in running mode plays the low hit at once, and no run is
    // queued to follow it.
    if (character && character->IsStumbling() && game && game->CharacterState() && game->IsInRunningMode()) {
        play(animations.HitLower());
        return;
    }
    // Bushes and these two named obstacles get the mixed stumble whatever side they were hit on,
    // and the runner always returns to the run.
    if (stumbleType == Character::StumbleType::Bush || colliderName == "lightSignal" || colliderName == "powerbox") {
        crossFade(animations.StumbleMix(), 0.05f);
        crossFadeQueued(animations.Run(), 0.5f);
        return;
    }
    if (stumbleType == Character::StumbleType::Side) {
        // The sideways stumble is left out on a board and in the flying and jumping modes, whose
        // own pose stays. The run is queued regardless unless the character is jumping, with a
        // longer fade on a board.
        const bool highMode =
            game && (game->IsInFlypackMode() || game->IsInSpringJumpMode() || game->IsInBoundJumpMode());
        if (!board && !highMode) {
            if (horizontalHit == H::RightCorner || horizontalHit == H::Right)
                crossFade(animations.StumbleRightSide(), 0.2f);
            else if (horizontalHit == H::Left || horizontalHit == H::LeftCorner)
                crossFade(animations.StumbleLeftSide(), 0.2f);
        }
        if (!(character && character->IsJumping())) crossFadeQueued(animations.Run(), board ? 0.4f : 0.02f);
        return;
    }
    // What remains is sorted by where the obstacle was hit. Side and corner hits, and a low hit in
    // the centre, lead back to the run. Upper and middle hits in the centre queue nothing, so the
    // runner does not start running again by itself. On a board the corner clips replace the side
    // ones.
    switch (horizontalHit) {
    case H::Left:
        play(board ? animations.StumbleLeftCorner() : animations.StumbleLeftSide());
        playQueued(animations.Run());
        break;
    case H::LeftCorner:
        play(animations.StumbleLeftCorner());
        playQueued(animations.Run());
        break;
    case H::Center:
        if (verticalHit == V::Upper) {
            crossFade(animations.HitUpper(), 0.07f);
        } else if (verticalHit == V::Middle) {
            crossFade(animations.HitMid(), 0.07f);
        } else {
            crossFade(board ? animations.StumbleMix() : animations.Stumble(), 0.05f);
            crossFadeQueued(animations.Run(), 0.5f);
        }
        break;
    case H::RightCorner:
        play(animations.StumbleRightCorner());
        playQueued(animations.Run());
        break;
    case H::Right:
        play(board ? animations.StumbleRightCorner() : animations.StumbleRightSide());
        playQueued(animations.Run());
        break;
    }
}

void CharacterRendering::OnCatchPlayer(const std::string& clipName, float catchUpTime, float) {
    if (!characterAnimation || clipName.empty()) return;
    // The pointer leads into the adapter's own state and is valid only as long as that adapter,
    // which is why a model change clears or restores it.
    caught = &(*characterAnimation)[clipName];
    StartRoutine(BegainCatchPlayerAnim(caught, catchUpTime));
}

engine::Routine CharacterRendering::BegainCatchPlayerAnim(AnimationStateProxy* state, float catchUpTime) {
    if (!state) co_return;
    // Prepares the state at weight zero, waits out the catch-up time, then fades the pose in. The
    // adapter is held by a reference that notices its destruction: the model can be replaced
    // during the wait, and state must not be touched after that.
    engine::Ref<AnimatorAdapter> adapter = characterAnimation;
    state->weight = 0;
    state->time = 0;
    state->wrapMode = engine::WrapMode::Once;
    state->SetEnabled(true);
    co_await engine::WaitForSeconds(catchUpTime);
    if (!adapter) co_return;
    // The proxy keeps weights and layers for callers only, so the caught pose is entered by a fade of its own.
    crossFade(state->name, 0.2f);
    // Built before awaiting: GCC 12 destroys temporaries of a co_await expression twice.
    engine::Routine tween = myTween::ToCallable(0.2f, [state, adapter](float t) {
        if (adapter) state->weight = clamp01(t);
    });
    co_await std::move(tween);
}

void CharacterRendering::SpringJumpOnFlyAheadStart() {
    engine::Transform* flames = jetFlames();
    if (!flames) return;
    engine::Vector3 e = flames->eulerAngles();
    // Brings the angles into the range from 0 up to 360, since fmod keeps the sign: -30 becomes
    // 330 and 370 becomes 10. The updates then start from one plain form of the angle.
    auto wrap = [](float a) {
        a = std::fmod(a, 360.0f);
        return a < 0 ? a + 360.0f : a;
    };
    effectInitRot = engine::Vector3(wrap(e.x), wrap(e.y), wrap(e.z));
    effectInitScale = flames->localScale();
}

void CharacterRendering::FlypackOnFlyAheadUpdate(float ratio) {
    engine::Transform* flames = jetFlames();
    if (!flames) return;
    // The curve's value, held between 0 and 1, tilts the flames by up to one degree about x and
    // lengthens them by up to 2 along z. A value of 0.5 with a recorded z scale of 1 gives half a
    // degree and a scale of 2. Both are offsets from the recorded pose, not the current one, so
    // repeated calls do not add up.
    const float a = clamp01(jetpackParticleOffsetCurve.Evaluate(ratio));
    flames->SetRotation(engine::Quaternion::Euler(effectInitRot.x - a, effectInitRot.y, effectInitRot.z));
    flames->SetLocalScale({effectInitScale.x, effectInitScale.y, effectInitScale.z + 2 * a});
}

void CharacterRendering::FlypackOnFlyAheadEnd() {
    if (characterRenderingEffects) characterRenderingEffects->SetIngParticlesActive();
}

void CharacterRendering::OnHidTurboHeadstartButtons() {
    if (characterRenderingEffects) characterRenderingEffects->SetEndParticlesActive();
}

void CharacterRendering::HandleOnTurboHeadstart() {
    // The roll has to be ended before the routines are stopped. Its routine is the one that would
    // call EndRollAnim, and once stopped it would leave the character rolling.
    if (isRolling) EndRollAnim();
    StopAllRoutines();
    // Drives the flames through the same curve as the fly-ahead, with the ratio going over one
    // second.
    StartRoutine(myTween::To(1.0f, [this](float t) { FlypackOnFlyAheadUpdate(t); }));
}
