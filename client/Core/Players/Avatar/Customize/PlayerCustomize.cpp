/*
 * Carries a skin request from its address through a wait, a load and a swap under the pivot, and
 * keeps the items, cubes, visibility and scale in step with the result. TryUpdateSkin is the way
 * in: it lets one load run at a time, and UpdateSkinImpl then takes the items off, frees the old
 * object and puts the new one in place over two frames. currentSkin_ is the shared state, and its
 * object can be empty while its address stays, which SetVisibility relies on. OnCreate must have
 * run before items are touched, because it makes the ItemCustomizer. Since the avatar can die or
 * be hidden during a wait, objects are looked up again after one.
 */
#include "Core/Players/Avatar/Customize/PlayerCustomize.h"

#include "Core/Records/Extensions/SceneObjectExtensions.h"
#include "Core/Players/Avatar/AvatarModelStore.h"
#include "Core/Players/Avatar/AvatarSkinService.h"
#include "Core/Players/Avatar/Customize/AvatarLayers.h"
#include "Core/Players/Avatar/Customize/CustomizeIds.h"
#include "Core/Services/Network/ProtoAPIService.h"
#include "Core/Services/User/AreaInformationService.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Debug.h"
#include "engine/Core/Exception.h"
#include "engine/Model/VrmAvatar.h"
#include "engine/Render/Renderer.h"
#include "engine/Scene/SceneObject.h"

#include <cmath>
#include <limits>

namespace hv {

namespace {

// Lowers the flag when the coroutine leaves its scope, by return or by exception. Without it a
// load that throws would leave isLoadingSkin_ set, and later skin requests would wait until the
// component dies.
struct FlagGuard {
  bool& flag;
  ~FlagGuard() { flag = false; }
};

// Keeps an angle near the range 0 to 360 but lets tiny negative values stand, so rounding noise
// around zero does not jump by a full turn. -90 becomes 270 and -0.003 stays as it is, while
// 359.996 becomes about -0.004.
float NearRange(float degrees) {
  if (degrees < -0.0057296f) return degrees + 360;
  if (degrees > 359.99426f) return degrees - 360;
  return degrees;
}

}  // namespace

PlayerCustomize::PlayerCustomize(Template settings)
    : playerPivotTransform_(settings.playerPivotTransform), animator_(settings.animator),
      characterMeshCreator_(settings.characterMeshCreator), layerName_(std::move(settings.layerName)),
      isLockScale_(settings.isLockScale) {}

PlayerCustomize::~PlayerCustomize() = default;

void PlayerCustomize::OnCreate() {
  engine::Transform* pivot = playerPivotTransform_.Get();
  // Just the object is taken over here, with no address, so a first request for a real skin does
  // not compare equal to the one worn.
  if (pivot && pivot->childCount() > 0) currentSkin_.SkinObject = engine::Ref<engine::SceneObject>(pivot->GetChild(0)->owner());
  itemCustomizer_ =
      std::make_shared<ItemCustomizer>(animator_.Get(), layerName_, pivot, DestroyToken(), services_.items);
  // Both subjects fire for one item change, first the general one and then the one with the list,
  // so a listener of either sees the customizer's state after the change.
  itemCustomizer_->OnUpdateCustomizeObservable()
      .Subscribe([this](engine::Unit) {
        onUpdateCustomizeSubject_.OnNext(engine::Unit{});
        onItemChangedSubject_.OnNext(itemCustomizer_->CurrentEquipItems());
      })
      .AddTo(this);
  // Kept once as the base for UpdateScale, so that later scales are measured from the template's
  // size and not from the last one set.
  if (pivot) defaultPlayerScale_ = pivot->localScale();
}

void PlayerCustomize::OnDestroy() {
  ReleaseSkinObject(currentSkin_);
  currentSkin_.SkinObject = {};
}

void PlayerCustomize::ReleaseSkinObject(const PlayerSkin& skin) {
  engine::SceneObject* object = skin.SkinObject.Get();
  if (!object) return;
  // Skins from the skin service go back to its model store; the template's own
  // default is ours. The store may be gone already when an avatar outlives the
  // services at shutdown (TryGet): the object is then simply destroyed.
  auto* models = ServiceLocator::TryGet<AvatarModelStore>();
  // ReleaseInstance giving false means the store did not hand this object out, so it is destroyed
  // here instead.
  if (!models || !models->ReleaseInstance(object)) engine::Destroy(object);
}

/* SKIN */

bool PlayerCustomize::IsInvisibleAvatarRelease() {
  const auto world = AreaInformationService::CurrentWorldInfo();
  // Before any world info has arrived this gives false, and hidden skins are then merely
  // deactivated.
  return world && world->areaoptions().isinvisibleavatarrelease();
}

engine::VrmInstance* PlayerCustomize::Vrm10Instance() const {
  engine::SceneObject* skin = currentSkin_.SkinObject.Get();
  return skin ? skin->GetComponent<engine::VrmInstance>() : nullptr;
}

engine::Task<bool> PlayerCustomize::TryUpdateSkin(std::string skinAddress, AvatarQuality avatarQuality,
                                                  std::shared_ptr<const AvatarInfo> avatarInfo) {
  if (!CustomizeIds::IsAvatarAddressOf(skinAddress, AvatarType::Skin)) co_return false;
  // The id is taken after the address check, so a refused address does not supersede a request
  // that is still waiting.
  const std::string guid = CustomizeIds::NewRequestId();
  latestSkinLoadRequestGuid_ = guid;
  try {
    // First tested in the next frame: of the requests of one frame only the last goes on.
    auto waiting = engine::WaitWhile([this] { return isLoadingSkin_; }, DestroyToken());
    co_await waiting;
  } catch (const engine::OperationCanceledException&) {
    co_return false;
  }
  // A newer request has replaced the id during the wait. Leaving here, before the caches and the
  // load, means an overtaken skin costs no download.
  if (latestSkinLoadRequestGuid_ != guid) co_return false;
  // SetVisibility replays these three values when a freed avatar is shown again, so they are
  // stored before the hidden case returns below.
  skinAddressCache_ = skinAddress;
  avatarQualityCache_ = avatarQuality;
  avatarInfoCache_ = avatarInfo;
  // Counts as carried out though nothing is loaded: the request is remembered and runs when the
  // avatar becomes visible.
  if (!isVisible_ && IsInvisibleAvatarRelease()) co_return true;

  // Nothing suspends between the end of the wait and this line, so two requests cannot both find
  // the flag down and load together.
  isLoadingSkin_ = true;
  FlagGuard guard{isLoadingSkin_};
  auto creating = CreatePlayerSkinAsync(skinAddress, avatarInfo, avatarQuality);
  auto [load, skin] = co_await creating;
  if (load == SkinLoad::Failed) co_return false;
  if (load == SkinLoad::Unchanged) co_return true;
  auto applying = UpdateSkinImpl(std::move(*skin));
  co_await applying;
  co_return true;
}

engine::Task<std::pair<PlayerCustomize::SkinLoad, std::optional<PlayerSkin>>> PlayerCustomize::CreatePlayerSkinAsync(
    std::string skinAddress, std::shared_ptr<const AvatarInfo> avatarInfo, AvatarQuality quality) {
  using Result = std::pair<SkinLoad, std::optional<PlayerSkin>>;
  // The address alone decides whether the skin is worn already. The force flag overrides that
  // after a hidden skin was freed, when the address still matches but the object is gone. It is
  // used up by the next load.
  if (skinAddress == currentSkin_.Address && !isForceUpdate_) co_return Result{SkinLoad::Unchanged, std::nullopt};
  isForceUpdate_ = false;
  try {
    auto loading = services_.skins->LoadSkinAsync(skinAddress, quality, DestroyToken(), std::move(avatarInfo));
    std::optional<PlayerSkin> skin = co_await loading;
    if (skin && skin->SkinObject) co_return Result{SkinLoad::Loaded, std::move(skin)};
    engine::Debug::LogWarning("skin '{}' was not found; the avatar keeps its skin",
                              CustomizeIds::Printable(skinAddress));
  } catch (const engine::OperationCanceledException&) {
    // Cancellation is the ordinary end of a component that goes away, so it is not logged as a
    // load error.
    co_return Result{SkinLoad::Failed, std::nullopt};
  } catch (const std::exception& e) {
    engine::Debug::LogError("skin '{}' could not be loaded; the avatar keeps its skin: {}",
                            CustomizeIds::Printable(skinAddress), e.what());
  }
  co_return Result{SkinLoad::Failed, std::nullopt};
}

engine::Task<void> PlayerCustomize::UpdateSkinImpl(PlayerSkin newPlayerSkin) {
  engine::Transform* pivot = playerPivotTransform_.Get();
  if (!newPlayerSkin.SkinObject || !animator_ || !pivot) {
    ReleaseSkinObject(newPlayerSkin);
    co_return;
  }
  bool adopted = false;
  try {
    // A copy of the list is walked, because each removal changes what the customizer is wearing.
    const std::vector<std::string> worn = itemCustomizer_->CurrentEquipItems();
    for (const std::string& address : worn) {
      auto removing = itemCustomizer_->TryRemoveItem(address);
      co_await removing;
    }
    engine::SceneObject* skin = newPlayerSkin.SkinObject.Get();
    // Removing items may have taken several frames, in which the new object or the pivot can have
    // been destroyed.
    if (!skin || !playerPivotTransform_) co_return;
    // The old skin goes only now, after the load has succeeded and the items are off, which is why
    // a failed load leaves the avatar dressed as before.
    ReleaseSkinObject(currentSkin_);
    currentSkin_.SkinObject = {};
    skin->transform().SetParent(pivot, false);
    animator_->SetBoneMap(newPlayerSkin.Avatar ? std::make_shared<engine::HumanoidBoneMap>(*newPlayerSkin.Avatar)
                                               : nullptr);
    // The skin is parked far away while the animator binds to it, so no frame shows it in its
    // unposed state at the avatar's place. It comes back to the origin at the end of this method.
    skin->transform().SetLocalPosition(HidePositionForSkinSettings);
    adopted = true;
    if (isVisible_) {
      skin->SetActive(true);
      // The activated skin gets one frame before the rebind. A hidden avatar skips both, and
      // SetVisibility rebinds it when it is shown.
      auto waiting = engine::NextFrame(DestroyToken());
      co_await waiting;
      animator_->Rebind();
    }
  } catch (...) {
    // The new skin is not ours yet: give it back rather than leave it behind.
    if (!adopted || currentSkin_.SkinObject != newPlayerSkin.SkinObject) ReleaseSkinObject(newPlayerSkin);
    throw;
  }
  engine::SceneObject* skin = newPlayerSkin.SkinObject.Get();
  if (!skin) co_return;
  SceneObjectExtensions::SetLayerAllChildren(*skin, AvatarLayers::Resolve(layerName_));
  // Set before OnSkinReplaced, so that an override reading CurrentSkin finds the new skin.
  currentSkin_ = newPlayerSkin;
  OnSkinReplaced();
  try {
    auto waiting = engine::NextFrame(DestroyToken());
    co_await waiting;
  } catch (const engine::OperationCanceledException&) {
    co_return;
  }
  // Reads the current skin again instead of the local pointer: if the avatar was hidden and its
  // skin freed during the last frame, nothing is moved or announced.
  if (engine::SceneObject* now = currentSkin_.SkinObject.Get()) {
    now->transform().SetLocalPosition({0, 0, 0});
    onSkinChangedSubject_.OnNext(currentSkin_.Address);
    onUpdateCustomizeSubject_.OnNext(engine::Unit{});
    AvatarSkinService::ReAcceptShader(playerPivotTransform_.Get());
  }
}

void PlayerCustomize::SetVisibility(bool isVisible) {
  isVisible_ = isVisible;
  if (IsInvisibleAvatarRelease()) {
    if (isVisible) {
      // Freeing the skin left its address in currentSkin_, so without this flag the replayed
      // request would count as unchanged and the avatar would stay empty.
      isForceUpdate_ = true;
      TryUpdateSkin(skinAddressCache_, avatarQualityCache_, avatarInfoCache_).Forget();
    } else {
      PlayerSkin released = currentSkin_;
      // The member is emptied before the object is released, but the address and the cached
      // request stay for the next showing.
      currentSkin_.SkinObject = {};
      ReleaseSkinObject(released);
    }
    return;
  }
  if (engine::SceneObject* skin = currentSkin_.SkinObject.Get()) {
    const bool wasActive = skin->IsActiveSelf();
    skin->SetActive(isVisible);
    // A skin put on while hidden was never bound to the animator.
    if (isVisible && !wasActive && animator_) animator_->Rebind();
  }
}

/* ITEMS */

engine::Transform* PlayerCustomize::GetItemTransform(std::string_view itemAddress) const {
  return itemCustomizer_ ? itemCustomizer_->GetItemTransform(itemAddress) : nullptr;
}

void PlayerCustomize::RequestChangeTargetBone(std::shared_ptr<ItemEquipData> itemData, engine::HumanoidBone bone,
                                              int index) {
  if (!itemData) return;
  // The customizer is told first, and the stored settings follow only for an index they have. Any
  // other index leaves the data as it was.
  itemCustomizer_->ChangeEquipBone(*itemData, bone, index);
  if (index >= 0 && static_cast<size_t>(index) < itemData->equipSettings.size()) {
    itemData->equipSettings[static_cast<size_t>(index)].bone = bone;
  }
}

void PlayerCustomize::RequestChangeTransform(std::shared_ptr<ItemEquipData> itemData, engine::Transform& transform,
                                             int index) {
  if (!itemData || index < 0 || static_cast<size_t>(index) >= itemData->equipSettings.size()) return;
  if (!IsStorablePlacement(transform)) return;
  auto& setting = itemData->equipSettings[static_cast<size_t>(index)];
  // The settings hold offsets from the item's defaults, not absolute values: a default x of 0.1
  // and a current x of 0.3 store 0.2.
  setting.position = transform.localPosition() - setting.defaultPosition;
  engine::Quaternion base = setting.defaultRotation;
  // Defaults not captured yet read as no rotation.
  if (engine::Quaternion::Dot(base, base) < 1e-12f) base = engine::Quaternion::Identity();
  // Taking the default rotation out on the right leaves the extra turn that, applied before it on
  // the left, gives the current rotation again.
  const engine::Vector3 euler = (transform.localRotation() * engine::Quaternion::Inverse(base)).eulerDegrees();
  setting.rotation = {NearRange(euler.x), NearRange(euler.y), NearRange(euler.z)};
  const float defaultX = setting.defaultScale.x;
  // One factor is stored for the whole item, read from x: a default of 0.5 now at 1.0 gives 2. A
  // default of 0 would divide by zero, so it gives 1.
  const float scale = defaultX == 0 ? 1 : transform.localScale().x / defaultX;
  // A placement that is not a number is neither kept nor sent.
  if (std::isfinite(scale)) setting.scale = scale;
}

bool PlayerCustomize::IsStorablePlacement(const engine::Transform& transform) {
  const engine::Vector3 p = transform.localPosition(), s = transform.localScale();
  const engine::Quaternion r = transform.localRotation();
  for (float v : {p.x, p.y, p.z, s.x, s.y, s.z, r.x, r.y, r.z, r.w}) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

/* CUBES */

void PlayerCustomize::ResetCubes() {
  for (const auto& cube : cubeObjects_) {
    if (engine::SceneObject* object = cube.Get()) engine::Destroy(object);
  }
  cubeObjects_.clear();
}

void PlayerCustomize::DeactivateMeshRenderers() {
  engine::Transform* pivot = playerPivotTransform_.Get();
  if (!pivot) return;
  // The argument includes inactive children, so a skin that is hidden right now does not show its
  // mesh beneath the cubes later. Only rendering stops; the bones stay for the cubes to hang on.
  for (auto* renderer : pivot->owner()->GetComponentsInChildren<engine::SkinnedModelRenderer>(true)) {
    renderer->SetEnabled(false);
  }
}

void PlayerCustomize::UpdateCube(const google::protobuf::Struct& data) {
  DeactivateMeshRenderers();
  ResetCubes();
  if (characterMeshCreator_) cubeObjects_ = characterMeshCreator_->CreateFromStruct(data, *this);
}

engine::Task<bool> PlayerCustomize::TryUpdateCube(std::vector<VoxelData> voxels) {
  DeactivateMeshRenderers();
  ResetCubes();
  if (characterMeshCreator_) cubeObjects_ = characterMeshCreator_->CreateFromVoxelDataList(voxels, *this);
  co_return true;
}

engine::Task<std::pair<bool, std::optional<google::protobuf::Struct>>> PlayerCustomize::TryUpdateCube(
    int64_t characterId) {
  using Result = std::pair<bool, std::optional<google::protobuf::Struct>>;
  // When the base skin is on already, a skin request would end as unchanged and leave the old
  // cubes, so they are cleared directly.
  if (currentSkin_.Address == NovimBaseAddress) {
    ResetCubes();
  } else {
    auto wearing = TryUpdateSkin(NovimBaseAddress, AvatarQuality::Low, nullptr);
    // The skin comes before the fetch because the cubes are built on its bones. If the fetch then
    // fails, the avatar stays on the base skin.
    if (!co_await wearing) co_return Result{false, std::nullopt};
  }
  auto fetching = RequestNovimCharacterGetAPI(characterId);
  std::optional<proto::NovimCharacterGetResponse> response = co_await fetching;
  if (!response || !response->has_novimcharacter()) co_return Result{false, std::nullopt};
  if (characterMeshCreator_) {
    cubeObjects_ = characterMeshCreator_->CreateFromStruct(response->novimcharacter().data(), *this);
  }
  co_return Result{true, response->novimcharacter().data()};
}

engine::Task<void> PlayerCustomize::RefreshSkinOrCubes() {
  if (currentSkin_.Address == NovimBaseAddress) {
    ResetCubes();
    co_return;
  }
  auto wearing = TryUpdateSkin(NovimBaseAddress, AvatarQuality::Low, nullptr);
  co_await wearing;
}

engine::Task<engine::SceneObject*> PlayerCustomize::AddCube(std::string streamId, VoxelData data) {
  if (!characterMeshCreator_) co_return nullptr;
  auto adding = characterMeshCreator_->AddVoxel(std::move(streamId), *this, data);
  engine::SceneObject* cube = co_await adding;
  // Recorded so that ResetCubes can destroy it. A voxel that gave no object is not recorded.
  if (cube) cubeObjects_.emplace_back(cube);
  co_return cube;
}

engine::Task<std::optional<proto::NovimCharacterGetResponse>> PlayerCustomize::RequestNovimCharacterGetAPI(
    int64_t characterId) {
  // The request carries a 32-bit id. 2147483648 is refused here, where a plain cast would turn it
  // into -2147483648 and ask for another character.
  if (characterId < std::numeric_limits<int32_t>::min() || characterId > std::numeric_limits<int32_t>::max()) {
    co_return std::nullopt;
  }
  proto::NovimCharacterGetRequest request;
  request.set_characterid(static_cast<int32_t>(characterId));
  auto asking = services_.api->RequestAsync<proto::NovimCharacterGetResponse>(
      request, DestroyToken());
  proto::NovimCharacterGetResponse response = co_await asking;
  if (!response.success()) co_return std::nullopt;
  co_return response;
}

engine::Task<std::optional<proto::NovimCharacterGetListResponse>> PlayerCustomize::RequestNovimCharacterGetListAPI() {
  proto::NovimCharacterGetListRequest request;
  auto asking = services_.api->RequestAsync<proto::NovimCharacterGetListResponse>(
      request, DestroyToken());
  proto::NovimCharacterGetListResponse response = co_await asking;
  if (!response.success()) co_return std::nullopt;
  co_return response;
}

/* OTHER */

void PlayerCustomize::SetObjectLayer(std::string layerName) {
  // The stored name is read again when the next skin is put on, and the customizer gets it for its
  // items.
  layerName_ = layerName;
  if (itemCustomizer_) itemCustomizer_->SetLayerName(std::move(layerName));
}

void PlayerCustomize::UpdateScale(float scale) {
  if (isLockScale_) return;
  // Scales from the template's size, so calling with 2 twice gives double size and not fourfold.
  if (engine::Transform* pivot = playerPivotTransform_.Get()) pivot->SetLocalScale(defaultPlayerScale_ * scale);
  // Listeners are told even when the value is the same as before. A locked avatar has returned
  // above and tells them nothing.
  onUpdateScaleReactiveProperty_.SetAndNotify(scale);
}

}  // namespace hv
