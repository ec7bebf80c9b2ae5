#pragma once
// VideoPlayerExtensions: awaitable preparation of a video player, for the video
// screens. Main thread only.

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Media/VideoPlayer.h"

namespace hv {

class VideoPlayerExtensions {
 public:
  // Prepares the player and completes when its preparation has completed. A
  // preparation error ends it with VideoException; a token cancelled before the
  // end, or the player destroyed, ends it with OperationCanceledException. An
  // already prepared player completes at once. The handlers are removed however it ends.
  static engine::Task<void> PrepareAsync(engine::VideoPlayer& self, engine::CancellationToken ct);
};

}  // namespace hv
