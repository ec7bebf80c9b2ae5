#pragma once
// MatchingGameViewBase: the lobby view of a matching game: the member count and the
// host's remaining waiting seconds, each on a localised label that shows only while it
// has something to say. The games' own views derive from it.
//
//   view->SetMemberCountText(countLabel);   // LocalizedText components of the template
//   view->UpdateMemberCount(3, 300);        // "K-BFZP" with count 3, maxCount 300
//   view->UpdateWaitingTime(-1);            // hidden
//
// Main thread only.

#include "Localize/LocalizedText.h"

#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <string_view>

namespace hv {

class MatchingGameViewBase : public engine::Behaviour {
 public:
  static constexpr std::string_view MemberCountKey = "K-BFZP";
  static constexpr std::string_view WaitingTimeKey = "K-UGBR";

  void SetMemberCountText(LocalizedText* text) { memberCountText_ = engine::Ref<LocalizedText>(text); }
  void SetWaitingTimeText(LocalizedText* text) { waitingTimeText_ = engine::Ref<LocalizedText>(text); }
  LocalizedText* MemberCountText() const { return memberCountText_.Get(); }
  LocalizedText* WaitingTimeText() const { return waitingTimeText_.Get(); }

  // Shown only while count > 0.
  void UpdateMemberCount(int count, int maxCount);
  // Shown only while seconds >= 0; nothing happens without a waiting label.
  void UpdateWaitingTime(int seconds);

 private:
  engine::Ref<LocalizedText> memberCountText_;
  engine::Ref<LocalizedText> waitingTimeText_;
};

}  // namespace hv
