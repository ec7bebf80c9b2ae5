/*
 * Links a Twitter account to the signed-in user, or removes the link, by filling a request and
 * handing it to the API service, whose task is returned unchanged.
 */
#include "Core/Services/User/AccountTwitterService.h"

#include "Base/ServiceLocator.h"
#include "Core/Services/Network/ProtoAPIService.h"

namespace hv {

// All three identifiers are strings, so swapped arguments would still compile: the row id comes
// first, then the Twitter id, then the token.
engine::Task<proto::UserAccountTwitterConnectResponse> AccountTwitterService::Connect(std::string twitterRowId,
                                                                                      std::string twitterId,
                                                                                      std::string twitterToken,
                                                                                      engine::CancellationToken ct) {
  proto::UserAccountTwitterConnectRequest request;
  request.set_twitterid(std::move(twitterId));
  request.set_twitterrowid(std::move(twitterRowId));
  request.set_twittertoken(std::move(twitterToken));
  // A plain function, not a coroutine: the local request is destroyed on return, before the caller
  // can await the task.
  return api_->RequestAsync<proto::UserAccountTwitterConnectResponse>(request, std::move(ct));
}

engine::Task<proto::UserAccountTwitterDisconnectResponse> AccountTwitterService::Disconnect(engine::CancellationToken ct) {
  proto::UserAccountTwitterDisconnectRequest request;
  return api_->RequestAsync<proto::UserAccountTwitterDisconnectResponse>(request, std::move(ct));
}

}  // namespace hv
