#pragma once
// MaintenanceHandler: the maintenance check of the title scene. When the system
// information says the servers are in maintenance, opens the maintenance page (the web
// domain followed by "/qk2/information") in the full-screen web view without waiting
// for it, and answers true. Main thread only.

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Reactive/ReactiveProperty.h"

#include "qk-common.pb.h"

namespace hv {

class IWebViewManager;

class MaintenanceHandler {
 public:
  static constexpr const char* InformationPath = "/qk2/information";

  // The information page opens in `webViews`, which outlives the handler.
  explicit MaintenanceHandler(IWebViewManager& webViews) : webViews_(&webViews) {}

  engine::Task<bool> ShowMaintenanceDialogIfNeededAsync(proto::SystemInfo systemData, engine::CancellationToken ct,
                                                        float sizeX, float sizeY);
  static bool IsInMaintenance(const proto::SystemInfo& systemData) { return systemData.ismaintenance(); }
  // Never changed here; the title view keeps its window shown while it is false.
  engine::ReadOnlyReactiveProperty<bool> IsShowMaintenanceDialog() const { return isShowMaintenanceDialog_.AsReadOnly(); }

 private:
  IWebViewManager* webViews_;
  engine::ReactiveProperty<bool> isShowMaintenanceDialog_{false};
};

}  // namespace hv
