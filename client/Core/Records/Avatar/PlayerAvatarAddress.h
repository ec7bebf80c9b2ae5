#pragma once
// PlayerAvatarAddress: builds and splits avatar addresses, four texts joined by "::":
// collection name, collection id, the AvatarType member name and the custom id.
//
//   auto data = hv::PlayerAvatarAddress::GetAvatarAddressData("common::skin::Skin::avatar-a");
//   data.CollectionId;                                                   // "skin"
//   hv::PlayerAvatarAddress::GetAvatarModelAddress("avatar-a", hv::AvatarType::Item);
//                                                                        // "common::item::Item::avatar-a"
//
// Plain functions of their arguments; any thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hv {

enum class AvatarType : int32_t {
  None = 0,
  Skin = 1,
  Item = 2,
};

// "None", "Skin", "Item"; the number in decimal for other values.
std::string AvatarTypeName(AvatarType type);

class PlayerAvatarAddress {
 public:
  PlayerAvatarAddress() = delete;

  static constexpr std::string_view SplitAddress = "::";

  // The split form; a new one has every text unset and the type None.
  struct AvatarAddressData {
    std::optional<std::string> CollectionName;
    std::optional<std::string> CollectionId;
    hv::AvatarType AvatarType = hv::AvatarType::None;
    std::optional<std::string> customId;
  };

  // {"common", "skin", Skin, customId}.
  static AvatarAddressData CreateCommonAvatarAddressData(std::string customId);
  // Anything but exactly four parts (or no text) gives an empty record. A third part
  // that names no AvatarType member (nor its number) is an engine::ArgumentException.
  static AvatarAddressData GetAvatarAddressData(std::optional<std::string_view> address);
  static std::string GetAvatarModelAddress(std::string_view collectionName, std::string_view collectionId,
                                           AvatarType avatarType, std::string_view customId);
  // "common::skin::Skin::" or "common::item::Item::" plus the id; empty for other types.
  static std::string GetAvatarModelAddress(std::string_view avatarID, AvatarType avatarType);
};

}  // namespace hv
