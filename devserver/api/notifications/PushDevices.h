#pragma once
// PushDevices: the push tokens that devices registered for their accounts
// (NotificationDeviceRegisterRequest), and their removal
// (NotificationDeviceUnregisterRequest). A token belongs to one account at a time: a
// registration under another account moves it there, and only the account that holds
// a token can remove it. Kept in memory: a restarted server starts with none, as a
// device registers again at every launch.
//
//   PushDevices devices;
//   devices.Register(api, accountOfToken);
//   devices.TokensOf(userId);   // where a push for that user goes
//
// Thread-safe; the commands run on the network thread.

#include "devserver/api/ApiDispatcher.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hv::devserver {

class PushDevices {
 public:
  // Longest push token taken; longer ones are refused.
  static constexpr std::size_t kMaxTokenLength = 4096;

  void Register(ApiDispatcher& api);

  std::vector<std::string> TokensOf(std::int32_t userId) const;
  std::optional<std::int32_t> OwnerOf(std::string_view deviceToken) const;
  std::size_t Count() const;

 private:
  void Add(std::int32_t userId, const std::string& deviceToken);
  void Remove(std::int32_t userId, const std::string& deviceToken);

  mutable std::mutex mutex_;
  std::map<std::string, std::int32_t, std::less<>> owners_;  // device token -> account
};

}  // namespace hv::devserver
