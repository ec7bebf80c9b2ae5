#pragma once
// ILocalizationService: localised texts as the framework asks for them. The stand-in
// serves until the real service is registered under this type:
//
//   hv::ServiceLocator::Add<hv::ILocalizationService>(new hv::LocalizationService());
//   std::string title = hv::ILocalizationService::Current().GetLocalizedValue("Error");
//
// Main thread only.

#include "Base/ServiceLocator.h"

#include "engine/Text/Formatter.h"

#include <string>
#include <string_view>

namespace hv {

class ILocalizationService : public virtual IServiceBase {
 public:
  // The text of `key` in the current language, named parameters filled in; the key
  // itself when there is no text for it. Raises nothing.
  virtual std::string GetLocalizedValue(std::string_view key, const engine::FormatParameters& parameters = {}) = 0;

  // The registered service; registers the stand-in when none is.
  static ILocalizationService& Current();
};

}  // namespace hv
