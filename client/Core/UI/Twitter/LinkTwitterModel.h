#pragma once
// LinkTwitterModel: the account side of linking a Twitter account: stores the handle
// as the user's Twitter id, sends the link with the Twitter record and the OAuth 2.0
// token, and takes the Twitter picture (its large size) over as the profile icon.
//
//   LinkTwitterModel::OnEditedTwitterID(*users, user.screenName);
//   auto linking = LinkTwitterModel::OnLinkWithTwitter(user, twitter, accounts, users, saveData);   // ends when the server answered
//
// A record that carries an error is not linked; one without a picture links without
// the icon takeover. Main thread only.

#include "Core/Services/SaveData/SaveDataService.h"
#include "Core/Services/Twitter/TwitterService.h"
#include "Core/Services/User/AccountTwitterService.h"
#include "Core/Services/User/UserRepository.h"

#include "engine/Async/Task.h"

#include <optional>
#include <string>

namespace hv {

class LinkTwitterModel {
 public:
  LinkTwitterModel() = delete;
  // Saves the Twitter id (empty clears it) in the current user repository of `users`.
  static void OnEditedTwitterID(const UserRepositorySlot& users, std::optional<std::string> twitterId);
  // Every "_normal" becomes "_400x400".
  static std::string To400x400ProfileIconUrl(std::string twitterIconUrl);
  // The link carries `twitter`'s bearer token and goes through `accounts`; the icon goes
  // to the current user of `users` and its address into `saveData`.
  static engine::Task<void> OnLinkWithTwitter(TwitterUser user, TwitterService* twitter, AccountTwitterService* accounts,
                                              UserRepositorySlot* users, SaveDataService* saveData);
};

}  // namespace hv
