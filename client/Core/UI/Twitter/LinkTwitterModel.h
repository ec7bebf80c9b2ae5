#pragma once
// LinkTwitterModel: the account side of linking a Twitter account: stores the handle
// as the user's Twitter id, sends the link with the Twitter record and the OAuth 2.0
// token, and takes the Twitter picture (its large size) over as the profile icon.
//
//   LinkTwitterModel::OnEditedTwitterID(user.screenName);
//   auto linking = LinkTwitterModel::OnLinkWithTwitter(user);   // ends when the server answered
//
// A record that carries an error is not linked; one without a picture links without
// the icon takeover. Main thread only.

#include "Core/Services/Twitter/TwitterService.h"

#include "engine/Async/Task.h"

#include <optional>
#include <string>

namespace hv {

class LinkTwitterModel {
 public:
  LinkTwitterModel() = delete;
  static TwitterService& Twitter() { return *ServiceLocator::Get<TwitterService>(); }
  // Saves the Twitter id (empty clears it) in the user repository.
  static void OnEditedTwitterID(std::optional<std::string> twitterId);
  // Every "_normal" becomes "_400x400".
  static std::string To400x400ProfileIconUrl(std::string twitterIconUrl);
  static engine::Task<void> OnLinkWithTwitter(TwitterUser user);
};

}  // namespace hv
