/*
 * Judges address text by parsing it and testing the parts, makes request ids from UUIDs and masks
 * text for logs, with no state shared between calls.
 */
#include "Core/Players/Avatar/Customize/CustomizeIds.h"

#include "Core/Players/Avatar/AvatarContentPath.h"

#include "engine/Data/Uuid.h"

#include <algorithm>
#include <exception>

namespace hv {

bool CustomizeIds::IsAvatarAddressOf(std::string_view address, AvatarType type) {
  // Longest sane address: three ids and the separators.
  if (address.size() > 3 * AvatarContentPath::kMaxIdLength + 16) return false;
  PlayerAvatarAddress::AvatarAddressData data;
  try {
    // The length test above bounds the text that reaches the parser.
    data = PlayerAvatarAddress::GetAvatarAddressData(address);
  } catch (const std::exception&) {
    return false;
  }
  return data.AvatarType == type && AvatarContentPath::IsSafeId(data.CollectionName.value_or("")) &&
         AvatarContentPath::IsSafeId(data.CollectionId.value_or("")) &&
         AvatarContentPath::IsSafeId(data.customId.value_or(""));
}

std::string CustomizeIds::NewRequestId() {
  std::string id = engine::Uuid::NewV4();
  std::erase(id, '-');
  return id;
}

std::string CustomizeIds::Printable(std::string_view text) {
  std::string out;
  for (char c : text.substr(0, 120)) out += (c >= 0x20 && c < 0x7f) ? c : '?';
  if (text.size() > 120) out += "...";
  return out;
}

}  // namespace hv
