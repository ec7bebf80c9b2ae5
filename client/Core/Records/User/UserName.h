#pragma once
// UserName: the one rule for user names, wherever they are typed or received: 1 to 16
// UTF-16 code units, used as typed (not trimmed). The server holds names to the same
// rule; a peer's name that breaks it is cut for display rather than refused, so that
// the player still shows.
//
//   if (!hv::UserName::IsAcceptable(typed)) return;          // the input refuses it
//   state->SetUsername(hv::UserName::ForDisplay(info.username));  // a peer's name

#include <cstddef>
#include <string>
#include <string_view>

namespace hv {

struct UserName {
  UserName() = delete;

  static constexpr size_t kMaxUnits = 16;

  static bool IsAcceptable(std::string_view name);
  // The name cut to kMaxUnits, never inside a surrogate pair; unchanged when it fits.
  static std::string ForDisplay(std::string_view name);
};

}  // namespace hv
