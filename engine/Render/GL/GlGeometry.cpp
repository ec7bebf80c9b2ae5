/*
 * Builds, on the CPU, the vertices the renderer uploads: plain meshes, meshes bent by blend shapes
 * and bones, and the ribbons and quads of lines, trails and particles. DeformedVertices starts
 * from MeshVertices and works on that copy in place. Lines and trails first become StripPoints,
 * which AppendRibbon widens towards the eye; particles go straight to quads. Both append to a
 * shared Strip, so their indices start from the vertices already there. Trail and particle states
 * keep their points between frames: Advance moves them on, and the const methods only read them.
 */
#include "engine/Render/GL/GlGeometry.h"

#include "engine/Render/LineRenderer.h"
#include "engine/Render/Mesh.h"
#include "engine/Render/ParticleRenderer.h"
#include "engine/Render/Renderer.h"
#include "engine/Render/TrailRenderer.h"
#include "engine/Scene/Transform.h"

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>

#include <algorithm>
#include <cmath>

namespace engine::gl::detail {

namespace {

void Put(float* dst, glm::vec3 v) {
  dst[0] = v.x;
  dst[1] = v.y;
  dst[2] = v.z;
}

glm::vec3 Get3(const float* src) { return {src[0], src[1], src[2]}; }

Vertex MakeVertex(glm::vec3 p, glm::vec3 n, float u, float v, const Color& c) {
  Vertex out{};
  Put(out.position, p);
  Put(out.normal, n);
  out.uv[0] = u;
  out.uv[1] = v;
  out.color[0] = c.r;
  out.color[1] = c.g;
  out.color[2] = c.b;
  out.color[3] = c.a;
  return out;
}

// Area-weighted smooth normals for meshes that come without any.
void FillNormals(const Mesh& mesh, std::vector<Vertex>& out) {
  std::vector<glm::vec3> acc(out.size(), glm::vec3(0));
  for (int s = 0; s < mesh.subMeshCount(); ++s) {
    const auto& tri = mesh.GetTriangles(s);
    // A trailing one or two indices that make no whole triangle are passed over.
    for (size_t i = 0; i + 2 < tri.size(); i += 3) {
      const auto a = static_cast<size_t>(tri[i]), b = static_cast<size_t>(tri[i + 1]),
                 c = static_cast<size_t>(tri[i + 2]);
      const glm::vec3 pa = Get3(out[a].position), pb = Get3(out[b].position), pc = Get3(out[c].position);
      // Engine triangles wind clockwise seen from their front in this left-handed
      // frame, so (b - a) × (c - a) points out of the front face.
      const glm::vec3 n = glm::cross(pb - pa, pc - pa);
      // The cross product is left at full length, twice the triangle's area, so that large faces
      // pull the shared normal harder than slivers.
      acc[a] += n;
      acc[b] += n;
      acc[c] += n;
    }
  }
  for (size_t i = 0; i < out.size(); ++i) {
    const float len = glm::length(acc[i]);
    // A vertex that no triangle uses, or whose faces cancel out, has no direction to normalise and
    // gets straight up instead of a division by zero.
    Put(out[i].normal, len > 0 ? acc[i] / len : glm::vec3(0, 1, 0));
  }
}

}  // namespace

std::vector<Vertex> MeshVertices(const Mesh& mesh) {
  const auto& pos = mesh.vertices();
  const auto& nrm = mesh.normals();
  const auto& uv = mesh.uv();
  const auto& col = mesh.colors();
  std::vector<Vertex> out(pos.size());
  for (size_t i = 0; i < pos.size(); ++i) {
    Vertex& v = out[i];
    Put(v.position, pos[i].ToGlm());
    // Each optional array is either empty or holds an entry for every position: it is indexed by
    // the vertex without a further check.
    if (!nrm.empty()) Put(v.normal, nrm[i].ToGlm());
    if (!uv.empty()) {
      v.uv[0] = uv[i].x;
      v.uv[1] = uv[i].y;
    }
    const Color c = col.empty() ? Color::White() : col[i];
    v.color[0] = c.r;
    v.color[1] = c.g;
    v.color[2] = c.b;
    v.color[3] = c.a;
  }
  // Last, because the normals are summed from the positions written to out above.
  if (nrm.empty()) FillNormals(mesh, out);
  return out;
}

std::vector<Vertex> DeformedVertices(const Mesh& mesh, const SkinnedModelRenderer& renderer, bool& worldSpace) {
  std::vector<Vertex> out = MeshVertices(mesh);
  // Morph targets first, in the mesh's own space.
  const auto& shapes = mesh.blendShapes();
  for (size_t s = 0; s < shapes.size(); ++s) {
    const float w = renderer.GetBlendShapeWeight(static_cast<int>(s));
    // The weight multiplies the deltas directly: at 0.5 a delta of 2 moves the vertex by 1, and at
    // 0 the whole shape can be skipped.
    if (w == 0.f) continue;
    const auto& shape = shapes[s];
    for (size_t i = 0; i < out.size() && i < shape.deltaVertices.size(); ++i) {
      const Vector3 d = shape.deltaVertices[i];
      out[i].position[0] += d.x * w;
      out[i].position[1] += d.y * w;
      out[i].position[2] += d.z * w;
      if (i < shape.deltaNormals.size()) {
        const Vector3 dn = shape.deltaNormals[i];
        out[i].normal[0] += dn.x * w;
        out[i].normal[1] += dn.y * w;
        out[i].normal[2] += dn.z * w;
      }
    }
  }
  worldSpace = false;
  const auto& weights = mesh.boneWeights();
  const auto& bones = renderer.bones();
  const auto& binds = renderer.bindPoses();
  // Without bones the vertices stay in object space and worldSpace stays false, which tells the
  // caller to apply the renderer's matrix itself.
  if (weights.empty() || bones.empty()) return out;
  worldSpace = true;
  // Each bone's skin matrix: mesh space at bind time to world space now. A missing
  // bone (or bind pose) keeps the renderer's own pose for its share.
  const glm::mat4 rendererPose = renderer.owner() ? renderer.transform().localToWorldMatrix().ToGlm() : glm::mat4(1);
  // Filled with the renderer's pose first, so a bone skipped below already has its substitute.
  std::vector<glm::mat4> skin(bones.size(), rendererPose);
  for (size_t b = 0; b < bones.size(); ++b) {
    if (auto* bone = bones[b].Get(); bone && b < binds.size())
      skin[b] = bone->localToWorldMatrix().ToGlm() * binds[b].ToGlm();
  }
  for (size_t i = 0; i < out.size() && i < weights.size(); ++i) {
    const BoneWeight& bw = weights[i];
    glm::mat4 m(0);
    float total = 0;
    for (int k = 0; k < 4; ++k) {
      const float w = bw.weight[static_cast<size_t>(k)];
      if (w <= 0) continue;
      const int index = bw.boneIndex[static_cast<size_t>(k)];
      m += (index >= 0 && static_cast<size_t>(index) < skin.size() ? skin[static_cast<size_t>(index)] : rendererPose) *
           w;
      // Weights of 0.5 and 0.3 make a total of 0.8; dividing the summed matrix by it gives them
      // shares of 0.625 and 0.375.
      total += w;
    }
    // Weights that do not add up to one are normalised; none at all follow the renderer.
    m = total > 0 ? m / total : rendererPose;
    Put(out[i].position, glm::vec3(m * glm::vec4(Get3(out[i].position), 1)));
    // The 3x3 part leaves out the translation, which must not shift a direction.
    Put(out[i].normal, glm::mat3(m) * Get3(out[i].normal));
  }
  // Vertices past the weights' count follow the renderer.
  for (size_t i = weights.size(); i < out.size(); ++i) {
    Put(out[i].position, glm::vec3(rendererPose * glm::vec4(Get3(out[i].position), 1)));
    Put(out[i].normal, glm::mat3(rendererPose) * Get3(out[i].normal));
  }
  return out;
}

void AppendRibbon(const std::vector<StripPoint>& points, bool loop, Vector3 eye, Strip& out) {
  const size_t n = points.size();
  if (n < 2) return;
  // The strip may already hold other ribbons; indices count from here.
  const auto base = static_cast<uint32_t>(out.vertices.size());
  // A loop visits its first point again at the end to close the band: 3 points give 4 stops, 8
  // vertices and 18 indices.
  const size_t count = loop ? n + 1 : n;
  float length = 0;
  for (size_t i = 0; i < count; ++i) {
    const StripPoint& p = points[i % n];
    const glm::vec3 pos = p.position.ToGlm();
    // The ends of an open line use themselves as the neighbour they lack, so their tangent comes
    // from one side. In a loop the first and the closing stop get the same neighbours and meet
    // without a kink.
    const glm::vec3 prev = points[(i == 0 ? (loop ? n - 1 : 0) : i - 1) % n].position.ToGlm();
    const glm::vec3 next = points[(i + 1 >= count && !loop) ? n - 1 : (i + 1) % n].position.ToGlm();
    glm::vec3 tangent = next - prev;
    // Neighbours in the same place give no direction; any fixed one keeps the cross product
    // defined.
    if (glm::length(tangent) < 1e-6f) tangent = glm::vec3(1, 0, 0);
    const glm::vec3 toEye = eye.ToGlm() - pos;
    glm::vec3 side = glm::cross(tangent, toEye);
    const float sl = glm::length(side);
    // Seen exactly end on, the tangent and the eye direction are parallel and their cross product
    // vanishes, hence the fixed side.
    side = sl > 1e-6f ? side / sl : glm::vec3(0, 1, 0);
    const glm::vec3 normal = glm::length(toEye) > 1e-6f ? glm::normalize(toEye) : glm::vec3(0, 0, -1);
    // The u coordinate is the distance along the line in world units, so a texture repeats by
    // length and not by point.
    if (i > 0) length += glm::length(pos - points[(i - 1) % n].position.ToGlm());
    const float half = p.width * 0.5f;
    out.vertices.push_back(MakeVertex(pos - side * half, normal, length, 0, p.color));
    out.vertices.push_back(MakeVertex(pos + side * half, normal, length, 1, p.color));
  }
  // Two triangles for each gap between stops, both wound the same way and sharing the edge from a
  // + 1 to a + 2.
  for (uint32_t i = 0; i + 1 < count; ++i) {
    const uint32_t a = base + i * 2;
    out.indices.insert(out.indices.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
  }
}

namespace {

Color Lerp(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

std::vector<StripPoint> LinePoints(const LineRenderer& line) {
  const auto& pos = line.positions();
  std::vector<StripPoint> out;
  out.reserve(pos.size());
  const Matrix4 pose =
      line.useWorldSpace() || !line.owner() ? Matrix4::Identity() : line.transform().localToWorldMatrix();
  for (size_t i = 0; i < pos.size(); ++i) {
    // The blend goes by index, not by distance: 5 points get 0, 0.25, 0.5, 0.75 and 1. A lone
    // point gets 0 and avoids dividing by zero.
    const float t = pos.size() > 1 ? static_cast<float>(i) / static_cast<float>(pos.size() - 1) : 0.f;
    out.push_back({pose.MultiplyPoint3x4(pos[i]), line.startWidth() + (line.endWidth() - line.startWidth()) * t,
                   Lerp(line.startColor(), line.endColor(), t)});
  }
  return out;
}

void TrailState::Advance(const TrailRenderer& trail, Vector3 position, double now) {
  // The renderer counts its clears; a count that differs from the one seen last means the points
  // belong to an earlier run.
  if (trail.clearCount() != clearCount) {
    clearCount = trail.clearCount();
    points.clear();
  }
  while (!points.empty() && now - points.front().time > trail.time()) points.pop_front();
  // Tested after the ageing above, so a trail that stopped emitting still shrinks away.
  if (!trail.emitting()) return;
  if (points.empty() || (points.back().position - position).magnitude() >= trail.minVertexDistance())
    points.push_back({position, now});
}

std::vector<StripPoint> TrailState::Points(const TrailRenderer& trail, Vector3 position, double now) const {
  std::vector<StripPoint> out;
  // Keeps the division below defined for a trail whose time is zero.
  const float life = std::max(trail.time(), 1e-4f);
  auto add = [&](Vector3 p, double laid) {
    // Age 0 (at the object) has the start width and colour, the oldest the end's.
    const float t = std::clamp(static_cast<float>((now - laid) / life), 0.f, 1.f);
    out.push_back({p, trail.startWidth() + (trail.endWidth() - trail.startWidth()) * t,
                   Lerp(trail.startColor(), trail.endColor(), t)});
  };
  for (auto it = points.rbegin(); it != points.rend(); ++it) {
    // The newest laid point can lag behind the object by up to the minimum distance; the live
    // position closes that gap while the trail emits.
    if (it == points.rbegin() && trail.emitting() && (it->position - position).magnitude() > 1e-6f) add(position, now);
    add(it->position, it->time);
  }
  return out;
}

namespace {

float Random01(uint32_t& state) {
  // xorshift32: deterministic, so that a frame is the same on every run.
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  // The top 24 bits over 2^24 fit a float exactly, so the result reaches 0 but never 1. The state
  // must not be zero, since the shifts would keep it there.
  return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
}

}  // namespace

void ParticleState::Advance(const ParticleRenderer& fx, const Matrix4& pose, float dt) {
  if (fx.clearCount() != clearCount) {
    clearCount = fx.clearCount();
    particles.clear();
  }
  // A paused effect neither moves, ages nor emits, though a clear has already taken hold above.
  if (fx.isPaused()) return;
  for (auto& p : particles) {
    p.age += dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles, [](const Particle& p) { return p.age >= p.lifetime; });
  // A stopped effect lets its living particles fly on, as moved above, and forgets its debt so
  // that a restart begins from nothing.
  if (!fx.isPlaying()) {
    emitDebt = 0;
    playTime = 0;
    return;
  }
  playTime += dt;
  if (!fx.looping() && playTime > fx.duration()) return;
  // Fractions carry over: 30 a second at 0.05 s adds 1.5, which emits one particle and leaves 0.5
  // for the next frame.
  emitDebt += fx.emissionRate() * dt;
  const Vector3 origin = pose.MultiplyPoint3x4(Vector3::Zero());
  const Vector3 up = pose.MultiplyVector(Vector3::Up()).normalized();
  const Vector3 side = pose.MultiplyVector(Vector3::Right()).normalized();
  const Vector3 fwd = pose.MultiplyVector(Vector3::Forward()).normalized();
  constexpr float kConeRadians = 25.f * 3.14159265f / 180.f;
  while (emitDebt >= 1.f) {
    emitDebt -= 1.f;
    // The debt is paid even when the effect is full, so no burst follows once room appears.
    if (static_cast<int>(particles.size()) >= fx.maxParticles()) continue;
    const float angle = Random01(seed) * kConeRadians;
    const float around = Random01(seed) * 6.2831853f;
    const Vector3 dir = up * std::cos(angle) + (side * std::cos(around) + fwd * std::sin(around)) * std::sin(angle);
    // The lower bound on the lifetime keeps the fade's division by it defined.
    particles.push_back({origin, dir * fx.startSpeed(), 0.f, std::max(fx.startLifetime(), 1e-3f)});
  }
}

void ParticleState::AppendBillboards(const ParticleRenderer& fx, Vector3 right, Vector3 up, Strip& out) const {
  const float half = fx.startSize() * 0.5f;
  const glm::vec3 r = right.ToGlm() * half, u = up.ToGlm() * half;
  // Up cross right points back at the viewer in this left-handed frame: (0,1,0) × (1,0,0) is
  // (0,0,-1). All quads lie in the same plane direction and share it.
  const glm::vec3 normal = glm::normalize(glm::cross(up.ToGlm(), right.ToGlm()));
  for (const auto& p : particles) {
    Color c = fx.startColor();
    // Alpha falls in a straight line with age: 0.5 s into a life of 2 s leaves 0.75 of it.
    c.a *= 1.f - p.age / p.lifetime;
    const glm::vec3 at = p.position.ToGlm();
    const auto base = static_cast<uint32_t>(out.vertices.size());
    out.vertices.push_back(MakeVertex(at - r - u, normal, 0, 0, c));
    out.vertices.push_back(MakeVertex(at + r - u, normal, 1, 0, c));
    out.vertices.push_back(MakeVertex(at + r + u, normal, 1, 1, c));
    out.vertices.push_back(MakeVertex(at - r + u, normal, 0, 1, c));
    out.indices.insert(out.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
}

}  // namespace engine::gl::detail
