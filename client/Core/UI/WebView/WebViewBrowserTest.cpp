// The bridge in the real browser engine against the development server's pages: the
// test page asks for what it needs and sends its commands by its own buttons, the same
// page from another origin gets no token and steers nothing, and a frame of another
// origin inside a game page neither reaches the app nor hears from it. Needs a display
// (ctest runs it under xvfb-run as WebView.Browser); skipped without one.

#include "Core/Records/AI/ReloadCubeListMessage.h"
#include "Core/Records/Server/ApiParameter.h"
#include "Core/UI/WebView/WebViewDialogTemplates.h"
#include "Core/World/Area/IAreaSceneLoader.h"
#include "Core/Services/QuarryKnights/QKBattleService.h"
#include "Core/Services/QuarryKnights/QKUserDataService.h"
#include "Core/Services/User/SessionTestSupport.h"
#include "Core/Services/WebView/WebViewManager.h"
#include "Core/Services/WebView/WebViewPageRelay.h"
#include "Core/Services/WebView/FullScreenWebViewDialog.h"
#include "Core/Services/Notification/NotificationPageRecords.h"
#include "View/UI/DialogService.h"
#include "View/UI/DialogTemplates.h"

#include "engine/App/Application.h"
#include "engine/Assets/AssetRegistry.h"
#include "engine/Reactive/Broker.h"
#include "engine/WebView/BrowserWebView.h"
#include "engine/WebView/CanvasWebViews.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace hv {
namespace {

namespace fs = std::filesystem;

class VisitedAreas final : public IAreaSceneLoader {
 public:
  engine::Task<void> ReplaceAreaAsync(std::shared_ptr<const Address> address, std::optional<std::string>) override {
    loaded.push_back(address->areaName.value_or(""));
    co_return;
  }
  std::vector<std::string> loaded;
};

class WebViewBrowserTest : public testing::SessionFixture {
 protected:
  void SetUp() override {
    testing::SessionFixture::SetUp();
    const char* display = std::getenv("DISPLAY");
    std::string error;
    if (!display || !*display) GTEST_SKIP() << "no display (ctest runs this under xvfb-run)";
    // No accessibility bus under Xvfb: GTK's bridge to it would only keep its strings.
    setenv("NO_AT_BRIDGE", "1", 0);
    if (!engine::CanvasWebViews::Current().UseBrowserEngine(&error)) GTEST_SKIP() << error;
    ServiceLocator::Bind<IWebViewPageRelay, WebViewPageRelay>();
    // The registry owns it from here.
    areas_ = new VisitedAreas();
    ServiceLocator::Add<IAreaSceneLoader>(areas_);
    dialog_templates::BuildUIRoot();
    nlohmann::json entries = nlohmann::json::array();
    for (const auto& t : web_view_dialogs::Templates()) {
      engine::AssetRegistry::Instance().RegisterTemplate("Dialogs/" + t.name, t.build);
      entries.push_back({{"dialogName", t.name}, {"Asset", "Dialogs/" + t.name}});
    }
    engine::AssetRegistry::Instance().RegisterAsset(
        "Dialog/DialogMaster", std::make_shared<nlohmann::json>(nlohmann::json{
                                   {"settings", nlohmann::json::object()}, {"dialogs", entries}}));
    SignUp("Pager");
    // xdg-open stands in for the desktop's opener: it writes the address it was given.
    const fs::path bin = dir_.path() / "bin";
    fs::create_directories(bin);
    opened_ = dir_.path() / "opened";
    std::ofstream script(bin / "xdg-open");
    script << "#!/bin/sh\nprintf '%s' \"$1\" > \"" << opened_.string() << ".tmp\" && mv \"" << opened_.string()
           << ".tmp\" \"" << opened_.string() << "\"\n";
    script.close();
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    oldPath_ = path ? path : "";
    setenv("PATH", (bin.string() + ":" + oldPath_).c_str(), 1);
  }
  void TearDown() override {
    if (!oldPath_.empty()) setenv("PATH", oldPath_.c_str(), 1);
    if (auto* d = engine::SceneManager::Instance().FindFirstObjectByType<FullScreenWebViewDialog>()) {
      engine::Destroy(&d->object());
      engine::testing::RunFrames(2);
    }
    testing::SessionFixture::TearDown();
  }

  FullScreenWebViewDialog* OpenPage(const std::string& url) {
    auto opening = ServiceLocator::Get<WebViewManager>()->OpenFullScreenWebViewAsync(url, {}, 0, 0);
    FullScreenWebViewDialog* dialog = Await(opening);
    if (!dialog) return nullptr;
    EXPECT_TRUE(engine::testing::RunUntilReal([&] { return dialog->IsPageReady(); }, std::chrono::seconds(30)))
        << "the page never reported ready";
    return dialog;
  }
  // Runs `script` in the page and reads its JSON answer.
  nlohmann::json Page(FullScreenWebViewDialog* dialog, const std::string& script) {
    auto running = dialog->WebView()->WebView()->EvaluateJavaScript(script, {});
    const std::string text = Await(running);
    return text.empty() ? nlohmann::json() : nlohmann::json::parse(text, nullptr, false);
  }
  // A script's click: the page runs it as the app's, not as the user's.
  void Click(FullScreenWebViewDialog* dialog, const std::string& id) {
    Page(dialog, "document.getElementById('" + id + "').click(); 1");
  }
  // The user's own click on the element, through the desktop's input.
  void Tap(FullScreenWebViewDialog* dialog, const std::string& id) {
    const nlohmann::json at = Page(dialog, "var e = document.getElementById('" + id +
                                               "'); e.scrollIntoView(); var r = e.getBoundingClientRect();"
                                               " JSON.stringify({x: r.left + r.width / 2, y: r.top + r.height / 2})");
    ASSERT_TRUE(at.is_object()) << id;
    ASSERT_TRUE(engine::BrowserEngine::ClickForTesting(*dialog->WebView()->WebView(), static_cast<int>(at["x"].get<double>()),
                                                       static_cast<int>(at["y"].get<double>())));
  }
  nlohmann::json Recorded(FullScreenWebViewDialog* dialog) { return Page(dialog, "JSON.stringify(window.hvTest)"); }

  VisitedAreas* areas_ = nullptr;
  fs::path opened_;
  std::string oldPath_;
};

TEST_F(WebViewBrowserTest, TheTestPageGetsItsAnswersAndItsCommandsReachTheApp) {
  auto initializing = ServiceLocator::Get<WebViewManager>()->Initialize();
  Await(initializing);
  const std::string token = ApiParameter::GetValue(ApiParameter::AtokenKey);
  ASSERT_FALSE(token.empty());
  FullScreenWebViewDialog* dialog = OpenPage(Server().BaseUrl() + "/web/qk2/bridge-test");
  ASSERT_NE(dialog, nullptr);
  nlohmann::json seen = Recorded(dialog);
  EXPECT_EQ(seen["basicInfo"]["atoken"], token);
  EXPECT_EQ(seen["basicInfo"]["platform"], "android");
  EXPECT_TRUE(seen["storedToken"].get<bool>()) << "the token is in the page's storage";
  EXPECT_TRUE(seen["safeArea"].is_object());
  // The page reads the agent as the app set it; the header keeps the form the engine takes.
  EXPECT_EQ(Page(dialog, "/[^;]; Vandu-unknown$/.test(navigator.userAgent)"), true)
      << Page(dialog, "JSON.stringify(navigator.userAgent)");
  EXPECT_EQ(Page(dialog, "localStorage.getItem('accessToken') === " + nlohmann::json(token).dump()), true);

  Click(dialog, "request-env");
  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return Recorded(dialog)["env"] == "dev"; }));

  int reloads = 0;
  engine::CompositeDisposable bag;
  engine::Broker::Receive<ReloadCubeListMessage>().Subscribe([&](const ReloadCubeListMessage&) { ++reloads; }).AddTo(bag);
  Click(dialog, "reload-cube-list");
  EXPECT_TRUE(engine::testing::RunUntilReal([&] { return reloads == 1; }));

  const int32_t gold = ServiceLocator::Get<QKUserDataService>()->Gold().Value();
  Click(dialog, "prize");
  EXPECT_TRUE(engine::testing::RunUntilReal(
      [&] { return ServiceLocator::Get<QKUserDataService>()->Gold().Value() == gold + 100; }));

  Tap(dialog, "outside-link");
  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return fs::exists(opened_); }));
  std::ifstream in(opened_);
  std::string url((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(url, "https://example.com/outside");
  EXPECT_EQ(dialog->WebView()->WebView()->Url(), Server().BaseUrl() + "/web/qk2/bridge-test")
      << "the web view did not follow the link";

  Click(dialog, "change-area");
  EXPECT_TRUE(engine::testing::RunUntilReal([&] { return !areas_->loaded.empty(); }));
  EXPECT_EQ(areas_->loaded, std::vector<std::string>{"novim-skyland"});

  // Last: a battle start closes the dialog.
  Click(dialog, "battle-action");
  EXPECT_TRUE(engine::testing::RunUntilReal([] { return ServiceLocator::Get<QKBattleService>()->RequestedStage().has_value(); }));
  EXPECT_EQ(ServiceLocator::Get<QKBattleService>()->RequestedStage(), (QKBattleService::Stage{1, 2, true}));
}

TEST_F(WebViewBrowserTest, ALinkToAnotherSiteOpensOutsideWhileTheSitesOwnLinksStayInTheDialog) {
  FullScreenWebViewDialog* dialog = OpenPage(Server().BaseUrl() + "/web/qk2/information");
  ASSERT_NE(dialog, nullptr);
  // The links are taken over within 250 ms of the load.
  ASSERT_TRUE(engine::testing::RunUntilReal(
      [&] { return Page(dialog, "document.querySelectorAll('a[data-hv-link]').length") == 2; }));
  Tap(dialog, "site-link");
  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return fs::exists(opened_); }));
  std::ifstream in(opened_);
  const std::string url((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(url, "https://example.com/");
  EXPECT_EQ(dialog->WebView()->WebView()->Url(), Server().BaseUrl() + "/web/qk2/information");
  Click(dialog, "friends-link");
  EXPECT_TRUE(engine::testing::RunUntilReal(
      [&] { return dialog->WebView()->WebView()->Url() == Server().BaseUrl() + "/web/qk2/friends"; }));
}

TEST_F(WebViewBrowserTest, TheSamePageFromAnotherOriginGetsNoTokenAndSteersNothing) {
  // The same server under another host name: another origin than the web domain.
  std::string other = Server().BaseUrl();
  other.replace(other.find("127.0.0.1"), 9, "localhost");
  FullScreenWebViewDialog* dialog = OpenPage(other + "/web/qk2/bridge-test");
  ASSERT_NE(dialog, nullptr);
  const int32_t gold = ServiceLocator::Get<QKUserDataService>()->Gold().Value();
  nlohmann::json seen = Recorded(dialog);
  EXPECT_EQ(seen["basicInfo"]["atoken"], "");
  EXPECT_FALSE(seen["storedToken"].get<bool>());
  Click(dialog, "prize");
  Click(dialog, "change-area");
  Click(dialog, "request-env");
  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return Recorded(dialog)["env"] == "dev"; }))
      << "a harmless question is still answered";
  EXPECT_TRUE(areas_->loaded.empty());
  EXPECT_EQ(ServiceLocator::Get<QKUserDataService>()->Gold().Value(), gold);
}

TEST_F(WebViewBrowserTest, AFrameOfAnotherOriginInAGamePageReachesNoCommandAndHearsNoPreview) {
  const int32_t gold = ServiceLocator::Get<QKUserDataService>()->Gold().Value();
  FullScreenWebViewDialog* dialog = OpenPage(Server().BaseUrl() + "/web/qk2/frame-test");
  ASSERT_NE(dialog, nullptr);
  WebViewThreadMessageData preview;
  preview.threadId = 3;
  preview.message = "see you at the gate";
  ServiceLocator::Get<IWebViewPageRelay>()->SendToPages(SendThreadMessageData{preview}.ToJson());
  // The frame has tried ten times, the page has asked for its links five times, and the
  // page got the preview.
  ASSERT_TRUE(engine::testing::RunUntilReal(
      [&] {
        const nlohmann::json seen = Recorded(dialog);
        if (!seen.is_object() || !seen.contains("received")) return false;
        const nlohmann::json received = seen.value("received", nlohmann::json::array());
        return seen.contains("frame") && seen["frame"].value("posted", 0) >= 10 && seen.value("unasked", 0) >= 5 &&
               std::find(received.begin(), received.end(), "thread-message") != received.end();
      },
      std::chrono::seconds(30)))
      << Recorded(dialog).dump();
  // A round trip through the page's own bridge: whatever the frame sent has arrived by now.
  Page(dialog, "hvSend('request-env'); 1");
  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return Recorded(dialog)["env"] == "dev"; }));
  const nlohmann::json frame = Recorded(dialog)["frame"];
  EXPECT_FALSE(frame["hasBridge"].get<bool>());
  EXPECT_EQ(frame["received"], nlohmann::json::array()) << "the frame heard nothing of the app";
  EXPECT_EQ(ServiceLocator::Get<QKUserDataService>()->Gold().Value(), gold);
  EXPECT_TRUE(areas_->loaded.empty());
  EXPECT_FALSE(fs::exists(opened_)) << "no link went out: neither the frame's nor the page's unasked ones";
}

}  // namespace
}  // namespace hv
