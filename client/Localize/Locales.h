#pragma once
// Locales: the fixed table of the 249 ISO 3166-1 countries the app knows as regions
// ("locales"), in the order the region list shows them: alpha-2 code, alpha-3 code
// and English name.
//
//   hv::Locales::GetName("AX");      // "Åland Islands"
//   hv::Locales::GetAlpha3("JP");    // "JPN"
//   hv::Locales::GetName("??");      // "United States": unknown codes read as the default
//
// Codes compare exactly (case-sensitive). Static and read-only.

#include <array>
#include <optional>
#include <string_view>

namespace hv {

class Locales {
 public:
  struct Row {
    std::string_view code;    // alpha-2
    std::string_view alpha3;
    std::string_view name;    // English
  };
  static constexpr std::string_view DefaultLocaleCode = "US";

  static const std::array<Row, 249>& Table();
  static std::optional<Row> Find(std::string_view code);
  // The English name; the default's ("United States") for a code outside the table.
  static std::string_view GetName(std::string_view code);
  // The alpha-3 code; the default's ("USA") for a code outside the table.
  static std::string_view GetAlpha3(std::string_view code);
};

}  // namespace hv
