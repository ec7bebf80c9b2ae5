/*
 * Turns voxel records into scene objects that hang on an avatar's bones under scaled and turned
 * root objects. A stored character goes through in one pass: record, bone, root found or made by
 * name, copy of the voxel template. A streamed one arrives through AddVoxel, which also files the
 * records by stream and bone in structureDataDict_. AdjustCubes, GetStructureData and ResetData
 * work on those same records, so the stored form needs them in that order: fold the root offsets
 * in, export, then forget. Both ways share the bone table, the root scale and the choice of
 * material and layer.
 */
#include "Core/Players/Avatar/Customize/CharacterMeshCreator.h"

#include "Core/Players/Avatar/Customize/AvatarLayers.h"
#include "Core/Players/Avatar/Customize/LocalPlayerCustomize.h"
#include "Core/Players/Avatar/Customize/PlayerCustomize.h"
#include "Core/Players/Voxel/CharacterCube.h"
#include "Core/Players/Voxel/VoxelGeometry.h"

#include "engine/Core/Debug.h"
#include "engine/Core/Exception.h"
#include "engine/Model/GltfModel.h"
#include "engine/Physics/Collider.h"
#include "engine/Render/Renderer.h"
#include "engine/Render/Shader.h"
#include "engine/Tween/TransformTweens.h"
#include "engine/Tween/ValueTween.h"

#include <algorithm>
#include <limits>
#include <span>

namespace hv {

namespace {

constexpr const char* kRootPrefix = "CubeRoot_";

// The bone table and kBoneScale are in bone-space units of a centimetre of the skins'
// skeletons, which are in metres: taken as metres, the table's offsets (up to 5.34)
// would hang each part metres off its bone, and a stored character, whose voxels carry
// their root's offset in the root's scaled space, 12.5 times further still.
constexpr float kBoneSpaceUnit = 0.01f;
// 12.5 * 0.01 = 0.125, so a voxel of size 1 is an eighth of a skeleton unit wide.
constexpr float kRootScale = CharacterMeshCreator::kBoneScale * kBoneSpaceUnit;

// A cube root's place on its bone, in the skeleton's units.
engine::Vector3 RootPosition(engine::HumanoidBone bone) {
  // For the head, -3.4 in the table becomes -0.034 on the bone.
  return CharacterMeshCreator::GetBonePosition(bone) * kBoneSpaceUnit;
}

std::string RootName(engine::HumanoidBone bone) {
  return std::string(kRootPrefix) + std::string(engine::HumanoidBoneName(bone));
}

// The number comes from voxel data, so its range is checked before the cast. Callers treat nullopt
// like a bone that the skin lacks.
std::optional<engine::HumanoidBone> BoneOf(int32_t number) {
  if (number < 0 || number >= engine::kHumanoidBoneCount) return std::nullopt;
  return static_cast<engine::HumanoidBone>(number);
}

engine::Renderer* RendererOf(engine::SceneObject& vox) {
  return vox.GetComponentInChildren<engine::Renderer>(true);
}

}  // namespace

// The pointer leads into the Bones vector and is good only until the next push_back. Null means
// that the bone has had no voxel in this stream yet.
CharacterMeshCreator::BoneData* CharacterMeshCreator::StructureData::Find(engine::HumanoidBone bone) {
  for (auto& data : Bones) {
    if (data.Bone == bone) return &data;
  }
  return nullptr;
}

CharacterMeshCreator::CharacterMeshCreator(engine::SceneObject* voxTemplate,
                                           std::shared_ptr<engine::Material> opaqueMaterial,
                                           std::shared_ptr<engine::Material> transparentMaterial)
    : voxTemplate_(voxTemplate), opaqueMaterial_(std::move(opaqueMaterial)),
      transparentMaterial_(std::move(transparentMaterial)) {}

/* BONE TABLE */

engine::Vector3 CharacterMeshCreator::GetBonePosition(engine::HumanoidBone bone) {
  using B = engine::HumanoidBone;
  // Left and right entries mirror each other in x. A bone without an entry has its root right on
  // the bone.
  switch (bone) {
    case B::LeftFoot: return {-1, 0, 1};
    case B::RightFoot: return {1, 0, 1};
    case B::Chest: return {0, -3.7f, 0};
    case B::Head: return {0, -3.4f, 0};
    case B::LeftUpperArm: return {0.4f, 2.3f, 0.3f};
    case B::RightUpperArm: return {-0.4f, 2.3f, 0.3f};
    case B::LeftHand: return {0.4f, 5.34f, -0.55f};
    case B::RightHand: return {-0.4f, 5.34f, -0.55f};
    default: return {0, 0, 0};
  }
}

CharacterMeshCreator* CharacterMeshCreator::AddStandard(engine::SceneObject& avatar) {
  engine::GltfShaders::EnsureRegistered();
  auto material = [](const char* name, int queue) {
    auto made = std::make_shared<engine::Material>(engine::Shader::Find(engine::GltfShaders::kLit));
    made->SetName(name);
    made->SetRenderQueue(queue);
    return made;
  };
  auto* voxTemplate = engine::SceneObject::Create("VoxTemplate", &avatar);
  // The template itself stays hidden; MakeVoxel switches its copies on.
  voxTemplate->SetActive(false);
  // Every worn voxel is the unit cube scaled by its size; its colour is its material's.
  voxTemplate->AddComponent<engine::ModelRenderer>()->SetMesh(VoxelGeometry::UnitCube());
  // A unit trigger over the voxel: taps in a preview pick it, nothing collides with it.
  voxTemplate->AddComponent<engine::BoxCollider>()->SetTrigger(true);
  voxTemplate->AddComponent<CharacterCube>();
  return avatar.AddComponent<CharacterMeshCreator>(voxTemplate,
                                                   material("VoxelOpaque", engine::GltfShaders::kOpaqueQueue),
                                                   material("VoxelTransparent", engine::GltfShaders::kBlendQueue));
}

engine::Quaternion CharacterMeshCreator::GetBoneRotation(engine::HumanoidBone bone) {
  using B = engine::HumanoidBone;
  switch (bone) {
    case B::LeftFoot:
    case B::RightFoot: return engine::Quaternion::Euler(-90, 0, 180);
    case B::LeftUpperArm:
    case B::RightUpperArm:
    case B::LeftHand:
    case B::RightHand: return engine::Quaternion::Euler(0, 180, 180);
    default: return engine::Quaternion::Identity();
  }
}

// The type of the component decides: the local player's own character has no limit, any other one
// gets kMaxWornVoxels.
std::size_t CharacterMeshCreator::VoxelBudget(const PlayerCustomize& playerCustomize) {
  return dynamic_cast<const LocalPlayerCustomize*>(&playerCustomize) ? std::numeric_limits<std::size_t>::max()
                                                                     : kMaxWornVoxels;
}

int CharacterMeshCreator::LayerOf(const PlayerCustomize& playerCustomize) {
  return dynamic_cast<const LocalPlayerCustomize*>(&playerCustomize) ? AvatarLayers::kLocalCubeLayer
                                                                     : AvatarLayers::kOnlineCubeLayer;
}

// Each call makes a new copy, so that a voxel can be recoloured without touching the shared source
// or its neighbours. An alpha of exactly 1 takes the opaque source. Null when that source was not
// given.
std::shared_ptr<engine::Material> CharacterMeshCreator::VoxelMaterial(engine::Color linearColor) const {
  const auto& source = linearColor.a < 1 ? transparentMaterial_ : opaqueMaterial_;
  if (!source) return nullptr;
  auto material = std::make_shared<engine::Material>(*source);
  material->SetColor(linearColor.gamma());
  return material;
}

/* ROOTS AND VOXELS */

engine::Transform* CharacterMeshCreator::CreateRoot(engine::Transform& boneTransform, engine::HumanoidBone bone,
                                                    int layer) {
  // The name matters: GetOrCreateRoot recognises a root by it when a later voxel needs the same
  // bone.
  engine::SceneObject* root = engine::SceneObject::Create(RootName(bone), boneTransform.owner());
  root->transform().SetLocalPosition(RootPosition(bone));
  root->transform().SetLocalRotation(GetBoneRotation(bone));
  root->transform().SetLocalScale({kRootScale, kRootScale, kRootScale});
  root->SetLayer(layer);
  return &root->transform();
}

// Looks only at the direct children of the bone. Null when the avatar has no animator or the
// skeleton lacks the bone.
engine::Transform* CharacterMeshCreator::GetOrCreateRoot(engine::HumanoidBone bone, PlayerCustomize& playerCustomize) {
  engine::Animator* animator = playerCustomize.Animator();
  engine::Transform* boneTransform = animator ? animator->GetBoneTransform(bone) : nullptr;
  if (!boneTransform) return nullptr;
  const std::string name = RootName(bone);
  for (int i = 0; i < boneTransform->childCount(); ++i) {
    engine::Transform* child = boneTransform->GetChild(i);
    // A root that is being destroyed still sits on the bone. Taking it would make the new voxels
    // go down with it.
    if (child->owner()->name() == name && !child->owner()->IsDestroying()) return child;
  }
  return CreateRoot(*boneTransform, bone, LayerOf(playerCustomize));
}

// Without a template the voxel is a bare object that has no renderer, which is why the callers
// test RendererOf for null. SetActive is needed because a copy of the standard template starts out
// hidden.
engine::SceneObject* CharacterMeshCreator::MakeVoxel(engine::Transform& root) {
  engine::SceneObject* vox = voxTemplate_ ? engine::Instantiate(voxTemplate_.Get(), root.owner())
                                          : engine::SceneObject::Create("Voxel", root.owner());
  vox->SetActive(true);
  return vox;
}

std::vector<engine::Ref<engine::SceneObject>> CharacterMeshCreator::CreateFromVoxelDataList(
    const std::vector<VoxelData>& voxelDataList, PlayerCustomize& playerCustomize) {
  std::vector<engine::Ref<engine::SceneObject>> made;
  const std::size_t budget = VoxelBudget(playerCustomize);
  // The budget counts records, not built voxels: a record within it that is skipped for its bone
  // is not made up for by a later one.
  for (const VoxelData& voxel : std::span(voxelDataList).first(std::min(voxelDataList.size(), budget))) {
    const auto bone = BoneOf(voxel.bone);
    engine::Transform* root = bone ? GetOrCreateRoot(*bone, playerCustomize) : nullptr;
    // A bone the skin lacks has no transform to carry the voxel.
    if (!root) continue;
    engine::SceneObject* vox = MakeVoxel(*root);
    vox->SetLayer(root->owner()->layer());
    vox->transform().SetLocalPosition(voxel.position);
    vox->transform().SetLocalEulerDegrees(voxel.rotation);
    vox->transform().SetLocalScale(voxel.size);
    // The base material is replaced by a copy in the voxel's own colour, so nothing of the
    // template's colour shows.
    if (auto* renderer = RendererOf(*vox)) renderer->SetBaseMaterial(VoxelMaterial(voxel.color));
    made.emplace_back(vox);
  }
  return made;
}

std::vector<engine::Ref<engine::SceneObject>> CharacterMeshCreator::CreateFromStruct(
    const google::protobuf::Struct& data, PlayerCustomize& playerCustomize) {
  // A text without "data" is an empty character, not an error.
  auto found = data.fields().find("data");
  if (found == data.fields().end()) return {};
  if (!found->second.has_list_value()) throw engine::ArgumentException("The cube text's \"data\" is not a list.");
  std::vector<VoxelData> voxels;
  const auto& values = found->second.list_value().values();
  // The cut comes before parsing: of 3500 entries for another player's avatar 3000 are read, and a
  // malformed one after that goes unnoticed.
  const int read = static_cast<int>(std::min<std::size_t>(values.size(), VoxelBudget(playerCustomize)));
  voxels.reserve(static_cast<std::size_t>(read));
  // The whole list is parsed before the first object is made, so an exception from FromValue
  // leaves no half-built character on the bones.
  for (int i = 0; i < read; ++i) voxels.push_back(VoxelData::FromValue(values[i]));
  return CreateFromVoxelDataList(voxels, playerCustomize);
}

/* STREAMS */

const CharacterMeshCreator::StructureData* CharacterMeshCreator::Structure(const std::string& streamId) const {
  auto found = structureDataDict_.find(streamId);
  return found == structureDataDict_.end() ? nullptr : &found->second;
}

// Records the voxel, moves the root to the new centre, then lets the voxel fall and waits for it.
// The id and the voxel are taken by value because the coroutine outlives the call. playerCustomize
// is a reference and is used only before the co_await.
engine::Task<engine::SceneObject*> CharacterMeshCreator::AddVoxel(std::string streamId,
                                                                  PlayerCustomize& playerCustomize, VoxelData voxel) {
  const auto bone = BoneOf(voxel.bone);
  engine::Animator* animator = playerCustomize.Animator();
  engine::Transform* boneTransform = bone && animator ? animator->GetBoneTransform(*bone) : nullptr;
  if (!boneTransform) co_return nullptr;
  // An unknown id starts a new stream here; there is no separate call to open one.
  StructureData& structure = structureDataDict_[streamId];
  BoneData* boneData = structure.Find(*bone);
  // The first voxel of a bone makes a new root and does not look for one of the same name. The
  // root is shifted with each voxel, which would drag along whatever else hung on it.
  if (!boneData) {
    structure.Bones.push_back(BoneData{*bone, engine::Ref<engine::Transform>(
                                                  CreateRoot(*boneTransform, *bone, LayerOf(playerCustomize))),
                                       {}});
    boneData = &structure.Bones.back();
  }
  VoxelData copy = voxel.Clone();
  // Streamed voxels stand straight in their root: the record drops the rotation, and the object
  // below is given none either.
  copy.rotation = {0, 0, 0};
  boneData->VoxelDataList.push_back(copy);

  // Centre of the bone's voxels weighted by volume. Two unit cubes at x = 0 and x = 2 give (0 + 2)
  // / 2 = 1.
  engine::Vector3 weighted{0, 0, 0};
  float volume = 0;
  for (const VoxelData& v : boneData->VoxelDataList) {
    const float w = v.size.x * v.size.y * v.size.z;
    weighted = weighted + v.position * w;
    volume += w;
  }
  // Flat voxels have no volume. The centre then stays at zero instead of dividing by zero, and the
  // root sits at the table's place.
  const engine::Vector3 centre = volume > 0 ? weighted / volume : engine::Vector3{0, 0, 0};
  engine::Transform* root = boneData->Root.Get();
  // The root can be gone while the stream's records remain, for instance when the skin that
  // carried it was destroyed.
  if (!root) co_return nullptr;
  const engine::Vector3 scale = root->localScale();
  // Shifts the root so that the centre, not the root's origin, lies on the table's place. The
  // centre is scaled and turned into the bone's space first: on the head a centre of (1, 0, 0) at
  // scale 0.125 moves the root to x = -0.125. Voxels already there keep their local positions and
  // move along.
  root->SetLocalPosition(RootPosition(*bone) -
                         root->localRotation() * engine::Vector3{centre.x * scale.x, centre.y * scale.y,
                                                                 centre.z * scale.z});

  const int layer = LayerOf(playerCustomize);
  // The drop: from one unit of the skeleton (a metre) above its place, with half its alpha.
  engine::SceneObject* vox = MakeVoxel(*root);
  // The Ref goes empty when the object is destroyed, which the raw pointer cannot show after the
  // wait.
  engine::Ref<engine::SceneObject> handle(vox);
  vox->transform().SetLocalPosition(voxel.position);
  vox->transform().SetLocalScale(voxel.size);
  if (auto* renderer = RendererOf(*vox)) {
    // A template without a material of its own takes the one its colour calls for.
    if (!renderer->baseMaterial()) renderer->SetBaseMaterial(VoxelMaterial(voxel.color));
    engine::Color dropping = voxel.color.gamma();
    dropping.a = voxel.color.a * 0.5f;
    if (auto material = renderer->material()) material->SetColor(dropping);
  }
  // Local positions are in the root's scaled space, so one skeleton unit is 1 / 0.125 = 8 there,
  // along the root's own y axis. A scale of zero falls back to 1 to avoid the division.
  const float rise = scale.y == 0 ? 1 : 1 / scale.y;
  vox->transform().SetLocalPosition(voxel.position + engine::Vector3{0, rise, 0});
  auto drop = engine::TweenLocalMove(vox->transform(), voxel.position, kDropSeconds);
  // The wait is tied to this component's destroy token. boneData must not be used after it:
  // another AddVoxel may have grown the vector in the meantime.
  auto landing = drop->AwaitCompletion(DestroyToken());
  co_await landing;
  if (!handle) co_return nullptr;
  // The cube layer is set on landing; until then the voxel keeps the layer it was made with.
  handle->SetLayer(layer);
  co_return handle.Get();
}

// Lights a landed voxel up and fades it into its final look. It expects the halved alpha that
// AddVoxel leaves: 0.25 starts at 2 * 0.25 + 1 = 1.5 and ends at 0.5, the voxel's real alpha.
engine::Task<void> CharacterMeshCreator::Flash(engine::Ref<engine::SceneObject> vox) {
  if (!vox) co_return;
  engine::Renderer* renderer = RendererOf(*vox);
  std::shared_ptr<engine::Material> material = renderer ? renderer->material() : nullptr;
  if (!material) co_return;
  const engine::Color c = material->color();
  const engine::Color target{c.r, c.g, c.b, 2 * c.a};
  // The same amount is added to each channel, so the brightest one starts at 1.5 and the
  // differences between them are kept.
  const float d = 1.5f - std::max({c.r, c.g, c.b});
  material->SetColor({c.r + d, c.g + d, c.b + d, 2 * c.a + 1});
  // The lambdas hold the material by shared_ptr, so it lives as long as the tween does.
  auto tween = engine::TweenTo<engine::Color>([material] { return material->color(); },
                                              [material](engine::Color v) { material->SetColor(v); }, target,
                                              kFlashSeconds);
  // Binds the tween to the voxel, so that it does not run on after the voxel is destroyed.
  tween->SetLink(vox.Get());
  auto flashing = tween->AwaitCompletion(DestroyToken());
  co_await flashing;
  if (!vox) co_return;
  // Voxel and renderer are looked up again because either can have gone during the wait.
  if (engine::Renderer* now = RendererOf(*vox)) {
    // The restored alpha decides the source again: a voxel that fell half transparent ends on the
    // opaque material when its real alpha is 1.
    const auto& source = target.a < 1 ? transparentMaterial_ : opaqueMaterial_;
    if (source) {
      auto final = std::make_shared<engine::Material>(*source);
      final->SetColor(target);
      now->SetBaseMaterial(final);
      now->SetMaterials({final});
    }
  }
}

// Moves the offset of each root into its voxels and puts the root on the bone itself. A second
// call with no new voxels in between finds the roots at zero and changes nothing. An unknown
// stream is ignored.
void CharacterMeshCreator::AdjustCubes(const std::string& streamId) {
  auto found = structureDataDict_.find(streamId);
  if (found == structureDataDict_.end()) return;
  for (BoneData& boneData : found->second.Bones) {
    engine::Transform* root = boneData.Root.Get();
    if (!root) continue;
    // Kept as the stored characters were made: the offset stays in the root's scaled
    // space, it is not divided by the root's scale.
    const engine::Vector3 offset = engine::Quaternion::Inverse(root->localRotation()) * root->localPosition();
    root->SetLocalPosition({0, 0, 0});
    for (int i = 0; i < root->childCount(); ++i) {
      engine::Transform* child = root->GetChild(i);
      child->SetLocalPosition(child->localPosition() + offset);
    }
    // The records take the same offset as the objects, so that a later export matches what is on
    // screen.
    for (VoxelData& voxel : boneData.VoxelDataList) voxel.position = voxel.position + offset;
    root->SetLocalPosition({0, 0, 0});
  }
}

// Writes the records in the form that CreateFromStruct reads, grouped by bone. Positions are those
// after AdjustCubes only if it has run before. Nullopt for a stream that is unknown or was reset.
std::optional<google::protobuf::Struct> CharacterMeshCreator::GetStructureData(const std::string& streamId) const {
  const StructureData* structure = Structure(streamId);
  if (!structure) return std::nullopt;
  google::protobuf::Struct data;
  auto* list = (*data.mutable_fields())["data"].mutable_list_value();
  for (const BoneData& boneData : structure->Bones) {
    for (const VoxelData& voxel : boneData.VoxelDataList) *list->add_values() = voxel.ToValue();
  }
  return data;
}

}  // namespace hv
