#pragma once
// AppUpdateHandler: the forced-update check of the title. A forced update asks the
// app-update flow for the minimum version "99999", which every installed version lies
// below; then the wait ends only with ct, and the title stays blocked.
//
//   bool done = co_await hv::AppUpdateHandler::ShowAppUpdateDialogIfNeededAsync(*info);
//
// Main thread only.

#include "GameFramework/GFDialogService.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"

#include "qk-common.pb.h"

namespace hv {

class AppUpdateHandler {
 public:
  AppUpdateHandler() = delete;
  static engine::Task<bool> ShowAppUpdateDialogIfNeededAsync(GFDialogService* dialogs, proto::SystemInfo systemInfo,
                                                             engine::CancellationToken ct = {});
};

}  // namespace hv
