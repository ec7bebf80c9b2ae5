#include "App/Services/AppUpdateHandler.h"

#include "Base/ServiceLocator.h"
#include "GameFramework/GFDialogService.h"

namespace hv {

engine::Task<bool> AppUpdateHandler::ShowAppUpdateDialogIfNeededAsync(proto::SystemInfo systemInfo) {
  // The server's own minimum-version field is not used: the flag decides.
  std::string minimum = systemInfo.isforceupdate() ? "99999" : "0";
  auto checking = ServiceLocator::Get<GFDialogService>()->ShowAppUpdateDialogIfNeededAsync(minimum);
  co_await checking;
  co_return true;
}

}  // namespace hv
