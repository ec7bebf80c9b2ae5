#pragma once
// MaintenanceHandler: shows the maintenance page full screen when the server reports
// maintenance. Its flag IsShowMaintenanceDialog starts false and is never raised here.
//
//   auto handler = std::make_shared<hv::MaintenanceHandler>();
//   bool shown = co_await handler->ShowMaintenanceDialogIfNeededAsync(info, ct, 1800, 940);
//
// Main thread only.

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Reactive/ReactiveProperty.h"

#include "qk-common.pb.h"

namespace hv {

class IWebViewManager;

class MaintenanceHandler {
 public:
  explicit MaintenanceHandler(IWebViewManager* webViews) : webViews_(webViews) {}
  engine::ReadOnlyReactiveProperty<bool> IsShowMaintenanceDialog() const { return isShowMaintenanceDialog_; }
  // True once the page "{web}/qk2/information" was asked for (not awaited).
  engine::Task<bool> ShowMaintenanceDialogIfNeededAsync(proto::SystemInfo systemInfo, engine::CancellationToken ct,
                                                        int width, int height);

 private:
  IWebViewManager* webViews_;
  engine::ReactiveProperty<bool> isShowMaintenanceDialog_{false};
};

}  // namespace hv
