#pragma once
// The runner's presentation: builds the selected character's model, its clip-name tables and its effect rig, and
// turns every event of the run into animation commands on the model's animation adapter.

#include "engine/Component.h"
#include "engine/Curve.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "run/Character.h"
#include "world/Helmets.h"

#include <array>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Animation;
class AnimationClip;
class CharacterController;
class Component;
class GameObject;
class Template;
} // namespace engine

namespace Framework::AnimationProxy {
class AnimationStateProxy;
class AnimatorAdapter;
} // namespace Framework::AnimationProxy

class Boss;
class BoundJump;
class CharacterModel;
class CharacterRenderingEffects;
class Flypack;
class Game;
class Helmet;
class Raft;
class Revive;
class SpeedUp;
class SpringJump;
class SuperShoes;
class WallWalking;

// Scene singleton on the runner's object (CharacterRendering::Instance).
class CharacterRendering : public engine::Behaviour {
public:
    using ClipList = std::vector<std::shared_ptr<engine::AnimationClip>>;

    // The designer's clip lists of the plain runner.
    struct AnimationClipLists {
        ClipList run, intoRun, superRun, startWallRunLeft, wallRunLeft, endWallRunLeft, startWallRunRight, wallRunRight,
            endWallRunRight, jump, hangtime, landing, dodgeLeft, dodgeRight, roll, hitMid, hitUpper, hitLower,
            hitMoving, fallWater, pickChest, stumble, stumbleMix, stumbleDeath, stumbleLeftSide, stumbleRightSide,
            stumbleLeftCorner, stumbleRightCorner;
        void describe(engine::Fields& f);
    };
    struct JetpackClips {
        ClipList run, dodgeLeft, dodgeRight;
        void describe(engine::Fields& f);
    };
    struct PogostickClips {
        ClipList run, hangtime, dodgeLeft, dodgeRight;
        void describe(engine::Fields& f);
    };
    struct SuperSneaksClips {
        ClipList run;
        void describe(engine::Fields& f);
    };
    struct WaterBoardClips {
        ClipList run;
        void describe(engine::Fields& f);
    };

    // The clip-name tables in use: each motion has interchangeable names, one picked at random per reaction.
    class Animations {
    public:
        using Table = std::vector<std::string>;
        Table RUN{"run"};
        Table INTORUN{"intorun"};
        Table SUPERRUN{"run"};
        Table START_WALLRUN_LEFT{"startWallRun"};
        Table WALLRUN_LEFT{"wallRun"};
        Table END_WALLRUN_LEFT{"endWallRun"};
        Table START_WALLRUN_RIGHT{"startWallRun"};
        Table WALLRUN_RIGHT{"wallRun"};
        Table END_WALLRUN_RIGHT{"endWallRun"};
        Table LAND{"landing"};
        Table JUMP{"jump", "jump2", "jump_salto"};
        Table HANGTIME{"hangtime"};
        Table ROLL{"roll"};
        Table DODGE_LEFT{"dodgeLeft"};
        Table DODGE_RIGHT{"dodgeRight"};
        Table TURBO_HEADSTART{"dodgeRight"};
        Table HIT_MID{"hitMid"};
        Table HIT_UPPER{"hitUpper"};
        Table HIT_LOWER{"hitLower"};
        Table HIT_MOVING{"hitMoving"};
        Table FALLWATER{"intoWater"};
        Table PICKCHEST{"pickChest"};
        Table STUMBLE_MIX{"stumble"};
        Table STUMBLE_LEFT_SIDE{"stumbleLeftSide"};
        Table STUMBLE_RIGHT_SIDE{"stumbleRightSide"};
        Table STUMBLE_LEFT_CORNER{"stumbleLeftCorner"};
        Table STUMBLE_RIGHT_CORNER{"stumbleRightCorner"};
        Table GRIND{"run"};
        Table GET_ON{"run"};
        Table STUMBLE{"stumble"};
        // The board's or raft's default clip; it replaces names the ridden component lacks. Empty: none.
        std::string DEFAULT_ANIMATION;

        // One entry drawn uniformly; an empty table gives "" (which plays nothing).
        static std::string GetRandomAnimationName(const Table& names);

        std::string Run() const { return GetRandomAnimationName(RUN); }
        std::string IntoRun() const { return GetRandomAnimationName(INTORUN); }
        std::string SuperRun() const { return GetRandomAnimationName(SUPERRUN); }
        std::string StartWallRunLeft() const { return GetRandomAnimationName(START_WALLRUN_LEFT); }
        std::string WallRunLeft() const { return GetRandomAnimationName(WALLRUN_LEFT); }
        std::string EndWallRunLeft() const { return GetRandomAnimationName(END_WALLRUN_LEFT); }
        std::string StartWallRunRight() const { return GetRandomAnimationName(START_WALLRUN_RIGHT); }
        std::string WallRunRight() const { return GetRandomAnimationName(WALLRUN_RIGHT); }
        std::string EndWallRunRight() const { return GetRandomAnimationName(END_WALLRUN_RIGHT); }
        std::string Land() const { return GetRandomAnimationName(LAND); }
        std::string Jump() const { return GetRandomAnimationName(JUMP); }
        std::string Hangtime() const { return GetRandomAnimationName(HANGTIME); }
        std::string Roll() const { return GetRandomAnimationName(ROLL); }
        std::string DodgeLeft() const { return GetRandomAnimationName(DODGE_LEFT); }
        std::string DodgeRight() const { return GetRandomAnimationName(DODGE_RIGHT); }
        std::string HitMid() const { return GetRandomAnimationName(HIT_MID); }
        std::string HitUpper() const { return GetRandomAnimationName(HIT_UPPER); }
        std::string HitLower() const { return GetRandomAnimationName(HIT_LOWER); }
        std::string HitMoving() const { return GetRandomAnimationName(HIT_MOVING); }
        std::string FallWater() const { return GetRandomAnimationName(FALLWATER); }
        std::string PickChest() const { return GetRandomAnimationName(PICKCHEST); }
        std::string StumbleMix() const { return GetRandomAnimationName(STUMBLE_MIX); }
        std::string StumbleLeftSide() const { return GetRandomAnimationName(STUMBLE_LEFT_SIDE); }
        std::string StumbleRightSide() const { return GetRandomAnimationName(STUMBLE_RIGHT_SIDE); }
        std::string StumbleLeftCorner() const { return GetRandomAnimationName(STUMBLE_LEFT_CORNER); }
        std::string StumbleRightCorner() const { return GetRandomAnimationName(STUMBLE_RIGHT_CORNER); }
        std::string Grind() const { return GetRandomAnimationName(GRIND); }
        std::string GetOn() const { return GetRandomAnimationName(GET_ON); }
        std::string Stumble() const { return GetRandomAnimationName(STUMBLE); }
    };

    static CharacterRendering* Instance();

    // ---- designer fields ----
    AnimationClipLists defaultAnimations;
    JetpackClips jetpackAnimations;
    SuperSneaksClips SuperShoesAnimations;
    PogostickClips pogostickClips;
    WaterBoardClips WaterBoardAnimations;
    engine::AnimationCurve jetpackParticleOffsetCurve;
    std::shared_ptr<engine::Template> characterRenderingEffectsPrefab;

    // ---- state ----
    engine::Ref<Framework::AnimationProxy::AnimatorAdapter> characterAnimation;
    Animations animations;
    ClipList addedAnimClipsNames;
    Framework::AnimationProxy::AnimationStateProxy* caught = nullptr;
    engine::Ref<Character> character;
    engine::Ref<engine::CharacterController> characterController;
    engine::Ref<CharacterModel> characterModel;
    engine::Ref<CharacterRenderingEffects> characterRenderingEffects;
    engine::Ref<engine::GameObject> currentHelmet;
    // The animation sets of the boards and the raft (their components), found by type name on the ridden model;
    // the default one stands in for boards that carry none.
    engine::Ref<engine::Component> defaultHelmetRendering;
    engine::Ref<engine::Component> helmetRendering;
    engine::Ref<engine::Component> raftRendering;
    engine::Ref<Boss> boss;
    engine::Ref<Game> game;
    std::string hangtimeAnimation;
    Helmet* helmet = nullptr;
    Raft* raft = nullptr;
    SuperShoes* superShoes = nullptr;
    engine::Ref<engine::Animation> helmetAnimation;
    engine::Ref<engine::Animation> raftAnimation;
    engine::Vector3 effectInitRot = engine::Vector3::zero();
    engine::Vector3 effectInitScale = engine::Vector3::one();
    bool isRolling = false;
    engine::Ref<Flypack> flypack;
    engine::Ref<SpeedUp> speedup;
    std::string jumpAnimation;
    engine::Ref<SpringJump> springJump;
    engine::Ref<BoundJump> boundJump;
    engine::Ref<Revive> revive;
    engine::Ref<WallWalking> wallWalking;
    std::array<bool, 3> waterBoards{};
    bool isOnWaterBoard = false;
    // Raised once before the first frame with the model's board-root object.
    engine::Event<engine::GameObject*> CharacterModelInitialized;
    std::string m_CurrentCharacterID;
    Helmets::HelmType m_CurrentHelmetType = Helmets::HelmType::normal;
    // The outfit the model was built in: an outfit change rebuilds the model too.
    int m_CurrentThemeIndex = 0;

    // ---- component ----
    void describe(engine::Fields& f) override;
    void Start() override;
    void OnDestroy() override;

    // ---- operations of other parts ----
    // Builds the model, the tables and the effect rig and subscribes to the run's events (once).
    void Initialize();
    // Rebuilds the model when the selected character (or outfit) changed (true); reloads the board model when only
    // the board changed (false). A new character whose model cannot be built leaves the old one in place.
    bool RefreshCharacterIfNeeded();
    void ActivateSnow(bool activate);
    CharacterModel* GetCharacterModel() const { return characterModel.get(); }

    // ---- clip-name look-ups ----
    std::string GetHelmetAnimationName(const std::string& name) const;
    std::string GetRaftAnimationName(const std::string& name) const;
    // Each clip's name, "" for a missing clip; all "" (and an error) without an adapter.
    std::vector<std::string> InitializeClips(const ClipList& clips) const;
    // The same into names, over their storage.
    void InitializeClipsInto(std::vector<std::string>& names, const ClipList& clips) const;
    // Room in a table for the most names and the longest of the lists that may be written into it.
    static void RoomForClips(std::vector<std::string>& names, std::initializer_list<const ClipList*> lists);
    // names = clips' names, or fallback when there are none.
    void FillClips(std::vector<std::string>& names, const ClipList& clips,
                   const std::vector<std::string>& fallback) const;

    // ---- mode switches ----
    void OnSwitchToRunning();
    void OnSwitchToSuperShoes();
    void SuperShoesOnStop();
    void OnSwitchToPogostickJump();
    void OnSwitchToFlypack(bool isHeadStart = false);
    void OnSwitchToWaterBoard();
    void ToggleCustomHelmet(engine::GameObject* board);
    void ToggleRaft(engine::GameObject* raftObject);
    void FlypackOnStop();
    void SpringJumpOnStop();
    void OnEndRaft();
    void IsInGame_OnChange(bool inGame);

    // ---- reactions ----
    void OnJump();
    void OnHangtime();
    void OnRun();
    void OnLanding(engine::Transform* = nullptr);
    void OnRoll();
    void EndRollAnim();
    void OnChangeTrack(Character::OnChangeTrackDirection direction);
    void OnStumble(Character::StumbleType stumbleType, Character::StumbleHorizontalHit horizontalHit,
                   Character::StumbleVerticalHit verticalHit, const std::string& colliderName);
    void OnPickedChest();
    void OnHitByTrain();
    void OnFallIntoWater();
    void OnJumpRoll();
    void OnChangeIsGrounded(bool grounded);
    void OnTutorialMoveBackToCheckPoint(float duration);
    void OnTutorialStartFromCheckPoint();
    void OnSwitchToHelmet(engine::GameObject* board);
    void OnSwitchToRaft(engine::GameObject* raftObject);
    void OnSpeedupStart();
    void OnSpeedupStop();
    void SpringJumpOnStart() { OnSwitchToPogostickJump(); }
    void SpringJumpOnHangtime();
    void WallWalkingOnJumpAheadStart(SwipeDir dir);
    void WallWalkingOnJumpAheadEnd(SwipeDir) {}
    void OnLeaveWallRun(SwipeDir dir);
    void OnGetOnWaterBoard(int lane);
    void OnHandleWaterBoard(int lane);
    void OnGetOffWaterBoard(int lane);
    void OnStageMenuSequence();
    void OnIntroRun();
    void OnGameStart();
    void OnRevive();
    void OnCatchPlayer(const std::string& clipName, float catchUpTime, float waitTimeBeforeScreen);
    void SpringJumpOnFlyAheadStart();
    void FlypackOnFlyAheadUpdate(float ratio);
    void FlypackOnFlyAheadEnd();
    void OnHidTurboHeadstartButtons();
    void HandleOnTurboHeadstart();

    // ---- routines (public for tests that step them) ----
    engine::Routine EaseRunSpeedToNormal(std::string clip, float startSpeed, float endSpeed, float duration);
    engine::Routine OnRollPlayAnimation();
    engine::Routine BegainCatchPlayerAnim(Framework::AnimationProxy::AnimationStateProxy* state, float catchUpTime);

private:
    // Builds the selected character's model; false (logged) when the catalogue or the template lacks it.
    bool InitializeCharacterModel();
    void InitializeAnimations();
    void RoomForBoards();
    void InitializeCharacterRenderingEffects();
    void subscribe();
    void returnToCurrentMode();
    bool boardActive() const;
    bool raftActive() const;
    engine::Transform* jetFlames() const;

    // Commands on the runner's adapter; an empty name plays nothing. Fades are seconds.
    void play(const std::string& name);
    void crossFade(const std::string& name, float seconds);
    void crossFadeQueued(const std::string& name, float seconds);
    void playQueued(const std::string& name);
    void setSpeed(const std::string& name, float speed);
    // The same on the ridden board's or raft's clip-list component (when there is one).
    static void crossFadeOn(engine::Animation* a, const std::string& name, float seconds);
    static void crossFadeQueuedOn(engine::Animation* a, const std::string& name, float seconds);
    // Mirrors a cross-fade (queued or not) onto the raft (when tested and active) or else the active board.
    void mirrorCrossFade(const std::string& name, float seconds, bool queued, bool testRaft = true);

    bool initialized_ = false;
    bool modelAnnounced_ = false;
    engine::Subscriptions subscriptions_;
};
