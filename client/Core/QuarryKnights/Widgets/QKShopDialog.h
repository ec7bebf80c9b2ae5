#pragma once
// QKShopDialog: how the fortress game opens the avatar shop: loads the shop dialog into
// the active scene, sets the tab it opens on and shows it. The fortress shop's gem
// button opens it on "gem". The caller's presenter hands in the dialog service.
//
//   auto opening = hv::QKShopDialog::OpenShopDialog(dialogs, "gem", DestroyToken());
//   hv::ShopDialog* shop = co_await opening;     // none when it could not be loaded
//
// Main thread only.

#include "Core/QuarryKnights/Widgets/ShopDialog.h"

#include "View/UI/DialogService.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"

#include <string>

namespace hv {

class QKShopDialog {
 public:
  QKShopDialog() = delete;

  static engine::Task<ShopDialog*> OpenShopDialog(DialogService* dialogs, std::string tabType,
                                                  engine::CancellationToken ct);
};

}  // namespace hv
