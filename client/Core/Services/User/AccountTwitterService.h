#pragma once
// AccountTwitterService: the game server's two requests of the Twitter account link:
// link (the handle, the numeric id and the user's OAuth 2.0 bearer token, which the
// server checks against the Twitter service) and unlink. Transport errors reach the
// caller; refusals come back as the answer (the request layer shows their note).
//
//   auto linking = accounts->Connect(user.id, user.screenName, bearer);   // the service handed in
//
// The bearer token goes into the request only; it is never logged or stored here.
// Main thread only.

#include "Base/ServiceLocator.h"
#include "Core/Services/Network/ProtoAPIService.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"

#include "qk-user.pb.h"

#include <string>

namespace hv {

class AccountTwitterService final : public Service<AccountTwitterService> {
 public:
  using Dependencies = engine::Deps<AppService<ProtoAPIService>>;
  explicit AccountTwitterService(ProtoAPIService* api) : api_(api) {}

  engine::Task<proto::UserAccountTwitterConnectResponse> Connect(std::string twitterRowId, std::string twitterId,
                                                                 std::string twitterToken,
                                                                 engine::CancellationToken ct = {});
  engine::Task<proto::UserAccountTwitterDisconnectResponse> Disconnect(engine::CancellationToken ct = {});

 private:
  ProtoAPIService* api_;
};

}  // namespace hv
