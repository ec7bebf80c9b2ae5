#pragma once
// CustomizeIds: the checks avatar addresses from peers and records pass before the
// customizers act on them, and the ids of their newest-request protocol. An address
// is acted upon only when it splits into four parts whose collection name, collection
// id and custom id are plain ids (AvatarContentPath::IsSafeId): those parts become
// master-file URLs, asset keys and cache paths further down.
//
//   if (!hv::CustomizeIds::IsAvatarAddressOf(address, hv::AvatarType::Skin)) co_return false;
//   std::string id = hv::CustomizeIds::NewRequestId();     // 32 hexadecimal digits
//
// Plain functions; any thread.

#include "Core/Records/Avatar/PlayerAvatarAddress.h"

#include <string>
#include <string_view>

namespace hv {

class CustomizeIds {
 public:
  CustomizeIds() = delete;

  // True for a well-formed address of that type whose parts are plain ids; false
  // for any other text (never throws).
  static bool IsAvatarAddressOf(std::string_view address, AvatarType type);
  // A fresh GUID as 32 lower-case hexadecimal digits without separators.
  static std::string NewRequestId();
  // A peer's text shortened and with control bytes masked, for logs.
  static std::string Printable(std::string_view text);
};

}  // namespace hv
