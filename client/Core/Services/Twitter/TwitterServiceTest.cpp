/*
 * Runs TwitterService and its V2() side against the dev server's Twitter peer over real HTTP, with
 * a scripted browser in the user's place. A login opens a URL through engine::Application;
 * ScriptedBrowser fetches that page, follows one of its links and requests the resulting redirect
 * from the app's loopback listener, while the test pumps the loop until the login task completes.
 * Checks then compare the task's outcome with the stored settings and with what the server
 * recorded. The settings store outlives both the services and a test, so SetUp blanks the token
 * keys before the test first asks for the service. Server credentials and client settings have to
 * agree, and the client settings must be configured again after ServiceLocator::Shutdown.
 */
#include "Core/Services/Twitter/TwitterService.h"

#include "Base/ServiceLocatorTestScope.h"
#include "Base/Settings/SettingsService.h"
#include "Core/Services/Twitter/Quillmark/QuillmarkV1.h"
#include "Core/Services/Twitter/TwitterSettings.h"
#include "Core/Services/Twitter/TwitterShareTweeter.h"
#include "Core/Services/BaseServiceBindings.h"

#include "devserver/testing/DevServerFixture.h"
#include "engine/App/Application.h"
#include "engine/Core/Testing.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

namespace hv {
namespace {

using devserver::testing::CapturedLog;
using devserver::testing::HttpRequest;

// Made-up registration: these values exist only in tests.
const devserver::TwitterPeer::App kApp{"TestConsumerKey0000000001", "TestConsumerSecret00000000000000000000000000000001",
                                       "TestClientId000000000000000000001"};

// Follows the server's authorise page like a user who approves (or refuses), and
// hands the redirect to the app's loopback listener from another thread, as a browser.
class ScriptedBrowser : public engine::IUrlOpener {
 public:
  // Approve and Deny follow the page link with that id. Leave loads the page but follows nothing,
  // so no callback reaches the app.
  enum class Choice { Approve, Deny, Leave };
  explicit ScriptedBrowser(std::uint16_t serverPort) : serverPort_(serverPort) {}
  ~ScriptedBrowser() override {
    // Destroying a std::thread that is still joinable terminates the process, so each callback
    // thread is joined here.
    for (auto& t : threads_) t.join();
  }
  Choice choice = Choice::Approve;
  std::vector<std::string> opened;
  // Rewrites the redirect before it is followed (a foreign state, say).
  std::function<std::string(std::string)> tamper;

  // Loading the page and following the link happen inside this call; only the request to the app's
  // listener is left to another thread. The result is true even when no link was followed, because
  // the browser did open and the user simply did nothing.
  bool Open(const std::string& url) override {
    opened.push_back(url);
    const std::string target = url.substr(url.find('/', 8));
    const std::string page = HttpRequest(serverPort_, "GET", target).Body();
    std::smatch link;
    const std::string id = choice == Choice::Deny ? "deny" : "approve";
    // The pattern needs href directly after id, separated by one space, and captures up to the
    // closing quote. A change to the server's page markup would therefore look like a user who
    // left.
    if (choice == Choice::Leave || !std::regex_search(page, link, std::regex("id=\"" + id + "\" href=\"([^\"]+)\""))) {
      return true;
    }
    // The link comes from an HTML attribute, where "&" is written "&amp;". Left as it is,
    // "a=1&amp;b=2" would send a parameter called "amp;b".
    const std::string next = std::regex_replace(link[1].str(), std::regex("&amp;"), "&");
    std::string location = HttpRequest(serverPort_, "GET", next).Header("Location");
    if (tamper) location = tamper(location);
    // http://127.0.0.1:PORT/callback?...
    const std::size_t colon = location.find(':', 7), slash = location.find('/', colon);
    const auto port = static_cast<std::uint16_t>(std::stoi(location.substr(colon + 1, slash - colon - 1)));
    // Port and path are captured by value because the thread can outlive this call and its locals.
    // Open returns without waiting for the listener's answer, which lets the test go back to
    // pumping the loop.
    threads_.emplace_back([port, path = location.substr(slash)] { HttpRequest(port, "GET", path); });
    return true;
  }

 private:
  std::uint16_t serverPort_;
  std::vector<std::thread> threads_;
};

// Waits up to 30 seconds of real time, and also ends for a task that failed or was cancelled, so
// callers check the outcome themselves. ASSERT_TRUE leaves only this helper: after a timeout the
// failure is recorded, but the calling test runs on.
template <class T>
void FinishRequest(const engine::Task<T>& task) {
  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return task.IsCompleted(); }, std::chrono::seconds(30)));
}

class TwitterServiceTest : public devserver::testing::DevServerFixture {
 protected:
  // The base SetUp comes first because the credentials, the base URL and the port below are taken
  // from its server.
  void SetUp() override {
    DevServerFixture::SetUp();
    Server().Twitter().SetCredentials(kApp);
    ConfigureTwitter();
    browser_ = std::make_shared<ScriptedBrowser>(Port());
    engine::Application::Instance().SetUrlOpener(browser_);
    // The preference store outlives a test: each starts signed out.
    auto* settings = ServiceLocator::Get<SettingsService>();
    // Stored() reads with an empty default, so a blanked key and an absent one look the same to
    // the checks.
    for (auto key : {TwitterSettingKey::ACCESS_TOKEN, TwitterSettingKey::ACCESS_TOKEN_SECRET, TwitterSettingKey::BEARER_TOKEN}) {
      settings->Set<std::string>(key, std::string(), std::nullopt);
    }
    settings->Set<std::string>(TwitterV2SettingKey::BEARER_TOKEN_V2, std::string(), std::nullopt);
  }
  // The application lets go of the opener before the test's own reference is dropped, so the
  // browser's destructor can join its callback threads before the fixture is torn down.
  void TearDown() override {
    engine::Application::Instance().SetUrlOpener(nullptr);
    browser_.reset();
    DevServerFixture::TearDown();
  }
  // The API, upload and site addresses share one server and differ only in their path. The values
  // live in a service of the locator, so a test that shuts the locator down has to call this
  // again.
  void ConfigureTwitter() {
    const std::string base = Server().BaseUrl();
    TwitterSettings::Configure({kApp.consumerKey, kApp.consumerSecret, kApp.clientId, base + "/twitter/api",
                                base + "/twitter/upload", base + "/twitter/site"});
  }
  // Looks the service up on each call instead of keeping a pointer, which would dangle after
  // ServiceLocator::Shutdown.
  TwitterService& Twitter() { return *ServiceLocator::Get<TwitterService>(); }
  std::string Stored(TwitterSettingKey key) {
    return ServiceLocator::Get<SettingsService>()->Get<std::string>(key, std::string(), std::nullopt);
  }
  std::string Stored(TwitterV2SettingKey key) {
    return ServiceLocator::Get<SettingsService>()->Get<std::string>(key, std::string(), std::nullopt);
  }
  // The OAuth 1.0a login runs first, so browser_->opened holds its page at index 0 and the v2 page
  // at index 1. Both sign-ins are needed for a v2 tweet with an image, whose media goes up with
  // the OAuth 1.0a tokens.
  void SignInBoth() {
    auto v1 = Twitter().AuthorizeByURLScheme(engine::CancellationToken());
    FinishRequest(v1);
    ASSERT_TRUE(v1.Result());
    auto v2 = Twitter().V2().AuthorizeByURLScheme(
        {TwitterV2::Scope::UsersRead, TwitterV2::Scope::TweetRead, TwitterV2::Scope::TweetWrite}, {});
    FinishRequest(v2);
    ASSERT_TRUE(v2.Result());
  }

  // Members are destroyed in reverse order, so the services go while the loop still exists.
  engine::testing::TestLoop loop_;
  testing::ServiceLocatorTestScope services_;
  std::shared_ptr<ScriptedBrowser> browser_;
  // The authorisation code that a tamper function keeps back, so that the test can exchange it by
  // hand.
  std::string code_;
};

// The log capture starts before the sign-in and is read at the end, so a token logged at any step
// in between is noticed.
TEST_F(TwitterServiceTest, BothLoginsThenAScreenshotTweetInSegmentsAFollowAndSignOut) {
  CapturedLog secrets("user-");  // the server's user tokens begin so
  std::vector<bool> changes;
  Twitter().V2().OnAuthorizationChangedAsObservable().Subscribe([&](bool on) { changes.push_back(on); });
  SignInBoth();
  ASSERT_TRUE(Twitter().IsAuthorized());
  ASSERT_TRUE(Twitter().V2().IsAuthorized());
  // Both logins have finished, yet there is a single entry: the OAuth 1.0a login does not report
  // through the v2 observable.
  EXPECT_EQ(changes, std::vector<bool>{true});
  EXPECT_EQ(Stored(TwitterSettingKey::ACCESS_TOKEN), Twitter().UserTokens()->AccessToken);
  EXPECT_EQ(Stored(TwitterV2SettingKey::BEARER_TOKEN_V2), Twitter().V2().BearerToken());
  ASSERT_EQ(browser_->opened.size(), 2u);
  EXPECT_NE(browser_->opened[1].find("code_challenge_method=S256"), std::string::npos);

  // A 6 MB screenshot goes up in two segments; the v2 tweet carries its id.
  auto shot = std::make_shared<engine::Bytes>(6'000'000, std::uint8_t{7});
  auto tags = std::make_shared<std::vector<std::string>>(1, "shot");
  const TweetMessage message = TweetMessage::CreateImageTweetMessage("Look", shot, tags);
  auto tweeting = Twitter().V2().TweetByInternalApp(message, {});
  FinishRequest(tweeting);
  EXPECT_EQ(tweeting.Result(), TweetResult::SUCCEED);
  const auto tweets = Server().Twitter().Tweets();
  ASSERT_EQ(tweets.size(), 1u);
  EXPECT_EQ(tweets[0].text, "Look #shot");
  ASSERT_EQ(tweets[0].mediaIds.size(), 1u);
  const auto medium = Server().Twitter().MediumOf(tweets[0].mediaIds[0]);
  ASSERT_TRUE(medium);
  // Segments are numbered from 0 and hold at most 5,000,000 bytes here; the last one carries the
  // remainder, 6,000,000 - 5,000,000 = 1,000,000, without padding.
  EXPECT_EQ(medium->segments, (std::map<int, std::size_t>{{0, 5'000'000}, {1, 1'000'000}}));

  // Follow by id (v2) and by screen name (v1.1); the relationship then says so.
  const std::string official = Server().Twitter().UserIdOf("hv_official");
  auto following = Twitter().V2().FollowWithIdAsync(official, {});
  FinishRequest(following);
  EXPECT_TRUE(following.Result().following);
  auto relation = Twitter().FetchRelationshipAsync("hv_player", "hv_official");
  FinishRequest(relation);
  ASSERT_TRUE(relation.Result());
  EXPECT_TRUE(relation.Result()->sourceFollowingTarget);
  auto v1Follow = Twitter().FollowAsync("hv_friend");
  FinishRequest(v1Follow);
  EXPECT_TRUE(v1Follow.Result());
  // An entry is the follower's id followed by the followed account's id, so the order within the
  // pair matters.
  EXPECT_TRUE(Server().Twitter().Follows().contains({Server().Twitter().UserIdOf("hv_player"), Server().Twitter().UserIdOf("hv_friend")}));

  Twitter().Unauthorize();
  Twitter().V2().Unauthorize();
  EXPECT_FALSE(Twitter().IsAuthorized());
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
  for (auto key : {TwitterSettingKey::ACCESS_TOKEN, TwitterSettingKey::ACCESS_TOKEN_SECRET, TwitterSettingKey::BEARER_TOKEN}) {
    EXPECT_EQ(Stored(key), "");
  }
  EXPECT_EQ(Stored(TwitterV2SettingKey::BEARER_TOKEN_V2), "");
  // Zero refusals shows that the server accepted the signatures and tokens of the whole run, which
  // a successful result alone would not prove if a request had been repeated.
  EXPECT_EQ(Server().Twitter().RefusedRequests(), 0);
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(secrets.Lines().empty()) << secrets.Lines().front();
}

TEST_F(TwitterServiceTest, StoredTokensSignInTheNextLaunchAndTheV1TweetPostsItsImages) {
  SignInBoth();
  const std::string token = Twitter().UserTokens()->AccessToken;
  // Stands for closing the app: the services and their memory go, the stored settings stay.
  ServiceLocator::Shutdown();
  ConfigureTwitter();
  // The store survives the services: a new service starts signed in.
  ASSERT_TRUE(Twitter().IsAuthorized());
  EXPECT_EQ(Twitter().UserTokens()->AccessToken, token);
  // Tokens read back from the store have UserId 0, unlike those of a fresh login, so code must not
  // rely on the id after a restart.
  EXPECT_EQ(Twitter().UserTokens()->UserId, 0);

  auto images = std::make_shared<std::vector<Quillmark::Bytes>>();
  // Sizes of 1001, 1002 and 1003 bytes tell the images apart, which lets the loop at the end check
  // their order in the tweet as well as their number.
  for (std::uint8_t b : {1, 2, 3}) images->push_back(std::make_shared<engine::Bytes>(1000 + b, b));
  auto tweeting = Twitter().TweetByInternalApp(TweetMessage::CreateImagesTweetMessage("three", images), {});
  // The same message again while the first is posted is refused at once.
  auto again = Twitter().TweetByInternalApp(TweetMessage::CreateImagesTweetMessage("three", images), {});
  // The second message is a separate object with equal content. Its task is complete before the
  // loop has run again, so the refusal needs no answer from the server; the single tweet counted
  // below confirms it.
  EXPECT_TRUE(again.IsCompleted());
  FinishRequest(tweeting);
  EXPECT_EQ(tweeting.Result(), TweetResult::SUCCEED);
  const auto tweets = Server().Twitter().Tweets();
  ASSERT_EQ(tweets.size(), 1u);
  ASSERT_EQ(tweets[0].mediaIds.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(Server().Twitter().MediumOf(tweets[0].mediaIds[i])->totalBytes, 1001 + static_cast<int>(i));
  }
}

TEST_F(TwitterServiceTest, TheShareDialogsTweeterSignsInThroughTheBrowserAndPostsTheShareMessage) {
  // This binding puts the real tweeter behind IShareTweeter; the cast below fails if another
  // implementation is bound.
  BindCoreBaseServices();
  auto* tweeter = ServiceLocator::Get<IShareTweeter>();
  ASSERT_NE(dynamic_cast<TwitterShareTweeter*>(tweeter), nullptr) << "the app's share dialog tweets for real";
  EXPECT_FALSE(tweeter->IsAuthorized());
  auto login = tweeter->AuthorizeByURLScheme({});
  FinishRequest(login);
  ASSERT_TRUE(login.Result());
  EXPECT_TRUE(tweeter->IsAuthorized());
  EXPECT_TRUE(Twitter().IsAuthorized()) << "one sign-in for the whole app";

  const ShareMessage message = ShareMessage::CreateShareMessage("Come!", "https://example.com/w", "halvern");
  auto posting = tweeter->TweetByInternalApp(message.ToTweetMessage(), {});
  FinishRequest(posting);
  EXPECT_EQ(posting.Result(), TweetResult::SUCCEED);
  const auto tweets = Server().Twitter().Tweets();
  ASSERT_EQ(tweets.size(), 1u);
  EXPECT_EQ(tweets[0].text, "Come! https://example.com/w #halvern");
  EXPECT_EQ(tweets[0].userId, Server().Twitter().UserIdOf("hv_player"));
  EXPECT_TRUE(tweets[0].mediaIds.empty());

  // An image that cannot be read fails the post instead of sending a tweet without it.
  ShareTweet withImage = message.ToTweetMessage();
  withImage.imageFilePath = (Root() / "missing.png").string();
  auto failing = tweeter->TweetByInternalApp(withImage, {});
  FinishRequest(failing);
  // Either an exception or a result other than SUCCEED is accepted. Exception() is asked first, so
  // Result() is read only from a task that did not fail. The unchanged tweet count is what proves
  // that nothing was posted.
  EXPECT_TRUE(failing.Exception() != nullptr || failing.Result() != TweetResult::SUCCEED);
  EXPECT_EQ(Server().Twitter().Tweets().size(), 1u);
}

TEST_F(TwitterServiceTest, ForeignOrRefusedCallbacksEndTheLoginAndStoreNothing) {
  struct Case {
    ScriptedBrowser::Choice choice;
    std::function<std::string(std::string)> tamper;
    bool v2;
  };
  // The first two cases refuse on either side. The third approves but swaps the state for "x"; the
  // pattern stops at "&", so the rest of the callback, including a valid code, stays intact and
  // only the state can be the cause.
  const std::vector<Case> cases = {
      {ScriptedBrowser::Choice::Deny, nullptr, true},
      {ScriptedBrowser::Choice::Deny, nullptr, false},
      {ScriptedBrowser::Choice::Approve, [](std::string l) { return std::regex_replace(l, std::regex("state=[^&]*"), "state=x"); }, true},
  };
  // The cases share one service, so each login also shows that the one before it left nothing
  // behind that blocks a new attempt.
  for (const Case& c : cases) {
    browser_->choice = c.choice;
    browser_->tamper = c.tamper;
    engine::Task<bool> login = c.v2 ? Twitter().V2().AuthorizeByURLScheme({TwitterV2::Scope::UsersRead}, {})
                                    : Twitter().AuthorizeByURLScheme(engine::CancellationToken());
    FinishRequest(login);
    EXPECT_TRUE(login.IsCanceled()) << c.v2;
  }
  // A user who comes back without approving ends the login at the focus gain.
  browser_->choice = ScriptedBrowser::Choice::Leave;
  browser_->tamper = nullptr;
  auto left = Twitter().V2().AuthorizeByURLScheme({TwitterV2::Scope::UsersRead}, {});
  // Frames alone do not end the login; without a callback or a change of focus it keeps waiting.
  engine::testing::RunFrames(3);
  EXPECT_FALSE(left.IsCompleted());
  // Focus has to be lost first for the next call to count as a gain. The cancellation is visible
  // right after it, with no further frame.
  engine::Application::Instance().SetFocused(false);
  engine::Application::Instance().SetFocused(true);
  EXPECT_TRUE(left.IsCanceled());
  EXPECT_FALSE(Twitter().IsAuthorized());
  EXPECT_FALSE(Twitter().V2().IsAuthorized());
  EXPECT_EQ(Stored(TwitterV2SettingKey::BEARER_TOKEN_V2), "");
}

TEST_F(TwitterServiceTest, TheServerRefusesBadSignaturesVerifiersAndReusedCodes) {
  // A request signed with a wrong secret.
  auto refused = Quillmark::OAuth::AuthorizeAsync(kApp.consumerKey, "not-the-secret", "http://127.0.0.1:1/callback",
                                                  TwitterConnectionOptions(), {});
  FinishRequest(refused);
  ASSERT_TRUE(refused.IsFaulted());
  try {
    // The task keeps its failure as an exception pointer, and rethrowing is the way to reach the
    // status and the error code. An exception of another type is not caught here and fails the
    // test.
    std::rethrow_exception(refused.Exception());
  } catch (const Quillmark::TwitterException& e) {
    EXPECT_EQ(e.Status(), 401);
    EXPECT_TRUE(e.HasV1Code(Quillmark::ErrorCode::CouldNotAuthenticate));
  }

  // A code, exchanged with a verifier that is not its login's, then again with its own.
  browser_->tamper = [this](std::string location) {
    // This runs inside Open, on the thread that started the login, so code_ needs no lock. It also
    // checks an order: the login must already be pending when the browser opens, or code_ stays
    // empty and the assertion below fails.
    code_ = Twitter().V2().IsLoginPending() ? TwitterLinkQuery(location)["code"] : "";
    // The state is left alone so that the app accepts the callback and tries the exchange. The
    // server sees only "nothing", which keeps the real code unused for the requests below.
    return std::regex_replace(location, std::regex("code=[^&]*"), "code=nothing");
  };
  auto login = Twitter().V2().AuthorizeByURLScheme({TwitterV2::Scope::UsersRead}, {});
  FinishRequest(login);
  EXPECT_FALSE(login.Result());  // the server knew no code "nothing"
  ASSERT_FALSE(code_.empty());
  Quillmark::RawRequest exchange;
  exchange.Method = Quillmark::MethodType::Post;
  exchange.Url = TwitterSettings::GetApiUrl() + "/2/oauth2/token";
  // The redirect address is the one this login used, so the exchange cannot be refused for a
  // mismatch there.
  const std::string redirect = TwitterLinkQuery(browser_->opened.back())["redirect_uri"];
  // 43 characters is the shortest verifier PKCE allows, so this one is well formed and fails only
  // because it does not belong to the login's challenge.
  exchange.Parameters = {{"code", code_}, {"grant_type", "authorization_code"}, {"redirect_uri", redirect},
                         {"code_verifier", std::string(43, 'a')}, {"client_id", kApp.clientId}};
  auto first = Quillmark::SendRawAsync(exchange, nullptr, {});
  FinishRequest(first);
  EXPECT_EQ(first.Result().StatusCode, 400);
  EXPECT_NE(first.Result().Body.find("the code verifier does not match"), std::string::npos);
  // The identical request now gets a different refusal: the failed attempt has already used the
  // code up, so even the right verifier would come too late.
  auto second = Quillmark::SendRawAsync(exchange, nullptr, {});
  FinishRequest(second);
  EXPECT_NE(second.Result().Body.find("unknown or used code"), std::string::npos);
}

TEST_F(TwitterServiceTest, AConfiguredClientSecretAuthenticatesTheCodeExchangeAndAWrongOneIsRefused) {
  devserver::TwitterPeer::App app = kApp;
  // kApp sets no client secret, so the other tests sign in without one; here the server is told to
  // expect it.
  app.clientSecret = "TestClientSecret000000000000000000000000000000001";
  Server().Twitter().SetCredentials(app);
  struct Case {
    const char* secret;
    bool signedIn;
  };
  for (const Case& c : {Case{"TestClientSecret000000000000000000000000000000001", true},
                        Case{"AnotherSecret", false}}) {
    ConfigureTwitter();
    // Works on a copy of the freshly configured values, so the cases differ only in the secret and
    // nothing carries over from the previous round.
    TwitterSettingValues values = ServiceLocator::Get<TwitterSettingValuesService>()->values;
    values.clientSecret = c.secret;
    TwitterSettings::Configure(values);
    auto login = Twitter().V2().AuthorizeByURLScheme({TwitterV2::Scope::UsersRead}, {});
    FinishRequest(login);
    EXPECT_EQ(login.Result(), c.signedIn) << c.secret;
    // Both secrets contain the word "Secret", so one search covers either case.
    EXPECT_EQ(browser_->opened.back().find("Secret"), std::string::npos) << "the secret stays out of the browser";
  }
}

TEST_F(TwitterServiceTest, AnExpiredTokenSignsOutOnTheTweetAndTheLookUp) {
  auto* settings = ServiceLocator::Get<SettingsService>();
  // Written before the test first asks for the service, which then starts signed in with tokens
  // the server does not know. The app cannot tell until a request is refused.
  settings->Set<std::string>(TwitterSettingKey::ACCESS_TOKEN, std::string("revoked"), std::nullopt);
  settings->Set<std::string>(TwitterSettingKey::ACCESS_TOKEN_SECRET, std::string("revoked"), std::nullopt);
  ASSERT_TRUE(Twitter().IsAuthorized());
  auto tweeting = Twitter().TweetByInternalApp(TweetMessage::CreateTweetMessage("hi"), {});
  FinishRequest(tweeting);
  EXPECT_EQ(tweeting.Result(), TweetResult::FAILED_INVALID_OR_EXPIRED_TOKEN);
  EXPECT_FALSE(Twitter().IsAuthorized());
  EXPECT_EQ(Stored(TwitterSettingKey::ACCESS_TOKEN), "");

  // Without any token a look-up asks nothing; with the app-only token it finds the account.
  auto none = Twitter().FetchUserOrNoneAsync("hv_official", {});
  // Complete without running the loop, which shows that no request was sent.
  EXPECT_TRUE(none.IsCompleted());
  auto app = Twitter().AuthorizeApplicationAsync();
  FinishRequest(app);
  ASSERT_TRUE(app.Result());
  EXPECT_NE(Stored(TwitterSettingKey::BEARER_TOKEN), "");
  // The user is still signed out here, so the look-up rests on the app-only token stored just
  // before.
  auto found = Twitter().FetchUserAsync("hv_official", {});
  FinishRequest(found);
  EXPECT_EQ(found.Result().screenName, "hv_official");
  EXPECT_TRUE(found.Result().profileImageUrlHttps.ends_with("_normal.png"));
}

TEST_F(TwitterServiceTest, AVideoGoesUpInThreeSegmentsAndWaitsForProcessing) {
  SignInBoth();
  std::string video(12'000'000, 'v');
  // The progress callback below holds this vector by reference, so it has to outlive the upload.
  std::vector<Quillmark::V1::UploadChunkedProgressInfo> reports;
  auto upload = Quillmark::V1::Media::UploadChunkedAsync(
      Twitter().UserTokens(), std::make_shared<std::istringstream>(video), static_cast<std::int64_t>(video.size()),
      Quillmark::V1::UploadMediaType::Video, std::string("tweet_video"), {}, {},
      [&](const Quillmark::V1::UploadChunkedProgressInfo& info) { reports.push_back(info); });
  FinishRequest(upload);
  ASSERT_FALSE(upload.IsFaulted());
  const Quillmark::V1::MediaUploadResult result = upload.Result();
  ASSERT_TRUE(result.Processing);
  EXPECT_EQ(result.Processing->State, "succeeded");
  const auto medium = Server().Twitter().MediumOf(std::to_string(result.MediaId));
  ASSERT_TRUE(medium);
  // 12,000,000 bytes split into 5,000,000 + 5,000,000 + 2,000,000.
  EXPECT_EQ(medium->segments, (std::map<int, std::size_t>{{0, 5'000'000}, {1, 5'000'000}, {2, 2'000'000}}));
  EXPECT_EQ(medium->statusPolls, 2);
  ASSERT_FALSE(reports.empty());
  // The stage stays InProgress even in the final report; the end of processing shows only in the
  // percentage reaching 100.
  EXPECT_EQ(reports.back().Stage, Quillmark::V1::UploadChunkedProgressStage::InProgress);
  EXPECT_EQ(reports.back().ProcessingProgressPercent, 100);
  // Searches the reports rather than reading the last one, because those on processing follow once
  // the bytes are sent.
  const auto sent = std::find_if(reports.begin(), reports.end(), [](const auto& r) { return r.BytesSent == 12'000'000; });
  EXPECT_NE(sent, reports.end());

  // A stream shorter than its stated size: the appended bytes do not match, FINALIZE is refused.
  auto shortStream = Quillmark::V1::Media::UploadChunkedAsync(
      Twitter().UserTokens(), std::make_shared<std::istringstream>(std::string(10, 'x')), 20,
      Quillmark::V1::UploadMediaType::Image, std::nullopt, {}, {});
  FinishRequest(shortStream);
  EXPECT_TRUE(shortStream.IsFaulted());
}

TEST_F(TwitterServiceTest, AnIndependentVerifierAcceptsTheSignedRequests) {
  const char* python = "/usr/bin/python3";
  // The command fails when either the interpreter or the module is missing, and both cases skip
  // the test instead of failing it.
  if (std::system((std::string(python) + " -c 'import oauthlib' 2>/dev/null").c_str()) != 0) {
    GTEST_SKIP() << "python3-oauthlib is not installed (scripts/packages/test-peers.txt)";
  }
  SignInBoth();
  auto found = Twitter().FetchUserAsync("hv_official", {});
  FinishRequest(found);
  // The text is chosen for percent-encoding, where signatures easily go wrong: the space becomes
  // %20, "+" %2B and "é" the two bytes %C3%A9, while "~" must stay as it is.
  auto tweeting = Twitter().TweetByInternalApp(TweetMessage::CreateTweetMessage("a + b = c & d ~ é"), {});
  FinishRequest(tweeting);
  ASSERT_EQ(tweeting.Result(), TweetResult::SUCCEED);

  // Each captured request with the secrets its signature was made with.
  nlohmann::json requests = nlohmann::json::array();
  for (const auto& r : Server().Twitter().SignedRequests()) {
    const bool requestLeg = r.url.find("/oauth/") != std::string::npos;
    if (requestLeg) continue;  // the temporary secrets of the login are gone with it
    requests.push_back({{"method", r.method}, {"url", r.url}, {"authorization", r.authorization},
                        {"contentType", r.contentType}, {"body", r.body}});
  }
  // The look-up and the tweet must both be there; an empty list would otherwise pass the script
  // without proving anything.
  ASSERT_GE(requests.size(), 2u);
  // The file has one token secret for its whole list, so it may hold only requests signed with the
  // user's stored tokens.
  const nlohmann::json file = {{"consumerSecret", kApp.consumerSecret},
                               {"tokenSecret", Twitter().UserTokens()->AccessTokenSecret},
                               {"requests", requests}};
  const std::filesystem::path path = Root() / "signed.json";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the script reads it.
  std::ofstream(path) << file.dump();
  const std::string script = std::string(HV_SOURCE_ROOT) + "/scripts/twitter/verify-oauth1-signatures";
  EXPECT_EQ(std::system((std::string(python) + " " + script + " " + path.string()).c_str()), 0);
}

}  // namespace
}  // namespace hv
