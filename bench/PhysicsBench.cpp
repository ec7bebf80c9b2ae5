// One fixed step of a world the size of a busy area: 2,000 static colliders, 200
// triggers and 50 moving bodies (25 falling and bouncing, 25 kinematic platforms moved
// each step), with and without 100 ray casts per step against it.
#include "engine/Core/Testing.h"
#include "engine/Math/Random.h"
#include "engine/Physics/Collider.h"
#include "engine/Physics/Physics.h"
#include "engine/Physics/PhysicsWorld.h"
#include "engine/Physics/RigidBody.h"
#include "engine/Scene/SceneObject.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

struct World {
  engine::testing::TestLoop loop;
  std::vector<engine::RigidBody*> platforms;
  std::vector<engine::Ray> rays;
  int64_t step = 0;

  World() {
    using engine::Vector3;
    auto* floor = engine::SceneObject::Create("Floor");
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>()->SetSize({200, 1, 200});
    // 2,000 static colliders on a 45 x 45 grid (one of them is the floor): boxes,
    // spheres and capsules of a few sizes.
    int made = 1;
    for (int i = 0; made < 2000; ++i) {
      const float x = -90.f + 4.f * static_cast<float>(i % 45);
      const float z = -90.f + 4.f * static_cast<float>(i / 45);
      auto* o = engine::SceneObject::Create("Static");
      o->transform().SetPosition({x, 0.5f, z});
      switch (i % 3) {
        case 0: o->AddComponent<engine::BoxCollider>()->SetSize({1, 1 + (i % 4) * 0.5f, 1}); break;
        case 1: o->AddComponent<engine::SphereCollider>()->SetRadius(0.5f); break;
        default: o->AddComponent<engine::CapsuleCollider>()->SetHeight(2); break;
      }
      ++made;
    }
    // 200 trigger zones between them.
    for (int i = 0; i < 200; ++i) {
      auto* o = engine::SceneObject::Create("Zone");
      o->transform().SetPosition({-88.f + 8.f * static_cast<float>(i % 20), 1, -88.f + 16.f * static_cast<float>(i / 20)});
      auto* c = o->AddComponent<engine::BoxCollider>();
      c->SetSize({2, 2, 2});
      c->SetTrigger(true);
    }
    // 25 dynamic balls, kept bouncing, and 25 kinematic platforms sliding to and fro.
    for (int i = 0; i < 25; ++i) {
      auto* ball = engine::SceneObject::Create("Ball");
      ball->transform().SetPosition({-86.f + 7.f * static_cast<float>(i), 6, 2});
      auto* s = ball->AddComponent<engine::SphereCollider>();
      s->SetRadius(0.4f);
      s->SetBounciness(0.9f);
      ball->AddComponent<engine::RigidBody>();
      auto* platform = engine::SceneObject::Create("Platform");
      platform->transform().SetPosition({-86.f + 7.f * static_cast<float>(i), 3, -2});
      platform->AddComponent<engine::BoxCollider>()->SetSize({2, 0.2f, 2});
      auto* body = platform->AddComponent<engine::RigidBody>();
      body->SetKinematic(true);
      platforms.push_back(body);
    }
    engine::Xorshift128 rng(7);
    for (int i = 0; i < 100; ++i) {
      const float x = rng.Range(-90.f, 90.f), z = rng.Range(-90.f, 90.f);
      rays.emplace_back(Vector3(x, 10, z), Vector3(rng.Range(-1.f, 1.f), -1, rng.Range(-1.f, 1.f)));
    }
    engine::PhysicsWorld::Current().Step();  // builds the world
  }

  void Step() {
    ++step;
    for (size_t i = 0; i < platforms.size(); ++i) {
      const float phase = static_cast<float>(step) * 0.02f + static_cast<float>(i);
      platforms[i]->MovePosition({-86.f + 7.f * static_cast<float>(i) + std::sin(phase), 3, -2});
    }
    engine::PhysicsWorld::Current().Step();
  }
};

void BM_PhysicsStep(benchmark::State& state) {
  World world;
  for (auto _ : state) world.Step();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStepWith100Raycasts(benchmark::State& state) {
  World world;
  int hits = 0;
  for (auto _ : state) {
    world.Step();
    engine::RayHit hit;
    for (const auto& ray : world.rays) hits += engine::Physics::CastRay(ray, 30.f, &hit) ? 1 : 0;
  }
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PhysicsStepWith100Raycasts)->Unit(benchmark::kMicrosecond);

}  // namespace
