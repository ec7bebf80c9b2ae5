#pragma once
// UserAccountEmailService: the e-mail calls of the account: link an address into one
// of two slots, unlink it, and the login transfer (ask for a code to be e-mailed, then
// confirm the code with this device's identifier to receive the owning account's
// access token).
//
//   auto reserved = co_await hv::UserAccountEmailService::Reserve("a@example.test");
//   auto confirmed = co_await hv::UserAccountEmailService::Confirm("a@example.test", code,
//                                                                  hv::UuidService::GetUuid());
//
// Each call sends one request and returns the parsed answer; none checks the address
// or the code itself, the server judges. A cancellation of ct aborts the request and
// is raised. Main thread only.

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"

#include "qk-user.pb.h"

#include <cstdint>
#include <string>

namespace hv {

class UserAccountEmailService {
 public:
  UserAccountEmailService() = delete;

  enum class EmailSlot : std::int32_t { First = 1, Second = 2 };

  static engine::Task<proto::UserLoginByEmailReserveResponse> Reserve(std::string email,
                                                                      engine::CancellationToken ct = {});
  static engine::Task<proto::UserLoginByEmailConfirmResponse> Confirm(std::string email, std::string code,
                                                                      std::string deviceId,
                                                                      engine::CancellationToken ct = {});
  static engine::Task<proto::UserAccountEmailConnectResponse> Connect(std::string email, EmailSlot slot);
  static engine::Task<proto::UserAccountEmailDisconnectResponse> Disconnect(EmailSlot slot);
};

}  // namespace hv
