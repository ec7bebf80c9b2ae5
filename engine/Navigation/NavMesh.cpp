/*
 * Turns triangles into a tiled Detour navigation mesh by way of Recast, and answers path,
 * nearest-point, ray and random-point queries on it. Sources collect world-space triangles; the
 * build checks them, voxelises the tiles on several threads and joins the results on the calling
 * thread. A finished mesh owns one Detour query and its scratch buffers, which its queries share,
 * so two must not run on it at once. Finished meshes can be kept in a cache keyed by source and
 * settings, and the current mesh is a service of the running frame loop.
 */
#include "engine/Navigation/NavMesh.h"

#include "engine/Core/FrameLoop.h"
#include "engine/Physics/Collider.h"
#include "engine/Render/Mesh.h"
#include "engine/Scene/SceneObject.h"
#include "engine/Scene/Transform.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourNode.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>

namespace engine {

namespace {

constexpr unsigned short kWalkableFlag = 1;  // area 0's bit of an area mask
constexpr int kMaxPathPolys = 4096;
constexpr int kMaxCorners = 512;
// A path search that uses up these nodes ends with the best route found so far, which
// CalculatePath reports as partial.
constexpr int kQueryNodes = 8192;
constexpr int kMostBuildThreads = 4;  // the build shares the machine with the frame


// The triangle's normal, not scaled to length 1: its direction follows the winding, so (0,0,0),
// (1,0,0), (0,1,0) gives (0,0,1). AddBox needs only the sign.
std::array<float, 3> Cross(const float* a, const float* b, const float* c) {
  const float e0[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  const float e1[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
  return {e0[1] * e1[2] - e0[2] * e1[1], e0[2] * e1[0] - e0[0] * e1[2], e0[0] * e1[1] - e0[1] * e1[0]};
}

// Left undefined on purpose: an RcPtr to a type without its own Recast free function below does
// not compile.
template <class T>
struct RcDeleter;
template <>
struct RcDeleter<rcHeightfield> {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
template <>
struct RcDeleter<rcCompactHeightfield> {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
template <>
struct RcDeleter<rcContourSet> {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
template <>
struct RcDeleter<rcPolyMesh> {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
template <>
struct RcDeleter<rcPolyMeshDetail> {
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RcPtr = std::unique_ptr<T, RcDeleter<T>>;

// Detour draws random numbers through a plain function pointer.
thread_local Xorshift128* gRandom = nullptr;
// Reads gRandom without a null test, so it may run only while RandomPointInRadius has it set.
float DrawRandom() {
  // Below 1: Detour's area pick expects [0, 1).
  return std::min(gRandom->value(), 0.99999994f);
}

struct NavState {
  explicit NavState(FrameLoop&) {}
  std::shared_ptr<NavMesh> mesh;
};

}  // namespace

/* SOURCE */

void NavMeshSource::AddTriangles(const std::vector<Vector3>& vertices, const std::vector<int>& indices,
                                 const Matrix4& localToWorld) {
  // Indices count vertices while vertices_ holds three floats for each: with 24 floats already
  // there the base is 8, and the new index 2 is stored as 10.
  const int base = static_cast<int>(vertices_.size() / 3);
  for (Vector3 v : vertices) {
    const Vector3 w = localToWorld.MultiplyPoint3x4(v);
    vertices_.insert(vertices_.end(), {w.x, w.y, w.z});
  }
  // A mirroring pose turns the faces inside out: keep them facing outwards.
  const bool mirrored = localToWorld.determinant() < 0;
  // One or two indices left over after the last full triangle are dropped: 7 indices add two
  // triangles.
  const size_t whole = indices.size() - indices.size() % 3;
  for (size_t i = 0; i < whole; i += 3) {
    const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
    // Out of range stays out of range after the offset: Build reports it.
    auto shift = [&](int k) { return k < 0 || k >= static_cast<int>(vertices.size()) ? -1 : k + base; };
    if (mirrored) {
      indices_.insert(indices_.end(), {shift(a), shift(c), shift(b)});
    } else {
      indices_.insert(indices_.end(), {shift(a), shift(b), shift(c)});
    }
  }
}

void NavMeshSource::AddBox(Vector3 center, Vector3 size, const Matrix4& pose) {
  const Vector3 h = size * 0.5f;
  std::vector<Vector3> corners;
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of i choose the positive side on x, y and z, so corner 5 is (+h.x, -h.y,
    // +h.z). The face table below relies on this numbering.
    corners.push_back(center + Vector3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z));
  }
  // Each face's corners in order around it, with its outward axis.
  struct Face {
    int c[4];
    Vector3 out;
  };
  const Face faces[6] = {{{0, 1, 3, 2}, {0, 0, -1}}, {{4, 5, 7, 6}, {0, 0, 1}}, {{0, 2, 6, 4}, {-1, 0, 0}},
                         {{1, 3, 7, 5}, {1, 0, 0}},  {{0, 1, 5, 4}, {0, -1, 0}}, {{2, 3, 7, 6}, {0, 1, 0}}};
  std::vector<int> indices;
  for (const Face& f : faces) {
    const float* a = &corners[static_cast<size_t>(f.c[0])].x;
    const float* b = &corners[static_cast<size_t>(f.c[1])].x;
    const float* c = &corners[static_cast<size_t>(f.c[2])].x;
    const auto n = Cross(a, b, c);
    // The winding is measured, not trusted to the table. Face {0, 1, 3, 2} has a normal along +z
    // while its outward axis is -z, so it is flipped. It matters because the build marks a
    // triangle as walkable only if its normal points up.
    const bool outward = n[0] * f.out.x + n[1] * f.out.y + n[2] * f.out.z > 0;
    if (outward) {
      indices.insert(indices.end(), {f.c[0], f.c[1], f.c[2], f.c[0], f.c[2], f.c[3]});
    } else {
      indices.insert(indices.end(), {f.c[0], f.c[2], f.c[1], f.c[0], f.c[3], f.c[2]});
    }
  }
  AddTriangles(corners, indices, pose);
}

void NavMeshSource::AddMesh(const Mesh& mesh, const Matrix4& localToWorld) {
  AddTriangles(mesh.vertices(), mesh.triangles(), localToWorld);
}

int NavMeshSource::AddColliders(const SceneObject& root) {
  int added = 0;
  for (const Collider* collider : root.GetComponentsInChildren<Collider>()) {
    // A collider carried by a rigid body can move after the build, and the mesh, made from a copy
    // of the triangles, would not follow it.
    if (!collider->IsInWorld() || collider->isTrigger() || collider->attachedRigidBody()) continue;
    const Matrix4 pose = collider->transform().localToWorldMatrix();
    const Collider::ShapeDesc shape = collider->Describe();
    switch (shape.kind) {
      case Collider::ShapeKind::Box:
        AddBox(collider->center(), shape.size, pose);
        break;
      case Collider::ShapeKind::TriangleMesh:
      case Collider::ShapeKind::ConvexMesh:
        // This continue belongs to the loop, so a collider without a mesh also skips ++added and
        // is left out of the returned count.
        if (!shape.mesh) continue;
        AddTriangles(shape.mesh->vertices(), shape.mesh->triangles(), pose);
        break;
      case Collider::ShapeKind::Sphere:
      case Collider::ShapeKind::Capsule: {
        // Round shapes are stood in for by their bounding box, added without the pose the other
        // shapes get. The agent therefore keeps clear of the box's corners too, and the box's flat
        // top can become walkable.
        const Bounds b = collider->bounds();
        AddBox(b.center, b.size());
        break;
      }
    }
    ++added;
  }
  return added;
}

/* MESH */

struct NavMesh::Impl {
  // The query points into the mesh, so it goes first. Both can be null when Build gives up half
  // way.
  ~Impl() {
    if (query) dtFreeNavMeshQuery(query);
    if (nav) dtFreeNavMesh(nav);
  }
  NavMeshBuildSettings settings;
  Bounds bounds;
  int polygons = 0;
  dtNavMesh* nav = nullptr;
  dtNavMeshQuery* query = nullptr;
  // Search box for snapping a query's ends to the mesh, replaced by Build with sizes taken from
  // the agent. SamplePosition uses its own distance instead.
  float halfExtents[3] = {1, 2, 1};
  // Query scratch, kept between queries (main thread only, like the query itself).
  std::vector<dtPolyRef> polys = std::vector<dtPolyRef>(kMaxPathPolys);
  std::vector<float> corners = std::vector<float>(kMaxCorners * 3);

  // The mask's low 16 bits are matched against the polygon flags. BuildTile gives its polygons bit
  // 0, so masks 1 and -1 accept them, while 0 and 2 find nothing.
  dtQueryFilter Filter(int areaMask) const {
    dtQueryFilter f;
    f.setIncludeFlags(static_cast<unsigned short>(static_cast<unsigned>(areaMask) & 0xffffu));
    f.setExcludeFlags(0);
    return f;
  }
  // Returns 0 when no polygon lies in the box, which Detour itself counts as success. The nearest
  // point is then not written, so callers must test the reference before they read it.
  dtPolyRef Nearest(Vector3 p, const dtQueryFilter& filter, const float* extents, float* nearest) const {
    dtPolyRef ref = 0;
    const float at[3] = {p.x, p.y, p.z};
    if (dtStatusFailed(query->findNearestPoly(at, extents, &filter, &ref, nearest))) return 0;
    return ref;
  }
};

namespace {

// Borrowed pointers to Build's arrays, read by the tile threads at the same time: the arrays must
// stay unchanged until those threads are joined.
struct TileInput {
  const std::vector<float>* verts;
  const std::vector<int>* tris;
  const std::vector<float>* triBounds;  // min x, min z, max x, max z per triangle
};

struct TileData {
  unsigned char* data = nullptr;  // Detour's allocation; the mesh frees it once added
  int size = 0;
};

// Builds one tile; no data (no error) when nothing walkable falls in it.
bool BuildTile(const TileInput& in, const NavMeshBuildSettings& s, const float* worldMin, const float* worldMax,
               int tx, int tz, int maxPolys, TileData& out, std::string& error) {
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.maxSlope;
  // Rounding favours the stricter agent: height and radius go up, climb goes down. With 0.3 cells
  // a radius of 0.5 becomes 2 cells; with a cell height of 0.15 a climb of 0.4 becomes 2 cells, or
  // 0.3.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // The setting is a world area and Recast wants cells: 2 with cells of 0.25 gives 2 / 0.0625 =
  // 32. The merge area below is a cell count already, so its world size grows with the cell size.
  cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
  cfg.mergeRegionArea = 400;
  cfg.maxVertsPerPoly = 6;
  cfg.tileSize = s.tileCells;
  // Each tile is voxelised with a margin of its neighbours' ground. Without it the tile's edge
  // would be eroded as if it were a wall, and adjoining tiles would not meet. A radius of 2 cells
  // gives a border of 5, so a 64-cell tile is 74 cells wide.
  cfg.borderSize = cfg.walkableRadius + 3;
  cfg.width = cfg.tileSize + cfg.borderSize * 2;
  cfg.height = cfg.tileSize + cfg.borderSize * 2;
  cfg.detailSampleDist = 6.f * cfg.cs;
  cfg.detailSampleMaxError = cfg.ch;
  const float tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
  cfg.bmin[0] = worldMin[0] + static_cast<float>(tx) * tileWorld;
  cfg.bmin[1] = worldMin[1];
  cfg.bmin[2] = worldMin[2] + static_cast<float>(tz) * tileWorld;
  cfg.bmax[0] = cfg.bmin[0] + tileWorld;
  cfg.bmax[1] = worldMax[1];
  cfg.bmax[2] = cfg.bmin[2] + tileWorld;
  const float pad = static_cast<float>(cfg.borderSize) * cfg.cs;
  cfg.bmin[0] -= pad, cfg.bmin[2] -= pad, cfg.bmax[0] += pad, cfg.bmax[2] += pad;

  std::vector<int> tris;
  const auto& bounds = *in.triBounds;
  for (size_t t = 0; t < in.tris->size() / 3; ++t) {
    const float* b = &bounds[t * 4];
    // Tested against the padded bounds, so a triangle near a seam goes into several tiles.
    if (b[2] < cfg.bmin[0] || b[0] > cfg.bmax[0] || b[3] < cfg.bmin[2] || b[1] > cfg.bmax[2]) continue;
    tris.insert(tris.end(), in.tris->begin() + static_cast<long>(t * 3), in.tris->begin() + static_cast<long>(t * 3 + 3));
  }
  if (tris.empty()) return true;
  const int nt = static_cast<int>(tris.size() / 3);
  const int nv = static_cast<int>(in.verts->size() / 3);

  // Context, height fields and meshes are local to this call, so tiles built on different threads
  // share nothing but their input.
  rcContext ctx(false);
  RcPtr<rcHeightfield> hf(rcAllocHeightfield());
  if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    error = "navigation mesh: out of memory for a tile's height field";
    return false;
  }
  // Zero is Recast's unwalkable area. The marking step raises only triangles within the slope
  // limit; the others are still rasterised, as obstacles.
  std::vector<unsigned char> areas(static_cast<size_t>(nt), 0);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, in.verts->data(), nv, tris.data(), nt, areas.data());
  if (!rcRasterizeTriangles(&ctx, in.verts->data(), nv, tris.data(), areas.data(), nt, *hf, cfg.walkableClimb)) {
    error = "navigation mesh: rasterising failed";
    return false;
  }
  // The order counts: the first pass can make spans walkable again, so run after the ledge pass it
  // would undo part of that pass's work.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);
  RcPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf)) {
    error = "navigation mesh: compacting a tile failed";
    return false;
  }
  // The compact field has all that the later steps need. Dropping the voxels here keeps memory
  // down while several tiles are in progress.
  hf.reset();
  // Each step reads the one before: the distance field must see the eroded area, and the regions
  // grow from the distance field. Passing the border size keeps the margin out of the walkable
  // regions.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
      !rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) {
    error = "navigation mesh: building a tile's regions failed";
    return false;
  }
  RcPtr<rcContourSet> cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
    error = "navigation mesh: building a tile's contours failed";
    return false;
  }
  // A tile can hold triangles and still have no ground, for instance when they are all too steep.
  // It leaves out.data null, which Build skips.
  if (cset->nconts == 0) return true;
  RcPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) {
    error = "navigation mesh: a tile has too many vertices; use a larger cell size or smaller tiles";
    return false;
  }
  RcPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
  if (!dmesh ||
      !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
    error = "navigation mesh: building a tile's detail mesh failed";
    return false;
  }
  if (pmesh->npolys == 0) return true;
  // A polygon's index must fit the bits that Build left for it in the polygon id.
  if (pmesh->npolys > maxPolys) {
    error = "navigation mesh: a tile has more polygons than fit its ids; use smaller tiles";
    return false;
  }
  // The area becomes 0 to go with bit 0 of an area mask, but it is the flag that queries test: a
  // polygon whose flags stayed 0 would pass no filter.
  for (int i = 0; i < pmesh->npolys; ++i) {
    if (pmesh->areas[i] == RC_WALKABLE_AREA) pmesh->areas[i] = 0;
    pmesh->flags[i] = kWalkableFlag;
  }
  dtNavMeshCreateParams p{};
  p.verts = pmesh->verts;
  p.vertCount = pmesh->nverts;
  p.polys = pmesh->polys;
  p.polyAreas = pmesh->areas;
  p.polyFlags = pmesh->flags;
  p.polyCount = pmesh->npolys;
  p.nvp = pmesh->nvp;
  p.detailMeshes = dmesh->meshes;
  p.detailVerts = dmesh->verts;
  p.detailVertsCount = dmesh->nverts;
  p.detailTris = dmesh->tris;
  p.detailTriCount = dmesh->ntris;
  // These three are in world units, unlike the cell counts in cfg. Detour's tileY below is the
  // grid's second axis, which is z in the world.
  p.walkableHeight = s.agentHeight;
  p.walkableRadius = s.agentRadius;
  p.walkableClimb = s.maxClimb;
  p.tileX = tx;
  p.tileY = tz;
  p.tileLayer = 0;
  // Taken from the polygon mesh because Recast has removed the border from its bounds by then;
  // cfg.bmin still includes it and would shift the tile off its grid place.
  rcVcopy(p.bmin, pmesh->bmin);
  rcVcopy(p.bmax, pmesh->bmax);
  p.cs = cfg.cs;
  p.ch = cfg.ch;
  p.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&p, &data, &size)) {
    error = "navigation mesh: a tile's data could not be made";
    return false;
  }
  out = {data, size};
  return true;
}

}  // namespace

NavMesh::NavMesh(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here, where Impl is a complete type, as unique_ptr needs to delete it.
NavMesh::~NavMesh() = default;

// The result holds either a mesh or an error text. Settings and source are checked first, since
// Recast indexes vertices unchecked and converts sizes to int.
NavMesh::BuildResult NavMesh::Build(const NavMeshSource& source, const NavMeshBuildSettings& given) {
  BuildResult result;
  auto fail = [&](std::string e) {
    result.error = std::move(e);
    return result;
  };
  NavMeshBuildSettings s = given;
  // NaN makes each < or >= comparison false, so the range tests alone would let it through.
  auto bad = [](float v) { return !std::isfinite(v); };
  if (bad(s.agentRadius) || s.agentRadius < 0) return fail("navigation mesh: agent radius must be 0 or more");
  if (bad(s.agentHeight) || s.agentHeight <= 0) return fail("navigation mesh: agent height must be above 0");
  if (bad(s.maxClimb) || s.maxClimb < 0) return fail("navigation mesh: max climb must be 0 or more");
  if (bad(s.maxSlope) || s.maxSlope < 0 || s.maxSlope >= 90)
    return fail("navigation mesh: max slope must be at least 0 and below 90 degrees");
  if (bad(s.cellSize) || bad(s.cellHeight) || s.cellSize < 0 || s.cellHeight < 0)
    return fail("navigation mesh: cell sizes must be 0 (automatic) or more");
  if (s.tileCells < 16 || s.tileCells > 1024) return fail("navigation mesh: tiles must be 16 to 1024 cells");
  if (bad(s.minRegionArea) || s.minRegionArea < 0) return fail("navigation mesh: min region area must be 0 or more");
  // Zero means automatic: a radius of 0.5 gives cells of 0.25 and a cell height of 0.125, while a
  // radius of 0.05 is held at 0.05. The filled-in values are the ones settings() later returns.
  if (s.cellSize == 0) s.cellSize = std::max(0.05f, s.agentRadius / 2);
  if (s.cellHeight == 0) s.cellHeight = s.cellSize / 2;
  if (s.cellSize < 0.01f || s.cellHeight < 0.01f) return fail("navigation mesh: cells below 1 cm are not supported");

  const auto& verts = source.vertices();
  const auto& tris = source.indices();
  if (tris.empty()) return fail("navigation mesh: the source has no triangles");
  const int nv = static_cast<int>(verts.size() / 3);
  for (size_t i = 0; i < verts.size(); ++i) {
    if (!std::isfinite(verts[i])) return fail("navigation mesh: vertex " + std::to_string(i / 3) + " is not finite");
  }
  for (size_t i = 0; i < tris.size(); ++i) {
    // Also catches the -1 that AddTriangles stores for a bad index.
    if (tris[i] < 0 || tris[i] >= nv)
      return fail("navigation mesh: triangle " + std::to_string(i / 3) + " names a vertex out of range");
  }
  float bmin[3], bmax[3];
  rcCalcBounds(verts.data(), nv, bmin, bmax);
  // Room above the highest surface for an agent standing on it.
  bmax[1] += s.agentHeight;
  // Checked in double before Recast turns the extent into int cell counts.
  const double cellsX = (static_cast<double>(bmax[0]) - bmin[0]) / s.cellSize;
  const double cellsZ = (static_cast<double>(bmax[2]) - bmin[2]) / s.cellSize;
  if (cellsX > 4e6 || cellsZ > 4e6)
    return fail("navigation mesh: the area is too large for the cell size (over 4,000,000 cells across)");
  int gw = 0, gh = 0;
  rcCalcGridSize(bmin, bmax, s.cellSize, &gw, &gh);
  // Rounds up so that a part tile at the far edge is kept: 130 cells in tiles of 64 make 3.
  const int tw = (gw + s.tileCells - 1) / s.tileCells;
  const int th = (gh + s.tileCells - 1) / s.tileCells;
  const long tiles = static_cast<long>(std::max(tw, 1)) * std::max(th, 1);
  // Polygon ids are 32 bits: tile and polygon bits share 22 of them.
  int tileBits = 0;
  while ((1L << tileBits) < tiles) ++tileBits;
  if (tileBits > 14)
    return fail("navigation mesh: the area needs " + std::to_string(tiles) +
                " tiles, more than 16384; use a larger cell size or more cells per tile");
  // More tiles leave less room for polygons: 5 tiles take 3 bits and leave min(19, 16) = 16, or
  // 65536 polygons a tile, while 16384 tiles take 14 and leave 8, or 256.
  const int polyBits = std::min(22 - tileBits, 16);

  // Worked out once here, because every tile tests every triangle against its own bounds.
  std::vector<float> triBounds;
  triBounds.reserve(tris.size() / 3 * 4);
  for (size_t t = 0; t < tris.size(); t += 3) {
    float mnx = INFINITY, mnz = INFINITY, mxx = -INFINITY, mxz = -INFINITY;
    for (int k = 0; k < 3; ++k) {
      const float* v = &verts[static_cast<size_t>(tris[t + static_cast<size_t>(k)]) * 3];
      mnx = std::min(mnx, v[0]), mxx = std::max(mxx, v[0]), mnz = std::min(mnz, v[2]), mxz = std::max(mxz, v[2]);
    }
    triBounds.insert(triBounds.end(), {mnx, mnz, mxx, mxz});
  }

  // Owns the Detour objects from the moment they are allocated, so each failing return below frees
  // them.
  auto impl = std::make_unique<Impl>();
  impl->settings = s;
  impl->nav = dtAllocNavMesh();
  impl->query = dtAllocNavMeshQuery();
  if (!impl->nav || !impl->query) return fail("navigation mesh: out of memory");
  dtNavMeshParams params{};
  // Origin and tile size must equal those BuildTile uses, since Detour finds a position's tile by
  // dividing by them.
  rcVcopy(params.orig, bmin);
  params.tileWidth = static_cast<float>(s.tileCells) * s.cellSize;
  params.tileHeight = params.tileWidth;
  params.maxTiles = 1 << tileBits;
  params.maxPolys = 1 << polyBits;
  if (dtStatusFailed(impl->nav->init(&params))) return fail("navigation mesh: could not be set up");

  // Tiles are voxelised apart from each other, on several threads (the plaza's take
  // about 10 ms on one), then added in row order, so the mesh is the same either way.
  const TileInput in{&verts, &tris, &triBounds};
  const int columns = std::max(tw, 1);
  const int count = columns * std::max(th, 1);
  std::vector<TileData> built(static_cast<size_t>(count));
  std::vector<std::string> errors(static_cast<size_t>(count));
  // One char per tile, not vector<bool>: its packed bits would have threads writing to the same
  // byte.
  std::vector<char> failed(static_cast<size_t>(count), 0);
  std::atomic<int> next{0};
  auto work = [&] {
    // The shared counter gives each index to one thread, which writes only that index's slots, so
    // no lock is needed.
    for (int i = next++; i < count; i = next++) {
      const auto at = static_cast<size_t>(i);
      // Index i runs along the rows: with 4 columns, tile 6 is column 2 of row 1.
      failed[at] = !BuildTile(in, s, bmin, bmax, i % columns, i / columns, params.maxPolys, built[at], errors[at]);
    }
  };
  // hardware_concurrency may return 0, which the clamp raises to 1. Three tiles on a 16-core
  // machine use min(3, 4) = 3 threads, the calling one included.
  const int threads = std::min(count, std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kMostBuildThreads));
  {
    // The jthreads join when this block closes, so the slots are complete before the loop below
    // reads them.
    std::vector<std::jthread> helpers;
    for (int t = 1; t < threads; ++t) helpers.emplace_back(work);
    work();
  }
  std::string error;
  // Goes on after an error, because data not handed to the mesh must still be freed here. The
  // error kept is the first in tile order, whichever thread ended first.
  for (size_t i = 0; i < built.size(); ++i) {
    if (error.empty() && failed[i]) error = errors[i];
    if (!built[i].data) continue;
    if (!error.empty() || dtStatusFailed(impl->nav->addTile(built[i].data, built[i].size, DT_TILE_FREE_DATA, 0, nullptr))) {
      dtFree(built[i].data);
      if (error.empty()) error = "navigation mesh: a tile could not be added";
    }
  }
  if (!error.empty()) return fail(error);
  for (int i = 0; i < impl->nav->getMaxTiles(); ++i) {
    // The cast selects Detour's public const overload. The slot count is a power of two, so slots
    // past the last tile have no header, as do those of empty tiles.
    const dtMeshTile* tile = static_cast<const dtNavMesh*>(impl->nav)->getTile(i);
    if (tile && tile->header) impl->polygons += tile->header->polyCount;
  }
  if (impl->polygons == 0) return fail("navigation mesh: nothing in the source is walkable for this agent");
  if (dtStatusFailed(impl->query->init(impl->nav, kQueryNodes))) return fail("navigation mesh: query set-up failed");
  Bounds b;
  b.SetMinMax({bmin[0], bmin[1], bmin[2]}, {bmax[0], bmax[1], bmax[2]});
  impl->bounds = b;
  // Radius 0.5 and height 2 search 1 to each side and 2 up and down. The cell size keeps the box
  // from being flat when the radius is 0.
  const float r = std::max(s.agentRadius, s.cellSize);
  impl->halfExtents[0] = 2 * r;
  impl->halfExtents[1] = s.agentHeight;
  impl->halfExtents[2] = 2 * r;
  result.mesh = std::shared_ptr<NavMesh>(new NavMesh(std::move(impl)));
  return result;
}

const NavMeshBuildSettings& NavMesh::settings() const { return impl_->settings; }
Bounds NavMesh::bounds() const { return impl_->bounds; }
int NavMesh::polygonCount() const { return impl_->polygons; }

// An estimate of the mesh's memory, which NavMeshCache::Add counts as part of an entry's cost.
size_t NavMesh::byteSize() const {
  size_t bytes = sizeof(Impl) + impl_->polys.size() * sizeof(dtPolyRef) + impl_->corners.size() * sizeof(float);
  // The query's node pool and open list.
  bytes += static_cast<size_t>(kQueryNodes) * (sizeof(dtNode) + sizeof(dtNode*) + sizeof(dtNodeIndex));
  const dtNavMesh* nav = impl_->nav;
  for (int i = 0; i < nav->getMaxTiles(); ++i) {
    const dtMeshTile* tile = nav->getTile(i);
    if (tile && tile->header) bytes += static_cast<size_t>(tile->dataSize);
  }
  return bytes;
}

// Snaps both ends to polygons, finds the chain of polygons between them, then pulls a straight
// line of corners through it. Every failing return leaves the path without corners.
bool NavMesh::CalculatePath(Vector3 from, Vector3 to, int areaMask, NavMeshPath& path) const {
  path.ClearCorners();
  if (!from.IsFinite() || !to.IsFinite()) return false;
  const dtQueryFilter filter = impl_->Filter(areaMask);
  float start[3], end[3];
  const dtPolyRef startRef = impl_->Nearest(from, filter, impl_->halfExtents, start);
  const dtPolyRef endRef = impl_->Nearest(to, filter, impl_->halfExtents, end);
  if (!startRef || !endRef) return false;
  // Scratch shared through impl_ even though the method is const: Raycast writes to the same
  // buffer, so the contents hold only until the next query.
  std::vector<dtPolyRef>& polys = impl_->polys;
  int count = 0;
  const dtStatus st = impl_->query->findPath(startRef, endRef, start, end, &filter, polys.data(), &count, kMaxPathPolys);
  if (dtStatusFailed(st) || count == 0) return false;
  // The second test also covers a chain cut off at kMaxPathPolys, whose last polygon is not the
  // target's.
  const bool partial = dtStatusDetail(st, DT_PARTIAL_RESULT) || polys[static_cast<size_t>(count - 1)] != endRef;
  float target[3] = {end[0], end[1], end[2]};
  // Moves the target to the point of the last reached polygon nearest to it, so a goal across a
  // gap gives a path ending at the gap's edge.
  if (partial) impl_->query->closestPointOnPoly(polys[static_cast<size_t>(count - 1)], end, target, nullptr);
  std::vector<float>& corners = impl_->corners;
  int n = 0;
  if (dtStatusFailed(impl_->query->findStraightPath(start, target, polys.data(), count, corners.data(), nullptr,
                                                    nullptr, &n, kMaxCorners)) ||
      n == 0)
    return false;
  // The first corner is the snapped start, which NavAgent::Plan relies on when it sets next_ to 1.
  for (int i = 0; i < n; ++i) path.corners.emplace_back(corners[static_cast<size_t>(i) * 3],
                                                        corners[static_cast<size_t>(i) * 3 + 1],
                                                        corners[static_cast<size_t>(i) * 3 + 2]);
  path.status = partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
  return true;
}

bool NavMesh::SamplePosition(Vector3 point, NavMeshHit& hit, float maxDistance, int areaMask) const {
  hit = {};
  // Written as !(>= 0) so that NaN is refused along with negative distances. Infinity passes and
  // is capped just below for the search box.
  if (!point.IsFinite() || !(maxDistance >= 0)) return false;
  const dtQueryFilter filter = impl_->Filter(areaMask);
  const float d = std::min(maxDistance, 1e6f);
  const float extents[3] = {d, d, d};
  float nearest[3];
  if (!impl_->Nearest(point, filter, extents, nearest)) return false;
  const Vector3 p{nearest[0], nearest[1], nearest[2]};
  const float dist = (p - point).magnitude();
  // The box reaches further at its corners than the distance allows: with a limit of 1, a point
  // 0.9 off on each axis is in the box but about 1.56 away.
  if (dist > maxDistance) return false;
  hit.hit = true;
  hit.position = p;
  hit.normal = Vector3::Up();
  hit.distance = dist;
  return true;
}

// True means that an edge of the mesh stops the way. False covers both a clear way, where position
// and distance are filled in, and a query that could not run, where hit stays at its defaults.
bool NavMesh::Raycast(Vector3 from, Vector3 to, NavMeshHit& hit, int areaMask) const {
  hit = {};
  if (!from.IsFinite() || !to.IsFinite()) return false;
  const dtQueryFilter filter = impl_->Filter(areaMask);
  float start[3];
  const dtPolyRef startRef = impl_->Nearest(from, filter, impl_->halfExtents, start);
  if (!startRef) return false;
  const float end[3] = {to.x, to.y, to.z};
  std::vector<dtPolyRef>& visited = impl_->polys;
  dtRaycastHit rh{};
  rh.path = visited.data();
  rh.maxPath = kMaxPathPolys;
  if (dtStatusFailed(impl_->query->raycast(startRef, start, end, &filter, 0, &rh))) return false;
  const Vector3 s{start[0], start[1], start[2]};
  if (rh.t == FLT_MAX || rh.t >= 1.f) {
    // The ray ignores height, so the end's y may be off the ground; the last visited polygon
    // supplies the point on the mesh.
    float onMesh[3] = {end[0], end[1], end[2]};
    if (rh.pathCount > 0) impl_->query->closestPointOnPoly(visited[static_cast<size_t>(rh.pathCount - 1)], end, onMesh, nullptr);
    hit.position = {onMesh[0], onMesh[1], onMesh[2]};
    hit.distance = (hit.position - s).magnitude();
    return false;
  }
  hit.hit = true;
  // t is the fraction of the way from the snapped start: from x 0 to x 10, a t of 0.3 gives x 3.
  // The height is interpolated along that line, not read from the mesh.
  hit.position = s + (Vector3{end[0], end[1], end[2]} - s) * rh.t;
  hit.normal = {rh.hitNormal[0], rh.hitNormal[1], rh.hitNormal[2]};
  hit.distance = (hit.position - s).magnitude();
  return true;
}

bool NavMesh::RandomPointInRadius(Vector3 center, float radius, Xorshift128& rng, Vector3& out, int areaMask) const {
  if (!center.IsFinite() || !std::isfinite(radius) || radius < 0) return false;
  const dtQueryFilter filter = impl_->Filter(areaMask);
  float start[3];
  const dtPolyRef startRef = impl_->Nearest(center, filter, impl_->halfExtents, start);
  if (!startRef) return false;
  // Saved and put back so that gRandom does not outlive the caller's generator. The loop leaves by
  // break, not return, so that the restore below is reached.
  Xorshift128* previous = gRandom;
  gRandom = &rng;
  bool found = false;
  // Detour picks among the polygons that touch the circle, so a point may fall
  // outside it: draw again (a bounded number of times).
  for (int attempt = 0; attempt < 32 && !found; ++attempt) {
    dtPolyRef ref = 0;
    float p[3];
    if (dtStatusFailed(impl_->query->findRandomPointAroundCircle(startRef, start, radius, &filter, DrawRandom, &ref, p)))
      break;
    const float dx = p[0] - center.x, dz = p[2] - center.z;
    // Measured flat, from the centre as given and not from its snapped point. If all 32 draws fall
    // outside, the result is false even though the circle may touch the mesh.
    if (dx * dx + dz * dz <= radius * radius) {
      out = {p[0], p[1], p[2]};
      found = true;
    }
  }
  gRandom = previous;
  return found;
}

/* MESHES KEPT */

namespace {

uint64_t HashOf(const NavMeshSource& source, const NavMeshBuildSettings& settings) {
  // Word by word: only a first test, an equal hash is compared in full.
  uint64_t h = 0x9E3779B97F4A7C15ull;
  auto mix = [&h](const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
      uint64_t w;
      std::memcpy(&w, p + i, 8);
      h = (h ^ w) * 0xFF51AFD7ED558CCDull;
      h ^= h >> 29;
    }
    for (; i < size; ++i) h = (h ^ p[i]) * 0xC4CEB9FE1A85EC53ull;
    // The length is mixed in too, so the same bytes split differently between vertices and indices
    // change the hash.
    h ^= size;
  };
  mix(source.vertices().data(), source.vertices().size() * sizeof(float));
  mix(source.indices().data(), source.indices().size() * sizeof(int));
  // Copying the fields into an array of floats keeps any padding in the struct out of the hash.
  const float fields[] = {settings.agentRadius, settings.agentHeight, settings.maxClimb, settings.maxSlope,
                          settings.cellSize,    settings.cellHeight,  static_cast<float>(settings.tileCells),
                          settings.minRegionArea};
  mix(fields, sizeof(fields));
  return h;
}

// The sizes are compared first, so memcmp never reads past the shorter array. Comparing bits makes
// 0.0 and -0.0 differ, which costs at most a rebuild.
bool SameBits(const NavMeshSource& a, const NavMeshSource& b) {
  return a.vertices().size() == b.vertices().size() && a.indices().size() == b.indices().size() &&
         std::memcmp(a.vertices().data(), b.vertices().data(), a.vertices().size() * sizeof(float)) == 0 &&
         std::memcmp(a.indices().data(), b.indices().data(), a.indices().size() * sizeof(int)) == 0;
}

size_t SourceBytes(const NavMeshSource& source) {
  return sizeof(NavMeshSource) + source.vertices().size() * sizeof(float) + source.indices().size() * sizeof(int);
}

}  // namespace

NavMeshCache& NavMeshCache::Current() { return FrameLoop::Current().Service<NavMeshCache>(); }

// The hash is tested first to spare most full comparisons. Settings must be those given to Add:
// with automatic cell sizes, a mesh's own settings() hold the filled-in values and would not
// match.
std::shared_ptr<NavMesh> NavMeshCache::Find(const NavMeshSource& source, const NavMeshBuildSettings& settings) {
  const uint64_t hash = HashOf(source, settings);
  const Entry* entry = entries_.Find([&](const Entry& e) {
    return e.hash == hash && e.settings == settings && SameBits(*e.source, source);
  });
  return entry ? entry->mesh : nullptr;
}

void NavMeshCache::Add(std::shared_ptr<const NavMeshSource> source, const NavMeshBuildSettings& settings,
                       std::shared_ptr<NavMesh> mesh) {
  if (!source || !mesh) return;
  const uint64_t hash = HashOf(*source, settings);
  // Removing an equal entry first leaves a single one per source and settings, with the newest
  // mesh.
  entries_.Remove([&](const Entry& e) { return e.hash == hash && e.settings == settings && SameBits(*e.source, *source); });
  // Must come before the next line, whose moves leave source and mesh empty.
  const size_t bytes = SourceBytes(*source) + mesh->byteSize();
  entries_.Add(Entry{hash, std::move(source), settings, std::move(mesh)}, bytes);
}

/* CURRENT MESH */

void Navigation::SetMesh(std::shared_ptr<NavMesh> mesh) { FrameLoop::Current().Service<NavState>().mesh = std::move(mesh); }

void Navigation::ReleaseMesh(const std::shared_ptr<NavMesh>& mesh) {
  // FindService: a loop shutting down has no services left to make.
  auto* state = FrameLoop::Current().FindService<NavState>();
  // Clears only the mesh it was asked to: if another has become current since, that one stays.
  if (state && mesh && state->mesh == mesh) state->mesh.reset();
}

const std::shared_ptr<NavMesh>& Navigation::mesh() { return FrameLoop::Current().Service<NavState>().mesh; }

bool Navigation::CalculatePath(Vector3 from, Vector3 to, int areaMask, NavMeshPath& path) {
  // Cleared here as well, so that without a current mesh the caller does not keep corners from an
  // earlier path.
  path.ClearCorners();
  const auto& m = mesh();
  return m && m->CalculatePath(from, to, areaMask, path);
}

bool Navigation::SamplePosition(Vector3 point, NavMeshHit& hit, float maxDistance, int areaMask) {
  hit = {};
  const auto& m = mesh();
  return m && m->SamplePosition(point, hit, maxDistance, areaMask);
}

}  // namespace engine
