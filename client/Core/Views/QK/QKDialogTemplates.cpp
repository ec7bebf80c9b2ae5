#include "Core/Views/QK/QKDialogTemplates.h"

#include "Core/Views/QK/QKShopConfirmDialog.h"
#include "Core/Views/QK/ShopDescriptionDialog.h"
#include "Core/Views/QK/ShopDialog.h"

namespace hv::qk_dialogs {

const std::vector<Template>& Templates() {
  static const std::vector<Template> all = {
      {"ShopDialog", ShopDialog::BuildTemplate},
      {"QKShopConfirmDialog", QKShopConfirmDialog::BuildTemplate},
      {"ShopDescriptionDialog", ShopDescriptionDialog::BuildTemplate},
  };
  return all;
}

}  // namespace hv::qk_dialogs
