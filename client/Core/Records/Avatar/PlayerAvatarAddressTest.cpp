/*
 * Pins down how avatar addresses of four parts joined by "::" are split and built. A table drives
 * the splitting cases, a second test covers type names that throw, and the last feeds built
 * addresses back into the splitter so that both directions must agree.
 */
#include "Core/Records/Avatar/PlayerAvatarAddress.h"

#include "engine/Core/Exception.h"

#include <gtest/gtest.h>

namespace {

using hv::AvatarType;
using hv::PlayerAvatarAddress;

TEST(PlayerAvatarAddress, SplitsFourPartAddressesOnly) {
  struct Case {
    std::optional<std::string_view> address;
    // An empty optional means the address did not split at all; an empty string means the part was
    // there but had no text.
    std::optional<std::string> name, id;
    AvatarType type;
    std::optional<std::string> customId;
  };
  // Three or five parts, single colons and no address all give empty data without an exception.
  const Case cases[] = {
      {"common::skin::Skin::avatar-novim_base", "common", "skin", AvatarType::Skin, "avatar-novim_base"},
      {"common::item::Item::", "common", "item", AvatarType::Item, ""},
      {"user::x1::1::x1", "user", "x1", AvatarType::Skin, "x1"},  // a number names the member
      {"::::None::", "", "", AvatarType::None, ""},
      {"common::skin::Skin", std::nullopt, std::nullopt, AvatarType::None, std::nullopt},
      {"common::skin::Skin::a::b", std::nullopt, std::nullopt, AvatarType::None, std::nullopt},
      {"common:skin:Skin:a", std::nullopt, std::nullopt, AvatarType::None, std::nullopt},
      {std::nullopt, std::nullopt, std::nullopt, AvatarType::None, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto data = PlayerAvatarAddress::GetAvatarAddressData(c.address);
    const std::string label(c.address.value_or("<none>"));
    EXPECT_EQ(data.CollectionName, c.name) << label;
    EXPECT_EQ(data.CollectionId, c.id) << label;
    EXPECT_EQ(data.AvatarType, c.type) << label;
    EXPECT_EQ(data.customId, c.customId) << label;
  }
}

TEST(PlayerAvatarAddress, UnknownTypeNameIsAnArgumentError) {
  // Type names are case-sensitive: "skin" is refused although "Skin" is known.
  EXPECT_THROW(PlayerAvatarAddress::GetAvatarAddressData("common::skin::skin::a"), engine::ArgumentException);
  // Four parts with an empty third one, so the split works and the type lookup is what throws.
  EXPECT_THROW(PlayerAvatarAddress::GetAvatarAddressData("common::skin::::a"), engine::ArgumentException);
}

TEST(PlayerAvatarAddress, BuildsAddressesThatSplitBack) {
  const std::string item = PlayerAvatarAddress::GetAvatarModelAddress("common", "item", AvatarType::Item, "hat");
  EXPECT_EQ(item, "common::item::Item::hat");
  // Without a collection the type picks it: Item gives common::item, Skin gives common::skin.
  EXPECT_EQ(PlayerAvatarAddress::GetAvatarModelAddress("hat", AvatarType::Item), item);
  EXPECT_EQ(PlayerAvatarAddress::GetAvatarModelAddress("a", AvatarType::Skin), "common::skin::Skin::a");
  EXPECT_EQ(PlayerAvatarAddress::GetAvatarModelAddress("a", AvatarType::None), "");

  const auto common = PlayerAvatarAddress::CreateCommonAvatarAddressData("a");
  // The optionals are dereferenced, so the common data must have all its parts set.
  const auto split = PlayerAvatarAddress::GetAvatarAddressData(PlayerAvatarAddress::GetAvatarModelAddress(
      *common.CollectionName, *common.CollectionId, common.AvatarType, *common.customId));
  EXPECT_EQ(split.CollectionName, "common");
  EXPECT_EQ(split.CollectionId, "skin");
  EXPECT_EQ(split.AvatarType, AvatarType::Skin);
  EXPECT_EQ(split.customId, "a");
}

}  // namespace
