#pragma once
// The renderer's CPU side: vertices as the GPU takes them, skinning and morphing, and
// the camera-facing strips and billboards of lines, trails and particles. No GL here,
// so that it is testable and cheap to compile.

#include "engine/Math/Color.h"
#include "engine/Math/Matrix4.h"
#include "engine/Math/Vector3.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace engine {
class Mesh;
class SkinnedModelRenderer;
class LineRenderer;
class TrailRenderer;
class ParticleRenderer;
}  // namespace engine

namespace engine::gl::detail {

struct Vertex {
  float position[3];
  float normal[3];
  float uv[2];
  float color[4];
};

// The mesh's vertices; missing normals are made smooth from the triangles, missing
// colours white, missing uvs zero.
std::vector<Vertex> MeshVertices(const Mesh& mesh);

// The mesh's vertices after its renderer's blend shapes and bones. With bones the
// result is in world space (worldSpace set), else in the renderer's object space.
// Bones that are gone or out of range leave their share of the vertex where it was.
std::vector<Vertex> DeformedVertices(const Mesh& mesh, const SkinnedModelRenderer& renderer, bool& worldSpace);

// Geometry built on the CPU each frame, in world space.
struct Strip {
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;
  void Clear() {
    vertices.clear();
    indices.clear();
  }
};

// A polyline as a ribbon facing the eye: width and colour from start to end along it.
struct StripPoint {
  Vector3 position;
  float width;
  Color color;
};
void AppendRibbon(const std::vector<StripPoint>& points, bool loop, Vector3 eye, Strip& out);

std::vector<StripPoint> LinePoints(const LineRenderer& line);

// A trail's points, newest last, each with the time it was laid.
struct TrailState {
  struct Point {
    Vector3 position;
    double time;
  };
  std::deque<Point> points;
  int clearCount = 0;
  uint64_t frame = 0;
  // Lays the object's current position when it moved far enough, drops points older
  // than the trail's time.
  void Advance(const TrailRenderer& trail, Vector3 position, double now);
  std::vector<StripPoint> Points(const TrailRenderer& trail, Vector3 position, double now) const;
};

// A particle effect simulated from its settings: emission at the object's position
// in a cone about its up axis, straight flight, fading out over the lifetime.
struct ParticleState {
  struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age;
    float lifetime;
  };
  std::vector<Particle> particles;
  float emitDebt = 0;
  float playTime = 0;
  int clearCount = 0;
  uint32_t seed = 0x9e3779b9u;
  uint64_t frame = 0;
  void Advance(const ParticleRenderer& fx, const Matrix4& pose, float dt);
  // Quads facing the eye (camera right and up axes).
  void AppendBillboards(const ParticleRenderer& fx, Vector3 right, Vector3 up, Strip& out) const;
};

}  // namespace engine::gl::detail
