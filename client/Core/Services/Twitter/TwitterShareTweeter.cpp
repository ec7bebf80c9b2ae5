/*
 * Adapts the share dialog's calls to TwitterService: login and authorization checks are passed
 * straight on, while a shared tweet is first converted to a TweetMessage and then posted.
 */
#include "Core/Services/Twitter/TwitterShareTweeter.h"

#include "Core/Services/Twitter/TwitterService.h"

#include <memory>

namespace hv {

bool TwitterShareTweeter::IsAuthorized() { return twitter_->IsAuthorized(); }

engine::Task<bool> TwitterShareTweeter::AuthorizeByURLScheme(engine::CancellationToken ct) {
  auto login = twitter_->AuthorizeByURLScheme(ct);
  co_return co_await login;
}

engine::Task<TweetResult> TwitterShareTweeter::TweetByInternalApp(ShareTweet tweet, engine::CancellationToken ct) {
  auto posting = twitter_->TweetByInternalApp(ToTweetMessage(tweet), ct);
  co_return co_await posting;
}

TweetMessage TwitterShareTweeter::ToTweetMessage(const ShareTweet& tweet) {
  TweetMessage::Texts tags;
  // The tag list is allocated only when there are tags; otherwise the message gets the
  // default-constructed handle, not an empty vector.
  if (!tweet.hashTags.empty()) tags = std::make_shared<std::vector<std::string>>(tweet.hashTags);
  // An image path, when present, selects the image tweet; text, tags and link are passed on either
  // way.
  if (tweet.imageFilePath) return TweetMessage::CreateImageTweetMessage(tweet.message, *tweet.imageFilePath, tags, tweet.url);
  return TweetMessage::CreateTweetMessage(tweet.message, tags, tweet.url);
}

}  // namespace hv
