#include "devserver/api/notifications/PushDevices.h"

#include "devserver/api/ProtoCommands.h"

#include <google/protobuf/message.h>

namespace hv::devserver {

namespace {

Json Failure(const char* note) { return Json{{"success", false}, {"note", note}}; }

std::string DeviceTokenOf(const char* command, const Json& data) {
  // Strict parse: a body the client wrote wrongly does not pass.
  const auto request = ProtoCommands::Parse(*ProtoCommands::RequestType(command), data.dump());
  const auto* field = request->GetDescriptor()->FindFieldByName("deviceToken");
  return request->GetReflection()->GetString(*request, field);
}

}  // namespace

void PushDevices::Register(ApiDispatcher& api, AccountOfToken accountOfToken) {
  accountOfToken_ = std::move(accountOfToken);
  api.RegisterCommand("NotificationDeviceRegisterRequest", [this](const Json& data) { return HandleRegister(data); });
  api.RegisterCommand("NotificationDeviceUnregisterRequest",
                      [this](const Json& data) { return HandleUnregister(data); });
}

std::optional<std::int32_t> PushDevices::Caller(const Json& data) const {
  std::string token;
  if (auto basic = data.find("basic"); basic != data.end() && basic->is_object()) {
    auto atoken = basic->find("atoken");
    if (atoken != basic->end() && atoken->is_string()) token = atoken->get<std::string>();
  }
  if (token.empty() || !accountOfToken_) return std::nullopt;
  return accountOfToken_(token);
}

Json PushDevices::HandleRegister(const Json& data) {
  const std::string deviceToken = DeviceTokenOf("NotificationDeviceRegisterRequest", data);
  const std::optional<std::int32_t> userId = Caller(data);
  if (!userId) return Failure("not signed in");
  if (deviceToken.empty() || deviceToken.size() > kMaxTokenLength) return Failure("no usable device token");
  std::lock_guard lock(mutex_);
  owners_[deviceToken] = *userId;
  return Json{{"success", true}, {"note", ""}};
}

Json PushDevices::HandleUnregister(const Json& data) {
  const std::string deviceToken = DeviceTokenOf("NotificationDeviceUnregisterRequest", data);
  const std::optional<std::int32_t> userId = Caller(data);
  if (!userId) return Failure("not signed in");
  std::lock_guard lock(mutex_);
  auto it = owners_.find(deviceToken);
  // Another account's device is not the caller's to remove.
  if (it == owners_.end() || it->second != *userId) return Failure("no such device for this account");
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
