#pragma once
// UserAccountEmailService: the e-mail calls of the account: link an address into one
// of two slots, unlink it, and the login transfer (ask for a code to be e-mailed, then
// confirm the code with this device's identifier to receive the owning account's
// access token).
//
//   auto reserved = co_await emails->Reserve("a@example.test");   // the service handed in
//   auto confirmed = co_await emails->Confirm("a@example.test", code, hv::UuidService::GetUuid());
//
// Each call sends one request and returns the parsed answer; none checks the address
// or the code itself, the server judges. A cancellation of ct aborts the request and
// is raised. Main thread only.

#include "Base/ServiceLocator.h"
#include "Core/Services/Network/ProtoAPIService.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"

#include "qk-user.pb.h"

#include <cstdint>
#include <string>

namespace hv {

class UserAccountEmailService final : public Service<UserAccountEmailService> {
 public:
  using Dependencies = engine::Deps<AppService<ProtoAPIService>>;
  explicit UserAccountEmailService(ProtoAPIService* api) : api_(api) {}

  enum class EmailSlot : std::int32_t { First = 1, Second = 2 };

  engine::Task<proto::UserLoginByEmailReserveResponse> Reserve(std::string email, engine::CancellationToken ct = {});
  engine::Task<proto::UserLoginByEmailConfirmResponse> Confirm(std::string email, std::string code,
                                                               std::string deviceId, engine::CancellationToken ct = {});
  engine::Task<proto::UserAccountEmailConnectResponse> Connect(std::string email, EmailSlot slot);
  engine::Task<proto::UserAccountEmailDisconnectResponse> Disconnect(EmailSlot slot);

 private:
  template <class Response>
  engine::Task<Response> Send(const google::protobuf::Message& request, engine::CancellationToken ct = {}) {
    return api_->RequestAsync<Response>(request, std::move(ct));
  }

  ProtoAPIService* api_;
};

}  // namespace hv
