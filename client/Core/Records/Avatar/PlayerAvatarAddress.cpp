/*
 * Converts avatar addresses between their joined text and their four parts. Reading splits the
 * text, checks the number of parts and only then parses the type; writing joins the parts with the
 * type's name. The type conversions mirror each other, so a number without a name is written in
 * decimal and read back as the same value.
 */
#include "Core/Records/Avatar/PlayerAvatarAddress.h"

#include "engine/Core/Exception.h"

#include <charconv>
#include <vector>

namespace hv {

std::string AvatarTypeName(AvatarType type) {
  switch (type) {
    case AvatarType::None:
      return "None";
    case AvatarType::Skin:
      return "Skin";
    case AvatarType::Item:
      return "Item";
  }
  // Reached only by values without a member, since every case above returns.
  return std::to_string(static_cast<int32_t>(type));
}

namespace {

std::vector<std::string_view> SplitKeepingEmpty(std::string_view text, std::string_view separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find(separator, start);
    if (at == std::string_view::npos) break;
    parts.push_back(text.substr(start, at - start));
    start = at + separator.size();
  }
  // The rest is added even when empty, so n separators give n + 1 parts: "a::::b" gives "a", ""
  // and "b". The parts are views into text and must not outlive it.
  parts.push_back(text.substr(start));
  return parts;
}

// A member name (exact case) or the decimal value of one, as the stored texts hold it.
AvatarType ParseAvatarType(std::string_view text) {
  if (text == "None") return AvatarType::None;
  if (text == "Skin") return AvatarType::Skin;
  if (text == "Item") return AvatarType::Item;
  std::string_view digits = text;
  // from_chars does not accept a leading plus, so it is dropped first: "+2" reads as Item.
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  int32_t number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // The end check refuses trailing text such as "2x", which from_chars alone would accept as 2.
  if (!digits.empty() && error == std::errc() && end == digits.data() + digits.size()) {
    return static_cast<AvatarType>(number);
  }
  throw engine::ArgumentException("Requested value '" + std::string(text) + "' was not found.");
}

}  // namespace

PlayerAvatarAddress::AvatarAddressData PlayerAvatarAddress::CreateCommonAvatarAddressData(std::string customId) {
  return AvatarAddressData{"common", "skin", AvatarType::Skin, std::move(customId)};
}

PlayerAvatarAddress::AvatarAddressData PlayerAvatarAddress::GetAvatarAddressData(
    std::optional<std::string_view> address) {
  if (!address) return {};
  const auto parts = SplitKeepingEmpty(*address, SplitAddress);
  // Empty text splits into one part and ends here too. A wrong count never reaches the type
  // parser, so it cannot throw.
  if (parts.size() != 4) return {};
  return AvatarAddressData{std::string(parts[0]), std::string(parts[1]), ParseAvatarType(parts[2]),
                           std::string(parts[3])};
}

std::string PlayerAvatarAddress::GetAvatarModelAddress(std::string_view collectionName, std::string_view collectionId,
                                                       AvatarType avatarType, std::string_view customId) {
  std::string address;
  // The 16 leaves room for three separators (6) and a four-letter type name (4); it is only a size
  // hint.
  address.reserve(collectionName.size() + collectionId.size() + customId.size() + 16);
  address.append(collectionName).append(SplitAddress).append(collectionId).append(SplitAddress);
  address.append(AvatarTypeName(avatarType)).append(SplitAddress).append(customId);
  return address;
}

std::string PlayerAvatarAddress::GetAvatarModelAddress(std::string_view avatarID, AvatarType avatarType) {
  switch (avatarType) {
    case AvatarType::Skin:
      return GetAvatarModelAddress("common", "skin", AvatarType::Skin, avatarID);
    case AvatarType::Item:
      return GetAvatarModelAddress("common", "item", AvatarType::Item, avatarID);
    default:
      return {};
  }
}

}  // namespace hv
