#include "Core/Players/Voxel/VoxelCreator.h"

#include "Core/Records/Voxel/ExistingVoxelData.h"

#include "engine/Core/Debug.h"
#include "engine/Core/Exception.h"
#include "engine/Data/RecordJson.h"
#include "engine/Render/Renderer.h"
#include "engine/Render/Shader.h"
#include "engine/Scene/SceneObject.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <span>

namespace hv {

namespace {

int Floor(float v) { return static_cast<int>(std::floor(v)); }

}  // namespace

void VoxelCreator::Construct(engine::CharacterActor* localCharacterActor) { localCharacterActor_ = localCharacterActor; }

void VoxelCreator::SetParts(Parts parts) {
  voxMesh_ = std::move(parts.voxMesh);
  voxMaterial_ = std::move(parts.voxMaterial);
  voxTemplate_ = parts.voxTemplate;
  colliderTemplate_ = parts.colliderTemplate;
}

void VoxelCreator::OnCreate() {
  for (auto& slot : collidersAOIGroup_) slot.reset();
}

/* CELLS */

VoxelCreator::Cell VoxelCreator::CellOf(engine::Vector3 p) {
  return {Floor(p.x / AOISize), Floor(p.y / AOISize), Floor(p.z / AOISize)};
}

VoxelCreator::Cell VoxelCreator::WindowOrigin(engine::Vector3 q) {
  return {Floor(q.x / AOISize - 0.5f), Floor(q.y / AOISize - 0.5f), Floor(q.z / AOISize - 0.5f)};
}

engine::Vector3 VoxelCreator::CellCentre(const Cell& c) {
  return {AOISize * static_cast<float>(c.x) + AOISize / 2, AOISize * static_cast<float>(c.y) + AOISize / 2,
          AOISize * static_cast<float>(c.z) + AOISize / 2};
}

VoxelCreator::CellData& VoxelCreator::GetOrCreateCell(const Cell& c) {
  auto [it, fresh] = cells_.try_emplace(c);
  CellData& cell = it->second;
  if (!fresh) return cell;
  cell.matrixBuffer = std::make_shared<engine::GraphicsBuffer>(kCellCapacity, engine::InstancedMeshRenderer::kMatrixStride);
  cell.colorBuffer = std::make_shared<engine::GraphicsBuffer>(kCellCapacity, engine::InstancedMeshRenderer::kColorStride);
  // The cell's own copy: it keeps the dithering the voxel material has now.
  cell.material = voxMaterial_ ? std::make_shared<engine::Material>(*voxMaterial_) : nullptr;
  auto* drawn = engine::SceneObject::Create("VoxelCell", &object());
  drawn->SetLayer(0);
  drawn->transform().SetPosition(CellCentre(c));
  auto* renderer = drawn->AddComponent<engine::InstancedMeshRenderer>();
  renderer->SetMesh(voxMesh_);
  if (cell.material) renderer->SetBaseMaterial(cell.material);
  renderer->SetInstanceBuffers(cell.matrixBuffer, cell.colorBuffer);
  renderer->SetLocalBounds({{0, 0, 0}, {AOISize, AOISize, AOISize}});
  cell.renderer = renderer;
  return cell;
}

int VoxelCreator::VoxelCount(const Cell& c) const {
  auto it = cells_.find(c);
  return it == cells_.end() ? 0 : static_cast<int>(it->second.matrices.size());
}

const std::vector<engine::Matrix4>* VoxelCreator::MatricesOf(const Cell& c) const {
  auto it = cells_.find(c);
  return it == cells_.end() ? nullptr : &it->second.matrices;
}

std::shared_ptr<engine::Material> VoxelCreator::MaterialOf(const Cell& c) const {
  auto it = cells_.find(c);
  return it == cells_.end() ? nullptr : it->second.material;
}

engine::InstancedMeshRenderer* VoxelCreator::RendererOf(const Cell& c) const {
  auto it = cells_.find(c);
  return it == cells_.end() ? nullptr : it->second.renderer.Get();
}

/* BUILDING */

void VoxelCreator::CreateVoxel(bool isMesh, engine::Vector3 position, engine::Quaternion rotation) {
  if (!voxJson_) return;
  const nlohmann::json document = nlohmann::json::parse(*voxJson_);  // not JSON: throws
  if (!document.is_object() || !document.contains("voxels")) {
    throw engine::FormatException("the voxel document has no \"voxels\"");
  }
  ExistingVoxelData data;
  try {
    data = engine::RecordJson::FromJson<ExistingVoxelData>(*voxJson_);
  } catch (const std::exception&) {
    return;  // JSON of another shape builds nothing
  }
  for (std::size_t i = 0; i < data.voxels.size(); ++i) {
    VoxelChunkData chunk;
    chunk.data = data.voxels[i];
    chunk.index = static_cast<int32_t>(i);
    if (isMesh) {
      CreateVoxelMesh(chunk, position, rotation, 0.3f);
    } else {
      auto* parent = engine::SceneObject::Create("VoxelParent", &object());
      parent->transform().SetPositionAndRotation(position, rotation);
      CreateVoxelObject(chunk, &parent->transform());
    }
  }
}

void VoxelCreator::CreateVoxelMesh(const VoxelChunkData& chunk, engine::Vector3 rootPos, engine::Quaternion rootRot,
                                   float rootScale) {
  const VoxelData& v = chunk.GetVoxelData();  // a bad entry throws before anything of it is kept
  // Positions are voxel centres, so the centre is the position under the root's pose.
  const engine::Vector3 p = rootPos + rootRot * (v.position * rootScale);
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return;
  const engine::Vector3 k = v.size * (rootScale * (1.f + static_cast<float>(chunk.index) * 0.0001f));
  const Cell c = CellOf(p);
  CellData& cell = GetOrCreateCell(c);
  if (static_cast<int>(cell.matrices.size()) >= kCellCapacity) {
    if (!warnedFull_) engine::Debug::LogWarning("voxel creator: a cell holds {} voxels; more are not drawn", kCellCapacity);
    warnedFull_ = true;
    return;
  }
  const engine::Matrix4 matrix = engine::Matrix4::TRS(p - CellCentre(c), rootRot, k);
  cell.matrices.push_back(matrix);
  cell.poses.emplace_back(rootRot, k);
  cell.colors.push_back(v.color);
  AddColliderIfNecessary(matrix, c);
}

engine::SceneObject* VoxelCreator::CreateVoxelObject(const VoxelChunkData& chunk, engine::Transform* parent) {
  engine::SceneObject* source = voxTemplate_.Get();
  if (!source) return nullptr;
  const VoxelData& v = chunk.GetVoxelData();
  engine::SceneObject* vox = engine::Instantiate(source, parent ? parent->owner() : &object());
  vox->SetActive(true);
  vox->transform().SetLocalPosition(v.position);
  auto* renderer = vox->GetComponent<engine::Renderer>();
  if (renderer && renderer->baseMaterial()) {
    auto material = std::make_shared<engine::Material>(*renderer->baseMaterial());
    material->SetColor(v.color.gamma());
    if (v.color.a < 1) SetMaterialToTransparent(*material);
    renderer->SetMaterials({material});  // the voxel's own: it goes with the voxel
  }
  return vox;
}

void VoxelCreator::CreateVoxelByMesh() {
  auto* actor = localCharacterActor_.Get();
  if (!actor) return;
  const engine::Transform& t = actor->transform();
  CreateVoxel(true, t.position() + t.forward() * 2.f, t.rotation());
}

void VoxelCreator::CreateVoxelByObject() {
  auto* actor = localCharacterActor_.Get();
  if (!actor) return;
  const engine::Transform& t = actor->transform();
  CreateVoxel(false, t.position() + t.forward() * 2.f, t.rotation());
}

/* LOOK */

void VoxelCreator::SetMaterialToTransparent(engine::Material& material) {
  material.SetFloat("_Surface", 1);
  material.SetFloat("_Blend", 0);
  material.SetFloat("_SrcBlend", 5);
  material.SetFloat("_DstBlend", 10);
  material.SetFloat("_ZWrite", 0);
  material.DisableKeyword("_ALPHATEST_ON");
  material.EnableKeyword("_ALPHABLEND_ON");
  material.SetRenderQueue(3000);
}

void VoxelCreator::SetDitheringEnabled(bool enabled) {
  if (!voxMaterial_) return;
  if (enabled) {
    voxMaterial_->EnableKeyword("_DITHER");
  } else {
    voxMaterial_->DisableKeyword("_DITHER");
  }
}

/* COLLIDERS */

std::optional<int> VoxelCreator::SlotColliderCount(int sx, int sy, int sz) const {
  const Slot& slot = collidersAOIGroup_[static_cast<std::size_t>(SlotIndex(sx, sy, sz))];
  if (!slot) return std::nullopt;
  int count = 0;
  for (const auto& c : *slot) count += c.Get() && c->IsActiveSelf() ? 1 : 0;
  return count;
}

void VoxelCreator::AddColliderIfNecessary(const engine::Matrix4& matrix, const Cell& voxAOI) {
  const int sx = voxAOI.x - previousAOI_.x, sy = voxAOI.y - previousAOI_.y, sz = voxAOI.z - previousAOI_.z;
  if (sx < 0 || sx > 1 || sy < 0 || sy > 1 || sz < 0 || sz > 1) return;  // made when the window reaches it
  Slot& slot = collidersAOIGroup_[static_cast<std::size_t>(SlotIndex(sx, sy, sz))];
  if (!slot) slot.emplace();
  engine::SceneObject* collider = GetOrCreateCollider();
  if (!collider) return;
  const CellData& cell = cells_.at(voxAOI);
  const auto& [rotation, scale] = cell.poses.back();
  collider->transform().SetPosition(CellCentre(voxAOI) + matrix.GetPosition());
  collider->transform().SetRotation(rotation);
  collider->transform().SetLocalScale(scale);
  slot->emplace_back(collider);
}

engine::SceneObject* VoxelCreator::GetOrCreateCollider() {
  while (!colliderPool_.empty()) {
    engine::SceneObject* pooled = colliderPool_.front().Get();
    colliderPool_.pop_front();
    if (!pooled) continue;
    pooled->SetActive(true);
    return pooled;
  }
  engine::SceneObject* source = colliderTemplate_.Get();
  if (!source) return nullptr;
  engine::SceneObject* made = engine::Instantiate(source, &object());
  made->SetActive(true);
  return made;
}

void VoxelCreator::ReturnColliderToPool(engine::SceneObject* go) {
  if (!go) return;
  go->SetActive(false);
  colliderPool_.emplace_back(go);
}

void VoxelCreator::ReturnUnnecessaryColliders(const Cell& aoi) {
  // Axis by axis: the slots that leave the window give their colliders back and take
  // the lists of the slots that stay; those become empty and are filled afresh.
  const int moved[3] = {aoi.x - previousAOI_.x, aoi.y - previousAOI_.y, aoi.z - previousAOI_.z};
  for (int axis = 0; axis < 3; ++axis) {
    if (moved[axis] == 0) continue;
    const int leaving = moved[axis] < 0 ? 1 : 0;
    for (int a = 0; a < 2; ++a) {
      for (int b = 0; b < 2; ++b) {
        int from[3], to[3];
        const int others[2] = {a, b};
        for (int i = 0, o = 0; i < 3; ++i) {
          from[i] = to[i] = i == axis ? 0 : others[o++];
        }
        to[axis] = leaving;
        from[axis] = 1 - leaving;
        Slot& gone = collidersAOIGroup_[static_cast<std::size_t>(SlotIndex(to[0], to[1], to[2]))];
        Slot& kept = collidersAOIGroup_[static_cast<std::size_t>(SlotIndex(from[0], from[1], from[2]))];
        if (gone) {
          for (auto& c : *gone) ReturnColliderToPool(c.Get());
        }
        gone = std::move(kept);
        kept.reset();
      }
    }
  }
}

void VoxelCreator::CreateNearbyColliders(const Cell& aoi) {
  for (int sx = 0; sx < 2; ++sx) {
    for (int sy = 0; sy < 2; ++sy) {
      for (int sz = 0; sz < 2; ++sz) {
        Slot& slot = collidersAOIGroup_[static_cast<std::size_t>(SlotIndex(sx, sy, sz))];
        if (slot) continue;
        slot.emplace();
        const Cell c{aoi.x + sx, aoi.y + sy, aoi.z + sz};
        auto it = cells_.find(c);
        if (it == cells_.end()) continue;
        for (std::size_t i = 0; i < it->second.matrices.size(); ++i) {
          engine::SceneObject* collider = GetOrCreateCollider();
          if (!collider) break;
          const auto& [rotation, scale] = it->second.poses[i];
          collider->transform().SetPosition(CellCentre(c) + it->second.matrices[i].GetPosition());
          collider->transform().SetRotation(rotation);
          collider->transform().SetLocalScale(scale);
          slot->emplace_back(collider);
        }
      }
    }
  }
}

void VoxelCreator::UpdateColliders(engine::Vector3 position) {
  const Cell o = WindowOrigin(position);
  if (o == previousAOI_) return;
  ReturnUnnecessaryColliders(o);
  CreateNearbyColliders(o);
  previousAOI_ = o;
}

/* FRAME */

void VoxelCreator::Draw() {
  for (auto& [c, cell] : cells_) {
    if (cell.matrices.empty()) continue;
    cell.matrixBuffer->SetData(std::span<const engine::Matrix4>(cell.matrices));
    cell.colorBuffer->SetData(std::span<const engine::Color>(cell.colors));
    if (auto* renderer = cell.renderer.Get()) renderer->SetInstanceCount(static_cast<int>(cell.matrices.size()));
  }
}

void VoxelCreator::OnLateUpdate() {
  if (auto* actor = localCharacterActor_.Get()) UpdateColliders(actor->transform().position());
  Draw();
}

void VoxelCreator::OnDestroy() {
  for (auto& [c, cell] : cells_) {
    cell.matrixBuffer->Release();
    cell.colorBuffer->Release();
  }
}

}  // namespace hv
