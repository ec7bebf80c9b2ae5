#pragma once
// ILocalizationService: localised texts as the framework asks for them.
// BindLocalizeServices binds it to the app's LocalizationService; a test registers a
// fake under this type instead:
//
//   std::string title = hv::ServiceLocator::Get<hv::ILocalizationService>()->GetLocalizedValue("K-HFPJ");
//   hv::ServiceLocator::Add<hv::ILocalizationService>(new hv::StandInLocalizationService());
//
// Main thread only.

#include "Base/ServiceLocator.h"

#include "engine/Text/Formatter.h"

#include <string>
#include <string_view>

namespace hv {

class ILocalizationService : public virtual IServiceBase {
 public:
  // The text of `key` in the current language, ${name} parameters filled in; the key
  // itself when there is no text for it. Raises nothing.
  virtual std::string GetLocalizedValue(std::string_view key, const engine::FormatParameters& parameters = {}) = 0;
};

}  // namespace hv
