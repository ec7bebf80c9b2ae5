#include "Core/QuarryKnights/Widgets/QKShopDialog.h"


namespace hv {

engine::Task<ShopDialog*> QKShopDialog::OpenShopDialog(DialogService* dialogs, std::string tabType,
                                                       engine::CancellationToken ct) {
  auto load = dialogs->LoadDialogAsync<ShopDialog>(nullptr, ct);
  ShopDialog* shop = co_await load;
  // None: one is open already or the scene has no dialogs.
  if (!shop) co_return nullptr;
  shop->FirstTabType = std::move(tabType);
  shop->Show();
  co_return shop;
}

}  // namespace hv
