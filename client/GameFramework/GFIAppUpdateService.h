#pragma once
// GFIAppUpdateService: the app-update rule and its dialog, as the standard dialogs call
// them. The stand-in applies the rule and, lacking an update dialog on this platform,
// logs the required update:
//
//   auto& update = hv::GFIAppUpdateService::Current();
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

  // The registered service; registers the stand-in when none is.
  static GFIAppUpdateService& Current();
};

class GFAppUpdateServiceStandIn : public GFIAppUpdateService {
 public:
  ~GFAppUpdateServiceStandIn() override;

  void SetAppQuitIfUpdateRequired(bool value) override { appQuitIfUpdateRequired_ = value; }
  void SetWaitForeverIfUpdateRequired(bool value) override { waitForeverIfUpdateRequired_ = value; }
  engine::Task<bool> TryUpdateAsync(std::string minVersion, engine::CancellationToken ct) override;

  // Both versions positive integers and the app's the lower. An empty text on either
  // side means no update; a minimum version that is no integer is logged and means no
  // update, so a bad remote value never stops the app; an internal version that is no
  // integer throws engine::FormatException.
  static bool IsUpdateRequired(const std::string& internalVersion, const std::string& minVersion);

 private:
  bool appQuitIfUpdateRequired_ = true;
  bool waitForeverIfUpdateRequired_ = true;
  // Ends the endless wait when the service goes.
  engine::CancellationTokenSource lifetime_;
};

}  // namespace hv
