#pragma once
// The runner's pickup feedback: the coin chime whose pitch climbs along coin runs, the power-up sound, a short
// vibration and a flash.

#include "engine/Component.h"
#include "engine/Curve.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"

#include <array>

namespace engine {
class Fields;
class GameObject;
class ParticleSystem;
class Transform;
} // namespace engine
class Flypack;
class IPickup;

// A component on the character (Character::CharacterPickupParticleSystem).
class PickupParticles : public engine::Behaviour {
public:
    // The power-up flash: a quad turned at random and scaled along a curve while it fades from white to black.
    struct EffectDetails {
        engine::Ref<engine::Transform> target;
        float duration = 0.05f;
        engine::AnimationCurve scaleCurve;
        void describe(engine::Fields& f);
    };

    // Coin effect object; the coin magnet and the board move it.
    engine::Ref<engine::GameObject> CoinEFX;
    // Pitch exponent (in octaves) of coins collected in flight, over the flight's coin count / 48.
    engine::AnimationCurve compressCurve;
    EffectDetails powerupEffect;
    // Played on every coin.
    engine::Ref<engine::ParticleSystem> coinPs;
    // Local rest position of the coin effect object.
    static constexpr engine::Vector3 coinEfxOffset{0, 0, 1.2f};
    int coinStairway = 0;
    int flyCount = 0;
    engine::Ref<Flypack> flypack;
    // Coin pitch steps in semitones.
    static constexpr std::array<int, 17> slendro{12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28};

    // The pitch the next coin at world height y sounds at; advances the climb.
    float NextCoinPitch(float y);
    // Chime (at the coin's position) and particles for a collected coin.
    void PickedupCoin(IPickup* pickup);
    // Sound, vibration and flash for a collected power-up.
    void PickedupPowerUp();
    // The next flight's coins start at the bottom of the curve again.
    void OnFlypackStop() { flyCount = 0; }

    void describe(engine::Fields& f) override;
    void Start() override;

private:
    engine::Routine Flash();
    engine::Subscriptions subscriptions_;
};
