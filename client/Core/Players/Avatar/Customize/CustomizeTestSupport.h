/*
 * Builds a small avatar for a customizer to work on, and a state that stores what it is told. A
 * test calls MakeAvatarObjects first and then MakeAvatar, which adds the customizer to the same
 * root and hands it the pivot, animator and mesh creator made before. The scene objects all hang
 * under that root, so a test ends an avatar by destroying it. RecordingAvatarState keeps its
 * values in public fields for the test to read.
 */
#pragma once
// Test support of the avatar customizers: an avatar object as the templates build it
// (an animator on the root, the pivot with a default skin child, a voxel builder),
// and a recording remote-player state.

#include "Base/TemplateLifetimeScope.h"
#include "Core/Players/Avatar/Customize/CharacterMeshCreator.h"
#include "Core/Players/Avatar/Customize/IOnlinePlayerAvatarState.h"
#include "Core/Players/Avatar/Customize/PlayerCustomize.h"

#include "engine/Animation/Animator.h"
#include "engine/Render/Material.h"
#include "engine/Render/Renderer.h"
#include "engine/Render/Shader.h"
#include "engine/Scene/SceneObject.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace hv::testing {

// The raw pointers own nothing and must not be used once root has been destroyed; only the two
// materials are held by shared ownership.
struct TestAvatar {
  engine::SceneObject* root = nullptr;
  engine::SceneObject* pivot = nullptr;
  engine::SceneObject* defaultSkin = nullptr;
  engine::Animator* animator = nullptr;
  CharacterMeshCreator* creator = nullptr;
  std::shared_ptr<engine::Material> opaque, transparent;
};

inline std::shared_ptr<engine::Material> VoxelTestMaterial(const char* name) {
  auto shader = engine::Shader::Find(name);
  // Registered only when the lookup finds nothing, so that repeated calls with one name share a
  // shader, while every call makes a new material.
  if (!shader) shader = engine::Shader::Register(name, {}, 2000);
  auto material = std::make_shared<engine::Material>(shader);
  material->SetName(name);
  return material;
}

// The avatar object without its customizer; MakeAvatar adds one.
inline TestAvatar MakeAvatarObjects(const std::string& name = "Avatar") {
  TestAvatar a;
  a.root = engine::SceneObject::Create(name);
  a.animator = a.root->AddComponent<engine::Animator>();
  a.pivot = engine::SceneObject::Create("Pivot", a.root);
  a.defaultSkin = engine::SceneObject::Create("DefaultSkin", a.pivot);
  engine::SceneObject* voxTemplate = engine::SceneObject::Create("VoxTemplate", a.root);
  voxTemplate->AddComponent<engine::ModelRenderer>();
  // Switched off because it serves only as the template handed to the mesh creator, not as a
  // visible part of the avatar.
  voxTemplate->SetActive(false);
  a.opaque = VoxelTestMaterial("Test/VoxelOpaque");
  a.transparent = VoxelTestMaterial("Test/VoxelTransparent");
  a.creator = a.root->AddComponent<CharacterMeshCreator>(voxTemplate, a.opaque, a.transparent);
  return a;
}

// Sample content of the test catalog (content/).
inline const std::string kSampleVrm1 = "common::skin::Skin::avatar-sample_vrm1";
inline const std::string kSampleHat = "common::item::Item::item-sample_hat";
inline const std::string kSampleBand = "common::item::Item::item-sample_band";

// An item worn on the given bones, one equip setting per bone.
inline std::shared_ptr<ItemEquipData> EquipItem(const std::string& address, std::vector<engine::HumanoidBone> bones) {
  auto item = std::make_shared<ItemEquipData>();
  item->address = address;
  for (auto bone : bones) {
    ItemEquipData::EquipSetting setting;
    setting.bone = bone;
    item->equipSettings.push_back(setting);
  }
  return item;
}

template <class T>
T* MakeAvatar(TestAvatar& a, std::string layerName = "Default") {
  // Injected as its maker does in the app.
  return TemplateLifetimeScope::Inject(a.root->AddComponent<T>(
      PlayerCustomize::Template{&a.pivot->transform(), a.animator, a.creator, std::move(layerName), false}));
}

class RecordingAvatarState : public IOnlinePlayerAvatarState {
 public:
  void SetSkin(const std::string& skinAddress, bool isOverride) override {
    // An override is counted but not stored: after SetSkin("a", false) and SetSkin("b", true),
    // skin is still "a" and skinCalls is 2.
    if (!isOverride) skin = skinAddress;
    ++skinCalls;
  }
  void SetCurrentAvatarInfo(std::shared_ptr<const AvatarInfo> avatarInfo) override { info = std::move(avatarInfo); }
  void SetItem(const ItemEquipData& itemData) override {
    // Matching by address keeps at most one entry per item, and a replaced entry keeps its place
    // in the list.
    auto found = std::find_if(items.begin(), items.end(), [&](auto& i) { return i.address == itemData.address; });
    if (found != items.end()) *found = itemData;
    else items.push_back(itemData);
  }
  void RemoveItem(const std::string& itemAddress) override {
    auto found = std::find_if(items.begin(), items.end(), [&](auto& i) { return i.address == itemAddress; });
    if (found != items.end()) items.erase(found);
  }
  void ClearItems() override { items.clear(); }

  std::string skin;
  int skinCalls = 0;
  std::shared_ptr<const AvatarInfo> info;
  std::vector<ItemEquipData> items;
};

}  // namespace hv::testing
