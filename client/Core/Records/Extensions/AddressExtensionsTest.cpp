#include "Core/Records/Extensions/AddressExtensions.h"

#include <gtest/gtest.h>

namespace {

using hv::AddressExtensions;

TEST(AddressExtensionsTest, BuildsFullAddressesAndExtractsTheId) {
  EXPECT_EQ(AddressExtensions::ToSkinFullAddress("x1"), "common::skin::Skin::x1");
  EXPECT_EQ(AddressExtensions::ToItemFullAddress("hat_02"), "common::item::Item::hat_02");
  EXPECT_EQ(AddressExtensions::ExtractId(AddressExtensions::ToSkinFullAddress("x1")), "x1");
  EXPECT_EQ(AddressExtensions::ExtractId("unit::"), "");
  // Not a full address: nothing to strip, and never a lost first character.
  EXPECT_EQ(AddressExtensions::ExtractId("x1"), "x1");
  EXPECT_EQ(AddressExtensions::ExtractId(""), "");
}

}  // namespace
