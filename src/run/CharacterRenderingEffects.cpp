/*
 * Switches the runner's particle effects on and off and moves them along with the runner. Awake
 * ties the designer's effect objects to follower slots, and Initialize gives those slots their
 * targets from a built model; a slot lacking either is skipped. The setters switch objects and
 * slots, and LateUpdate copies each enabled slot's target position to its effect. Snow and stars
 * use no slot: they track the runner's z instead, and game events start and stop the snow.
 */
#include "run/CharacterRenderingEffects.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "run/Character.h"
#include "run/CharacterModel.h"
#include "run/Game.h"
#include "services/DeviceInfo.h"

ENGINE_REGISTER_COMPONENT(CharacterRenderingEffects);

void CharacterRenderingEffects::describe(engine::Fields& f) {
    f("flypackParticles", flypackParticles)("flypackParticleStart", flypackParticleStart);
    f("flypackParticleIng", flypackParticleIng)("flypackParticleEnd", flypackParticleEnd)("speedup", speedup);
    f("speedupFollow", speedupFollow)("jumpRoolPs", jumpRoolPs)("jumpRollFollow", jumpRollFollow);
    f("_showSnow", _showSnow)("_snow", _snow)("_snowLow", _snowLow)("_showStars", _showStars)("_stars", _stars);
    f("_zOffset", _zOffset);
}

// The cast relies on the device information numbering its levels as the enum does; a value outside
// 0 to 2 would end in the no-snow branch of ChooseSnow.
CharacterRenderingEffects::DeviceClass CharacterRenderingEffects::deviceClass() {
    return static_cast<DeviceClass>(DeviceInfo::Instance().performanceLevel);
}

// Medium devices get no snow even with _showSnow set. Raising snowChosen_ lets a choice made
// before Awake stand, since Awake then skips its own.
void CharacterRenderingEffects::ChooseSnow(DeviceClass device) {
    snowChosen_ = true;
    auto deactivate = [](engine::Ref<engine::ParticleSystem>& ps) {
        if (ps) ps->gameObject()->SetActive(false);
    };
    if (device == DeviceClass::Low && _showSnow) {
        deactivate(_snow);
        _currentSnow = _snowLow;
    } else if (device == DeviceClass::High && _showSnow) {
        deactivate(_snowLow);
        _currentSnow = _snow;
    } else {
        // The light snow stays chosen but inactive, so nothing shows.
        deactivate(_snow);
        deactivate(_snowLow);
        _currentSnow = _snowLow;
    }
    // Kept because LateUpdate sets the live rate to 0 in tunnels and needs a value to go back to.
    _originalEmissionRate = _currentSnow ? _currentSnow->emission.rateOverTime.constant() : 0.0f;
}

void CharacterRenderingEffects::Awake() {
    follows_[FlameStart].effect = flypackParticleStart;
    follows_[FlameIng].effect = flypackParticleIng;
    follows_[FlameEnd].effect = flypackParticleEnd;
    follows_[Streaks].effect = speedupFollow;
    follows_[Burst].effect = jumpRollFollow;
    if (!snowChosen_) ChooseSnow(deviceClass());
    if (_stars) {
        _stars->gameObject()->SetActive(_showStars);
        // The z read here becomes the lead over the runner: stars placed at z 50 stand at 250 when
        // the runner is at 200.
        if (_showStars) _starsOriginalPosition = _stars->position();
    }
}

void CharacterRenderingEffects::Initialize(CharacterModel* characterModel) {
    _game = Game::Instance();
    // Dropping the old subscriptions first keeps a second call from handling each event twice.
    subscriptions_.Clear();
    if (_game) {
        subscriptions_ += _game->OnStageMenuSequence.Subscribe([this] { DeactivateSnow(); });
        subscriptions_ += _game->OnIntroRun.Subscribe([this] { ActivateSnow(); });
    }
    _character = Character::Instance();
    if (characterModel) {
        for (int s : {FlameStart, FlameIng, FlameEnd})
            follows_[s].target = characterModel->flypackCloudPosition;
        follows_[Streaks].target = characterModel->transform();
        follows_[Burst].target = characterModel->footJoint;
    }
    if (_currentSnow) {
        _snowTransform = _currentSnow->transform();
        // Only x and y of this are used later, so reading it again after the snow has moved along
        // z changes nothing.
        _snowOriginalPosition = _snowTransform->position();
    }
}

void CharacterRenderingEffects::OnDestroy() {
    subscriptions_.Clear();
}

// Shows the given phase's object and hides the other two, whose slots keep their enabled flag.
void CharacterRenderingEffects::flamePhase(int phase) {
    for (int s : {FlameStart, FlameIng, FlameEnd}) {
        Follow& f = follows_[s];
        const bool on = s == phase;
        if (f.effect) f.effect->SetActive(on);
        if (on) f.enabled = true;
    }
}

void CharacterRenderingEffects::SetStartParticlesActive() {
    flamePhase(FlameStart);
}

void CharacterRenderingEffects::SetIngParticlesActive() {
    flamePhase(FlameIng);
}

void CharacterRenderingEffects::SetEndParticlesActive() {
    flamePhase(FlameEnd);
}

void CharacterRenderingEffects::SetSpeedupActive() {
    if (speedup) speedup->SetActive(true);
    if (speedupFollow) speedupFollow->SetActive(true);
    follows_[Streaks].enabled = true;
}

void CharacterRenderingEffects::SetSpeedupDeactive() {
    if (speedupFollow) speedupFollow->SetActive(false);
    if (speedup) speedup->SetActive(false);
    follows_[Streaks].enabled = false;
}

void CharacterRenderingEffects::SetJumpRool() {
    if (jumpRoolPs) {
        jumpRoolPs->gameObject()->SetActive(true);
        jumpRoolPs->Play();
    }
    follows_[Burst].enabled = true;
}

void CharacterRenderingEffects::ActivateSnow() {
    if (_snowActive) return;
    if (_currentSnow) _currentSnow->Play();
    _snowActive = true;
}

// The flag starts false, so a call before the first ActivateSnow leaves the particle system
// untouched.
void CharacterRenderingEffects::DeactivateSnow() {
    if (!_snowActive) return;
    _snowActive = false;
    if (_currentSnow) _currentSnow->Stop();
}

void CharacterRenderingEffects::LateUpdate() {
    // Where the effects are only shows (headless they stay put; the next shown frame places them all again), and
    // following a bone costs its whole chain's pose.
    const bool shows = engine::RenderSystem::Shows();
    for (Follow& f : follows_)
        if (shows && f.enabled && f.effect && f.target) f.effect->transform()->SetPosition(f.target->position());
    const float z = _character ? _character->rolePosZ : 0.0f;
    if (_snowActive && _snowTransform && _currentSnow) {
        // With the default offset of 120, a runner at z 200 has the snow at 320.
        if (shows) _snowTransform->SetPosition({_snowOriginalPosition.x, _snowOriginalPosition.y, z + _zOffset});
        // No snow falls inside a tunnel.
        auto& rate = _currentSnow->emission.rateOverTime;
        // Checked even when nothing shows, but written only on a change: entering a tunnel sets 0
        // once, leaving it restores the original rate.
        const float want = _character && _character->isInsideRailvane ? 0.0f : _originalEmissionRate;
        if (rate.constant() != want) rate = engine::MinMaxFloat(want);
    }
    if (shows && _showStars && _stars)
        _stars->SetPosition({_starsOriginalPosition.x, _starsOriginalPosition.y, z + _starsOriginalPosition.z});
}
