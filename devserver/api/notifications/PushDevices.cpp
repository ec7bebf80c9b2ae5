/*
 * Keeps one map from device token to account and serves it to two API commands and to the code
 * that sends pushes. The handlers pass the caller's account and the request's token to Add and
 * Remove, which throw Refusal when they decline. The public methods that read the map take the
 * same mutex and return copies.
 */
#include "devserver/api/notifications/PushDevices.h"

#include "qk-notification.pb.h"

namespace hv::devserver {

void PushDevices::Register(ApiDispatcher& api) {
  api.Handle<proto::NotificationDeviceRegisterRequest, proto::NotificationDeviceRegisterResponse>(
      [this](const Caller& caller, const proto::NotificationDeviceRegisterRequest& request) {
        Add(caller.userId, request.devicetoken());
        return Succeeded<proto::NotificationDeviceRegisterResponse>();
      });
  api.Handle<proto::NotificationDeviceUnregisterRequest, proto::NotificationDeviceUnregisterResponse>(
      [this](const Caller& caller, const proto::NotificationDeviceUnregisterRequest& request) {
        Remove(caller.userId, request.devicetoken());
        return Succeeded<proto::NotificationDeviceUnregisterResponse>();
      });
}

void PushDevices::Add(std::int32_t userId, const std::string& deviceToken) {
  if (deviceToken.empty() || deviceToken.size() > kMaxTokenLength) throw Refusal("no usable device token");
  std::lock_guard lock(mutex_);
  // Assignment replaces an earlier owner; an insert would leave a token with the account that
  // registered it first.
  owners_[deviceToken] = userId;
}

void PushDevices::Remove(std::int32_t userId, const std::string& deviceToken) {
  std::lock_guard lock(mutex_);
  auto it = owners_.find(deviceToken);
  // Another account's device is not the caller's to remove.
  if (it == owners_.end() || it->second != userId) throw Refusal("no such device for this account");
  owners_.erase(it);
}

std::vector<std::string> PushDevices::TokensOf(std::int32_t userId) const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> tokens;
  // The map is keyed by token, so finding an account's devices walks the whole map; the result
  // comes in token order.
  for (const auto& [token, owner] : owners_) {
    if (owner == userId) tokens.push_back(token);
  }
  return tokens;
}

std::optional<std::int32_t> PushDevices::OwnerOf(std::string_view deviceToken) const {
  std::lock_guard lock(mutex_);
  auto it = owners_.find(deviceToken);
  if (it == owners_.end()) return std::nullopt;
  return it->second;
}

std::size_t PushDevices::Count() const {
  std::lock_guard lock(mutex_);
  return owners_.size();
}

}  // namespace hv::devserver
