/*
 * Turns each email account operation into one protobuf request and sends it through
 * ProtoAPIService. The four methods work alike: copy the arguments into the request, then let Send
 * start the call and hand back its task. Nothing is checked or stored here, so the caller reads
 * the outcome from the response.
 */
#include "Core/Service/User/UserAccountEmailService.h"

#include "Base/ServiceLocator.h"
#include "Core/Service/Network/ProtoAPIService.h"

namespace hv {

namespace {

// Response cannot be deduced from the argument, so each caller names it. The request arrives as
// the Message base class, which means the compiler does not notice a response type that belongs to
// another request.
template <class Response>
engine::Task<Response> Send(const google::protobuf::Message& request) {
  return ServiceLocator::Get<ProtoAPIService>()->RequestAsync<Response>(request);
}

}  // namespace

engine::Task<proto::UserLoginByEmailReserveResponse> UserAccountEmailService::Reserve(std::string email) {
  proto::UserLoginByEmailReserveRequest request;
  request.set_email(email);
  return Send<proto::UserLoginByEmailReserveResponse>(request);
}

engine::Task<proto::UserLoginByEmailConfirmResponse> UserAccountEmailService::Confirm(std::string email,
                                                                                      std::string code,
                                                                                      std::string deviceId) {
  proto::UserLoginByEmailConfirmRequest request;
  request.set_email(email);
  request.set_code(code);
  request.set_deviceid(deviceId);
  return Send<proto::UserLoginByEmailConfirmResponse>(request);
}

engine::Task<proto::UserAccountEmailConnectResponse> UserAccountEmailService::Connect(std::string email,
                                                                                      EmailSlot slot) {
  proto::UserAccountEmailConnectRequest request;
  request.set_email(email);
  // The request carries the slot as a plain 32-bit integer, so the numeric values of EmailSlot are
  // part of what the server receives.
  request.set_slot(static_cast<std::int32_t>(slot));
  return Send<proto::UserAccountEmailConnectResponse>(request);
}

engine::Task<proto::UserAccountEmailDisconnectResponse> UserAccountEmailService::Disconnect(EmailSlot slot) {
  proto::UserAccountEmailDisconnectRequest request;
  request.set_slot(static_cast<std::int32_t>(slot));
  return Send<proto::UserAccountEmailDisconnectResponse>(request);
}

}  // namespace hv
