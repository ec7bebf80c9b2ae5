#pragma once
// AccountTwitterService: the game server's two requests of the Twitter account link:
// link (the handle, the numeric id and the user's OAuth 2.0 bearer token, which the
// server checks against the Twitter service) and unlink. Transport errors reach the
// caller; refusals come back as the answer (the request layer shows their note).
//
//   auto linking = AccountTwitterService::Connect(user.id, user.screenName, bearer);
//
// The bearer token goes into the request only; it is never logged or stored here.
// Main thread only.

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"

#include "qk-user.pb.h"

#include <string>

namespace hv {

class AccountTwitterService {
 public:
  AccountTwitterService() = delete;
  static engine::Task<proto::UserAccountTwitterConnectResponse> Connect(std::string twitterRowId, std::string twitterId,
                                                                        std::string twitterToken,
                                                                        engine::CancellationToken ct = {});
  static engine::Task<proto::UserAccountTwitterDisconnectResponse> Disconnect(engine::CancellationToken ct = {});
};

}  // namespace hv
