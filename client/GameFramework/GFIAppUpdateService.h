#pragma once
// GFIAppUpdateService: the app-update rule and its dialog, as the standard dialogs call
// them. BindGameFrameworkServices binds it to AppUpdateService (GameFramework/AppUpdate);
// tests may register a scripted one under this interface instead:
//
//   auto& update = *hv::ServiceLocator::Get<hv::GFIAppUpdateService>();
//   update.SetAppQuitIfUpdateRequired(false);
//   bool toStore = co_await update.TryUpdateAsync(minVersion, token);
//
// Main thread only.

#include "Base/ServiceLocator.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"

#include <string>

namespace hv {

class GFIAppUpdateService : public virtual IServiceBase {
 public:
  // Quit after the update dialog when an update is required; on by default.
  virtual void SetAppQuitIfUpdateRequired(bool value) = 0;
  // Never complete after the update dialog when an update is required; on by default.
  virtual void SetWaitForeverIfUpdateRequired(bool value) = 0;
  // False when cancelled or when no update is required; else shows the update dialog.
  virtual engine::Task<bool> TryUpdateAsync(std::string minVersion, engine::CancellationToken ct) = 0;
};

}  // namespace hv
