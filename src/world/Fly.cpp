/*
 * Plays a particle flight as one routine: a burst, free flight, braking, a short hover, then a
 * pull into the target. The first phases count frames, while the gathering counts seconds of game
 * time. Each phase that shapes the swarm reads the live particles into the shared buffer, changes
 * them and writes them back, so Start must have sized that buffer first.
 */
#include "world/Fly.h"

#include "engine/Fields.h"
#include "engine/Registry.h"
#include "engine/Time.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(Fly);

void Fly::describe(engine::Fields& f) {
    f("start", start)("fly", fly)("end", end)("count", count)("target", target);
    f("maxVelocityFrame", maxVelocityFrame)("slowVelocityFrame", slowVelocityFrame);
    f("minVelocityFrame", minVelocityFrame)("velocityRate", velocityRate)("duration", duration);
    f("whenPlayEnd", whenPlayEnd);
}

void Fly::Start() {
    // With the target as simulation space, a particle position of 0 is the target itself, even if
    // it moves.
    if (fly) {
        fly->main.simulationSpace = engine::ParticleSystemSimulationSpace::Custom;
        fly->main.customSimulationSpace = target;
    }
    // A negative count would become a huge size in the cast, so it is held at 0.
    particles.resize(static_cast<size_t>(std::max(count, 0)));
}

engine::Routine Fly::Begain() {
    if (start) start->Play();
    if (fly) fly->Emit(count);
    for (int i = 0; i < maxVelocityFrame; ++i)
        co_await engine::NextFrame{};

    for (int done = 0; static_cast<float>(done) < slowVelocityFrame; ++done) {
        const float k = static_cast<float>(done + 1);
        const float x = k / slowVelocityFrame * velocityRate;
        // With 10 frames and a rate of 1, the first step removes 1% of the velocity and the tenth
        // all of it. Each step acts on the already slowed velocity, so the braking compounds.
        const float a = std::min(x * x, 1.0f);
        if (fly) {
            fly->GetParticles(particles);
            for (auto& p : particles)
                p.velocity = p.velocity * (1 - a);
            fly->SetParticles(particles);
        }
        co_await engine::NextFrame{};
    }

    for (int i = 0; static_cast<float>(i) < minVelocityFrame; ++i)
        co_await engine::NextFrame{};

    bool endPlayed = false;
    float f = 0;
    do {
        // A duration of 0 or less gathers at once.
        f = duration > 0 ? f + engine::Time::deltaTime() / duration : 1.0f;
        // The shrinking compounds too; the last step has f at 1 or more, giving a factor of
        // exactly 0.
        const float shrink = 1 - std::min(f * f, 1.0f);
        if (fly) {
            fly->GetParticles(particles);
            for (auto& p : particles)
                p.position = p.position * shrink;
            fly->SetParticles(particles);
        }
        // The flag keeps end to one start, since f stays above the threshold on later frames.
        if (!endPlayed && f > whenPlayEnd) {
            endPlayed = true;
            if (end) end->Play();
        }
        co_await engine::NextFrame{};
    } while (f < 1);

    co_await engine::NextFrame{};
    if (fly) fly->Clear();
}
