#include "engine/Navigation/NavAgent.h"
#include "engine/Navigation/NavMesh.h"

#include "engine/Core/Testing.h"
#include "engine/Physics/Collider.h"
#include "engine/Physics/RigidBody.h"
#include "engine/Scene/SceneObject.h"
#include "engine/Scene/Transform.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

// A 20 m floor (top at y 0) split by a wall along z from -6 to 6 at x 0, and a 3 m
// pillar whose top is walkable but cannot be climbed.
NavMeshSource Area() {
  NavMeshSource soup;
  soup.AddBox({0, -0.5f, 0}, {20, 1, 20});
  soup.AddBox({0, 1, 0}, {1, 2, 12});
  soup.AddBox({7, 1.5f, 7}, {3, 3, 3});
  return soup;
}

std::shared_ptr<NavMesh> AreaMesh() {
  auto built = NavMesh::Build(Area(), {});
  EXPECT_TRUE(built.mesh) << built.error;
  return built.mesh;
}

// True when a point keeps the agent's radius (0.5, less one 0.25 m cell of the
// voxel grid) from the wall.
bool ClearOfWall(Vector3 p) {
  const float dx = std::max(std::fabs(p.x) - 0.5f, 0.f), dz = std::max(std::fabs(p.z) - 6.f, 0.f);
  return std::hypot(dx, dz) >= 0.25f;
}

float Length(const std::vector<Vector3>& corners) {
  float d = 0;
  for (size_t i = 1; i < corners.size(); ++i) d += (corners[i] - corners[i - 1]).magnitude();
  return d;
}

}  // namespace

TEST(NavMesh, PathGoesAroundTheWallByItsCorners) {
  auto mesh = AreaMesh();
  ASSERT_TRUE(mesh);
  NavMeshPath path;
  // Open floor: start and end only.
  ASSERT_TRUE(mesh->CalculatePath({-5, 0, -8}, {5, 0, -8}, NavMesh::kAllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
  EXPECT_EQ(path.corners.size(), 2u);

  ASSERT_TRUE(mesh->CalculatePath({-5, 0, 0}, {5, 0, 0}, NavMesh::kAllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
  // Start, the corners of the wall's end (its outline grown by the agent radius on
  // the voxel grid: two or three), end.
  ASSERT_GE(path.corners.size(), 4u);
  EXPECT_LE(path.corners.size(), 5u);
  EXPECT_NEAR(path.corners.front().x, -5, 0.3f);
  EXPECT_NEAR(path.corners.back().x, 5, 0.3f);
  for (size_t i = 1; i + 1 < path.corners.size(); ++i) {
    EXPECT_GT(std::fabs(path.corners[i].z), 6.f) << i;
    EXPECT_LT(std::fabs(path.corners[i].x), 1.5f) << i;
  }
  // No leg crosses the wall.
  for (size_t i = 1; i < path.corners.size(); ++i) {
    const Vector3 a = path.corners[i - 1], b = path.corners[i];
    for (float u = 0; u <= 1.f; u += 0.05f) EXPECT_TRUE(ClearOfWall(a + (b - a) * u)) << i << " at " << u;
  }
  EXPECT_GT(Length(path.corners), 2 * std::sqrt(25.f + 36.f) - 0.1f);

  NavMeshHit hit;
  EXPECT_TRUE(mesh->Raycast({-5, 0, 0}, {5, 0, 0}, hit));
  EXPECT_NEAR(hit.position.x, -1.f, 0.3f);
  EXPECT_NEAR(hit.normal.x, -1.f, 0.05f);
  EXPECT_FALSE(mesh->Raycast({-5, 0, -8}, {5, 0, -8}, hit));
  EXPECT_NEAR(hit.position.x, 5.f, 0.01f);
  ASSERT_TRUE(mesh->SamplePosition({0, 1, 0}, hit, 3.f));  // inside the wall: moved out
  EXPECT_TRUE(ClearOfWall(hit.position));
  EXPECT_FALSE(mesh->SamplePosition({0, 1, 0}, hit, 0.5f));
}

// Tiles are built on several threads and joined in order: many small tiles make the
// same walkable area as one large one, and the same mesh on every build.
TEST(NavMesh, ManyTilesBuiltTogetherJoinIntoOneMesh) {
  NavMeshBuildSettings small;
  small.tileCells = 16;  // 80 cells across the floor: 25 tiles
  NavMeshBuildSettings whole;
  whole.tileCells = 1024;
  auto tiled = NavMesh::Build(Area(), small);
  auto again = NavMesh::Build(Area(), small);
  auto single = NavMesh::Build(Area(), whole);
  ASSERT_TRUE(tiled.mesh && again.mesh && single.mesh) << tiled.error << single.error;
  EXPECT_GT(tiled.mesh->polygonCount(), single.mesh->polygonCount());
  EXPECT_EQ(again.mesh->polygonCount(), tiled.mesh->polygonCount());
  NavMeshPath across, reference;
  ASSERT_TRUE(tiled.mesh->CalculatePath({-5, 0, 0}, {5, 0, 0}, NavMesh::kAllAreas, across));
  ASSERT_TRUE(single.mesh->CalculatePath({-5, 0, 0}, {5, 0, 0}, NavMesh::kAllAreas, reference));
  EXPECT_EQ(across.status, NavMeshPathStatus::Complete);
  EXPECT_NEAR(Length(across.corners), Length(reference.corners), 0.5f);
}

TEST(NavMesh, UnreachableTargetsGivePartialOrNoPaths) {
  auto mesh = AreaMesh();
  ASSERT_TRUE(mesh);
  NavMeshPath path;
  // The pillar's top is on the mesh but not connected: the path ends at its foot.
  ASSERT_TRUE(mesh->CalculatePath({-5, 0, 0}, {7, 3, 7}, NavMesh::kAllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::Partial);
  EXPECT_LT(path.corners.back().y, 0.5f);
  EXPECT_LT((Vector3{7, 0, 7} - path.corners.back()).magnitude(), 3.f);
  // Off the mesh altogether, or not a point.
  EXPECT_FALSE(mesh->CalculatePath({-5, 0, 0}, {100, 0, 100}, NavMesh::kAllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::Invalid);
  EXPECT_TRUE(path.corners.empty());
  EXPECT_FALSE(mesh->CalculatePath({NAN, 0, 0}, {1, 0, 0}, NavMesh::kAllAreas, path));
}

TEST(NavMesh, RandomPointsAreOnTheMeshReachableAndWithinTheRadius) {
  auto mesh = AreaMesh();
  ASSERT_TRUE(mesh);
  const Vector3 center{-2, 0, 0};
  Xorshift128 rng(42);
  std::vector<Vector3> first;
  for (int i = 0; i < 200; ++i) {
    Vector3 p;
    ASSERT_TRUE(mesh->RandomPointInRadius(center, 4.f, rng, p));
    first.push_back(p);
    EXPECT_LE(std::hypot(p.x - center.x, p.z - center.z), 4.f + 1e-4f);
    EXPECT_TRUE(ClearOfWall(p)) << p.x << "," << p.z;
    EXPECT_LT(std::fabs(p.y), 0.3f);  // on the floor, never on the wall or the pillar
    NavMeshHit hit;
    ASSERT_TRUE(mesh->SamplePosition(p, hit, 0.5f));
    EXPECT_LT(hit.distance, 0.05f);
    NavMeshPath path;
    ASSERT_TRUE(mesh->CalculatePath(center, p, NavMesh::kAllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
  }
  Xorshift128 again(42);
  Vector3 p;
  ASSERT_TRUE(mesh->RandomPointInRadius(center, 4.f, again, p));
  EXPECT_EQ(p, first.front());  // deterministic for a seed
  Random::InitState(42);  // and so with the shared generator
  ASSERT_TRUE(mesh->RandomPointInRadius(center, 4.f, p));
  EXPECT_EQ(p, first.front());
}

TEST(NavMesh, BadInputIsAnErrorNotACrash) {
  struct Case {
    const char* what;
    NavMeshSource soup;
    NavMeshBuildSettings settings;
    const char* error;
  };
  auto withVertex = [](Vector3 v) {
    NavMeshSource s = Area();
    s.AddTriangles({v, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2});
    return s;
  };
  NavMeshBuildSettings zeroHeight;
  zeroHeight.agentHeight = 0;
  NavMeshBuildSettings nanRadius;
  nanRadius.agentRadius = NAN;
  NavMeshBuildSettings steep;
  steep.maxSlope = 90;
  NavMeshSource wallOnly;
  wallOnly.AddTriangles({{0, 0, 0}, {0, 5, 0}, {0, 0, 5}}, {0, 1, 2});
  NavMeshSource badIndex;
  badIndex.AddTriangles({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 7});
  const Case cases[] = {
      {"empty", NavMeshSource(), {}, "no triangles"},
      {"NaN vertex", withVertex({NAN, 0, 0}), {}, "not finite"},
      {"infinite vertex", withVertex({0, INFINITY, 0}), {}, "not finite"},
      {"index out of range", badIndex, {}, "out of range"},
      {"vertex far away", withVertex({1e20f, 0, 0}), {}, "too large"},
      {"zero height", Area(), zeroHeight, "height"},
      {"NaN radius", Area(), nanRadius, "radius"},
      {"vertical slope", Area(), steep, "slope"},
      {"nothing walkable", wallOnly, {}, "walkable"},
  };
  for (const Case& c : cases) {
    auto built = NavMesh::Build(c.soup, c.settings);
    EXPECT_FALSE(built.mesh) << c.what;
    EXPECT_NE(built.error.find(c.error), std::string::npos) << c.what << ": " << built.error;
  }
}

TEST(NavAgent, WalksAroundTheWallToItsDestination) {
  engine::testing::TestLoop loop;
  Navigation::SetMesh(AreaMesh());
  auto* npc = SceneObject::Create("Npc");
  npc->transform().SetPosition({-5, 0, 0});
  auto* agent = npc->AddComponent<NavAgent>();
  agent->speed = 4.f;
  ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
  EXPECT_TRUE(agent->pathPending());
  EXPECT_TRUE(std::isinf(agent->remainingDistance()));
  engine::testing::RunFrames(1);
  ASSERT_FALSE(agent->pathPending());
  ASSERT_TRUE(agent->hasPath());
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::Complete);
  // One frame of 1/30 s at 4 m/s walked off the planned length.
  EXPECT_NEAR(agent->remainingDistance(), Length(agent->path().corners) - 4.f / 30.f, 0.01f);
  int frames = 1;
  while (agent->hasPath() && frames < 300) {
    engine::testing::RunFrames(1);
    ++frames;
    ASSERT_TRUE(ClearOfWall(npc->transform().position())) << "frame " << frames;
  }
  EXPECT_LT((npc->transform().position() - Vector3{5, 0, 0}).magnitude(), 0.3f);
  EXPECT_FLOAT_EQ(agent->remainingDistance(), 0.f);
  // About the path's length at the agent's speed.
  EXPECT_NEAR(frames / 30.f, Length(agent->path().corners) / 4.f, 0.1f);

  // Towards the pillar's top: a partial path, walked to the pillar's foot.
  agent->SetDestination({7, 3, 7});
  engine::testing::RunFrames(120);
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::Partial);
  EXPECT_LT(npc->transform().position().y, 0.5f);
  EXPECT_LT((npc->transform().position() - Vector3{7, 0, 7}).magnitude(), 3.f);

  // Without a mesh the plan fails cleanly.
  Navigation::SetMesh(nullptr);
  agent->SetDestination({0, 0, -8});
  engine::testing::RunFrames(1);
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::Invalid);
  EXPECT_FALSE(agent->hasPath());
}

TEST(NavMesh, FloorsFaceUpByTheEngineWindingAlsoUnderAMirroringPose) {
  const std::vector<Vector3> quad{{-10, 0, -10}, {-10, 0, 10}, {10, 0, 10}, {10, 0, -10}};
  struct Case {
    const char* what;
    std::vector<int> indices;
    Vector3 scale;
    bool walkable;
  };
  const Case cases[] = {
      {"engine winding", {0, 1, 2, 0, 2, 3}, {1, 1, 1}, true},
      {"mirrored pose", {0, 1, 2, 0, 2, 3}, {-1, 1, 1}, true},
      {"facing down", {0, 2, 1, 0, 3, 2}, {1, 1, 1}, false},
  };
  for (const Case& c : cases) {
    NavMeshSource soup;
    soup.AddTriangles(quad, c.indices, Matrix4::TRS({0, 1, 0}, Quaternion::Identity(), c.scale));
    auto built = NavMesh::Build(soup, {});
    EXPECT_EQ(built.mesh != nullptr, c.walkable) << c.what << ": " << built.error;
    NavMeshHit hit;
    if (built.mesh) {
      ASSERT_TRUE(built.mesh->SamplePosition({3, 1.5f, 3}, hit, 1.f)) << c.what;
      EXPECT_NEAR(hit.position.y, 1.f, 0.2f) << c.what;
    }
  }
}

// An area's colliders as the mesh's source: the static ones shape it, a trigger and a
// body's collider do not (either would put a hole or a step where none stays).
TEST(NavMesh, BuildsFromTheStaticCollidersOfAHierarchy) {
  engine::testing::TestLoop loop;
  auto* area = SceneObject::Create("Area");
  auto* floor = SceneObject::Create("Floor");
  floor->transform().SetParent(&area->transform());
  floor->transform().SetPosition({0, -0.5f, 0});
  floor->transform().SetLocalScale({2, 1, 2});
  floor->AddComponent<BoxCollider>()->SetSize({10, 1, 10});  // 20 m across once scaled
  auto* wall = SceneObject::Create("Wall");
  wall->transform().SetParent(&area->transform());
  wall->AddComponent<BoxCollider>()->SetSize({1, 4, 12});
  auto* gate = SceneObject::Create("Gate");  // a trigger across the wall's gap: no obstacle
  gate->transform().SetParent(&area->transform());
  gate->transform().SetPosition({0, 1, 8});
  auto* gateCollider = gate->AddComponent<BoxCollider>();
  gateCollider->SetSize({1, 4, 4});
  gateCollider->SetTrigger(true);
  auto* crate = SceneObject::Create("Crate");  // moves: no obstacle
  crate->transform().SetParent(&area->transform());
  crate->transform().SetPosition({0, 1, -8});
  crate->AddComponent<BoxCollider>()->SetSize({1, 4, 4});
  crate->AddComponent<RigidBody>();
  engine::testing::RunFrames(1);  // the colliders enter the world

  NavMeshSource soup;
  EXPECT_EQ(soup.AddColliders(*area), 2);
  auto built = NavMesh::Build(soup, {});
  ASSERT_TRUE(built.mesh) << built.error;
  EXPECT_NEAR(built.mesh->bounds().size().x, 20.f, 0.6f);
  NavMeshPath path;
  ASSERT_TRUE(built.mesh->CalculatePath({-5, 0, 0}, {5, 0, 0}, NavMesh::kAllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
  // Around the wall's end, through the trigger or past the crate: longer than straight.
  EXPECT_GT(Length(path.corners), 12.f);
  for (Vector3 c : path.corners) EXPECT_TRUE(ClearOfWall(c)) << c.x << ", " << c.z;

  // Its owner releases only its own mesh: a newer area's stays.
  Navigation::SetMesh(built.mesh);
  Navigation::ReleaseMesh(AreaMesh());
  EXPECT_EQ(Navigation::mesh(), built.mesh);
  Navigation::ReleaseMesh(built.mesh);
  EXPECT_EQ(Navigation::mesh(), nullptr);
}

// A mesh is kept by its source and settings: only an equal pair finds it, and the
// entries stay within the budget, the least recently used going first.
TEST(NavMeshCache, FindsAMeshOnlyByAnEqualSourceAndSettingsWithinItsBudget) {
  engine::testing::TestLoop loop;
  auto& cache = NavMeshCache::Current();
  auto source = std::make_shared<NavMeshSource>(Area());
  auto mesh = NavMesh::Build(*source, {}).mesh;
  ASSERT_TRUE(mesh);
  EXPECT_GT(mesh->byteSize(), 0u);
  cache.Add(source, {}, mesh);
  EXPECT_EQ(cache.Find(Area(), {}), mesh) << "an equal source made anew";

  NavMeshSource moved = Area();
  moved.AddBox({7, 1.5f, 7.001f}, {3, 3, 3});
  NavMeshSource reordered;  // the same boxes in another order
  reordered.AddBox({7, 1.5f, 7}, {3, 3, 3});
  reordered.AddBox({0, -0.5f, 0}, {20, 1, 20});
  reordered.AddBox({0, 1, 0}, {1, 2, 12});
  NavMeshBuildSettings wider;
  wider.agentRadius = 0.6f;
  EXPECT_EQ(cache.Find(moved, {}), nullptr);
  EXPECT_EQ(cache.Find(reordered, {}), nullptr);
  EXPECT_EQ(cache.Find(Area(), wider), nullptr);

  // Room for two: a third entry drops the one used least lately.
  auto floorOnly = std::make_shared<NavMeshSource>();
  floorOnly->AddBox({0, -0.5f, 0}, {20, 1, 20});
  auto floorMesh = NavMesh::Build(*floorOnly, {}).mesh;
  auto wideMesh = NavMesh::Build(*source, wider).mesh;
  ASSERT_TRUE(floorMesh && wideMesh);
  const size_t each = std::max(cache.bytes(), floorMesh->byteSize() + 4096);
  cache.SetBudget(2 * each + each / 2);
  cache.Add(floorOnly, {}, floorMesh);
  EXPECT_EQ(cache.Find(Area(), {}), mesh);  // now the most recent
  cache.Add(source, wider, wideMesh);
  EXPECT_EQ(cache.count(), 2u);
  EXPECT_LE(cache.bytes(), cache.budget());
  EXPECT_EQ(cache.Find(*floorOnly, {}), nullptr);
  EXPECT_EQ(cache.Find(Area(), {}), mesh);
  EXPECT_EQ(cache.Find(Area(), wider), wideMesh);
  // Nothing larger than the budget is kept, and a smaller budget trims at once.
  cache.SetBudget(each / 2);
  EXPECT_EQ(cache.count(), 0u);
  EXPECT_EQ(cache.bytes(), 0u);
  cache.Add(source, {}, mesh);
  EXPECT_EQ(cache.Find(Area(), {}), nullptr);
}
