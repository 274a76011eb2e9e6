// One fixed physics step of a world like a long level: a dynamic character body
// running along the track (its transform written before every step, as its own
// code does), 200 walls of 8 resting kinematic pieces and one solid collider
// each, 50 triggers on the track, 21 floor pieces; a no-op report component on every
// object. Our step (sync in, swept move, Bullet step, write-back, report diffing
// and delivery) is timed against Bullet's bare stepSimulation of the very same
// world in the same run (the character moved by setting its Bullet pose).
// Counters: heap allocations per step once warm (every path, AllocationCounter.h),
// of them those made by Bullet's own allocator, and reports delivered per step.
#include <chrono>
#include <cmath>

#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "bench/BenchMain.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"

namespace {

constexpr float kStep = 0.02f;
constexpr float kSpeed = 3.f;
constexpr float kTrack = 1000.f;

class Listener : public engine::Component {
    ENGINE_COMPONENT(Listener)
public:
    static inline std::uint64_t reports = 0;

protected:
    void OnContactBegin(const engine::Contact&) override { ++reports; }
    void OnContactEnd(const engine::Contact&) override { ++reports; }
    void OnTriggerEnter(engine::Collider&) override { ++reports; }
    void OnTriggerStay(engine::Collider&) override { ++reports; }
    void OnTriggerExit(engine::Collider&) override { ++reports; }
};

engine::SceneObject& Solid(engine::Scene& scene, const char* name, engine::Vec3 position,
                           engine::Vec3 size, engine::SceneObject* parent = nullptr,
                           bool trigger = false) {
    engine::SceneObject& o = scene.CreateObject(name, parent);
    o.GetTransform().SetPosition(position);
    auto& box = o.AddComponent<engine::BoxCollider>();
    box.SetSize(size);
    box.SetTrigger(trigger);
    o.AddComponent<Listener>();
    return o;
}

struct Level {
    engine::Scene scene;
    engine::PhysicsWorld& physics = scene.Extension<engine::PhysicsWorld>();
    engine::SceneObject* player = nullptr;
    btRigidBody* playerBody = nullptr;
    std::uint64_t step = 0;

    Level() {
        for (int f = 0; f < 21; ++f)  // level pieces of 50 units
            Solid(scene, "Floor", {0.f, -0.5f, 50.f * static_cast<float>(f)}, {20.f, 1.f, 50.f});
        for (int w = 0; w < 200; ++w) {
            const float z = 10.f + 5.f * static_cast<float>(w);
            engine::SceneObject& wall = Solid(scene, "Wall", {3.f, 1.f, z}, {2.f, 2.f, 0.5f});
            for (int p = 0; p < 8; ++p) {
                const engine::Vec3 at{2.5f + static_cast<float>(p % 2),
                                      0.5f + static_cast<float>(p / 2 % 2),
                                      z - 0.125f + 0.25f * static_cast<float>(p / 4)};
                engine::SceneObject& piece = Solid(scene, "Piece", at, {1.f, 1.f, 0.25f}, &wall);
                auto& body = piece.AddComponent<engine::Rigidbody>();
                body.SetKinematic(true);
                body.SetUseGravity(false);
            }
        }
        for (int t = 0; t < 50; ++t) {
            const float z = 12.5f + 20.f * static_cast<float>(t);
            Solid(scene, "Trigger", {0.f, 1.f, z}, {3.f, 2.f, 1.f}, nullptr, true);
        }
        player = &scene.CreateObject("Player");
        player->GetTransform().SetPosition({0.f, 1.f, 0.f});
        auto& capsule = player->AddComponent<engine::CapsuleCollider>();
        capsule.SetRadius(0.5f);
        capsule.SetHeight(2.f);
        player->AddComponent<engine::Rigidbody>().SetFreezeRotation(engine::Vec3::One());
        player->AddComponent<Listener>();

        btCollisionObjectArray& objects = physics.Bullet().Dynamics().getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i) {
            btRigidBody* body = btRigidBody::upcast(objects[i]);
            if (body != nullptr && !body->isStaticOrKinematicObject())
                playerBody = body;
        }
    }

    // Where the character's code has put it by the coming step.
    float NextZ() {
        return 1.f + std::fmod(static_cast<float>(++step) * kSpeed * kStep, kTrack - 10.f);
    }

    void OurStep() {
        engine::Transform& t = player->GetTransform();
        const engine::Vec3 p = t.Position();
        const float z = NextZ();
        if (z < p.z)
            engine::Physics::Teleport(t, {p.x, p.y, z});  // back to the start of the lap
        else
            t.SetPosition({p.x, p.y, z});
        physics.Step(kStep);
    }

    void BareStep() {
        btTransform pose = playerBody->getWorldTransform();
        pose.getOrigin().setZ(NextZ());
        playerBody->setWorldTransform(pose);
        playerBody->activate(true);
        physics.Bullet().Dynamics().stepSimulation(kStep, 0, kStep);
    }
};

Level& TheLevel() {
    static Level level;
    // A full lap first: the pair cache and the contact sets reach their size.
    static const bool warm = [] {
        for (float run = 0.f; run < kTrack + 20.f; run += kSpeed * kStep)
            level.OurStep();
        return true;
    }();
    (void)warm;
    return level;
}

// Allocations per step since the counts `before`.
void CountAllocations(benchmark::State& state, const bench::AllocationCounts& before,
                      std::uint64_t steps) {
    const bench::AllocationCounts made = bench::CountAllocations() - before;
    const auto perStep = [&](std::uint64_t n) {
        return static_cast<double>(n) / static_cast<double>(steps);
    };
    state.counters["allocs_per_step"] = perStep(made.Total());
    state.counters["bullet_allocs_per_step"] = perStep(made.bullet);
}

template <void (Level::*Step)()>
void RunSteps(benchmark::State& state) {
    Level& level = TheLevel();
    for (int i = 0; i < 200; ++i)
        (level.*Step)();  // warm for this kind of step
    const bench::AllocationCounts allocations = bench::CountAllocations();
    const std::uint64_t reports = Listener::reports;
    std::uint64_t steps = 0;
    for (auto _ : state) {
        (level.*Step)();
        ++steps;
    }
    CountAllocations(state, allocations, steps);
    state.counters["reports_per_step"] =
        static_cast<double>(Listener::reports - reports) / static_cast<double>(steps);
    state.counters["objects"] = level.physics.Bullet().Dynamics().getNumCollisionObjects();
}

void BM_OurStep(benchmark::State& state) {
    RunSteps<&Level::OurStep>(state);
}
void BM_BareStepSimulation(benchmark::State& state) {
    RunSteps<&Level::BareStep>(state);
}

// Both kinds of step in turn, each timed on its own, so that both see the same
// machine load: the fair ratio on a busy machine.
void BM_OurStepOverBare(benchmark::State& state) {
    Level& level = TheLevel();
    using Clock = std::chrono::steady_clock;
    Clock::duration bare{};
    Clock::duration ours{};
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        level.BareStep();
        const Clock::time_point t1 = Clock::now();
        level.OurStep();
        ours += Clock::now() - t1;
        bare += t1 - t0;
    }
    const auto micros = [&](Clock::duration d) {
        return std::chrono::duration<double, std::micro>(d).count() /
               static_cast<double>(state.iterations());
    };
    state.counters["bare_us"] = micros(bare);
    state.counters["ours_us"] = micros(ours);
    state.counters["ours_over_bare"] = micros(ours) / micros(bare);
}

// A fire under the foam: a trigger box on a kinematic body, scaled by game code
// before every step (down to half and back), with a character's body inside it.
// Its shape changes size in place: a steady step allocates nothing.
void BM_ScaledTriggerStep(benchmark::State& state) {
    engine::Scene scene;
    engine::PhysicsWorld& physics = scene.Extension<engine::PhysicsWorld>();
    engine::SceneObject& fire = Solid(scene, "Fire", {}, {8.f, 2.f, 1.f}, nullptr, true);
    fire.AddComponent<engine::Rigidbody>().SetKinematic(true);
    engine::SceneObject& runner = Solid(scene, "Runner", {0.f, 0.f, 0.2f}, {0.5f, 1.f, 0.5f});
    runner.AddComponent<engine::Rigidbody>().SetKinematic(true);
    std::uint64_t step = 0;
    auto scaledStep = [&] {
        const float phase = static_cast<float>(++step % 100) / 100.f;
        fire.GetTransform().SetLocalScale(engine::Vec3::One() * (1.f - 0.5f * phase));
        physics.Step(kStep);
    };
    for (int i = 0; i < 200; ++i)
        scaledStep();
    const bench::AllocationCounts allocations = bench::CountAllocations();
    std::uint64_t steps = 0;
    for (auto _ : state) {
        scaledStep();
        ++steps;
    }
    CountAllocations(state, allocations, steps);
}

BENCHMARK(BM_BareStepSimulation)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OurStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OurStepOverBare)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScaledTriggerStep)->Unit(benchmark::kMicrosecond);

}  // namespace

RUNNER_BENCHMARK_MAIN()
