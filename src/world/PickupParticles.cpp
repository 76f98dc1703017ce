/*
 * Plays the sound and visual feedback for collected coins and power-ups. Coin pitch depends on two
 * counters kept between pickups, one for coins in flight and one for climbs, so the order of the
 * calls shapes the melody. A power-up starts a coroutine that spins, fades and scales a flash
 * sprite and then hides it.
 */
#include "world/PickupParticles.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "foundation/AudioPlayer.h"
#include "foundation/Shaders.h"
#include "services/MySDKManager.h"
#include "ui/myTween.h"
#include "world/Flypack.h"
#include "world/IPickup.h"

#include <cmath>
#include <functional>

ENGINE_REGISTER_COMPONENT(PickupParticles);

void PickupParticles::EffectDetails::describe(engine::Fields& f) {
    f("target", target)("duration", duration)("scaleCurve", scaleCurve);
}

void PickupParticles::describe(engine::Fields& f) {
    f("CoinEFX", CoinEFX)("compressCurve", compressCurve)("powerupEffect", powerupEffect)("coinPs", coinPs);
}

void PickupParticles::Start() {
    flypack = Flypack::Instance();
    if (flypack) subscriptions_ += flypack->OnStop.Subscribe([this] { OnFlypackStop(); });
}

namespace {
// The heights at which coins lie on the ground, on rooftops and on the fixed platforms: a coin there starts the
// climb again.
bool AtRestHeight(float y) {
    // Narrow bands absorb rounding in the coin's position: 8.8 counts as resting, while 8.81 is
    // already part of a climb.
    return y < 0.1f || (y > 8.795f && y < 8.805f) || (y > 9.95f && y < 10.05f) || (y > 28.95f && y < 29.05f) ||
           (y > 34.95f && y < 35.05f);
}
} // namespace

float PickupParticles::NextCoinPitch(float y) {
    if (y > 80) {
        // A coin in jetpack flight.
        coinStairway = 0;
        // The curve is read at flyCount / 48, so the 25th coin of a flight reads it at 0.5, and
        // its value is in octaves: 0 gives pitch 1, 1 gives pitch 2.
        const float pitch = std::pow(2.0f, compressCurve.Evaluate(static_cast<float>(flyCount) / 48.0f));
        ++flyCount;
        return pitch;
    }
    int step = 0;
    if (AtRestHeight(y)) {
        coinStairway = 0;
        flyCount = 0;
    } else {
        flyCount = 0;
        // The first coin off a resting height takes entry 1, the next entry 2, and the last entry
        // then repeats until a resting or flight coin resets the count. The table must not be
        // empty.
        if (coinStairway < static_cast<int>(slendro.size()) - 1) ++coinStairway;
        step = coinStairway % static_cast<int>(slendro.size());
    }
    // Entries are semitones, halved in pitch overall: 0 gives 0.5 and 12 gives 1.
    return std::pow(2.0f, static_cast<float>(slendro[step]) / 12.0f) * 0.5f;
}

void PickupParticles::PickedupCoin(IPickup* pickup) {
    if (!pickup) return;
    const engine::Vector3 position = pickup->transform()->position();
    // Taken before the audio lookup, so the counters advance even when no player exists to sound
    // the coin.
    const float pitch = NextCoinPitch(position.y);
    if (AudioPlayer* audio = AudioPlayer::Instance()) audio->PlaySound("fenwa_Kq_coin", pitch, position);
    if (coinPs) coinPs->Play();
}

void PickupParticles::PickedupPowerUp() {
    if (AudioPlayer* audio = AudioPlayer::Instance()) audio->PlaySound("fenwa_Kq_powerUp", true);
    MySDKManager::PhoneVibrate("50");
    // The sound and vibration come regardless; the flash needs an active object to run its
    // routine.
    if (powerupEffect.target && gameObject()->activeInHierarchy()) StartRoutine(Flash());
}

engine::Routine PickupParticles::Flash() {
    engine::Ref<engine::Transform> target = powerupEffect.target;
    if (!target) co_return;
    // Turns the flash by a random angle about its forward axis, so successive flashes look
    // different.
    target->SetLocalRotation(
        target->localRotation() *
        engine::Quaternion::AngleAxis(engine::Random::Range(0.0f, 360.0f), engine::Vector3::forward()));
    engine::Ref<engine::Renderer> renderer = target->GetComponent<engine::Renderer>();
    std::shared_ptr<engine::Material> material = renderer ? renderer->sharedMaterial() : nullptr;
    const int mainColor = Shaders::Instance().MainColor;
    // The routine ends with this component, so its curve is read in place rather than copied.
    const engine::AnimationCurve* scale = &powerupEffect.scaleCurve;
    // Built outside the co_await: a temporary inside it would be destroyed twice by this compiler.
    auto step = [=](float t) {
        if (renderer) renderer->SetEnabled(true);
        const float c = engine::Mathf::Clamp01(t);
        // Fades from white to black as t runs from 0 to 1: at 0.25 each channel is 0.75. The
        // colour goes into the shared material, so other renderers using it change as well.
        if (material) material->SetColor(mainColor, engine::Color(1 - c, 1 - c, 1 - c, 1));
        if (target) target->SetLocalScale(engine::Vector3::one() * scale->Evaluate(t));
    };
    engine::Routine tween = myTween::ToCallable(powerupEffect.duration, std::move(step));
    co_await std::move(tween);
    // Runs once the tween has finished; the next flash's first step shows the renderer again.
    if (renderer) renderer->SetEnabled(false);
}
