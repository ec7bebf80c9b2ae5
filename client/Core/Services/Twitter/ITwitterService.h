#pragma once
// ITwitterService: what the in-world follow dialogs need of the Twitter integration:
// the app-only and user authorisations, an account by screen name, the relationship of
// two accounts and following one. TwitterService implements it (bound in the Core
// service bindings).

#include "Base/ServiceLocator.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hv {

// The v2 error answer a user record may carry in place of the user.
struct TwitterV2Error {
  std::string title, type, detail;
  std::int32_t status = 0;
};

struct TwitterUser {
  std::string name;
  std::string screenName;
  std::string profileImageUrlHttps;
  std::string id;  // the numeric id as text
  std::optional<TwitterV2Error> error;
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
  // The OAuth 1.0a side, which following needs.
  virtual bool IsAuthorized() const = 0;
  // The OAuth 1.0a login through the browser; true once the user's tokens are stored.
  virtual engine::Task<bool> AuthorizeByURLScheme(engine::CancellationToken ct) = 0;
  // The OAuth 2.0 side.
  virtual bool IsAuthorizedV2() const = 0;
  virtual engine::Task<bool> AuthorizeByURLScheme(std::vector<std::string> scopes, engine::CancellationToken ct) = 0;
};

}  // namespace hv
