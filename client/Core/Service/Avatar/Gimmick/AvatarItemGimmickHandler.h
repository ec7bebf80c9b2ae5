#pragma once
// AvatarItemGimmickHandler: the local avatar's items may change the world's gravity.
// On every skin, equip and removal event of AvatarRepository it collects the gimmick
// words of the equipped items (slots only, not event slots) from their master entries
// and hands the gravity of the first word that names one to PhysicsService at the
// AvatarItem priority ("moon-gravity": 1.62, "gravity:<number>": that number); with
// no such word the AvatarItem entry is withdrawn.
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
  static constexpr std::string_view Keyword_MoonGravity = "moon-gravity";
  static constexpr std::string_view Keyword_Gravity = "gravity:";
  static constexpr float MoonGravity = 1.62f;

  engine::Task<void> UpdateAvatarItemGimmick();
  void SetGravity();

  // Words in the order they were first added.
  const std::vector<std::string>& GimmickWords() const { return gimmickWordList_; }
  // The number a "gravity:" word's remainder reads as (decimal point, optional sign and
  // exponent, white space around); none for anything else, or a value that is not finite.
  static std::optional<float> ParseGravityValue(std::string_view text);

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  void AddWord(const std::string& word);

  AvatarRepository* avatarRepository_ = nullptr;
  std::vector<std::string> gimmickWordList_;
};

}  // namespace hv
