// Navigation-mesh costs of a world-sized area: building the mesh of a 200 m floor
// with 200 box obstacles, and 1,000 path queries between random points on it.
#include "engine/Math/Random.h"
#include "engine/Navigation/NavMesh.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace engine;

namespace {

// Scatters boxes over a floor from a fixed seed, so every run meets the same geometry, and times
// two jobs on it: building the navigation mesh, and querying paths on a mesh built once before
// timing starts. If no mesh comes out, the run is skipped with the builder's error text. The
// polygon and corner counters describe the last pass alone, not a sum.
NavMeshSource World() {
  NavMeshSource soup;
  soup.AddBox({0, -0.5f, 0}, {200, 1, 200});
  Xorshift128 rng(7);
  for (int i = 0; i < 200; ++i) {
    const Vector3 size{rng.Range(1.f, 6.f), rng.Range(0.5f, 4.f), rng.Range(1.f, 6.f)};
    // The floor's top is at y = 0, so a centre at half the height stands the box on it: 3 m tall
    // gives y = 1.5.
    const Vector3 at{rng.Range(-95.f, 95.f), size.y / 2, rng.Range(-95.f, 95.f)};
    soup.AddBox(at, size, Matrix4::TRS({}, Quaternion::Euler(0, rng.Range(0.f, 90.f), 0), Vector3::One()));
  }
  return soup;
}

void BM_NavMeshBuildWorld(benchmark::State& state) {
  const NavMeshSource soup = World();
  int polygons = 0;
  for (auto _ : state) {
    auto built = NavMesh::Build(soup, {});
    if (!built.mesh) state.SkipWithError(built.error.c_str());
    polygons = built.mesh ? built.mesh->polygonCount() : 0;
    benchmark::DoNotOptimize(built);
  }
  state.counters["polygons"] = polygons;
}
BENCHMARK(BM_NavMeshBuildWorld)->Unit(benchmark::kMillisecond);

void BM_NavMeshPaths1000(benchmark::State& state) {
  auto built = NavMesh::Build(World(), {});
  if (!built.mesh) {
    state.SkipWithError(built.error.c_str());
    return;
  }
  Xorshift128 rng(11);
  std::vector<Vector3> points;
  while (points.size() < 2000) {
    Vector3 p;
    // A draw may yield no point, so the loop counts points kept, not tries; they are later read in
    // pairs, start then end.
    if (built.mesh->RandomPointInRadius({rng.Range(-90.f, 90.f), 0, rng.Range(-90.f, 90.f)}, 10.f, rng, p))
      points.push_back(p);
  }
  NavMeshPath path;
  size_t corners = 0;
  for (auto _ : state) {
    corners = 0;
    for (size_t i = 0; i < 2000; i += 2) {
      built.mesh->CalculatePath(points[i], points[i + 1], NavMesh::kAllAreas, path);
      corners += path.corners.size();
    }
    benchmark::DoNotOptimize(corners);
  }
  state.counters["corners"] = static_cast<double>(corners);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_NavMeshPaths1000)->Unit(benchmark::kMillisecond);

}  // namespace
