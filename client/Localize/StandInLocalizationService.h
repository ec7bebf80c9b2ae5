#pragma once
// StandInLocalizationService: a test fake of ILocalizationService that answers from a
// table the test sets, or with the key itself. Register it under the interface:
//
//   auto* texts = new hv::StandInLocalizationService();
//   texts->SetTable({{"Gem_Get", "Get ${gem} gems"}});
//   hv::ServiceLocator::Add<hv::ILocalizationService>(texts);
//   hv::StandInLocalizationService::Install().SetTable({...});   // the same in one line

#include "Localize/ILocalizationService.h"
#include "Localize/LocalizationService.h"

#include <map>

namespace hv {

class StandInLocalizationService : public ILocalizationService {
 public:
  std::string GetLocalizedValue(std::string_view key, const engine::FormatParameters& parameters = {}) override {
    auto it = table_.find(key);
    return LocalizationService::ReplacePlaceholders(it != table_.end() ? it->second : std::string(key), parameters);
  }
  StandInLocalizationService& SetTable(std::map<std::string, std::string, std::less<>> table) {
    table_ = std::move(table);
    return *this;
  }

  // Registers a new fake under the interface; the locator owns it.
  static StandInLocalizationService& Install() {
    auto* fake = new StandInLocalizationService();
    ServiceLocator::Add<ILocalizationService>(fake);
    return *fake;
  }

 private:
  std::map<std::string, std::string, std::less<>> table_;
};

}  // namespace hv
