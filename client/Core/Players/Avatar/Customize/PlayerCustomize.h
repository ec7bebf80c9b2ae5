#pragma once
// PlayerCustomize: dresses one avatar: its VRM skin under the avatar's pivot (only the
// newest skin request is carried out), its items (through its ItemCustomizer), its
// voxel cubes (through the avatar's CharacterMeshCreator), its visibility and scale.
// LocalPlayerCustomize (the own avatar, which also saves every change) and
// OnlinePlayerCustomize (every other avatar) are the two kinds.
//
//   auto* customize = avatar->AddComponent<hv::OnlinePlayerCustomize>(hv::PlayerCustomize::Template{
//       &pivot->transform(), animator, meshCreator});
//   customize->OnSkinChangedObservable().Subscribe([](const std::string& skin) { ... }).AddTo(this);
//
// A skin that cannot be found or does not import leaves the avatar in the skin it wore
// (the template's default skin when it wore none yet), is logged, and the request
// gives false. Addresses whose parts are not plain ids are refused before anything is
// asked of the network. Waits are bound to the component. Main thread only.

#include "Base/AppService.h"
#include "Core/Players/Avatar/AvatarSkinService.h"
#include "Core/Records/Avatar/AvatarInfo.h"
#include "Core/Records/Avatar/AvatarSettings.h"
#include "Core/Records/Avatar/ItemEquipData.h"
#include "Core/Records/Avatar/PlayerSkin.h"
#include "Core/Records/Voxel/VoxelData.h"
#include "Core/Players/Avatar/Customize/CharacterMeshCreator.h"
#include "Core/Players/Avatar/Customize/ItemCustomizer.h"
#include "Core/Players/Local/ILocalPlayerAvatar.h"
#include "Core/Services/Network/ProtoAPIService.h"

#include "engine/Animation/Animator.h"
#include "engine/Async/Task.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Math/Vector3.h"
#include "engine/Reactive/ReactiveProperty.h"
#include "engine/Reactive/Subject.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include "novim-character.pb.h"

#include <google/protobuf/struct.pb.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class VrmInstance;
}

namespace hv {

class PlayerCustomize : public engine::Behaviour, public ILocalPlayerAvatar, public engine::Injectable {
 public:
  // What the avatar template gives: the pivot (its first child is the default skin),
  // the humanoid animator above it and the voxel builder.
  struct Template {
    engine::Transform* playerPivotTransform = nullptr;
    engine::Animator* animator = nullptr;
    CharacterMeshCreator* characterMeshCreator = nullptr;
    std::string layerName = "Default";
    bool isLockScale = false;
  };

  static constexpr engine::Vector3 HidePositionForSkinSettings{-999999, -999999, -999999};
  static constexpr const char* NovimBaseAddress = "common::skin::Skin::avatar-novim_base";

  explicit PlayerCustomize(Template settings);
  ~PlayerCustomize() override;

  // The skins, the voxel characters' records and the items' models and master data,
  // each made at its first use; its maker injects it (TemplateLifetimeScope::Inject).
  struct Services {
    DeferredAppService<AvatarSkinService> skins;
    DeferredAppService<ProtoAPIService> api;
    ItemCustomizer::Services items;
  };
  HV_INJECT(DeferredAppService<AvatarSkinService>, DeferredAppService<ProtoAPIService>,
            DeferredAppService<AvatarItemService>, DeferredAppService<AvatarMasterDataService>)
  void Construct(DeferredAppService<AvatarSkinService> skins, DeferredAppService<ProtoAPIService> api,
                 DeferredAppService<AvatarItemService> items, DeferredAppService<AvatarMasterDataService> masters) {
    services_ = {skins, api, {items, masters}};
  }

  /* SKIN */
  void SetVisibility(bool isVisible);
  bool IsVisible() const { return isVisible_; }
  const PlayerSkin& CurrentSkin() const { return currentSkin_; }
  // The VRM runtime on the current skin object; null without one.
  engine::VrmInstance* Vrm10Instance() const;
  bool IsLoadingSkin() const { return isLoadingSkin_; }
  engine::Observable<std::string> OnSkinChangedObservable() const { return onSkinChangedSubject_.AsObservable(); }
  // Whether the current world frees the skins of hidden avatars.
  static bool IsInvisibleAvatarRelease();

  /* ITEMS */
  engine::Transform* GetItemTransform(std::string_view itemAddress) const;
  virtual void RequestChangeTargetBone(std::shared_ptr<ItemEquipData> itemData, engine::HumanoidBone bone, int index);
  virtual void RequestChangeTransform(std::shared_ptr<ItemEquipData> itemData, engine::Transform& transform,
                                      int index);
  // Whether a transform can be kept as an item's placement: finite values throughout.
  static bool IsStorablePlacement(const engine::Transform& transform);
  // After every item equip or removal: the worn item addresses in equip order.
  engine::Observable<std::vector<std::string>> OnItemChangedObservable() const {
    return onItemChangedSubject_.AsObservable();
  }

  /* CUBES */
  engine::Task<engine::SceneObject*> AddCube(std::string streamId, VoxelData data);
  void ResetCubes();
  engine::Task<void> RefreshSkinOrCubes();
  const std::vector<engine::Ref<engine::SceneObject>>& CubeObjects() const { return cubeObjects_; }

  /* OTHER */
  void UpdateScale(float scale) override;
  engine::Transform* PlayerPivotTransform() const override { return playerPivotTransform_.Get(); }
  engine::Animator* Animator() const { return animator_.Get(); }
  CharacterMeshCreator* GetCharacterMeshCreator() const { return characterMeshCreator_.Get(); }
  const std::string& LayerName() const { return layerName_; }
  bool IsLockScale() const { return isLockScale_; }
  void SetLockScale(bool locked) { isLockScale_ = locked; }
  // After a skin was applied and after every item equip or removal.
  engine::Observable<engine::Unit> OnUpdateCustomizeObservable() const {
    return onUpdateCustomizeSubject_.AsObservable();
  }
  engine::ReadOnlyReactiveProperty<float> OnUpdateScaleObservable() const { return onUpdateScaleReactiveProperty_; }

 protected:
  void OnCreate() override;
  void OnDestroy() override;

  // True when carried out (also for the skin worn already, or a hidden avatar whose
  // skin is freed); false for a refused, superseded or cancelled request and for a
  // skin that could not be found or loaded.
  engine::Task<bool> TryUpdateSkin(std::string skinAddress, AvatarQuality avatarQuality,
                                   std::shared_ptr<const AvatarInfo> avatarInfo);
  const Services& CustomizeServices() const { return services_; }
  ItemCustomizer& GetItemCustomizer() { return *itemCustomizer_; }
  const ItemCustomizer& GetItemCustomizer() const { return *itemCustomizer_; }
  void SetObjectLayer(std::string layerName);

  engine::Task<std::pair<bool, std::optional<google::protobuf::Struct>>> TryUpdateCube(int64_t characterId);
  engine::Task<bool> TryUpdateCube(std::vector<VoxelData> voxels);
  void UpdateCube(const google::protobuf::Struct& data);
  engine::Task<std::optional<proto::NovimCharacterGetListResponse>> RequestNovimCharacterGetListAPI();

  // Called once a new skin is on, after the old one's items came off.
  virtual void OnSkinReplaced() {}

 private:
  enum class SkinLoad { Unchanged, Loaded, Failed };

  engine::Task<std::pair<SkinLoad, std::optional<PlayerSkin>>> CreatePlayerSkinAsync(
      std::string skinAddress, std::shared_ptr<const AvatarInfo> avatarInfo, AvatarQuality quality);
  engine::Task<void> UpdateSkinImpl(PlayerSkin newPlayerSkin);
  engine::Task<std::optional<proto::NovimCharacterGetResponse>> RequestNovimCharacterGetAPI(int64_t characterId);
  void DeactivateMeshRenderers();
  void ReleaseSkinObject(const PlayerSkin& skin);

  // Template.
  Services services_;
  engine::Ref<engine::Transform> playerPivotTransform_;
  engine::Ref<engine::Animator> animator_;
  engine::Ref<CharacterMeshCreator> characterMeshCreator_;
  std::string layerName_;
  bool isLockScale_ = false;

  // Runtime.
  PlayerSkin currentSkin_;
  std::string latestSkinLoadRequestGuid_;
  bool isLoadingSkin_ = false;
  bool isVisible_ = true;
  std::string skinAddressCache_;
  AvatarQuality avatarQualityCache_ = AvatarQuality::None;
  std::shared_ptr<const AvatarInfo> avatarInfoCache_;
  bool isForceUpdate_ = false;
  engine::Vector3 defaultPlayerScale_{1, 1, 1};
  std::vector<engine::Ref<engine::SceneObject>> cubeObjects_;
  std::shared_ptr<ItemCustomizer> itemCustomizer_;
  engine::Subject<std::string> onSkinChangedSubject_;
  engine::Subject<engine::Unit> onUpdateCustomizeSubject_;
  engine::Subject<std::vector<std::string>> onItemChangedSubject_;
  engine::ReactiveProperty<float> onUpdateScaleReactiveProperty_{1.0f};
};

}  // namespace hv
