#include "App/Services/AppUpdateHandler.h"

#include "Base/ServiceLocator.h"
#include "GameFramework/GFDialogService.h"

namespace hv {

engine::Task<bool> AppUpdateHandler::ShowAppUpdateDialogIfNeededAsync(GFDialogService* dialogs,
                                                                       proto::SystemInfo systemInfo,
                                                                       engine::CancellationToken ct) {
  // The server's own minimum-version field is not used: the flag decides.
  std::string minimum = systemInfo.isforceupdate() ? "99999" : "0";
  auto checking = dialogs->ShowAppUpdateDialogIfNeededAsync(minimum, std::move(ct));
  co_await checking;
  co_return true;
}

}  // namespace hv
