#pragma once
// AvatarItemGimmickHandler: the local avatar's items may change the world's gravity.
// On every skin, equip and removal event of AvatarRepository it collects the gimmick
// words of the equipped items (slots only, not event slots) from their master entries
// and hands the gravity of the first word that names one (ItemGravity) to
// PhysicsService at the AvatarItem priority; with no such word the AvatarItem entry is
// withdrawn.
//
//   localWorld->AddComponent<hv::AvatarItemGimmickHandler>();
//
// Nothing runs before the first event, and nothing is withdrawn when the component
// goes. A missing master entry ends that update with an error (reported as
// unobserved) and leaves the gravity alone; of overlapping updates the last to finish
// decides. Waits are bound to the component. Main thread only.

#include "engine/Async/Task.h"
#include "engine/Scene/Component.h"

#include <optional>
#include "Base/AppService.h"
#include "Core/Players/Avatar/AvatarMasterDataService.h"
#include "Core/Players/Avatar/AvatarRepository.h"
#include "Core/World/Gimmick/Shared/PhysicsService.h"

#include "engine/DI/LifetimeScope.h"

#include <string>
#include <string_view>
#include <vector>

namespace hv {

class AvatarItemGimmickHandler : public engine::Behaviour, public engine::Injectable {
 public:
  // The worn items, their master data and the gravity they set (the area's scope hands them in).
  HV_INJECT(AppService<AvatarRepository>, AppService<AvatarMasterDataService>, AppService<PhysicsService>)
  void Construct(AvatarRepository* avatars, AvatarMasterDataService* masters, PhysicsService* physics) {
    avatarRepository_ = avatars;
    masters_ = masters;
    physics_ = physics;
  }

  engine::Task<void> UpdateAvatarItemGimmick();
  void SetGravity();

  // Words in the order they were first added.
  const std::vector<std::string>& GimmickWords() const { return gimmickWordList_; }

 protected:
  void OnStart() override;

 private:
  void AddWord(const std::string& word);

  AvatarRepository* avatarRepository_ = nullptr;
  AvatarMasterDataService* masters_ = nullptr;
  PhysicsService* physics_ = nullptr;
  std::vector<std::string> gimmickWordList_;
};

}  // namespace hv
