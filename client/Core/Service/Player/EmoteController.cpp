/*
 * Refuses an emote while moving or cooling down; otherwise it updates the stored state before
 * publishing, so a subscriber already finds the emote current.
 */
#include "Core/Service/Player/EmoteController.h"

#include "engine/Core/FrameLoop.h"

namespace hv {

bool EmoteController::Play(const std::string& emoteId, bool ignoreCoolTime) {
  if (isMoving_ && isMoving_()) return false;
  const double now = engine::Time::time();
  // A refused call leaves lastStart_ untouched, so repeated tries don't lengthen the wait.
  if (!ignoreCoolTime && emoteId == lastEmoteId_ && now - lastStart_ < kCoolTimeSeconds) return false;
  lastStart_ = now;
  lastEmoteId_ = emoteId;
  currentEmoteId_ = emoteId;
  emotes_.OnNext(EmoteEvent{emoteId, ++counter_});
  return true;
}

}  // namespace hv
