/*
 * Pairs each dialog's name with the function that builds it, so that a registrar can loop over
 * them; listing a dialog here builds nothing yet.
 */
#include "Core/QuarryKnights/Widgets/QKDialogTemplates.h"

#include "Core/QuarryKnights/Fortress/FacilityUpgradePresenter.h"
#include "Core/QuarryKnights/Units/UnitDetailPresenter.h"
#include "Core/QuarryKnights/Units/UnitUpgradeListPresenter.h"
#include "Core/QuarryKnights/Units/UnitUpgradePresenter.h"
#include "Core/QuarryKnights/Widgets/QKShopConfirmDialog.h"
#include "Core/QuarryKnights/Widgets/ShopDescriptionDialog.h"
#include "Core/QuarryKnights/Widgets/ShopDialog.h"
#include "Core/QuarryKnights/Fortress/WorkerShortageDialog.h"

namespace hv::qk_dialogs {

const std::vector<Template>& Templates() {
  // Filled on the first call and kept until the program ends, so the returned reference stays
  // valid. The name also forms the asset path in RegisterForTests, "Dialogs/ShopDialog" for the
  // first entry, so renaming an entry changes the path it is found under.
  static const std::vector<Template> all = {
      {"ShopDialog", ShopDialog::BuildTemplate},
      {"QKShopConfirmDialog", QKShopConfirmDialog::BuildTemplate},
      {"ShopDescriptionDialog", ShopDescriptionDialog::BuildTemplate},
      // The upgrade screens carry their presenters on the template.
      {"UnitUpgradeListDialog", BuildUnitUpgradeListDialog},
      {"UnitUpgradeDialog", BuildUnitUpgradeDialog},
      {"UnitDetailDialog", BuildUnitDetailDialog},
      {"FacilityUpgradeDialog", BuildFacilityUpgradeDialog},
      {"WorkerShortageDialog", WorkerShortageDialog::BuildTemplate},
  };
  return all;
}

}  // namespace hv::qk_dialogs
