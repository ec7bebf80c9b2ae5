#pragma once
// TwitterShareTweeter: the share dialog's way to Twitter, through TwitterService: the
// OAuth 1.0a login in the browser, and the dialog's message posted as a tweet (with its
// image file when it has one).
//
//   hv::ServiceLocator::Bind<hv::IShareTweeter, hv::TwitterShareTweeter>();
//
// Main thread only.

#include "Core/Services/Twitter/TweetMessage.h"
#include "Core/Services/Twitter/TwitterService.h"
#include "GameFramework/Presets/Dialog/ShareDialog.h"

namespace hv {

class TwitterShareTweeter final : public IShareTweeter {
 public:
  using Dependencies = engine::Deps<AppService<TwitterService>>;
  explicit TwitterShareTweeter(TwitterService* twitter) : twitter_(twitter) {}

  bool IsAuthorized() override;
  engine::Task<bool> AuthorizeByURLScheme(engine::CancellationToken ct) override;
  engine::Task<TweetResult> TweetByInternalApp(ShareTweet tweet, engine::CancellationToken ct) override;

  static TweetMessage ToTweetMessage(const ShareTweet& tweet);

 private:
  TwitterService* twitter_;
};

}  // namespace hv
