#pragma once
// NavMesh: a navigation mesh built from triangle soups (an area's colliders' meshes
// and boxes), and the queries characters walk by: paths as corner points, the
// nearest point on the mesh, a random reachable point within a radius, and a ray
// along the mesh surface.
//
//   engine::NavMeshSource soup;
//   soup.AddBox({0, -0.5f, 0}, {100, 1, 100});            // the floor
//   soup.AddBox({5, 1, 0}, {2, 2, 2});                   // an obstacle
//   engine::NavMeshBuildSettings settings;              // agent radius, height, climb, slope
//   auto built = engine::NavMesh::Build(soup, settings);
//   if (!built.mesh) engine::Debug::LogError("{}", built.error);
//   engine::NavMeshPath path;
//   built.mesh->CalculatePath(from, to, engine::NavMesh::kAllAreas, path);   // path.corners
//
// Triangles face the way the engine's meshes do (clockwise seen from the front); the
// upper faces are walkable up to the slope limit, the others only block. Building is
// synchronous and costs roughly the area in cells (cell size = agent radius / 2 by
// default) times the triangles overlapping each 64-cell tile: a 200 m × 200 m floor
// with 200 boxes at radius 0.5 takes a fraction of a second (see bench/). Bad input
// (non-finite vertices, indices out of range, nothing walkable, impossible
// settings) gives no mesh and an error text, never a crash.
//
// Queries run on the main thread only (they share one search buffer). Points off
// the mesh are first moved to the nearest polygon within a search box of twice the
// agent radius across and the agent height up and down.

#include "engine/Math/Bounds.h"
#include "engine/Math/Matrix4.h"
#include "engine/Core/BudgetedList.h"
#include "engine/Math/Random.h"
#include "engine/Math/Vector3.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class FrameLoop;
class Mesh;
class SceneObject;

// Triangles in world space.
class NavMeshSource {
 public:
  void AddTriangles(const std::vector<Vector3>& vertices, const std::vector<int>& indices,
                    const Matrix4& localToWorld = Matrix4::Identity());
  // A box collider: centre and full size, turned by its pose.
  void AddBox(Vector3 center, Vector3 size, const Matrix4& pose = Matrix4::Identity());
  void AddMesh(const Mesh& mesh, const Matrix4& localToWorld);
  // The static colliders in root's hierarchy that are in the physics world: boxes and
  // meshes as they are, spheres and capsules as their world boxes. Triggers and
  // colliders on a rigid body (they move) are left out. Returns how many were added.
  int AddColliders(const SceneObject& root);
  const std::vector<float>& vertices() const { return vertices_; }  // x, y, z each
  const std::vector<int>& indices() const { return indices_; }
  int triangleCount() const { return static_cast<int>(indices_.size() / 3); }

 private:
  std::vector<float> vertices_;
  std::vector<int> indices_;
};

struct NavMeshBuildSettings {
  float agentRadius = 0.5f;
  float agentHeight = 2.f;
  float maxClimb = 0.4f;     // highest step the agent walks up
  float maxSlope = 45.f;     // degrees, below 90
  float cellSize = 0;        // horizontal voxel size; 0: agentRadius / 2 (at least 0.05)
  float cellHeight = 0;      // vertical voxel size; 0: half the cell size
  int tileCells = 64;        // tile edge in cells
  float minRegionArea = 2.f; // square metres: smaller islands are dropped
  bool operator==(const NavMeshBuildSettings&) const = default;
};

enum class NavMeshPathStatus { Complete = 0, Partial = 1, Invalid = 2 };

struct NavMeshPath {
  NavMeshPathStatus status = NavMeshPathStatus::Invalid;
  std::vector<Vector3> corners;
  void ClearCorners() {
    corners.clear();
    status = NavMeshPathStatus::Invalid;
  }
};

struct NavMeshHit {
  bool hit = false;
  Vector3 position;
  Vector3 normal;
  float distance = 0;
};

class NavMesh {
 public:
  static constexpr int kAllAreas = -1;

  struct BuildResult {
    std::shared_ptr<NavMesh> mesh;  // none on failure
    std::string error;
  };
  static BuildResult Build(const NavMeshSource& source, const NavMeshBuildSettings& settings);
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  const NavMeshBuildSettings& settings() const;
  Bounds bounds() const;
  int polygonCount() const;
  // Its tiles' data and its query's search nodes.
  size_t byteSize() const;

  // The path between two points over the areas of areaMask: true with the corners
  // (start and end included) when a path was found; Partial when the end is not
  // reachable (the corners end at the reachable point nearest to it); false and
  // Invalid when either point is off the mesh.
  bool CalculatePath(Vector3 from, Vector3 to, int areaMask, NavMeshPath& path) const;
  // The nearest point on the mesh within maxDistance.
  bool SamplePosition(Vector3 point, NavMeshHit& hit, float maxDistance, int areaMask = kAllAreas) const;
  // Walks from `from` (moved onto the mesh) towards `to` along the surface; true
  // when an edge of the mesh stops it first (hit at the edge, with its normal);
  // false when `to` is reached (hit.position = to's point on the mesh).
  bool Raycast(Vector3 from, Vector3 to, NavMeshHit& hit, int areaMask = kAllAreas) const;
  // A point on the mesh, reachable from centre, within radius of it horizontally,
  // drawn from rng (deterministic for a seeded generator).
  bool RandomPointInRadius(Vector3 center, float radius, Xorshift128& rng, Vector3& out,
                           int areaMask = kAllAreas) const;
  // The same from the engine's shared generator (engine::Random, seeded by InitState).
  bool RandomPointInRadius(Vector3 center, float radius, Vector3& out, int areaMask = kAllAreas) const {
    return RandomPointInRadius(center, radius, Random::Shared(), out, areaMask);
  }

 private:
  struct Impl;
  explicit NavMesh(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// The meshes built lately, by what they were built from: an area entered again (or one
// with the same walkable geometry) takes its mesh at once instead of building it anew.
// A mesh is the same for the same source and settings (its tiles are added in a fixed
// order), so an entry is found only by a source equal to its own to the bit and equal
// settings; a collider moved, added or reshaped makes another source. The sources and
// meshes kept stay within the budget, the least recently used going first; one larger
// than the budget on its own is not kept. One per frame loop; main thread only.
//
//   auto& cache = engine::NavMeshCache::Current();
//   auto mesh = cache.Find(*source, settings);
//   if (!mesh) { mesh = engine::NavMesh::Build(*source, settings).mesh; if (mesh) cache.Add(source, settings, mesh); }
class NavMeshCache {
 public:
  static constexpr size_t kDefaultBudgetBytes = size_t{32} << 20;

  explicit NavMeshCache(FrameLoop&) {}
  static NavMeshCache& Current();

  // The mesh built from an equal source with equal settings, now the most recently used.
  std::shared_ptr<NavMesh> Find(const NavMeshSource& source, const NavMeshBuildSettings& settings);
  // Keeps `mesh` as the one of `source` and `settings` (replacing an equal entry).
  void Add(std::shared_ptr<const NavMeshSource> source, const NavMeshBuildSettings& settings,
           std::shared_ptr<NavMesh> mesh);
  // Drops the least recently used entries beyond it at once.
  void SetBudget(size_t bytes) { entries_.SetBudget(bytes); }
  size_t budget() const { return entries_.budget(); }
  // What the kept sources and meshes take.
  size_t bytes() const { return entries_.bytes(); }
  size_t count() const { return entries_.count(); }

 private:
  struct Entry {
    uint64_t hash = 0;
    std::shared_ptr<const NavMeshSource> source;
    NavMeshBuildSettings settings;
    std::shared_ptr<NavMesh> mesh;
  };
  BudgetedList<Entry> entries_{kDefaultBudgetBytes};
};

// The navigation mesh of the loaded area, for code that asks "the" mesh (AI
// characters, agents without one of their own). One per frame loop; none at first.
class Navigation {
 public:
  static void SetMesh(std::shared_ptr<NavMesh> mesh);
  // Clears the loop's mesh if it is still `mesh` (its owner goes away); nothing while
  // the loop shuts down.
  static void ReleaseMesh(const std::shared_ptr<NavMesh>& mesh);
  static const std::shared_ptr<NavMesh>& mesh();
  // False (and an Invalid path) without a mesh.
  static bool CalculatePath(Vector3 from, Vector3 to, int areaMask, NavMeshPath& path);
  static bool SamplePosition(Vector3 point, NavMeshHit& hit, float maxDistance, int areaMask = NavMesh::kAllAreas);
};

}  // namespace engine
