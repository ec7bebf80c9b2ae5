/*
 * Dresses the user's own avatar by awaiting the inherited Try... coroutines and the item
 * customizer, then writes the outcome to the repository and the user's cube text. Skin, items and
 * voxel character depend on each other in that order: a skin request ends by equipping the saved
 * items again, and a voxel character is restored only once the base skin is on. Start-up,
 * repository announcements and Change_Avatar records all end in RequestUpdateSkin, so the
 * follow-up work sits there. The first-person helpers at the end read the current model and save
 * nothing.
 */
#include "Core/Players/Avatar/Customize/LocalPlayerCustomize.h"

#include "Core/Records/Avatar/PlayerAvatarAddress.h"
#include "Core/Records/Player/PlayerRecordReader.h"
#include "Core/Players/Avatar/AvatarRepository.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Players/Avatar/AvatarContentPath.h"
#include "Core/Players/Avatar/Customize/AvatarLayers.h"
#include "Core/Players/Avatar/Customize/CustomizeIds.h"
#include "Core/Room/Socket/WSClientReceiver.h"

#include "engine/Core/Debug.h"
#include "engine/Data/Proto/ProtoJson.h"
#include "engine/Model/VrmAvatar.h"
#include "engine/Render/Renderer.h"
#include "engine/Scene/Layers.h"
#include "engine/Scene/SceneObject.h"

#include <algorithm>

namespace hv {

namespace {

// Looks at what the avatar has on now, not at what is saved. The two can differ, for instance when
// a saved item failed to equip, and such an item must not be sent through removal.
bool Wears(const ItemCustomizer& items, const std::string& address) {
  const auto& worn = items.CurrentEquipItems();
  return std::find(worn.begin(), worn.end(), address) != worn.end();
}

}  // namespace

// The user of the moment, read at each call: a later sign-in replaces it. None before the first.
std::shared_ptr<UserRepository> LocalPlayerCustomize::CurrentUser() const { return users_ ? users_->current : nullptr; }

// Sets the layer, listens for room records if there is a receiver, then starts the first dressing
// without waiting for it. The subscription is tied to this component because its handler captures
// `this`.
void LocalPlayerCustomize::OnStart() {
  SetObjectLayer(std::string(AvatarLayers::kPlayer));
  if (wsClientReceiver_) {
    wsClientReceiver_
        ->Subscribe(WSDataType::Change_Avatar,
                    [this](const WSSyncDataWithRawData& record) {
                      // A record that cannot be read gives no command and is ignored.
                      const auto command = ReadPlayerRecord<SyncChangeAvatarCommand>(record.GetRawData());
                      if (!command) return;
                      const std::string& id = command->avatarId;
                      // all_of is true for an empty range, so an empty id is dropped here just as
                      // one of blanks is, without a warning.
                      if (std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isspace(c) != 0; })) {
                        return;
                      }
                      // The address is built from this id, so the check has to come before that. A
                      // refused id is logged in printable form and the avatar stays as it is.
                      if (!AvatarContentPath::IsSafeId(id)) {
                        engine::Debug::LogWarning("Change_Avatar: refused skin id '{}'", CustomizeIds::Printable(id));
                        return;
                      }
                      RequestUpdateSkin(PlayerAvatarAddress::GetAvatarModelAddress(id, AvatarType::Skin), nullptr,
                                        /*save=*/false)
                          .Forget();
                    })
        .AddTo(this);
  }
  StartAsync().Forget();
}

engine::Task<void> LocalPlayerCustomize::StartAsync() {
  auto starting = UpdateAvatarByRepository();
  co_await starting;
  // Only now: an announcement made while the start-up request ran is not acted upon.
  repository_->OnUpdateAvatar().Subscribe([this](engine::Unit) { UpdateAvatarByRepository().Forget(); }).AddTo(this);
}

// Runs at start and again at each repository announcement, so it has to cope with an avatar that
// is already dressed.
engine::Task<void> LocalPlayerCustomize::UpdateAvatarByRepository() {
  auto updating = RequestUpdateSkin(repository_->CurrentSkinAddress(), nullptr);
  co_await updating;
  // The saved voxel character comes back on the base skin it is worn on.
  const int64_t cube = repository_->CurrentCube();
  // RequestUpdateSkin returns no result, so CurrentSkin() shows whether the base skin really went
  // on. With cube 7 saved and the base skin both worn and recorded, character 7 is rebuilt; with
  // another skin recorded, the 7 is passed over. Cubes already standing are not built a second
  // time.
  if (cube != 0 && CurrentSkin().Address == NovimBaseAddress && repository_->CurrentSkinAddress() == NovimBaseAddress &&
      CubeObjects().empty()) {
    auto restoring = RestoreCubeAsync(cube);
    co_await restoring;
  }
}

// A character that cannot be restored costs only a warning, and the skin and items stay on. The id
// came from the repository, so only the text is stored again.
engine::Task<void> LocalPlayerCustomize::RestoreCubeAsync(int64_t characterId) {
  try {
    auto building = TryUpdateCube(characterId);
    auto [done, data] = co_await building;
    if (done && data) SaveCubeText(*data);
  } catch (const engine::OperationCanceledException&) {
    // Cancellation is passed on to the awaiting caller instead of being logged as a failed
    // restore.
    throw;
  } catch (const std::exception& e) {
    engine::Debug::LogWarning("voxel character {} did not come back: {}", characterId, e.what());
  }
}

// Stores the character as JSON text on the current user; with no user nothing is stored.
void LocalPlayerCustomize::SaveCubeText(const google::protobuf::Struct& data) {
  if (auto user = CurrentUser()) user->SetCharacterCubeInfo(engine::ProtoJson::Format(data));
}

/* SKIN */

engine::Task<void> LocalPlayerCustomize::RequestUpdateSkin(std::string skinAddress,
                                                           std::shared_ptr<const AvatarInfo> avatarInfo, bool save) {
  // Sent before the outcome is known, so observers also hear of requests that then fail. The
  // matching event at the end comes only after a skin that went on.
  onRequestUpdateSkin_.OnNext(engine::Unit{});
  // A copy, because the current skin may be another one after the await. Asking for the skin
  // already worn leaves both addresses equal and so keeps the cube text.
  const std::string before = CurrentSkin().Address;
  auto updating = TryUpdateSkin(skinAddress, AvatarQuality::High, std::move(avatarInfo));
  if (!co_await updating) co_return;
  repository_->SetSkin(skinAddress, save);
  // A worn voxel character stands on the bones of the skin it was built on and went
  // with it; the others build it from the cube text and would put it on the new skin.
  if (CurrentSkin().Address != before) {
    // A missing text and an empty one count the same, so the user is written to only when there is
    // something to clear.
    if (auto user = CurrentUser(); user && user->UserData()->CharacterCubeInfo().value_or("") != "") {
      user->SetCharacterCubeInfo(std::string());
    }
  }
  // One after another: the item customizer lets only the newest of overlapping
  // requests through, and every saved item is to come back.
  const ItemSlotList saved = repository_->CurrentEquipItemList();
  // The list above is a copy, so changes to the repository during the awaits cannot disturb this
  // loop. Empty slots are skipped, and an item that reports failure does not stop the ones after
  // it.
  for (const auto& entry : saved) {
    if (!entry || entry->address.empty()) continue;
    auto equipping = GetItemCustomizer().TryEquipItem(entry, DestroyToken());
    co_await equipping;
  }
  if (characterStateController_) characterStateController_->LeaveAttackOrDeadState();
  onUpdateSkinAfterItemEquip_.OnNext(engine::Unit{});
}

/* ITEMS */

engine::Task<void> LocalPlayerCustomize::RequestEquipItem(std::shared_ptr<ItemEquipData> itemData, int slot) {
  if (!itemData) co_return;
  // The sign of the slot selects the store: slot 2 means index 2 of the saved list, while slot -1
  // is looked up as key -1 in the event map. Either way the item found there is taken off first,
  // provided the avatar wears it.
  if (slot >= 0) {
    const ItemSlotList& saved = repository_->CurrentEquipItemList();
    // The order of these tests matters: the range check guards the index, and the null check
    // guards the address.
    if (static_cast<size_t>(slot) < saved.size() && saved[static_cast<size_t>(slot)] &&
        !saved[static_cast<size_t>(slot)]->address.empty() &&
        Wears(GetItemCustomizer(), saved[static_cast<size_t>(slot)]->address)) {
      auto removing = RequestRemoveItem(saved[static_cast<size_t>(slot)]->address, false);
      co_await removing;
    }
  } else {
    const auto& events = repository_->EventEquipItemMap();
    auto found = events.find(slot);
    if (found != events.end() && found->second && Wears(GetItemCustomizer(), found->second->address)) {
      auto removing = RequestRemoveItem(found->second->address, true);
      co_await removing;
    }
  }
  auto equipping = GetItemCustomizer().TryEquipItem(itemData, DestroyToken());
  if (co_await equipping) repository_->SetItem(itemData, slot);
}

engine::Task<void> LocalPlayerCustomize::RequestEquipItem(std::string weaponAddress, int slot,
                                                          engine::CancellationToken token) {
  // The token covers only the making of the default data. The equip goes through the overload
  // above, which uses this component's DestroyToken.
  auto building =
      ItemCustomizer::DefaultEquipDataAsync(CustomizeServices().items.masters, std::move(weaponAddress), token);
  std::shared_ptr<ItemEquipData> itemData = co_await building;
  if (!itemData) co_return;
  auto equipping = RequestEquipItem(itemData, slot);
  co_await equipping;
}

// `isEvent` does not affect the avatar; it is passed on to the repository once the item is off.
engine::Task<void> LocalPlayerCustomize::RequestRemoveItem(std::string removeItem, bool isEvent) {
  auto removing = GetItemCustomizer().TryRemoveItem(removeItem);
  if (co_await removing) repository_->RemoveItem(removeItem, isEvent);
}

engine::Task<void> LocalPlayerCustomize::RequestRemoveAllItems() {
  auto removing = GetItemCustomizer().TryRemoveAllItems();
  co_await removing;
  // Reached only after the removal has finished; if that throws, the saved items stay.
  repository_->RemoveAllItems();
}

void LocalPlayerCustomize::RequestChangeTargetBone(std::shared_ptr<ItemEquipData> itemData, engine::HumanoidBone bone,
                                                   int index) {
  PlayerCustomize::RequestChangeTargetBone(itemData, bone, index);
  repository_->ChangeItemData(itemData, ItemDataChangeInfoType::ChangeBone);
}

// The placement is tested before the base call, so a refused one changes neither the avatar nor
// the saved item.
void LocalPlayerCustomize::RequestChangeTransform(std::shared_ptr<ItemEquipData> itemData,
                                                  engine::Transform& transform, int index) {
  // Nothing to save or send of a placement that is not a number.
  if (!IsStorablePlacement(transform)) return;
  PlayerCustomize::RequestChangeTransform(itemData, transform, index);
  repository_->ChangeItemData(itemData, ItemDataChangeInfoType::ChangeTransform);
}

/* CUBES */

engine::Task<void> LocalPlayerCustomize::RequestUpdateCube(int64_t characterId) {
  // 0 is replaced by the id of the first listed character, so that real id is what gets saved. No
  // answer or an empty list ends the request with nothing changed.
  if (characterId == 0) {
    auto listing = RequestNovimCharacterGetListAPI();
    std::optional<proto::NovimCharacterGetListResponse> list = co_await listing;
    if (!list || list->novimcharacters().empty()) co_return;
    characterId = list->novimcharacters(0).characterid();
  }
  auto building = TryUpdateCube(characterId);
  auto [done, data] = co_await building;
  if (!done || !data) co_return;
  // The base skin is recorded along with the character because UpdateAvatarByRepository restores a
  // cube only when that skin is the recorded one.
  repository_->SetSkin(NovimBaseAddress);
  repository_->SetCube(characterId);
  SaveCubeText(*data);
}

engine::Task<void> LocalPlayerCustomize::RequestUpdateCube(int64_t characterId, std::vector<VoxelData> voxels) {
  // The text is built before the voxels are moved into TryUpdateCube. Three voxels give a "data"
  // field with three values in the same order; none still gives the field, with an empty list.
  google::protobuf::Struct data;
  auto* list = (*data.mutable_fields())["data"].mutable_list_value();
  for (const VoxelData& voxel : voxels) *list->add_values() = voxel.ToValue();
  auto building = TryUpdateCube(std::move(voxels));
  if (!co_await building) co_return;
  repository_->SetCube(characterId);
  SaveCubeText(data);
}

// Builds nothing: the cubes are already on the avatar and only the records are brought into line.
void LocalPlayerCustomize::KeepStreamedCube(int64_t characterId, const google::protobuf::Struct& data) {
  // The base skin was put on without being recorded; a skin that did not load leaves
  // the one recorded before.
  if (CurrentSkin().Address == NovimBaseAddress && repository_->CurrentSkinAddress() != NovimBaseAddress) {
    repository_->SetSkin(NovimBaseAddress);
  }
  SaveCubeText(data);
  repository_->SetCube(characterId);
}

/* FIRST PERSON */

engine::Task<void> LocalPlayerCustomize::SetupHeadlessModelAsync() {
  engine::VrmInstance* vrm = Vrm10Instance();
  if (!vrm) co_return;
  const auto hasHeadless = [](engine::SceneObject& root) {
    for (auto* transform : root.GetComponentsInChildren<engine::Transform>(true)) {
      if (transform->owner()->name().find("_headless_") != std::string::npos) return true;
    }
    return false;
  };
  // The marker in the object names shows that this model was already set up, so a repeated call
  // ends here.
  if (hasHeadless(vrm->object())) co_return;
  engine::VrmFirstPersonLayers layers;
  // A negative layer number becomes 0, so -1 puts the objects on layer 0.
  layers.firstPersonOnly = std::max(0, engine::Layers::NameToLayer("FirstPersonOnly"));
  layers.thirdPersonOnly = std::max(0, engine::Layers::NameToLayer("ThirdPersonOnly"));
  vrm->SetupFirstPerson(layers);
  for (auto* renderer : vrm->object().GetComponentsInChildren<engine::Renderer>(true)) {
    if (renderer->owner()->name().find("_headless_") != std::string::npos) renderer->SetEnabled(true);
  }
}

// The result is zeroed first and set only after the last check, so a false return always leaves
// zero and not the caller's old value.
bool LocalPlayerCustomize::TryGetEyePosition(engine::Vector3& position) const {
  position = {0, 0, 0};
  engine::Animator* animator = Animator();
  if (!animator || !animator->isHuman()) return false;
  engine::Transform* head = animator->GetBoneTransform(engine::HumanoidBone::Head);
  if (!head) return false;
  engine::Vector3 eye = head->position();
  // The model's own look-at origin is preferred; the head bone's position serves when there is
  // none.
  if (engine::VrmInstance* vrm = Vrm10Instance()) {
    if (auto origin = vrm->LookAtOrigin()) eye = *origin;
  }
  engine::SceneObject* skin = CurrentSkin().SkinObject.Get();
  if (!skin) return false;
  // The length is squared, so the limit lies at about 31.6 units: an offset of 31 gives 961 and
  // passes, 32 gives 1024 and counts as parked away.
  if (skin->transform().localPosition().squaredLength() > 999) return false;
  position = eye;
  return true;
}

}  // namespace hv
