/*
 * Each call fills one label with a localisation key and numbers as text, then shows or hides its
 * object; without a label it does nothing.
 */
#include "Core/Games/Lobby/MatchingGameViewBase.h"

#include "engine/Scene/SceneObject.h"

#include <string>

namespace hv {

void MatchingGameViewBase::UpdateMemberCount(int count, int maxCount) {
  LocalizedText* text = memberCountText_.Get();
  if (text == nullptr) return;
  text->SetKey(std::string(MemberCountKey));
  text->SetParams({{"count", std::to_string(count)}, {"maxCount", std::to_string(maxCount)}});
  text->object().SetActive(count > 0);
}

void MatchingGameViewBase::UpdateWaitingTime(int seconds) {
  LocalizedText* text = waitingTimeText_.Get();
  if (text == nullptr) return;
  text->SetKey(std::string(WaitingTimeKey));
  text->SetParam("seconds", std::to_string(seconds));
  // Zero still shows here, unlike a member count of 0.
  text->object().SetActive(seconds >= 0);
}

}  // namespace hv
