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
#include <string>
#include <string_view>
#include <vector>

namespace hv {

class AvatarRepository;

class AvatarItemGimmickHandler : public engine::Behaviour {
 public:
  engine::Task<void> UpdateAvatarItemGimmick();
  void SetGravity();

  // Words in the order they were first added.
  const std::vector<std::string>& GimmickWords() const { return gimmickWordList_; }

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  void AddWord(const std::string& word);

  AvatarRepository* avatarRepository_ = nullptr;
  std::vector<std::string> gimmickWordList_;
};

}  // namespace hv
