#pragma once
// PlayerMotionApplier: gives a player the motion set of the single item it wears: the
// normal-movement, attack, death, sit-in-chair and knock-back controllers chosen from
// the item's master entry, then the worn skin's, then the default motions. An entry
// point of the player's scope; every equipment change that leaves exactly one item
// starts an update (fire and forget, bound to the PlayerCustomize's life), and of
// overlapping updates the last to complete decides.
//
//   builder.AddEntryPoint<hv::PlayerMotionApplier>();   // needs PlayerCustomize and IMotionApplier
//
// A kind whose controller cannot be had keeps the controller it has; a missing master
// entry, or a missing normal-movement, attack or knock-back controller, ends the
// update with an error (reported as unobserved) and changes nothing. The avatar's
// pivot is hidden while an update runs and shown again however it ends. Main thread only.

#include "Core/Players/Avatar/Customize/PlayerCustomize.h"
#include "Core/Players/Avatar/AvatarMasterDataService.h"
#include "Core/Players/Character/IMotionApplier.h"
#include "Core/Players/Motion/IMotionControllerSource.h"

#include "Base/AppService.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/DI/EntryPoints.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Ref.h"

#include <string>
#include <vector>

namespace hv {

class PlayerMotionApplier final : public engine::IStartEntry, public engine::IScopeDisposable {
 public:
  static constexpr const char* AttackDefault = "attack_default";
  static constexpr const char* DeadDefault = "dead_default";
  static constexpr const char* SitInChairDefault = "sit_in_chair_default";
  static constexpr const char* KnockbackDefault = "knockback_default";
  static constexpr const char* IdleClipName = "idle";

  using Dependencies = engine::Deps<PlayerCustomize, IMotionApplier, AppService<AvatarMasterDataService>,
                                    AppService<IMotionControllerSource>>;
  PlayerMotionApplier(PlayerCustomize* playerCustomize, IMotionApplier* motionApplier, AvatarMasterDataService* masters,
                      IMotionControllerSource* motions);

  void Start() override;
  void Dispose() override;

  // The motion ids an item and a skin choose, in the order they are loaded.
  struct MotionIds {
    std::string normalMovement, attack, dead, sitInChair, knockBack;
  };
  static MotionIds ChooseMotionIds(const std::string& itemAnimation, const std::string& itemAttack,
                                   const std::string& skinAnimation, const std::string& skinAttack,
                                   const std::string& skinDead, const std::string& skinSitInChair);

  engine::Task<void> UpdateMotionByItemAsync(std::vector<std::string> itemAddressList,
                                             engine::CancellationToken cancellationToken);

 private:
  // The applier is a component of the same player as the PlayerCustomize and goes
  // with it; ct ends with both, so the applier is touched only while ct holds.
  static engine::Task<void> UpdateAsync(engine::Ref<PlayerCustomize> playerCustomize, IMotionApplier* motionApplier,
                                        AvatarMasterDataService* masters, IMotionControllerSource* motions,
                                        std::vector<std::string> itemAddressList, engine::CancellationToken ct);

  engine::Ref<PlayerCustomize> playerCustomize_;
  IMotionApplier* motionApplier_ = nullptr;
  AvatarMasterDataService* masters_ = nullptr;
  IMotionControllerSource* motions_ = nullptr;
  engine::CancellationTokenSource lifetime_;
  engine::Disposable subscription_;
};

}  // namespace hv
