/*
 * Turns an equipment change into five animator controllers for the player. Start subscribes to the
 * item stream, and each list it delivers goes to UpdateMotionByItemAsync, which joins the caller's
 * token with the scope's and awaits the static UpdateAsync. That one reads the master entries of
 * the item and the skin, lets ChooseMotionIds pick the ids, loads them one after another and hands
 * them to the applier in a single call. An error before that call therefore leaves the player's
 * controllers as they were.
 */
#include "Core/Players/Motion/PlayerMotionApplier.h"

#include "Core/Records/Avatar/PlayerAvatarAddress.h"
#include "Core/Players/Avatar/AvatarMasterDataService.h"
#include "Core/Players/Motion/IMotionControllerSource.h"

#include "engine/Core/Debug.h"
#include "engine/Core/Exception.h"
#include "engine/Scene/SceneObject.h"

#include <utility>

namespace hv {

namespace {

using OverrideController = std::shared_ptr<engine::AnimatorOverrideController>;

// The clip a controller plays where its machine names `name`.
std::shared_ptr<engine::AnimationClip> PlayedClipNamed(const engine::AnimatorController& controller,
                                                       const std::string& name) {
  // Matches on the original clip's name but returns what the controller plays for it: where "idle"
  // is overridden by a clip named "m1-idle", asking for "idle" gives "m1-idle". Null entries are
  // skipped, the first match wins, and no match gives null.
  for (const auto& clip : controller.originalClips()) {
    if (clip && clip->name() == name) return controller.Resolve(clip);
  }
  return nullptr;
}

// Shows the pivot again when the update ends, also by an error: a failed load must
// not leave the avatar invisible.
class PivotHidden {
 public:
  explicit PivotHidden(engine::Transform* pivot) : pivot_(pivot ? pivot->owner() : nullptr) {
    if (engine::SceneObject* object = pivot_.Get()) {
      // An object that was already hidden is remembered as such, and the destructor then leaves it
      // hidden.
      wasActive_ = object->IsActiveSelf();
      object->SetActive(false);
    }
  }
  PivotHidden(const PivotHidden&) = delete;
  PivotHidden& operator=(const PivotHidden&) = delete;
  ~PivotHidden() {
    // The reference is asked again, since the object may have been destroyed while the update was
    // waiting.
    if (engine::SceneObject* object = pivot_.Get(); object && wasActive_) object->SetActive(true);
  }

 private:
  engine::Ref<engine::SceneObject> pivot_;
  bool wasActive_ = false;
};

// The address is taken by value because the coroutine still needs it for the error text after it
// has been suspended.
engine::Task<std::shared_ptr<AvatarMasterData>> MasterOf(AvatarMasterDataService* masters, std::string address,
                                                         engine::CancellationToken ct) {
  auto loading = masters->LoadMasterDataByAddressAsync(address, ct);
  std::shared_ptr<AvatarMasterData> master = co_await loading;
  if (!master) throw engine::NotFoundException("no master data for " + address);
  co_return master;
}

std::string CustomIdOf(const std::string& address) {
  auto data = PlayerAvatarAddress::GetAvatarAddressData(address);
  if (!data.customId) throw engine::ArgumentException("not an avatar address: " + address);
  return *data.customId;
}

}  // namespace

PlayerMotionApplier::PlayerMotionApplier(PlayerCustomize* playerCustomize, IMotionApplier* motionApplier,
                                         AvatarMasterDataService* masters, IMotionControllerSource* motions)
    : playerCustomize_(playerCustomize), motionApplier_(motionApplier), masters_(masters), motions_(motions) {}

void PlayerMotionApplier::Start() {
  PlayerCustomize* customize = playerCustomize_.Get();
  if (!customize) return;
  subscription_ = customize->OnItemChangedObservable().Subscribe([this](const std::vector<std::string>& items) {
    // The list is copied into the coroutine's parameter, so the update does not depend on the
    // observable's reference once this callback returns.
    auto updating = UpdateMotionByItemAsync(items, playerCustomize_ ? playerCustomize_->DestroyToken()
                                                                    : engine::CancellationToken{});
    updating.Forget();
  });
  subscription_.AddTo(customize);
}

void PlayerMotionApplier::Dispose() {
  // Unsubscribing comes first, so that no new update begins after the cancel has ended the running
  // ones.
  subscription_.Dispose();
  lifetime_.Cancel();
}

PlayerMotionApplier::MotionIds PlayerMotionApplier::ChooseMotionIds(
    const std::string& itemAnimation, const std::string& itemAttack, const std::string& skinAnimation,
    const std::string& skinAttack, const std::string& skinDead, const std::string& skinSitInChair) {
  // Dead and sit-in-chair come from the skin alone, and knock-back is fixed. Normal movement has
  // no default and is empty when both sources are. An item with "m1" and no attack on a skin with
  // "m2" and "a2" gives m1, a2, dead_default, sit_in_chair_default, knockback_default.
  MotionIds ids;
  ids.normalMovement = !itemAnimation.empty() ? itemAnimation : skinAnimation;
  ids.attack = !itemAttack.empty() ? itemAttack : !skinAttack.empty() ? skinAttack : AttackDefault;
  ids.dead = !skinDead.empty() ? skinDead : DeadDefault;
  ids.sitInChair = !skinSitInChair.empty() ? skinSitInChair : SitInChairDefault;
  ids.knockBack = KnockbackDefault;
  return ids;
}

engine::Task<void> PlayerMotionApplier::UpdateMotionByItemAsync(std::vector<std::string> itemAddressList,
                                                                engine::CancellationToken cancellationToken) {
  // Ends with the scope as well as with the caller's token.
  auto linked = engine::CancellationTokenSource::CreateLinkedTokenSource(cancellationToken, lifetime_.Token());
  // Awaited here rather than returned, so that `linked` stays in this frame until the update is
  // over.
  auto updating =
      UpdateAsync(playerCustomize_, motionApplier_, masters_, motions_, std::move(itemAddressList), linked.Token());
  co_await updating;
}

engine::Task<void> PlayerMotionApplier::UpdateAsync(engine::Ref<PlayerCustomize> playerCustomize,
                                                    IMotionApplier* motionApplier,
                                                    AvatarMasterDataService* masters, IMotionControllerSource* motions,
                                                    std::vector<std::string> itemAddressList,
                                                    engine::CancellationToken ct) {
  // No item, or two and more, leaves the present set in place. The check stands before the pivot
  // is hidden, so an ignored change does not make the avatar flicker.
  if (itemAddressList.size() != 1 || !playerCustomize || !motionApplier) co_return;
  const std::string itemAddress = itemAddressList.front();
  // Read before the first wait, together with the pivot: playerCustomize is not touched after
  // that, and a skin changed during the loads does not alter this update.
  const std::string skinAddress = playerCustomize->CurrentSkin().Address;
  PivotHidden hidden(playerCustomize->PlayerPivotTransform());

  auto itemMasterLoad = MasterOf(masters, itemAddress, ct);
  std::shared_ptr<AvatarMasterData> itemMaster = co_await itemMasterLoad;
  // itemMaster stays in the frame while `item`, a plain pointer obtained from it, is read.
  const ItemData* item = itemMaster->GetItemData(CustomIdOf(itemAddress));
  if (!item) throw engine::NotFoundException("no master entry for item " + itemAddress);
  auto skinMasterLoad = MasterOf(masters, skinAddress, ct);
  std::shared_ptr<AvatarMasterData> skinMaster = co_await skinMasterLoad;
  const SkinData* skin = skinMaster->GetSkinData(CustomIdOf(skinAddress));
  if (!skin) throw engine::NotFoundException("no master entry for skin " + skinAddress);

  const MotionIds ids = ChooseMotionIds(item->animation, item->attack_animation, skin->animation,
                                        skin->attack_animation, skin->dead_animation, skin->sit_in_chair_animation);
  IMotionControllerSource* source = motions;
  OverrideController loaded[5];
  // The same order as the members of MotionIds, the bindings and `kinds` below, and the applier's
  // arguments; a change to one must be made in all of them.
  const std::string* order[5] = {&ids.normalMovement, &ids.attack, &ids.dead, &ids.sitInChair, &ids.knockBack};
  for (int i = 0; i < 5; ++i) {
    auto loading = source->LoadAsync(*order[i]);
    loaded[i] = co_await loading;
    // The load takes no token: the player may have gone meanwhile.
    ct.ThrowIfCancellationRequested();
  }
  auto& [normalMovement, attack, dead, sitInChair, knockBack] = loaded;
  // A motion the content lacks keeps the state's own (the default) motion: one line, no
  // failure, so that a skin without it is still worn and played.
  const char* kinds[5] = {"normal-movement", "attack", "dead", "sit-in-chair", "knock-back"};
  for (int i = 0; i < 5; ++i) {
    if (!loaded[i]) engine::Debug::LogWarning("avatar motion: no {} motion '{}', the default one plays", kinds[i], *order[i]);
  }

  // Attack and knock-back take over the walk's idle, so the stance does not change between states.
  // Without a walk, or without such a clip in it, both keep their own idle.
  auto idle = normalMovement ? PlayedClipNamed(*normalMovement, IdleClipName) : nullptr;
  if (idle) {
    if (knockBack) knockBack->SetOverride(IdleClipName, idle);
    if (attack) attack->SetOverride(IdleClipName, idle);
  }
  // An empty controller keeps the one the state has (IMotionApplier).
  motionApplier->SetRuntimeAnimatorControllers(normalMovement, attack, dead, sitInChair, knockBack);
}

}  // namespace hv
