/*
 * Shows a voxel list as one merged mesh with a collider of the same shape, and can blow it up into
 * flying pieces. Initialize replaces the list and fills the mesh at once; AddVoxel appends to
 * merged_ and marks it dirty, and Apply uploads it at the late update, once for however many
 * voxels were added. inMesh_ tells that the geometry lies in the mesh alone and must be copied
 * back before anything is appended. The explosion runs on an object of its own, so it outlives the
 * cube.
 */
#include "Core/Players/Voxel/NovimCraftCube.h"

#include "Core/Players/Voxel/VoxelGeometry.h"
#include "Core/Services/Network/ProtoAPIService.h"

#include "engine/Core/Debug.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Math/Random.h"
#include "engine/Scene/SceneObject.h"

#include "novim-place.pb.h"

#include <algorithm>
#include <cmath>

namespace hv {

namespace {

constexpr float kBurstSeconds = 3.f;
constexpr float kFadeStart = 2.f;
constexpr float kGravity = -9.81f;

// The pieces of one explosion, flown, spun and faded together for 3 s, then gone.
class VoxelBurst : public engine::Behaviour {
 public:
  // The launch values stay fixed; each frame's pose and colour are worked out from them and the
  // elapsed time.
  struct Piece {
    engine::Ref<engine::SceneObject> object;
    std::shared_ptr<engine::Material> material;
    engine::Vector3 start, velocity, spin;
    engine::Color color;
  };
  std::vector<Piece> pieces;

 protected:
  void OnUpdate() override {
    elapsed_ += static_cast<float>(engine::Time::deltaTime());
    // Held at 3 s, so a long last frame does not carry the pieces past the end.
    const float t = std::min(elapsed_, kBurstSeconds);
    // Fast at first, then slowing: at 1.5 s the pieces have made 0.75 of their turn.
    const float spinShare = 1.f - (1.f - t / kBurstSeconds) * (1.f - t / kBurstSeconds);  // ease out, quadratic
    // Full until 2 s, 0.5 at 2.5 s and 0 at 3 s.
    const float alpha = std::clamp(1.f - (t - kFadeStart), 0.f, 1.f);
    for (Piece& p : pieces) {
      engine::SceneObject* o = p.object.Get();
      if (!o) continue;
      // Computed from the start and not added up frame by frame, so the path does not depend on
      // the frame rate. With an upward speed of 8, a piece is at 16 - 19.62 = -3.62 from its start
      // after 2 s.
      o->transform().SetPosition(p.start + p.velocity * t + engine::Vector3(0, 0.5f * kGravity * t * t, 0));
      o->transform().SetEulerDegrees(p.spin * spinShare);
      engine::Color c = p.color;
      c.a *= alpha;
      p.material->SetColor(c);
    }
    if (elapsed_ >= kBurstSeconds) {
      for (Piece& p : pieces) {
        if (auto* o = p.object.Get()) engine::Destroy(o);
      }
      engine::Destroy(&object());
    }
  }

 private:
  float elapsed_ = 0;
};

}  // namespace

void NovimCraftCube::OnCreate() { EnsureParts(); }

// The mesh marks the work as done, so repeated calls cost nothing and Initialize or AddVoxel may
// come before OnCreate. A renderer already on the object keeps its material; only one added here
// is given the vertex colour material.
void NovimCraftCube::EnsureParts() {
  if (mesh_) return;
  mesh_ = std::make_shared<engine::Mesh>();
  mesh_->SetName("NovimCraftCube");
  renderer_ = object().GetComponent<engine::ModelRenderer>();
  if (!renderer_) {
    renderer_ = object().AddComponent<engine::ModelRenderer>();
    renderer_->SetBaseMaterial(VoxelGeometry::VertexColorMaterial());
  }
  collider_ = object().GetComponent<engine::MeshCollider>();
  if (!collider_) collider_ = object().AddComponent<engine::MeshCollider>();
  renderer_->SetMesh(mesh_);
}

void NovimCraftCube::Append(Merged& into, const VoxelData& voxel, int number, bool rotate, uint8_t hidden) {
  // Each voxel is a little larger than the one before, so faces of overlapping voxels do not share
  // one plane and flicker. Number 100 adds 0.01 to each side length.
  const float grow = 0.0001f * static_cast<float>(number);
  const engine::Matrix4 matrix =
      engine::Matrix4::TRS(voxel.position, rotate ? engine::Quaternion::Euler(voxel.rotation) : engine::Quaternion::Identity(),
                           voxel.size + engine::Vector3(grow, grow, grow));
  VoxelGeometry::AppendCube(matrix, voxel.color, into.vertices, into.normals, into.colors, into.triangles, hidden);
}

NovimCraftCube::Merged NovimCraftCube::Merge(const std::vector<VoxelData>& voxels, const std::vector<uint8_t>& hidden) {
  Merged merged;
  const std::size_t count = std::min(voxels.size(), kMaxVoxels);
  for (std::size_t i = 0; i < count; ++i) {
    // A voxel without an entry in the hidden list gets 0, which leaves none of its faces out.
    Append(merged, voxels[i], static_cast<int>(i), true, i < hidden.size() ? hidden[i] : uint8_t{0});
  }
  return merged;
}

void NovimCraftCube::Initialize(std::vector<VoxelData> voxels, int32_t placeId, std::vector<uint8_t> hidden) {
  // Cut before the sizes are compared: a hidden list made for the longer list no longer matches
  // and is computed anew.
  if (voxels.size() > kMaxVoxels) voxels.resize(kMaxVoxels);
  // Faces between touching voxels are left out: a solid creation draws its surface only.
  if (hidden.size() != voxels.size()) hidden = VoxelGeometry::HiddenFaces(voxels);
  Merged merged = Merge(voxels, hidden);
  Initialize(std::move(voxels), placeId, std::move(merged));
}

// The merged arrays must belong to this voxel list. They are not shortened here; Merge stops at
// the same limit.
void NovimCraftCube::Initialize(std::vector<VoxelData> voxels, int32_t placeId, Merged merged) {
  EnsureParts();
  if (voxels.size() > kMaxVoxels) voxels.resize(kMaxVoxels);
  voxels_ = std::move(voxels);
  placeId_ = placeId;
  // A whole list rarely grows: the merged arrays move into the mesh instead of being
  // held twice (about 1 KB a voxel), and come back from it if a voxel is added.
  mesh_->Clear();
  mesh_->SetVertices(std::move(merged.vertices));
  mesh_->SetNormals(std::move(merged.normals));
  mesh_->SetColors(std::move(merged.colors));
  mesh_->SetTriangles(std::move(merged.triangles), 0);
  mesh_->RecalculateBounds();
  merged_ = {};
  inMesh_ = true;
  // Voxels added but not yet applied are dropped with the list they belonged to.
  dirty_ = false;
  if (auto* collider = collider_.Get()) collider->SetMesh(mesh_->vertexCount() == 0 ? nullptr : mesh_);
}

void NovimCraftCube::AddVoxel(const VoxelChunkData& chunk) {
  EnsureParts();
  if (voxels_.size() >= kMaxVoxels) {
    // Logged once per cube, though every further voxel is refused.
    if (!warnedFull_) engine::Debug::LogWarning("voxel cube {}: full at {} voxels", object().name(), kMaxVoxels);
    warnedFull_ = true;
    return;
  }
  // The first voxel after an Initialize fetches the geometry back; without it Apply would replace
  // the whole mesh with the new voxels alone.
  if (inMesh_) {
    merged_.vertices = mesh_->vertices();
    merged_.normals = mesh_->normals();
    merged_.colors = mesh_->colors();
    merged_.triangles = mesh_->GetTriangles(0);
    inMesh_ = false;
  }
  const VoxelData& voxel = chunk.GetVoxelData();
  Append(merged_, voxel, chunk.index, false);
  dirty_ = true;
  voxels_.push_back(voxel.Clone());
  // The voxel was merged without rotation, so the stored copy says the same and its burst piece
  // starts as it was drawn.
  voxels_.back().rotation = {0, 0, 0};
}

void NovimCraftCube::Apply() {
  if (!dirty_ || !mesh_) return;
  dirty_ = false;
  mesh_->Clear();
  // Copied, not moved: merged_ must stay whole for the voxels still to come.
  mesh_->SetVertices(merged_.vertices);
  mesh_->SetNormals(merged_.normals);
  mesh_->SetColors(merged_.colors);
  mesh_->SetTriangles(merged_.triangles, 0);
  mesh_->RecalculateBounds();
  if (auto* collider = collider_.Get()) collider->SetMesh(merged_.vertices.empty() ? nullptr : mesh_);
}

void NovimCraftCube::OnLateUpdate() { Apply(); }

void NovimCraftCube::Explode() {
  // A cube without a place id has nothing to delete on the server, and a second call must not send
  // the request again.
  if (placeId_ == -1 || exploded_) return;
  proto::NovimPlaceDeleteRequest request;
  request.set_placeid(placeId_);
  // The local result does not wait for the server: the request layer reports a failure.
  if (api_) api_->RequestAsync<proto::NovimPlaceDeleteResponse>(request).Forget();
  // Taken before the effect, which ends by destroying this cube's object.
  const int32_t placeId = placeId_;
  PlayExplodeEffect();
  onExplode_.OnNext(placeId);
}

void NovimCraftCube::PlayExplodeEffect() {
  if (exploded_) return;
  exploded_ = true;
  auto* burstObject = engine::SceneObject::Create(object().name() + " (burst)");
  auto* burst = burstObject->AddComponent<VoxelBurst>();
  const engine::Transform& pose = transform();
  // Rounded up, so the number of pieces stays within the limit. If the limit were 100, 250 voxels
  // would give a step of 3 and 84 pieces.
  const std::size_t step = voxels_.size() > kMaxBurstPieces ? (voxels_.size() + kMaxBurstPieces - 1) / kMaxBurstPieces : 1;
  for (std::size_t i = 0; i < voxels_.size(); i += step) {
    const VoxelData& v = voxels_[i];
    auto* piece = engine::SceneObject::Create("BurstVoxel", burstObject);
    const engine::Vector3 start = pose.TransformPoint(v.position);
    piece->transform().SetPosition(start);
    piece->transform().SetEulerDegrees(v.rotation);
    piece->transform().SetLocalScale(v.size);
    auto* renderer = piece->AddComponent<engine::ModelRenderer>();
    renderer->SetMesh(VoxelGeometry::UnitCube());
    engine::Color gamma = v.color.gamma();
    gamma.a = v.color.a;
    auto material = VoxelGeometry::VoxelMaterial({gamma.r, gamma.g, gamma.b, 0.5f});  // blended: it fades
    // The 0.5 above only selects a blended material; the voxel's real alpha is set here.
    material->SetColor(gamma);
    renderer->SetMaterials({material});
    const engine::Vector3 d = engine::Random::insideUnitSphere();
    const float speed = engine::Random::Range(5.f, 12.f);
    burst->pieces.push_back({engine::Ref<engine::SceneObject>(piece), material, start,
                             engine::Vector3(d.x, std::fabs(d.y), d.z) * speed,
                             engine::Random::insideUnitSphere() * engine::Random::Range(360.f, 720.f), gamma});
  }
  engine::Destroy(&object());
}

}  // namespace hv
