#include "RemoteConfig/ConfigValue.h"

#include "engine/Core/Exception.h"
#include "engine/Core/OverflowException.h"

#include <gtest/gtest.h>

#include <limits>

namespace hv {
namespace {

enum class Outcome { Ok, Format, Overflow };

template <class F>
Outcome OutcomeOf(F f) {
  try {
    f();
    return Outcome::Ok;
  } catch (const engine::OverflowException&) {
    return Outcome::Overflow;
  } catch (const engine::FormatException&) {
    return Outcome::Format;
  }
}

TEST(ConfigValueTest, IntegerTextRuleTakesSpacesAndASignWithin32Bits) {
  struct Case {
    const char* text;
    Outcome outcome;
    int32_t value;
  };
  const Case cases[] = {
      {" 42\t", Outcome::Ok, 42},          {"-7", Outcome::Ok, -7},
      {"+5", Outcome::Ok, 5},              {"-2147483648", Outcome::Ok, std::numeric_limits<int32_t>::min()},
      {"2147483647", Outcome::Ok, 2147483647}, {"2147483648", Outcome::Overflow, 0},
      {"99999999999999999999", Outcome::Overflow, 0}, {"", Outcome::Format, 0},
      {"-", Outcome::Format, 0},           {"1.5", Outcome::Format, 0},
      {"1 2", Outcome::Format, 0},         {"false", Outcome::Format, 0},
  };
  for (const auto& c : cases) {
    int32_t value = 0;
    EXPECT_EQ(OutcomeOf([&] { value = ConfigValue::ParseInt(c.text); }), c.outcome) << '"' << c.text << '"';
    if (c.outcome == Outcome::Ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

TEST(ConfigValueTest, BooleanTextRuleIgnoresCaseAndSurroundingSpace) {
  EXPECT_TRUE(ConfigValue::ParseBool(" TRUE "));
  EXPECT_FALSE(ConfigValue::ParseBool("False"));
  for (const char* bad : {"", "1", "yes", "t rue"}) {
    EXPECT_EQ(OutcomeOf([&] { ConfigValue::ParseBool(bad); }), Outcome::Format) << bad;
  }
}

TEST(ConfigValueTest, ConvertsBetweenKindsAndWritesBooleansCapitalised) {
  EXPECT_EQ(ConfigValue(true).AsText(), "True");
  EXPECT_EQ(ConfigValue(false).AsText(), "False");
  EXPECT_EQ(ConfigValue(-12).AsText(), "-12");
  EXPECT_EQ(ConfigValue(1.5).AsText(), "1.5");
  EXPECT_TRUE(ConfigValue("True").AsBool()) << "booleans read back from their text";
  EXPECT_EQ(ConfigValue(true).AsInt(), 1);
  EXPECT_EQ(ConfigValue(2.5).AsInt(), 2) << "halves round to even";
  EXPECT_DOUBLE_EQ(ConfigValue(" 2.25 ").AsDouble(), 2.25);
  EXPECT_EQ(OutcomeOf([] { ConfigValue(3e10).AsInt(); }), Outcome::Overflow);
  EXPECT_EQ(OutcomeOf([] { ConfigValue("30s").AsDouble(); }), Outcome::Format);
}

}  // namespace
}  // namespace hv
