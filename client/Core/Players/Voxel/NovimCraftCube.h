#pragma once
// NovimCraftCube: one voxel cube of the creative world (a creation standing in the
// world, a preview in the cube dialog or the model of a thumbnail). Its voxels are
// merged into one mesh that is also its collider; a whole list leaves out the faces
// between touching voxels. Streamed voxels are appended to the
// merged arrays as they come; the mesh and the collider take them once per frame
// (OnLateUpdate), so a creation costs each voxel once however fast it arrives.
// A whole list may be merged elsewhere (Merge) and only uploaded here.
//
//   auto* cube = object->AddComponent<hv::NovimCraftCube>();
//   cube->Initialize(voxels, -1);                         // whole list, one pass
//   cube->AddVoxel(chunk);                                // one streamed voxel
//   cube->OnExplode().Subscribe([](int32_t placeId) { ... }).AddTo(owner);
//   cube->Explode();                                      // placed cubes only
//
// A voxel's position is its centre in the cube's space. Voxel i is scaled by its size
// + 0.0001·i, so coincident voxels do not flicker. Main thread only, but for Merge.

#include "Core/Records/Voxel/VoxelChunkData.h"
#include "Core/Records/Voxel/VoxelData.h"

#include "engine/Math/Color.h"
#include "engine/Math/Vector3.h"
#include "engine/Physics/Collider.h"
#include "engine/Reactive/Observable.h"
#include "engine/Reactive/Subject.h"
#include "engine/Render/Mesh.h"
#include "engine/Render/Renderer.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace hv {

class ProtoAPIService;

class NovimCraftCube : public engine::Behaviour {
 public:
  // The most voxels one cube holds; later ones are dropped (and logged once).
  static constexpr std::size_t kMaxVoxels = 20000;
  // The most burst pieces one explosion makes; larger cubes burst a spread sample.
  static constexpr std::size_t kMaxBurstPieces = 600;

  NovimCraftCube() = default;
  NovimCraftCube(const NovimCraftCube& other) : engine::Behaviour(other) {}
  HV_CLONEABLE(NovimCraftCube)

  int32_t PlaceId() const { return placeId_; }
  void SetPlaceId(int32_t placeId) { placeId_ = placeId; }
  // Where a placed cube's explosion deletes its placement (its maker hands it in).
  void SetProtoApi(ProtoAPIService* api) { api_ = api; }
  const std::vector<VoxelData>& Voxels() const { return voxels_; }
  engine::Observable<int32_t> OnExplode() const { return onExplode_.AsObservable(); }
  const std::shared_ptr<engine::Mesh>& Mesh() const { return mesh_; }

  // A list's voxels merged into the arrays of one mesh.
  struct Merged {
    std::vector<engine::Vector3> vertices, normals;
    std::vector<engine::Color> colors;
    std::vector<int> triangles;
  };
  // What Initialize draws for `voxels` (at most kMaxVoxels) with their `hidden` faces
  // (VoxelGeometry::HiddenFaces). Touches no scene: any thread may merge.
  static Merged Merge(const std::vector<VoxelData>& voxels, const std::vector<uint8_t>& hidden);

  // Takes the list as the cube's voxels and merges them at once. `hidden`, when given,
  // is VoxelGeometry::HiddenFaces of the list (at most kMaxVoxels), found by the caller.
  void Initialize(std::vector<VoxelData> voxels, int32_t placeId, std::vector<uint8_t> hidden = {});
  // The same with the list merged already (Merge of these voxels): only the upload.
  void Initialize(std::vector<VoxelData> voxels, int32_t placeId, Merged merged);
  // One streamed voxel, without its rotation; a copy without rotation is kept.
  void AddVoxel(const VoxelChunkData& chunk);
  // Merged arrays into the mesh and the collider now, when anything changed.
  void Apply();

  // A placed cube: deletes its placement on the server, bursts and publishes its place
  // id; an unplaced one (−1) does nothing at all.
  void Explode();
  // The burst alone: no server call, no event; the cube object goes.
  void PlayExplodeEffect();

 protected:
  void OnCreate() override;
  void OnLateUpdate() override;

 private:
  static void Append(Merged& into, const VoxelData& voxel, int number, bool rotate, uint8_t hidden = 0);
  void EnsureParts();

  std::vector<VoxelData> voxels_;
  int32_t placeId_ = -1;
  ProtoAPIService* api_ = nullptr;
  engine::Subject<int32_t> onExplode_;
  std::shared_ptr<engine::Mesh> mesh_;
  engine::Ref<engine::ModelRenderer> renderer_;
  engine::Ref<engine::MeshCollider> collider_;
  Merged merged_;
  bool dirty_ = false;
  bool inMesh_ = false;  // the merged arrays live in the mesh alone (after Initialize)
  bool exploded_ = false;
  bool warnedFull_ = false;
};

}  // namespace hv
