#pragma once
// ITwitterService: what the in-world follow dialogs need of the Twitter integration:
// the app-only and user authorisations, an account by screen name, the relationship of
// two accounts and following one. The Twitter feature implements and binds it; until
// then nothing is bound and nothing opens the follow dialogs.

#include "Base/ServiceLocator.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"

#include <optional>
#include <string>
#include <vector>

namespace hv {

struct TwitterUser {
  std::string name;
  std::string screenName;
  std::string profileImageUrlHttps;
};

struct TwitterRelationship {
  bool sourceFollowingTarget = false;
};

class ITwitterService : public virtual IServiceBase {
 public:
  virtual engine::Task<void> AuthorizeApplication() = 0;
  virtual engine::Task<TwitterUser> FetchUserAsync(std::string screenName, engine::CancellationToken ct) = 0;
  virtual engine::Task<std::optional<TwitterRelationship>> FetchRelationshipAsync(std::string sourceScreenName,
                                                                                 std::string targetScreenName) = 0;
  // True when the service reports the follow as done.
  virtual engine::Task<bool> FollowAsync(std::string screenName) = 0;
  virtual bool IsAuthorized() const = 0;
  // The OAuth 2.0 side.
  virtual bool IsAuthorizedV2() const = 0;
  virtual engine::Task<bool> AuthorizeByURLScheme(std::vector<std::string> scopes, engine::CancellationToken ct) = 0;
};

}  // namespace hv
