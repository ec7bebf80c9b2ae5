#pragma once
// VoxelCreator: draws many voxels of the creative world with instanced drawing and
// gives colliders only to the voxels near the local player. World space is cut into
// cells of 10 units; each cell keeps its voxels' matrices and colours in two GPU
// buffers of 20,000 elements and is drawn in one instanced call per frame. Colliders
// (pooled unit boxes) exist for the 2×2×2 cells nearest the player and follow it cell
// by cell. It also builds voxels as ordinary objects, and carries the voxel
// material's dithering switch.
//
//   creator->SetParts({cubeMesh, voxelMaterial, voxelTemplate, colliderTemplate});
//   creator->SetVoxelJson(documentText);           // {"voxels": [[x, y, z, sx, sy, sz, r, g, b, a], ...]}
//   creator->CreateVoxelByMesh();                  // 2 units in front of the player, instanced
//
// A voxel's position is its centre. Voxels and cells only grow; a cell full at 20,000
// voxels takes no more (said once in the log). Main thread only.

#include "Core/Records/Voxel/VoxelChunkData.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Math/Matrix4.h"
#include "engine/Physics/CharacterActor.h"
#include "engine/Render/GraphicsBuffer.h"
#include "engine/Render/InstancedMeshRenderer.h"
#include "engine/Render/Material.h"
#include "engine/Render/Mesh.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace hv {

class VoxelCreator : public engine::Behaviour, public engine::Injectable {
 public:
  static constexpr float AOISize = 10.f;
  static constexpr int kCellCapacity = 20000;

  // A cell of the grid: it covers 10·c to 10·c + 10 on each axis.
  struct Cell {
    int x = 0, y = 0, z = 0;
    auto operator<=>(const Cell&) const = default;
  };
  struct Parts {
    std::shared_ptr<engine::Mesh> voxMesh;
    std::shared_ptr<engine::Material> voxMaterial;
    engine::SceneObject* voxTemplate = nullptr;       // one voxel as an object (object mode)
    engine::SceneObject* colliderTemplate = nullptr;  // a unit collider centred on its origin
  };

  HV_INJECT(engine::CharacterActor)
  void Construct(engine::CharacterActor* localCharacterActor);
  void SetParts(Parts parts);
  void SetVoxelJson(std::optional<std::string> text) { voxJson_ = std::move(text); }

  /* BUILDING */
  // Reads the voxel document and builds each voxel, instanced or as objects. A text
  // that is JSON but not of the document's shape builds nothing; one that is not JSON,
  // or lacks "voxels", throws.
  void CreateVoxel(bool isMesh, engine::Vector3 position, engine::Quaternion rotation);
  void CreateVoxelMesh(const VoxelChunkData& voxel, engine::Vector3 rootPos, engine::Quaternion rootRot,
                       float rootScale);
  engine::SceneObject* CreateVoxelObject(const VoxelChunkData& voxel, engine::Transform* parent);
  void CreateVoxelByMesh();
  void CreateVoxelByObject();

  /* LOOK */
  static void SetMaterialToTransparent(engine::Material& material);
  void SetDitheringEnabled(bool enabled);

  /* STATE, FOR THE WORLD AND TESTS */
  static Cell CellOf(engine::Vector3 worldCentre);
  // The origin of the collider window around a player position.
  static Cell WindowOrigin(engine::Vector3 playerPosition);
  const Cell& PreviousAOI() const { return previousAOI_; }
  int VoxelCount(const Cell& cell) const;
  const std::vector<engine::Matrix4>* MatricesOf(const Cell& cell) const;
  std::shared_ptr<engine::Material> MaterialOf(const Cell& cell) const;
  engine::InstancedMeshRenderer* RendererOf(const Cell& cell) const;
  // Active colliders of window slot (sx, sy, sz), each 0 or 1; none when the slot is empty.
  std::optional<int> SlotColliderCount(int sx, int sy, int sz) const;
  int PooledColliders() const { return static_cast<int>(colliderPool_.size()); }
  void UpdateColliders(engine::Vector3 position);

 protected:
  void OnCreate() override;
  void OnLateUpdate() override;
  void OnDestroy() override;

 private:
  struct CellData {
    std::vector<engine::Matrix4> matrices;  // relative to the cell's centre
    std::vector<std::pair<engine::Quaternion, engine::Vector3>> poses;  // each matrix's rotation and scale
    std::vector<engine::Color> colors;
    std::shared_ptr<engine::GraphicsBuffer> matrixBuffer, colorBuffer;
    std::shared_ptr<engine::Material> material;
    engine::Ref<engine::InstancedMeshRenderer> renderer;
  };
  using Slot = std::optional<std::vector<engine::Ref<engine::SceneObject>>>;

  static int SlotIndex(int sx, int sy, int sz) { return sx * 4 + sy * 2 + sz; }
  static engine::Vector3 CellCentre(const Cell& c);
  CellData& GetOrCreateCell(const Cell& c);
  void ReturnUnnecessaryColliders(const Cell& aoi);
  void CreateNearbyColliders(const Cell& aoi);
  void AddColliderIfNecessary(const engine::Matrix4& matrix, const Cell& voxAOI);
  engine::SceneObject* GetOrCreateCollider();
  void ReturnColliderToPool(engine::SceneObject* go);
  void Draw();

  std::optional<std::string> voxJson_;
  engine::Ref<engine::SceneObject> voxTemplate_;
  std::shared_ptr<engine::Material> voxMaterial_;
  std::shared_ptr<engine::Mesh> voxMesh_;
  engine::Ref<engine::SceneObject> colliderTemplate_;
  std::map<Cell, CellData> cells_;
  std::array<Slot, 8> collidersAOIGroup_;
  std::deque<engine::Ref<engine::SceneObject>> colliderPool_;
  Cell previousAOI_{0, -100, 0};
  engine::Ref<engine::CharacterActor> localCharacterActor_;
  bool warnedFull_ = false;
};

}  // namespace hv
