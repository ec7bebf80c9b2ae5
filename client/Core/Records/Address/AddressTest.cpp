/*
 * Checks how address texts split into area and spawn point, and that addresses behave as plain
 * values. The table keeps unset apart from empty: "novim-skyland" has no spawn point, while
 * "novim-skyland+" has an empty one.
 */
#include "Core/Records/Address/Address.h"

#include <gtest/gtest.h>

namespace {

using hv::Address;

TEST(Address, ParsesTheTextForm) {
  struct Case {
    const char* text;
    std::optional<std::string> area;
    std::optional<std::string> spawn;
  };
  const Case cases[] = {
      {"novim-skyland", "novim-skyland", std::nullopt},
      {"novim-skyland+gate", "novim-skyland", "gate"},
      {"novim-skyland+", "novim-skyland", ""},
      {"+gate", "", "gate"},
      {"a+b+c", std::nullopt, std::nullopt},
      {"++", std::nullopt, std::nullopt},
      {"", "", std::nullopt},
  };
  for (const Case& c : cases) {
    const Address address = Address::GetAddress(c.text);
    // The text is streamed into the message so that a failure names its row.
    EXPECT_EQ(address.areaName, c.area) << c.text;
    EXPECT_EQ(address.spawnPointAddress, c.spawn) << c.text;
  }
}

TEST(Address, DefaultIsTheHomeAreaAndCopiesAreIndependent) {
  const Address home = Address::GetDefaultAddress();
  EXPECT_EQ(home.areaName, "novim-skyland");
  EXPECT_EQ(home.spawnPointAddress, "");
  EXPECT_EQ(Address().areaName, std::nullopt);

  Address copy(home);
  // Changing the copy must leave the original's area untouched.
  copy.areaName = "elsewhere";
  EXPECT_EQ(home.areaName, "novim-skyland");
}

}  // namespace
