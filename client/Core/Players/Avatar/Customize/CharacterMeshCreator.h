#pragma once
// CharacterMeshCreator: builds voxel characters on an avatar's humanoid bones: each
// voxel is a copy of the voxel template under a cube root ("CubeRoot_" + bone name)
// on the bone, so that the boxes move with the skeleton. A stored character is built
// at once (CreateFromVoxelDataList / CreateFromStruct, the cube text's "data" list);
// a streamed one voxel by voxel (AddVoxel drops each into place), then AdjustCubes,
// GetStructureData and ResetData finish the stream.
//
//   auto* creator = avatar->AddComponent<hv::CharacterMeshCreator>(voxTemplate, opaque, transparent);
//   std::vector<engine::Ref<engine::SceneObject>> cubes = creator->CreateFromStruct(cubeText, *customize);
//   auto landing = creator->AddVoxel("stream-1", *customize, voxel);
//   engine::SceneObject* landed = co_await landing;            // null: destroyed meanwhile
//
// The caller owns the returned voxel objects; cube roots stay on the bones until the
// skin goes. A struct whose "data" is not a list of voxel lists is an
// engine::ArgumentException before any voxel is made (entries past kMaxWornVoxels are
// not read). Main thread only.

#include "Core/Records/Voxel/VoxelData.h"

#include "engine/Animation/HumanoidBone.h"
#include "engine/Async/Task.h"
#include "engine/Math/Quaternion.h"
#include "engine/Math/Vector3.h"
#include "engine/Render/Material.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/SceneObject.h"

#include <google/protobuf/struct.pb.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

class PlayerCustomize;

class CharacterMeshCreator : public engine::Behaviour {
 public:
  static constexpr float kBoneScale = 12.5f;
  static constexpr float kDropSeconds = 0.5f;
  static constexpr float kFlashSeconds = 0.5f;
  // The most voxels a character worn by another player is built with: each is a scene
  // object of its own, so a larger one would stall the frame it is built in. The rest
  // are dropped (the receiver of the record logs it); the local player's own character
  // is not cut.
  static constexpr std::size_t kMaxWornVoxels = 3000;

  struct BoneData {
    engine::HumanoidBone Bone = engine::HumanoidBone::Hips;
    engine::Ref<engine::Transform> Root;
    std::vector<VoxelData> VoxelDataList;
  };
  // One entry per bone, in the order the bones first received a voxel.
  struct StructureData {
    std::vector<BoneData> Bones;
    BoneData* Find(engine::HumanoidBone bone);
  };

  CharacterMeshCreator(engine::SceneObject* voxTemplate, std::shared_ptr<engine::Material> opaqueMaterial,
                       std::shared_ptr<engine::Material> transparentMaterial);
  // The builder of the player templates, on `avatar`: a hidden voxel template under it
  // and the imported models' lit shader, opaque and in the blend queue.
  static CharacterMeshCreator* AddStandard(engine::SceneObject& avatar);

  std::vector<engine::Ref<engine::SceneObject>> CreateFromVoxelDataList(const std::vector<VoxelData>& voxelDataList,
                                                                       PlayerCustomize& playerCustomize);
  std::vector<engine::Ref<engine::SceneObject>> CreateFromStruct(const google::protobuf::Struct& data,
                                                                PlayerCustomize& playerCustomize);
  // Ends when the voxel has landed; null when it was destroyed meanwhile. Bound to this
  // component and to the avatar's lifetime.
  engine::Task<engine::SceneObject*> AddVoxel(std::string streamId, PlayerCustomize& playerCustomize,
                                              VoxelData voxel);
  engine::Task<void> Flash(engine::Ref<engine::SceneObject> vox);
  void AdjustCubes(const std::string& streamId);
  std::optional<google::protobuf::Struct> GetStructureData(const std::string& streamId) const;
  void ResetData(const std::string& streamId) { structureDataDict_.erase(streamId); }
  const StructureData* Structure(const std::string& streamId) const;

  static engine::Vector3 GetBonePosition(engine::HumanoidBone bone);
  static engine::Quaternion GetBoneRotation(engine::HumanoidBone bone);
  // The material a voxel of that colour wears: a copy of the transparent material
  // below alpha 1, else of the opaque one, with the colour in gamma space.
  std::shared_ptr<engine::Material> VoxelMaterial(engine::Color linearColor) const;

 private:
  engine::Transform* GetOrCreateRoot(engine::HumanoidBone bone, PlayerCustomize& playerCustomize);
  engine::Transform* CreateRoot(engine::Transform& boneTransform, engine::HumanoidBone bone, int layer);
  engine::SceneObject* MakeVoxel(engine::Transform& root);
  static int LayerOf(const PlayerCustomize& playerCustomize);
  static std::size_t VoxelBudget(const PlayerCustomize& playerCustomize);

  engine::Ref<engine::SceneObject> voxTemplate_;
  std::shared_ptr<engine::Material> opaqueMaterial_;
  std::shared_ptr<engine::Material> transparentMaterial_;
  std::map<std::string, StructureData> structureDataDict_;
};

}  // namespace hv
