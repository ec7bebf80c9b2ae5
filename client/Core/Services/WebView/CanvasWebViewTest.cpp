// The canvas web view's bridge with the in-process engine playing the page: routing,
// the built-in answers, the token's way into storage and who may have it.

#include "Core/Records/Server/ApiParameter.h"
#include "Core/Records/Server/DomainService.h"
#include "Core/Services/Notification/NotificationPageRecords.h"
#include "Core/Services/User/AreaInformationService.h"
#include "Core/Services/WebView/OvraCanvasWebView.h"
#include "Core/Services/WebView/WebPageTrust.h"
#include "Core/Services/WebView/WebViewPageRelay.h"

#include "Base/ServiceLocatorTestScope.h"
#include "Base/TemplateLifetimeScope.h"

#include "engine/Core/Testing.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/RectTransform.h"
#include "engine/WebView/InProcessWebView.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace hv {
namespace {

using T = WebViewReceiveCommandType;
constexpr const char* kWeb = "http://127.0.0.1:9000/web";

// As the web view dialogs make it: injected before it wakes.
OvraCanvasWebView* MakeCanvas(const char* name) {
  auto* object = engine::SceneObject::Create<engine::RectTransform>(name);
  // Has to come before AddComponent: on an active object the canvas could wake before Inject has
  // given it its services.
  object->SetActive(false);
  auto* canvas = object->AddComponent<OvraCanvasWebView>();
  TemplateLifetimeScope::Inject(*object);
  object->SetActive(true);
  return canvas;
}

// Gives each test a Develop domain service, a user response that names kWeb as the web domain, a
// token, a user id and one canvas. The tests then play the page through page_: PagePosts sends as
// the page would, and Posted, Scripts and LocalStorage show what the app did to it.
class CanvasWebViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Bound by interface, yet the relay test also fetches WebViewPageRelay by its own type to
    // count the pages; both lookups have to reach the same relay.
    ServiceLocator::Bind<IWebViewPageRelay, WebViewPageRelay>();
    ServiceLocator::Get<DomainService>()->Initialize(AppEnvironment::Develop);
    auto response = std::make_shared<proto::UserGetResponse>();
    response->set_success(true);
    response->mutable_systeminfo()->mutable_domains()->set_web(kWeb);
    response->mutable_userdetail();
    AreaInformationService::ApplyUserGetResponse(response);
    // The value holds a quote, a backslash and a closing script tag, which would break a
    // JavaScript string or script block if pasted in unescaped. Tests compare it character for
    // character after its trip through JSON and local storage.
    ApiParameter::SetValue(ApiParameter::AtokenKey, "tok\"en\\1</script>");
    ApiParameter::SetValue(ApiParameter::UserIdKey, "42");
    canvas_ = MakeCanvas("Page");
    // The newest view is the last in the list, so it must be fetched right after MakeCanvas,
    // before another canvas is made.
    page_ = engine::CanvasWebViews::Current().InProcessViews().back();
  }

  // Loads `url` and steps until it has finished.
  void Open(const std::string& url) {
    // Load only starts the page; the frames that follow let the load finish, so a test may post or
    // inspect as soon as Open returns.
    canvas_->WebView()->Load(url, {});
    engine::testing::RunFrames(2);
  }
  std::vector<std::string> PostedTypes() const {
    std::vector<std::string> types;
    // A posted text that is not JSON or has no "type" throws here and fails the test instead of
    // being skipped.
    for (const auto& text : page_->Posted()) types.push_back(nlohmann::json::parse(text).at("type"));
    return types;
  }

  // Declared before the services so that it is destroyed after them. The canvas and page pointers
  // own nothing and must not be used once a test has destroyed the canvas object.
  engine::testing::TestLoop loop_;
  testing::ServiceLocatorTestScope services_;
  OvraCanvasWebView* canvas_ = nullptr;
  engine::InProcessWebView* page_ = nullptr;
};

TEST_F(CanvasWebViewTest, CommandsReachTheirHandlersInOrderAndUnsubscribedOnesAreDropped) {
  Open(std::string(kWeb) + "/qk2/information");
  std::vector<std::string> calls;
  page_->PagePosts("close-new-webview early");  // nobody listens yet: dropped, not queued
  auto first = canvas_->Subscribe(T::CloseNewWebView, [&](const OvraCanvasWebView::Arguments& a) {
    // Checks that the command word itself is not among the arguments: a[0] is the first word after
    // it.
    ASSERT_EQ(a.size(), 1u);
    calls.push_back("first " + a[0]);
  });
  auto second = canvas_->Subscribe(T::CloseNewWebView, [&](const OvraCanvasWebView::Arguments& a) {
    calls.push_back("second " + a[0]);
  });
  // Two blanks separate the words on purpose: the handlers must still get "now", not an empty
  // first argument.
  page_->PagePosts("close-new-webview  now");
  // A console record whose data looks like a command. It must be taken as log output, so neither
  // handler adds an entry to calls.
  page_->PagePosts(R"({"logType":"console.log","data":"close-new-webview logged"})");
  EXPECT_EQ(calls, (std::vector<std::string>{"first now", "second now"}));
  // Ending one subscription must leave the other on the same command working.
  first.Dispose();
  page_->PagePosts("close-new-webview again");
  EXPECT_EQ(calls.back(), "second again");
}

TEST_F(CanvasWebViewTest, BuiltInAnswersGoToThePageEveryTimeTheyAreAsked) {
  Open(std::string(kWeb) + "/qk2/information");
  page_->PagePosts("request-env");
  page_->PagePosts("request-env");
  // Surplus words after a command that needs none must not stop it from being answered.
  page_->PagePosts("get-basic-info extra words");
  // Answers are looked at after a frame, not straight after PagePosts.
  engine::testing::RunFrames(1);
  // Two equal requests must give two "env" answers: none is merged or remembered as already sent.
  EXPECT_EQ(PostedTypes(), (std::vector<std::string>{"env", "env", "basic-info"}));
  EXPECT_EQ(nlohmann::json::parse(page_->Posted()[0]).at("data"), "dev");
  EXPECT_EQ(nlohmann::json::parse(page_->Posted()[2]).at("data").at("atoken"), "tok\"en\\1</script>");
}

TEST_F(CanvasWebViewTest, OnlyTrustedPagesGetTheTokenAndMayActForTheUser) {
  int changes = 0;
  auto sub = canvas_->Subscribe(T::ChangeArea, [&](const OvraCanvasWebView::Arguments&) { ++changes; });
  // Same page, other origin: no token in storage or answers, commands ignored.
  Open("http://localhost:9000/web/qk2/bridge-test");
  auto writing = canvas_->SetAtoken();
  engine::testing::RunFrames(1);
  // On a page that may not have the token the write still completes, so code awaiting SetAtoken
  // does not hang; it just stores nothing.
  ASSERT_TRUE(writing.IsCompleted());
  EXPECT_TRUE(page_->LocalStorage().empty());
  page_->PagePosts("get-basic-info");
  page_->PagePosts("change-area novim-skyland");
  engine::testing::RunFrames(1);
  // One post, not two: get-basic-info is answered even here, only with an empty token, while
  // change-area leaves no trace.
  ASSERT_EQ(page_->Posted().size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(page_->Posted()[0]).at("data").at("atoken"), "");
  EXPECT_EQ(changes, 0);

  // The same canvas and subscription are kept, so the different outcome comes from the page now
  // loaded, not from how the view was set up.
  Open(std::string(kWeb) + "/qk2/bridge-test");
  auto trusted = canvas_->SetAtoken();
  engine::testing::RunFrames(1);
  ASSERT_TRUE(trusted.IsCompleted());
  EXPECT_EQ(page_->LocalStorage().at("accessToken"), "tok\"en\\1</script>") << "quotes and backslashes unchanged";
  EXPECT_EQ(page_->LocalStorage().at("userId"), "42");
  page_->PagePosts("change-area novim-skyland");
  EXPECT_EQ(changes, 1);
}

TEST_F(CanvasWebViewTest, EveryFinishedLoadGetsTheLogger) {
  Open(std::string(kWeb) + "/a");
  // A reload replaces the document and whatever was injected into it, so the logger has to be put
  // in again.
  page_->Reload();
  engine::testing::RunFrames(2);
  int injections = 0;
  // The comparison adds 1 for each script that contains the logger's "webview.ready" text; Open
  // and Reload finish one load each, hence 2.
  for (const auto& script : page_->Scripts()) injections += script.find("webview.ready") != std::string::npos;
  EXPECT_EQ(injections, 2);
}

TEST_F(CanvasWebViewTest, RelaysReachEveryOpenTrustedPageAndNothingIsKeptForLaterOnes) {
  // A second view showing a page of another origin: it gets no previews of the user's messages.
  auto* outside = MakeCanvas("Outside");
  engine::testing::RunFrames(1);
  // Taken after the second MakeCanvas, so back() is now the outside view, while page_ still points
  // at the first one.
  engine::InProcessWebView* outsidePage = engine::CanvasWebViews::Current().InProcessViews().back();
  outsidePage->Load("https://example.com/chat-viewer", {});
  Open(std::string(kWeb) + "/qk2/message");
  auto* relay = ServiceLocator::Get<IWebViewPageRelay>();
  relay->SendToPages(SendReceivedMessageData{7}.ToJson());
  relay->SendToPages(SendThreadMessageData{WebViewThreadMessageData{}}.ToJson());
  engine::testing::RunFrames(1);
  // Both records arrive, in the order they were sent.
  EXPECT_EQ(PostedTypes(), (std::vector<std::string>{"received-message", "thread-message"}));
  EXPECT_TRUE(outsidePage->Posted().empty());
  // Both canvases go, and a frame runs, so that the next record is sent while no page is open.
  engine::Destroy(&outside->object());
  engine::Destroy(&canvas_->object());
  engine::testing::RunFrames(1);
  relay->SendToPages(SendReceivedMessageData{8}.ToJson());  // no page: lost
  auto* later = MakeCanvas("Later");
  engine::testing::RunFrames(1);
  EXPECT_TRUE(engine::CanvasWebViews::Current().InProcessViews().back()->Posted().empty());
  // Only the later canvas counts, which shows that the two destroyed ones have left the relay.
  EXPECT_EQ(ServiceLocator::Get<WebViewPageRelay>()->PageCount(), 1u);
  (void)later;
}

// Trust compares scheme, host and port, not path. Port 443 equals no port for https, and the web
// domain's "/base" does not confine pages to it. "web.example.evil" fails because hosts must be
// equal, not merely begin alike. Plain http passes only with the development flag, and even then
// 9001 does not match 9000. An empty web domain trusts no page.
TEST(WebPageTrustTest, OnlyTheWebDomainsOriginOverHttpsOrTheDevelopmentServerIsTrusted) {
  struct Case {
    const char* page;
    const char* web;
    bool development;
    bool trusted;
  };
  const Case cases[] = {
      {"https://web.example/qk2/profile?userId=1", "https://web.example", false, true},
      {"https://web.example:443/x", "https://web.example/base", false, true},
      {"https://evil.example/x", "https://web.example", false, false},
      {"https://web.example.evil/x", "https://web.example", false, false},
      {"http://web.example/x", "http://web.example", false, false},
      {"http://127.0.0.1:9000/web/x", "http://127.0.0.1:9000/web", true, true},
      {"http://127.0.0.1:9000/web/x", "http://127.0.0.1:9000/web", false, false},
      {"http://localhost:9000/web/x", "http://127.0.0.1:9000/web", true, false},
      {"http://127.0.0.1:9001/web/x", "http://127.0.0.1:9000/web", true, false},
      {"file:///etc/passwd", "https://web.example", true, false},
      {"about:blank", "https://web.example", true, false},
      {"https://web.example/x", "", true, false},
  };
  for (const Case& c : cases) {
    // The streamed text names the failing pair, since every row shares this one line.
    EXPECT_EQ(WebPageTrust::IsTrusted(c.page, c.web, c.development), c.trusted) << c.page << " vs " << c.web;
  }
}

// The desktop app starts in the production environment and is pointed at the development
// server by --server: its http pages on this machine are the development server's.
TEST_F(CanvasWebViewTest, AProductionAppPointedAtAGameServerOnThisMachineTrustsItsHttpPages) {
  const std::string page = std::string(kWeb) + "?mode=webview";
  // Lets the server setting apply outside development too; without it the Production set-up below
  // would not accept the http page.
  hv::ServiceLocator::Get<hv::DevelopServerSetting>()->forEveryEnvironment = true;
  hv::ServiceLocator::Get<hv::DevelopServerSetting>()->SetServer("http://127.0.0.1:9000");
  // Runs again after the setting changes, here and below, so that the domains are worked out from
  // the new value.
  ServiceLocator::Get<DomainService>()->Initialize(AppEnvironment::Production);
  EXPECT_TRUE(WebPageTrust::IsTrusted(page, ServiceLocator::Get<DomainService>()));
  EXPECT_FALSE(WebPageTrust::IsTrusted("http://localhost:9000/web", ServiceLocator::Get<DomainService>())) << "another origin still";
  // The server address stays set and only the flag is withdrawn, so the refusal that follows
  // depends on the flag alone.
  hv::ServiceLocator::Get<hv::DevelopServerSetting>()->forEveryEnvironment = false;
  ServiceLocator::Get<DomainService>()->Initialize(AppEnvironment::Production);
  EXPECT_FALSE(WebPageTrust::IsTrusted(page, ServiceLocator::Get<DomainService>())) << "a production server's page over http";
}

}  // namespace
}  // namespace hv
