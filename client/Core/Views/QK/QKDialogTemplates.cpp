/*
 * Keeps the table that pairs each dialog name with the function building its template. Four
 * entries use the dialog class's own BuildTemplate, the three upgrade screens a free function.
 */
#include "Core/Views/QK/QKDialogTemplates.h"

#include "Core/Presenters/QK/FacilityUpgradePresenter.h"
#include "Core/Presenters/QK/UnitUpgradeListPresenter.h"
#include "Core/Presenters/QK/UnitUpgradePresenter.h"
#include "Core/Views/QK/QKShopConfirmDialog.h"
#include "Core/Views/QK/ShopDescriptionDialog.h"
#include "Core/Views/QK/ShopDialog.h"
#include "Core/Views/QK/WorkerShortageDialog.h"

namespace hv::qk_dialogs {

const std::vector<Template>& Templates() {
  // Built on the first call and kept until the program ends, so callers may hold on to the
  // returned reference.
  static const std::vector<Template> all = {
      {"ShopDialog", ShopDialog::BuildTemplate},
      {"QKShopConfirmDialog", QKShopConfirmDialog::BuildTemplate},
      {"ShopDescriptionDialog", ShopDescriptionDialog::BuildTemplate},
      // The upgrade screens carry their presenters on the template.
      {"UnitUpgradeListDialog", BuildUnitUpgradeListDialog},
      {"UnitUpgradeDialog", BuildUnitUpgradeDialog},
      {"FacilityUpgradeDialog", BuildFacilityUpgradeDialog},
      {"WorkerShortageDialog", WorkerShortageDialog::BuildTemplate},
  };
  return all;
}

}  // namespace hv::qk_dialogs
