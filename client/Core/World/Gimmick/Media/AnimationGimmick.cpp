/*
 * Starts the emote regardless of cool time, unless it is already the current one.
 */
#include "Core/World/Gimmick/Media/AnimationGimmick.h"

namespace hv {

void AnimationGimmick::PlayEmote() {
  IEmotePlayer* controller = emoteController_.Get();
  if (!controller || controller->CurrentEmoteId() == emoteId_) return;
  controller->Play(emoteId_, /*ignoreCoolTime=*/true);
}

}  // namespace hv
