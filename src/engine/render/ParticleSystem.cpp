#include "engine/render/ParticleSystem.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

ENGINE_REGISTER_COMPONENT(ParticleSystem);

void FieldCodec<MinMaxFloat>::Read(const nlohmann::json& j, MinMaxFloat& v, FieldContext& c) {
    if (j.is_number()) {
        v = MinMaxFloat(j.get<float>());
    } else if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
        v = MinMaxFloat(j[0].get<float>(), j[1].get<float>());
    } else {
        c.Error("expected a number or [min, max]");
    }
}

nlohmann::json FieldCodec<MinMaxFloat>::Write(const MinMaxFloat& v, FieldContext&) {
    if (v.min == v.max) return v.max;
    return {v.min, v.max};
}

void ParticleSystem::MainModule::describe(Fields& f) {
    f("duration", duration)("loop", loop)("playOnAwake", playOnAwake)("startLifetime", startLifetime);
    f("startSpeed", startSpeed)("startSize", startSize)("startColor", startColor)("gravityModifier", gravityModifier);
    f("simulationSpace", simulationSpace)("customSimulationSpace", customSimulationSpace);
    f("simulationSpeed", simulationSpeed)("useUnscaledTime", useUnscaledTime)("maxParticles", maxParticles);
}

void ParticleSystem::describe(Fields& f) {
    Renderer::describe(f);
    f("main", main)("emission", emission)("shape", shape)("sizeOverLifetime", sizeOverLifetime);
    f("colorOverLifetime", colorOverLifetime)("randomSeed", randomSeed);
}

float ParticleSystem::random01() {
    if (!rng_) rng_ = randomSeed ? randomSeed : static_cast<uint32_t>(instanceId() * 2654435761u) | 1u;
    // xorshift32: particles keep their own sequence so they never disturb the game's shared generator.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return (rng_ >> 8) * (1.0f / 16777216.0f);
}

ParticleSystem::ParticleSystem() {
    // Headless, steps and orders wait in a short list (one entry a frame length, one an order); a play restarts
    // the bursts. Room for both as it is made: many effects first wake mid-run, at their first use.
    waiting_.reserve(8);
    burstCycles_.reserve(4);
}

void ParticleSystem::Awake() {
    if (main.playOnAwake) Play(false);
}

namespace {
// Nothing draws particles: the counting renderer (or none at all).
bool nothingDraws() {
    const RenderSystem* rs = RenderSystem::instance();
    return !rs || rs->headless();
}
} // namespace

void ParticleSystem::Update() {
    if (paused_) return;
    // With steps waiting the system may have died since; a dead one would only step through nothing.
    if (waiting_.empty() && !(playing_ || !particles_.empty())) return;
    const float dt = (main.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()) * main.simulationSpeed;
    if (nothingDraws()) {
        wait(dt);
        return;
    }
    settle();
    if (playing_ || !particles_.empty()) advanceBy(dt);
}

int ParticleSystem::waitingSteps() const {
    int n = 0;
    for (const auto& w : waiting_)
        if (w.second > 0) n += w.second;
    return n;
}

void ParticleSystem::command(Command c) {
    switch (c) {
    case Command::Play:
        if (!playing_) {
            time_ = 0;
            emitAccumulator_ = 0;
            burstCycles_.assign(emission.bursts.size(), 0);
        }
        playing_ = true;
        break;
    case Command::Stop:
        playing_ = false;
        break;
    case Command::StopAndClear:
        playing_ = false;
        particles_.clear();
        break;
    case Command::Clear:
        particles_.clear();
        break;
    }
}

void ParticleSystem::order(Command c) {
    // Behind waiting steps a change waits too, in its place: a stop at the end of a run then costs nothing unless
    // somebody asks for the particles afterwards.
    if (waiting_.empty()) {
        command(c);
    } else {
        waiting_.emplace_back(0.0f, -1 - static_cast<int>(c));
        ++waitingCommands_;
    }
}

void ParticleSystem::wait(float dt) {
    if (dt <= 0) return;
    if (!waiting_.empty() && waiting_.back().first == dt)
        ++waiting_.back().second;
    else
        waiting_.emplace_back(dt, 1);
    waitingSpan_ += dt;
    // Steps further back than the longest life plus a cycle can leave nothing to see now: only the clock goes
    // through them, so that a system nobody asks about keeps a bounded list and costs nothing.
    const float horizon =
        std::max(main.startLifetime.min, main.startLifetime.max) + std::max(main.duration, 1e-3f) + 1.0f;
    size_t dropped = 0;
    while (dropped < waiting_.size() && waitingSpan_ > horizon) {
        auto& [len, count] = waiting_[dropped];
        if (count < 0) {
            command(static_cast<Command>(-1 - count));
            --waitingCommands_;
            ++dropped;
            continue;
        }
        const int over = static_cast<int>(std::ceil((waitingSpan_ - horizon) / len));
        const int k = std::min(count, std::max(over, 1));
        skipUnseen(len * static_cast<float>(k));
        waitingSpan_ -= len * static_cast<float>(k);
        count -= k;
        if (count == 0) ++dropped;
    }
    if (dropped) waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(dropped));
    // Steps of a system that has died would step through nothing.
    if (waitingCommands_ == 0 && !playing_ && particles_.empty()) {
        waiting_.clear();
        waitingSpan_ = 0;
    }
}

void ParticleSystem::catchUp() {
    settling_ = true;
    for (const auto& [len, count] : waiting_) {
        if (count < 0) command(static_cast<Command>(-1 - count));
        for (int i = 0; i < count && (playing_ || !particles_.empty()); ++i)
            advanceBy(len);
    }
    waiting_.clear();
    waitingSpan_ = 0;
    waitingCommands_ = 0;
    settling_ = false;
}

void ParticleSystem::skipUnseen(float t) {
    const Vector3 g = Vector3{0, -9.81f, 0} * main.gravityModifier;
    for (auto& p : particles_) {
        p.remainingLifetime -= t;
        p.velocity += g * t;
        p.position += p.velocity * t;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0; });
    if (!playing_) return;
    const float duration = std::max(main.duration, 1e-3f);
    time_ += t;
    if (time_ >= duration - 1e-6f) {
        if (!main.loop) {
            time_ = duration;
            playing_ = false;
            return;
        }
        time_ = std::fmod(time_, duration);
        burstCycles_.assign(emission.bursts.size(), 0);
    }
}

namespace {
// Each one's waiting steps are run before the change (IsAlive settles).
template <class F> void forSystems(ParticleSystem* self, bool withChildren, F fn) {
    if (!withChildren) {
        (void)self->IsAlive();
        fn(self);
        return;
    }
    // Kept storage (a pickup plays its burst every time); a nested call would simply start a list of its own.
    static std::vector<ParticleSystem*> spare;
    std::vector<ParticleSystem*> systems = std::move(spare);
    self->gameObject()->GetComponentsInChildren(systems, true);
    for (ParticleSystem* p : systems) {
        (void)p->IsAlive();
        fn(p);
    }
    spare = std::move(systems);
}

// The same over the system (and its children) without running their waiting steps first.
template <class F> void eachSystem(ParticleSystem* self, bool withChildren, F fn) {
    if (!withChildren) {
        fn(self);
        return;
    }
    static std::vector<ParticleSystem*> spare;
    std::vector<ParticleSystem*> systems = std::move(spare);
    self->gameObject()->GetComponentsInChildren(systems, true);
    for (ParticleSystem* p : systems)
        fn(p);
    spare = std::move(systems);
}
} // namespace

// Pausing only stops the recording of steps (stepping never reads it), so it takes effect at once.
void ParticleSystem::Play(bool withChildren) {
    eachSystem(this, withChildren, [](ParticleSystem* p) {
        p->order(Command::Play);
        p->paused_ = false;
    });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    eachSystem(this, withChildren, [clear](ParticleSystem* p) {
        p->order(clear ? Command::StopAndClear : Command::Stop);
        p->paused_ = false;
    });
}

void ParticleSystem::Pause(bool withChildren) {
    eachSystem(this, withChildren, [](ParticleSystem* p) { p->paused_ = true; });
}

void ParticleSystem::Clear(bool withChildren) {
    eachSystem(this, withChildren, [](ParticleSystem* p) { p->order(Command::Clear); });
}

void ParticleSystem::Emit(int count) {
    settle();
    for (int i = 0; i < count; ++i)
        emitOne();
}

void ParticleSystem::SetParticles(const std::vector<Particle>& in) {
    settle();
    particles_ = in;
    if (static_cast<int>(particles_.size()) > main.maxParticles) particles_.resize(std::max(0, main.maxParticles));
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart) {
    forSystems(this, withChildren, [t, restart](ParticleSystem* p) {
        if (restart) {
            p->particles_.clear();
            p->playing_ = false;
            p->Play(false);
        } else if (!p->playing_ && p->particles_.empty()) {
            p->Play(false);
        }
        // Fixed steps so a long simulation keeps emission and gravity right.
        const float step = 1.0f / 60.0f;
        float left = std::max(0.0f, t);
        while (left > 1e-6f) {
            float dt = std::min(step, left);
            p->advanceBy(dt);
            left -= dt;
        }
        p->paused_ = true;
    });
}

Matrix4x4 ParticleSystem::simulationToWorld() const {
    switch (main.simulationSpace) {
    case ParticleSystemSimulationSpace::World:
        return Matrix4x4::identity();
    case ParticleSystemSimulationSpace::Custom:
        if (main.customSimulationSpace) return main.customSimulationSpace->localToWorldMatrix();
        return Matrix4x4::identity();
    case ParticleSystemSimulationSpace::Local:
    default:
        return transform()->localToWorldMatrix();
    }
}

void ParticleSystem::emitOne() {
    if (static_cast<int>(particles_.size()) >= main.maxParticles) return;
    Particle p;
    Vector3 pos, dir{0, 0, 1};
    if (shape.enabled) {
        // A random direction on the unit sphere.
        float z = random01() * 2 - 1, a = random01() * 2 * Mathf::PI, r = std::sqrt(std::max(0.0f, 1 - z * z));
        Vector3 sphereDir{r * std::cos(a), r * std::sin(a), z};
        switch (shape.shapeType) {
        case ParticleSystemShapeType::Point:
            dir = sphereDir;
            break;
        case ParticleSystemShapeType::Sphere:
            dir = sphereDir;
            pos = dir * (shape.radius * std::cbrt(random01()));
            break;
        case ParticleSystemShapeType::Hemisphere:
            dir = {sphereDir.x, sphereDir.y, std::fabs(sphereDir.z)};
            pos = dir * (shape.radius * std::cbrt(random01()));
            break;
        case ParticleSystemShapeType::Cone: {
            float rr = shape.radius * std::sqrt(random01()), ang = random01() * 2 * Mathf::PI;
            Vector3 base{rr * std::cos(ang), rr * std::sin(ang), 0};
            pos = base;
            float spread = std::tan(Mathf::Clamp(shape.angle, 0.0f, 89.0f) * Mathf::Deg2Rad);
            Vector3 outward = shape.radius > 1e-5f ? base / shape.radius : Vector3{};
            dir = Vector3{outward.x * spread, outward.y * spread, 1}.normalized();
            break;
        }
        case ParticleSystemShapeType::Box:
            pos = Vector3{(random01() - 0.5f) * shape.boxSize.x, (random01() - 0.5f) * shape.boxSize.y,
                          (random01() - 0.5f) * shape.boxSize.z};
            dir = {0, 0, 1};
            break;
        }
    }
    float speed = range(main.startSpeed);
    Vector3 vel = dir * speed;
    if (main.simulationSpace == ParticleSystemSimulationSpace::Local) {
        p.position = pos;
        p.velocity = vel;
    } else {
        // Born at the emitter, then kept in the world (or the custom space).
        Matrix4x4 toWorld = transform()->localToWorldMatrix();
        Vector3 wp = toWorld.MultiplyPoint(pos), wv = toWorld.MultiplyVector(vel);
        if (main.simulationSpace == ParticleSystemSimulationSpace::Custom && main.customSimulationSpace) {
            Matrix4x4 inv = main.customSimulationSpace->worldToLocalMatrix();
            wp = inv.MultiplyPoint(wp);
            wv = inv.MultiplyVector(wv);
        }
        p.position = wp;
        p.velocity = wv;
    }
    p.startLifetime = std::max(1e-3f, range(main.startLifetime));
    p.remainingLifetime = p.startLifetime;
    p.startSize = range(main.startSize);
    p.startColor = main.startColor;
    particles_.push_back(p);
}

void ParticleSystem::Advance(float dt) {
    settle();
    advanceBy(dt);
}

void ParticleSystem::advanceBy(float dt) {
    if (dt <= 0) return;
    // Age and move the living.
    Vector3 g = Vector3{0, -9.81f, 0} * main.gravityModifier;
    if (main.simulationSpace != ParticleSystemSimulationSpace::World && g.sqrMagnitude() > 0) {
        Matrix4x4 inv = simulationToWorld().inverse();
        g = inv.MultiplyVector(g);
    }
    for (auto& p : particles_) {
        p.remainingLifetime -= dt;
        p.velocity += g * dt;
        p.position += p.velocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.remainingLifetime <= 0; }),
                     particles_.end());
    if (!playing_) return;
    // Emit for the time that passed, cycle by cycle of the duration.
    float left = dt;
    float duration = std::max(main.duration, 1e-3f);
    while (left > 0 && playing_) {
        float step = std::min(left, duration - time_);
        if (step < 0) step = 0;
        float t1 = time_ + step;
        if (emission.enabled) {
            emitAccumulator_ += range(emission.rateOverTime) * step;
            int n = static_cast<int>(emitAccumulator_);
            emitAccumulator_ -= n;
            for (int k = 0; k < n; ++k)
                emitOne();
            if (burstCycles_.size() != emission.bursts.size()) burstCycles_.assign(emission.bursts.size(), 0);
            for (size_t i = 0; i < emission.bursts.size(); ++i) {
                const Burst& b = emission.bursts[i];
                int cycles = std::max(1, b.cycleCount);
                while (burstCycles_[i] < cycles) {
                    float at = b.time + burstCycles_[i] * std::max(b.repeatInterval, 1e-3f);
                    // A burst due at the very end of a cycle still fires in that cycle.
                    if (!(at < t1 || (t1 >= duration - 1e-6f && at <= duration))) break;
                    for (int k = static_cast<int>(std::lround(range(b.count))); k > 0; --k)
                        emitOne();
                    ++burstCycles_[i];
                }
            }
        }
        time_ = t1;
        left -= step;
        if (time_ >= duration - 1e-6f) {
            if (main.loop) {
                time_ = 0;
                burstCycles_.assign(emission.bursts.size(), 0);
            } else {
                time_ = duration;
                playing_ = false;
            }
        }
    }
}

bool ParticleSystem::worldBounds(Bounds& out) const {
    settle();
    if (particles_.empty()) return false;
    Matrix4x4 m = simulationToWorld();
    float maxSize = 0;
    bool first = true;
    for (auto& p : particles_) {
        Vector3 w = m.MultiplyPoint(p.position);
        if (first) {
            out = Bounds(w, Vector3::zero());
            first = false;
        } else {
            out.Encapsulate(w);
        }
        maxSize = std::max(maxSize, p.startSize);
    }
    out.extents += Vector3::one() * (maxSize * 0.5f);
    return true;
}

float ParticleSystem::quadSize(const Particle& p) const {
    float life = 1 - Mathf::Clamp01(p.remainingLifetime / p.startLifetime);
    float size = p.startSize;
    if (sizeOverLifetime.enabled) size *= Mathf::LerpUnclamped(sizeOverLifetime.start, sizeOverLifetime.end, life);
    return size;
}

void ParticleSystem::CollectDraws(const CameraView& view, std::vector<DrawItem>& out) {
    settle();
    if (particles_.empty()) return;
    if (sharedMaterials().empty() || !sharedMaterials()[0]) {
        auto m = std::make_shared<Material>("Transparent");
        m->name = "Default-Particle";
        m->SetMainTexture(Texture2D::softSpot());
        SetSharedMaterial(m);
    }
    if (!quads_) {
        quads_ = std::make_shared<Mesh>();
        quads_->name = "particles";
    }
    Mesh& q = *quads_;
    Matrix4x4 m = simulationToWorld();
    // Only the quads the view can show: a wide field of snow lies mostly outside it, and a quad outside adds no
    // pixel. Far particles first so that blending reads right within the one draw.
    std::array<float, 6> planeScale{};
    for (size_t k = 0; k < planeScale.size(); ++k) {
        const Vector4& pl = view.planes[k];
        planeScale[k] = std::sqrt(pl.x * pl.x + pl.y * pl.y + pl.z * pl.z);
    }
    std::vector<std::pair<float, size_t>> order;
    order.reserve(particles_.size());
    // The draw sorts among the transparent ones by the middle of all the quads, seen or not, as it always did.
    Vector3 lo, hi;
    bool first = true;
    for (size_t i = 0; i < particles_.size(); ++i) {
        const Particle& p = particles_[i];
        Vector3 w = m.MultiplyPoint(p.position);
        const float size = quadSize(p);
        const Vector3 r = view.right * (size * 0.5f), u = view.up * (size * 0.5f);
        for (const Vector3& c : {w - r - u, w - r + u, w + r + u, w + r - u}) {
            lo = first ? c : Vector3::Min(lo, c);
            hi = first ? c : Vector3::Max(hi, c);
            first = false;
        }
        // The quad's corners lie within its half diagonal of the centre.
        const float reach = std::fabs(size) * 0.7072f;
        bool outside = false;
        for (size_t k = 0; k < planeScale.size() && !outside; ++k) {
            const Vector4& pl = view.planes[k];
            outside = pl.x * w.x + pl.y * w.y + pl.z * w.z + pl.w < -reach * planeScale[k];
        }
        if (!outside) order.push_back({-Vector3::Dot(w - view.position, view.forward), i});
    }
    if (order.empty()) return;
    std::sort(order.begin(), order.end());
    const size_t n = order.size();
    q.vertices.resize(n * 4);
    q.normals.assign(n * 4, -view.forward);
    q.uv.resize(n * 4);
    q.colors.resize(n * 4);
    // The quads' triangles depend on their count alone: set again only when it changes.
    const bool newCount = q.triangleCount() != n * 2;
    std::vector<uint32_t> tris(newCount ? n * 6 : 0);
    for (size_t k = 0; k < n; ++k) {
        const Particle& p = particles_[order[k].second];
        float life = 1 - Mathf::Clamp01(p.remainingLifetime / p.startLifetime);
        float size = quadSize(p);
        Color c = p.startColor;
        if (colorOverLifetime.enabled) c = c * Color::Lerp(colorOverLifetime.start, colorOverLifetime.end, life);
        Vector3 w = m.MultiplyPoint(p.position);
        Vector3 r = view.right * (size * 0.5f), u = view.up * (size * 0.5f);
        uint32_t b = static_cast<uint32_t>(k * 4);
        q.vertices[b] = w - r - u;
        q.vertices[b + 1] = w - r + u;
        q.vertices[b + 2] = w + r + u;
        q.vertices[b + 3] = w + r - u;
        q.uv[b] = {0, 0};
        q.uv[b + 1] = {0, 1};
        q.uv[b + 2] = {1, 1};
        q.uv[b + 3] = {1, 0};
        for (int i = 0; i < 4; ++i)
            q.colors[b + i] = c;
        if (!newCount) continue;
        uint32_t* t = &tris[k * 6];
        t[0] = b, t[1] = b + 1, t[2] = b + 2, t[3] = b, t[4] = b + 2, t[5] = b + 3;
    }
    if (newCount) {
        q.SetTriangles(std::move(tris));
    } else {
        q.RecalculateBounds();
        q.MarkChanged();
    }
    const size_t drawn = out.size();
    pushMeshDraws(view, quads_, Matrix4x4::identity(), out);
    const float depth = Vector3::Dot((lo + hi) * 0.5f - view.position, view.forward);
    for (size_t i = drawn; i < out.size(); ++i)
        out[i].depth = depth;
}

} // namespace engine
