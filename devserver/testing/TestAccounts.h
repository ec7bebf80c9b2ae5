#pragma once
// TestAccounts: the sign-in of the API's unit tests, without the accounts service:
// token "a" is account 1001, "b" 1002, any other token nobody.
//
//   api.SetAccountOfToken(TestAccounts());

#include "devserver/api/ApiDispatcher.h"

#include <map>
#include <string>

namespace hv::devserver {

inline AccountOfToken TestAccounts() {
  return [](std::string_view token) -> std::optional<std::int32_t> {
    static const std::map<std::string, std::int32_t, std::less<>> accounts = {{"a", 1001}, {"b", 1002}};
    auto it = accounts.find(token);
    return it == accounts.end() ? std::nullopt : std::optional(it->second);
  };
}

}  // namespace hv::devserver
