#pragma once
// APIMaintenanceHandler: sends the app back to the "Title" scene when the server's
// system information reports maintenance; the area-change loader asks it with the
// latest system information.
//
//   bool sentToTitle = co_await hv::APIMaintenanceHandler::TransitionToTitleIfNeededAsync(scenes, info);
//
// Main thread only.

#include "Base/ServiceLocator.h"

#include "engine/Async/Task.h"

#include "qk-common.pb.h"

#include <optional>

namespace hv {

class SceneService;

class APIMaintenanceHandler {
 public:
  APIMaintenanceHandler() = delete;

  // False at once without maintenance. With maintenance: waits 5 frames, replaces the
  // scenes with "Title" (no transition, no cancellation: maintenance must win over the
  // screen that asked) and gives true once that has finished. No system information is
  // an engine::ArgumentNullException; a failed replacement fails the task. The scene
  // service is the one of the moment the scenes are replaced.
  static engine::Task<bool> TransitionToTitleIfNeededAsync(DeferredAppService<SceneService> scenes,
                                                           std::optional<proto::SystemInfo> systemInfo);
};

}  // namespace hv
