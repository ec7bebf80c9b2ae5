/*
 * Builds the JSON body by joining strings, so that each float appears exactly as TwoDecimals
 * writes it. ToJson passes strings through nlohmann for quoting and escaping, and floats through
 * TwoDecimals, which rounds decimal digits rather than the binary value. ToJson writes angles as
 * it finds them; WrapDegrees is a separate step for the caller.
 */
#include "Core/Records/Voxel/SendAIData.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>

namespace hv {

std::string SendAIData::TwoDecimals(float value) {
  if (!std::isfinite(value)) return "0";
  char buffer[64];
  // Formats the magnitude only, so that rounding up moves away from zero for both signs.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed);
  if (ec != std::errc()) return "0";
  std::string digits(buffer, end);
  std::string whole = digits, fraction;
  if (const std::size_t point = digits.find('.'); point != std::string::npos) {
    whole = digits.substr(0, point);
    fraction = digits.substr(point + 1);
  }
  // The third digit alone decides: 2.675 has the fraction "675", so "267" becomes "268" and prints
  // as 2.68.
  const bool roundUp = fraction.size() > 2 && fraction[2] >= '5';
  fraction.resize(std::min<std::size_t>(fraction.size(), 2), '0');
  std::string number = whole + fraction;  // the value × 10^fraction.size(), as digits
  if (roundUp) {
    int i = static_cast<int>(number.size()) - 1;
    while (i >= 0 && number[i] == '9') number[i--] = '0';
    // A carry through nothing but nines needs a new leading digit: 9.999 goes from "999" to "000"
    // to "1000", printed as 10.
    if (i < 0) number.insert(number.begin(), '1'); else ++number[i];
  }
  const std::size_t fractionDigits = fraction.size();
  std::string intPart = number.substr(0, number.size() - fractionDigits);
  std::string fracPart = number.substr(number.size() - fractionDigits);
  while (!fracPart.empty() && fracPart.back() == '0') fracPart.pop_back();
  const std::size_t firstDigit = intPart.find_first_not_of('0');
  intPart = firstDigit == std::string::npos ? "0" : intPart.substr(firstDigit);
  // Returns before the sign is added, so -0.004 gives "0" and not "-0".
  if (intPart == "0" && fracPart.empty()) return "0";
  std::string text = value < 0 ? "-" : "";
  text += intPart;
  if (!fracPart.empty()) text += "." + fracPart;
  return text;
}

// Shifts by one turn at most: -90 becomes 270, but -400 only reaches -40.
float SendAIData::WrapDegrees(float degrees) {
  if (degrees < -0.0001f) degrees += 360.f;
  if (degrees > 359.9999f) degrees -= 360.f;
  return degrees;
}

std::string SendAIData::ToJson() const {
  // Numbers go in raw, already in their two-decimal form.
  auto vector = [](const engine::Vector3& v) {
    return "{\"x\":" + TwoDecimals(v.x) + ",\"y\":" + TwoDecimals(v.y) + ",\"z\":" + TwoDecimals(v.z) + "}";
  };
  // Invalid UTF-8 is replaced here; with its default handler dump would throw.
  auto text = [](const std::string& s) { return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); };
  return "{\"command\":" + text(command) + ",\"userId\":" + std::to_string(userId) + ",\"options\":{\"novimType\":" +
         text(options.novimType) + ",\"message\":" + text(options.message) + ",\"worldId\":" + text(options.worldId) +
         ",\"position\":" + vector(options.position) + ",\"rotation\":" + vector(options.rotation) +
         ",\"scale\":" + TwoDecimals(options.scale) + "}}";
}

}  // namespace hv
