/*
 * Makes sure callers of Current() get a service even when none is registered: it creates a
 * table-driven one and registers it, so later calls return the same object.
 */
#include "Localize/StandInLocalizationService.h"

namespace hv {

ILocalizationService& ILocalizationService::Current() {
  if (auto* service = ServiceLocator::Get<ILocalizationService>()) return *service;
  auto* standIn = new StandInLocalizationService();
  ServiceLocator::Add<ILocalizationService>(standIn);
  return *standIn;
}

std::string StandInLocalizationService::GetLocalizedValue(std::string_view key,
                                                          const engine::FormatParameters& parameters) {
  auto it = table_.find(key);
  // A key missing from the table becomes its own text.
  std::string text = it != table_.end() ? it->second : std::string(key);
  return parameters.empty() ? text : engine::Formatter::FormatNamed(text, parameters);
}

}  // namespace hv
