#pragma once
// StandInLocalizationService: answers localisation requests from a table that tests
// set, or with the key itself, until the real localisation service is registered.

#include "Localize/ILocalizationService.h"

#include <map>

namespace hv {

class StandInLocalizationService : public ILocalizationService {
 public:
  std::string GetLocalizedValue(std::string_view key, const engine::FormatParameters& parameters = {}) override;
  void SetTable(std::map<std::string, std::string, std::less<>> table) { table_ = std::move(table); }

 private:
  std::map<std::string, std::string, std::less<>> table_;
};

}  // namespace hv
