#include "devserver/api/notifications/PushDevices.h"

#include <google/protobuf/message.h>

namespace hv::devserver {

namespace {

Json Failure(const char* note) { return Json{{"success", false}, {"note", note}}; }

std::string DeviceTokenOf(const google::protobuf::Message& request) {
  const auto* field = request.GetDescriptor()->FindFieldByName("deviceToken");
  return request.GetReflection()->GetString(request, field);
}

}  // namespace

void PushDevices::Register(ApiDispatcher& api) {
  api.RegisterSignedIn("NotificationDeviceRegisterRequest",
                       [this](const SignedInRequest& request) { return HandleRegister(request); });
  api.RegisterSignedIn("NotificationDeviceUnregisterRequest",
                       [this](const SignedInRequest& request) { return HandleUnregister(request); });
}

Json PushDevices::HandleRegister(const SignedInRequest& request) {
  const std::string deviceToken = DeviceTokenOf(request.message);
  if (deviceToken.empty() || deviceToken.size() > kMaxTokenLength) return Failure("no usable device token");
  std::lock_guard lock(mutex_);
  owners_[deviceToken] = request.userId;
  return Json{{"success", true}, {"note", ""}};
}

Json PushDevices::HandleUnregister(const SignedInRequest& request) {
  const std::string deviceToken = DeviceTokenOf(request.message);
  std::lock_guard lock(mutex_);
  auto it = owners_.find(deviceToken);
  // Another account's device is not the caller's to remove.
  if (it == owners_.end() || it->second != request.userId) return Failure("no such device for this account");
  owners_.erase(it);
  return Json{{"success", true}, {"note", ""}};
}

std::vector<std::string> PushDevices::TokensOf(std::int32_t userId) const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> tokens;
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
