/*
 * Makes the locator answer requests for ILocalizationService with the LocalizationService.
 */
#include "Localize/LocalizeServiceBindings.h"

#include "Base/ServiceLocator.h"
#include "Localize/LocalizationService.h"

namespace hv {

void BindLocalizeServices() {
  ServiceLocator::Bind<ILocalizationService, LocalizationService>();
}

}  // namespace hv
