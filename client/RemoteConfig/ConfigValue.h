#pragma once
// ConfigValue: a loosely typed configuration value (a text, a boolean, an integer or
// a real), as the settings groups hold defaults and as callers pass defaults to the
// remote sources. The As… conversions and the text rules are the one place where
// configuration texts become typed values.
//
//   hv::ConfigValue def("30");
//   int32_t seconds = def.AsInt();           // 30
//   hv::ConfigValue(true).AsText();           // "True"
//   hv::ConfigValue::ParseBool(" FALSE ");    // false
//
// Value type; thread-safe.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace hv {

class ConfigValue {
 public:
  using Variant = std::variant<std::string, bool, int32_t, double>;

  ConfigValue() = default;
  ConfigValue(std::string text) : value_(std::move(text)) {}
  ConfigValue(const char* text) : value_(std::string(text)) {}
  ConfigValue(bool value) : value_(value) {}
  ConfigValue(int32_t value) : value_(value) {}
  ConfigValue(double value) : value_(value) {}

  const Variant& Value() const { return value_; }
  bool IsText() const { return std::holds_alternative<std::string>(value_); }
  bool IsBool() const { return std::holds_alternative<bool>(value_); }

  // A text by the text rules below; other kinds by value (a real rounds halves to
  // even). Format and range errors throw engine::FormatException and
  // engine::OverflowException.
  bool AsBool() const;
  int32_t AsInt() const;
  double AsDouble() const;
  // Booleans "True"/"False", integers in decimal, reals in their shortest form.
  std::string AsText() const;

  bool operator==(const ConfigValue&) const = default;

  /* TEXT RULES */
  // "true" or "false" in any letter case; surrounding white space ignored.
  static bool ParseBool(std::string_view text);
  // Optional white space, an optional sign, decimal digits, within 32 bits.
  static int32_t ParseInt(std::string_view text);
  // Optional white space, a decimal or exponent number.
  static double ParseDouble(std::string_view text);

 private:
  Variant value_ = std::string();
};

}  // namespace hv
