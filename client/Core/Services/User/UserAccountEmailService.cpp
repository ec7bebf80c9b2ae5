/*
 * Turns each e-mail account call into one protobuf message and passes it to the private Send,
 * which hands it to the injected ProtoAPIService and returns the task unawaited. The methods keep
 * no state between them, so the caller carries the address from Reserve to Confirm.
 */
#include "Core/Services/User/UserAccountEmailService.h"

#include "Base/ServiceLocator.h"
#include "Core/Services/Network/ProtoAPIService.h"

namespace hv {

engine::Task<proto::UserLoginByEmailReserveResponse> UserAccountEmailService::Reserve(std::string email,
                                                                                      engine::CancellationToken ct) {
  proto::UserLoginByEmailReserveRequest request;
  request.set_email(email);
  // request is a local and ends when this plain function returns, so RequestAsync has to take what
  // it needs from it during the call.
  return Send<proto::UserLoginByEmailReserveResponse>(request, std::move(ct));
}

engine::Task<proto::UserLoginByEmailConfirmResponse> UserAccountEmailService::Confirm(std::string email,
                                                                                      std::string code,
                                                                                      std::string deviceId,
                                                                                      engine::CancellationToken ct) {
  proto::UserLoginByEmailConfirmRequest request;
  request.set_email(email);
  request.set_code(code);
  request.set_deviceid(deviceId);
  return Send<proto::UserLoginByEmailConfirmResponse>(request, std::move(ct));
}

engine::Task<proto::UserAccountEmailConnectResponse> UserAccountEmailService::Connect(std::string email,
                                                                                      EmailSlot slot) {
  proto::UserAccountEmailConnectRequest request;
  request.set_email(email);
  // The enum's own number is sent, 1 for First and 2 for Second, so renumbering EmailSlot changes
  // the request.
  request.set_slot(static_cast<std::int32_t>(slot));
  return Send<proto::UserAccountEmailConnectResponse>(request);
}

engine::Task<proto::UserAccountEmailDisconnectResponse> UserAccountEmailService::Disconnect(EmailSlot slot) {
  proto::UserAccountEmailDisconnectRequest request;
  request.set_slot(static_cast<std::int32_t>(slot));
  return Send<proto::UserAccountEmailDisconnectResponse>(request);
}

}  // namespace hv
