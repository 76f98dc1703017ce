/*
 * Reports a tunnel or stair volume to the running state when the player enters, and ends the stair
 * modes when the player leaves. Awake derives length and slope from the two markers, or the length
 * from the collider when a marker is missing. On stairs with the needed markers, entering also
 * starts a routine that blends the fog colours by the runner's z; inTunnel links that routine to
 * the exit.
 */
#include "world/Tunnel.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/physics/Collider.h"
#include "foundation/InitAssets.h"
#include "run/Character.h"
#include "run/Game.h"
#include "run/Running.h"
#include "world/OnlyOneTheme.h"

ENGINE_REGISTER_COMPONENT(Tunnel);

void Tunnel::describe(engine::Fields& f) {
    f("tunnelType", type)("tunnelLength", tunnelLength)("slope", slope)("start", start)("end", end);
    f("fadeInOut", fadeInOut);
}

void Tunnel::Awake() {
    game.reset(Game::Instance());
    if (!start || !end) {
        const engine::Collider* c = GetComponent<engine::Collider>();
        tunnelLength = c ? c->bounds().size().z : 0.0f;
        slope = 1;
        return;
    }
    tunnelLength = end->position().z - start->position().z;
    if (tunnelLength > 0) {
        slope = (end->position().y - start->position().y) / tunnelLength;
    } else {
        // Markers in the wrong order would give an infinite slope; the volume stays flat.
        engine::Log::Error("A stair volume whose end is not beyond its start.", gameObject());
        slope = 0;
    }
}

float Tunnel::GetYFromZ(float z) const {
    if (z < tunnelLength) return slope * z + (start ? start->position().y : 0.0f);
    return end ? end->position().y : 0.0f;
}

float Tunnel::GetEndY() const {
    return end ? end->position().y : 0.0f;
}

void Tunnel::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("Player")) return;
    inTunnel = true;
    Running* running = Running::Instance();
    switch (type) {
    case TunnelType::Tunnel:
        if (running) running->StartTunnel(tunnelLength);
        break;
    case TunnelType::Upstair:
        if (running) running->StartUpstair(tunnelLength, slope);
        if (end && fadeInOut) {
            // Going up, the fade runs from the fade marker to the end; going down, from the start
            // to the fade marker.
            fadeDistance = end->position().z - fadeInOut->position().z;
            startZ = fadeInOut->position().z;
            // A fade left from an earlier entry would otherwise keep writing fog colours against
            // the new one.
            fade_.Stop();
            fade_ = StartRoutine(FadeInOut(0.5f, 1.0f, fadeDistance));
        }
        break;
    case TunnelType::Downstair:
        if (running) running->StartDownstair(tunnelLength, slope);
        if (start && fadeInOut) {
            fadeDistance = fadeInOut->position().z - start->position().z;
            startZ = start->position().z;
            fade_.Stop();
            fade_ = StartRoutine(FadeInOut(1.0f, 0.5f, fadeDistance));
        }
        break;
    case TunnelType::None:
        break;
    }
}

void Tunnel::OnTriggerExit(engine::Collider& other) {
    if (!other.CompareTag("Player")) return;
    Running* running = Running::Instance();
    if (running && type == TunnelType::Upstair) running->EndUpstair();
    if (running && type == TunnelType::Downstair) running->EndDownstair();
    // A fade that is already blending sees this on its next pass and jumps to its final value.
    inTunnel = false;
}

engine::Routine Tunnel::FadeInOut(float from, float to, float distance) {
    auto runnerZ = [] {
        Character* c = Character::Instance();
        return c ? c->rolePosZ : 0.0f;
    };
    // The volume may be entered before the fade's starting z, so nothing is applied until the
    // runner gets there.
    while (runnerZ() < startZ)
        co_await engine::NextFrame{};
    for (;;) {
        // A fade over no distance is complete at once.
        const float a = inTunnel && distance > 0 ? (runnerZ() - startZ) / distance : 1.0f;
        const float b = engine::Mathf::Clamp01(a);
        // Smoothstep eases both ends: b = 0.25 gives s = 0.15625, so a fade from 0.5 to 1 applies
        // about 0.578.
        const float s = 3 * b * b - 2 * b * b * b;
        const float rate = (1 - s) * from + s * to;
        if (InitAssets* assets = engine::FindObjectOfType<InitAssets>(true))
            assets->ApplyFogColors(rate);
        else if (OnlyOneTheme* theme = OnlyOneTheme::Current())
            theme->ApplyFogColors(rate);
        // Tested after the colours are applied, so the final rate is reached exactly.
        if (a >= 1) co_return;
        // The colours are refreshed on every fifth frame only.
        for (int i = 0; i < 5; ++i)
            co_await engine::NextFrame{};
    }
}
