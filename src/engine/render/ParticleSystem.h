#pragma once
// CPU particles: emission over time and in bursts, start values, gravity, local/world/custom simulation space;
// drawn as camera-facing quads with the renderer's first material. Where nothing draws (the counting renderer),
// a system's frames wait until something asks about it and are stepped then, in order: what it is asked gives
// what stepping every frame gives, with the settings and the emitter's place as they are when asked.

#include "engine/Fields.h"
#include "engine/render/Renderer.h"

#include <cstdint>
#include <memory>
#include <utility>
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
    ParticleSystem();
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

    bool isPlaying() const {
        settle();
        return playing_ && !paused_;
    }
    bool isPaused() const { return paused_; }
    bool isEmitting() const {
        settle();
        return playing_;
    }
    // Not playing and no particle alive.
    bool isStopped() const {
        settle();
        return !playing_ && particles_.empty();
    }
    bool IsAlive() const {
        settle();
        return playing_ || !particles_.empty();
    }
    int particleCount() const {
        settle();
        return static_cast<int>(particles_.size());
    }
    float time() const {
        settle();
        return time_;
    }

    int GetParticles(std::vector<Particle>& out) const {
        settle();
        out = particles_;
        return particleCount();
    }
    void SetParticles(const std::vector<Particle>& in);
    const std::vector<Particle>& particles() const {
        settle();
        return particles_;
    }
    // Frames of simulation time waiting to be stepped (headless, until something asks).
    int waitingSteps() const;

    bool worldBounds(Bounds& out) const override;
    void CollectDraws(const CameraView& view, std::vector<DrawItem>& out) override;
    void describe(Fields& f) override;
    void Awake() override;
    void Update() override;

private:
    Matrix4x4 simulationToWorld() const;
    // What Advance does, without settling first.
    void advanceBy(float dt);
    // Runs the waiting steps (the const readers may: the steps are what the state already owes).
    void settle() const {
        if (!waiting_.empty() && !settling_) const_cast<ParticleSystem*>(this)->catchUp();
    }
    void catchUp();
    void wait(float dt);
    // Changes of play state; behind waiting steps they wait in the list in their place.
    enum class Command { Play, Stop, StopAndClear, Clear };
    void command(Command c);
    void order(Command c);
    // A particle's quad edge in world units at its age.
    float quadSize(const Particle& p) const;
    // Time no particle alive at the end can have seen: particles age and the clock moves, nothing is emitted.
    void skipUnseen(float t);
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
    // Steps not run yet, oldest first, as (length, how many in a row), and changes ordered between them as
    // (0, -1 - command); the steps' total length and the number of changes.
    std::vector<std::pair<float, int>> waiting_;
    float waitingSpan_ = 0;
    int waitingCommands_ = 0;
    bool settling_ = false;
};

} // namespace engine
