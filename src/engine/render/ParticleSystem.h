#pragma once
// CPU particles: emission over time and in bursts, start values, gravity, local/world/custom simulation space;
// drawn as camera-facing quads with the renderer's first material.

#include "engine/Fields.h"
#include "engine/render/Renderer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// A constant or a range drawn uniformly per particle. Designer form: 5 or [2, 5].
struct MinMaxFloat {
    float min = 1, max = 1;
    MinMaxFloat() = default;
    MinMaxFloat(float v) : min(v), max(v) {}
    MinMaxFloat(float a, float b) : min(a), max(b) {}
    float constant() const { return max; }
};

template <> struct FieldCodec<MinMaxFloat> {
    static void Read(const nlohmann::json& j, MinMaxFloat& v, FieldContext& c);
    static nlohmann::json Write(const MinMaxFloat& v, FieldContext&);
};

enum class ParticleSystemSimulationSpace { Local, World, Custom };
ENGINE_ENUM_NAMES(ParticleSystemSimulationSpace, {ParticleSystemSimulationSpace::Local, "Local"},
                  {ParticleSystemSimulationSpace::World, "World"}, {ParticleSystemSimulationSpace::Custom, "Custom"});
enum class ParticleSystemShapeType { Point, Sphere, Hemisphere, Cone, Box };
ENGINE_ENUM_NAMES(ParticleSystemShapeType, {ParticleSystemShapeType::Point, "Point"},
                  {ParticleSystemShapeType::Sphere, "Sphere"}, {ParticleSystemShapeType::Hemisphere, "Hemisphere"},
                  {ParticleSystemShapeType::Cone, "Cone"}, {ParticleSystemShapeType::Box, "Box"});

class ParticleSystem : public Renderer {
public:
    // One live particle, in the simulation space.
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float startLifetime = 1;
        float remainingLifetime = 1;
        float startSize = 1;
        Color startColor = Color::white();
    };

    struct MainModule {
        float duration = 5;
        bool loop = true;
        bool playOnAwake = true;
        MinMaxFloat startLifetime{5};
        MinMaxFloat startSpeed{5};
        MinMaxFloat startSize{1};
        Color startColor = Color::white();
        float gravityModifier = 0;
        ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
        Ref<Transform> customSimulationSpace;
        float simulationSpeed = 1;
        bool useUnscaledTime = false;
        int maxParticles = 1000;
        float startLifetimeMultiplier() const { return startLifetime.constant(); }
        void describe(Fields& f);
    };
    struct Burst {
        float time = 0;
        MinMaxFloat count{30};
        int cycleCount = 1;
        float repeatInterval = 0.01f;
        void describe(Fields& f) {
            f("time", time)("count", count)("cycleCount", cycleCount)("repeatInterval", repeatInterval);
        }
    };
    struct EmissionModule {
        bool enabled = true;
        MinMaxFloat rateOverTime{10};
        std::vector<Burst> bursts;
        void describe(Fields& f) { f("enabled", enabled)("rateOverTime", rateOverTime)("bursts", bursts); }
    };
    struct ShapeModule {
        bool enabled = true;
        ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
        float radius = 1;
        float angle = 25; // cone half angle, degrees
        Vector3 boxSize = Vector3::one();
        void describe(Fields& f) {
            f("enabled", enabled)("shapeType", shapeType)("radius", radius)("angle", angle)("boxSize", boxSize);
        }
    };
    // Linear change from start to end over each particle's life.
    struct SizeOverLifetimeModule {
        bool enabled = false;
        float start = 1, end = 0;
        void describe(Fields& f) { f("enabled", enabled)("start", start)("end", end); }
    };
    struct ColorOverLifetimeModule {
        bool enabled = false;
        Color start = Color::white(), end = Color(1, 1, 1, 0);
        void describe(Fields& f) { f("enabled", enabled)("start", start)("end", end); }
    };

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    SizeOverLifetimeModule sizeOverLifetime;
    ColorOverLifetimeModule colorOverLifetime;
    uint32_t randomSeed = 0; // 0: seeded from the object's id

    // Starts emitting (children's systems too when withChildren).
    void Play(bool withChildren = true);
    // Stops emitting; live particles finish their lives unless clear is set.
    void Stop(bool withChildren = true, bool clear = false);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Emits n particles at once, playing or not.
    void Emit(int count);
    // Advances by t seconds (from the start when restart), as if that time had passed; stays paused.
    void Simulate(float t, bool withChildren = true, bool restart = true);
    // Advances by dt seconds of simulation (what Update does with the frame's time).
    void Advance(float dt);

    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isEmitting() const { return playing_; }
    // Not playing and no particle alive.
    bool isStopped() const { return !playing_ && particles_.empty(); }
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    float time() const { return time_; }

    int GetParticles(std::vector<Particle>& out) const {
        out = particles_;
        return particleCount();
    }
    void SetParticles(const std::vector<Particle>& in);
    const std::vector<Particle>& particles() const { return particles_; }

    bool worldBounds(Bounds& out) const override;
    void CollectDraws(const CameraView& view, std::vector<DrawItem>& out) override;
    void describe(Fields& f) override;
    void Awake() override;
    void Update() override;

private:
    Matrix4x4 simulationToWorld() const;
    void emitOne();
    float random01();
    float range(const MinMaxFloat& r) { return r.min + (r.max - r.min) * random01(); }
    std::vector<Particle> particles_;
    std::vector<int> burstCycles_;
    std::shared_ptr<Mesh> quads_;
    float time_ = 0;
    float emitAccumulator_ = 0;
    bool playing_ = false;
    bool paused_ = false;
    uint32_t rng_ = 0;
};

} // namespace engine
