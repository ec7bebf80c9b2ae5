// The web dialogs as the app builds them, with the in-process engine playing the page:
// the full-screen opening and its page handlers, the command presenters, the browser
// dialog, the manager and its open requests.

#include "Core/Records/Server/ApiParameter.h"
#include "Core/Records/Server/DomainService.h"
#include "Core/Services/WebView/BattleActionMessage.h"
#include "Core/Services/QuarryKnights/QuarryKnightsModel.h"
#include "Core/UI/Notification/QKNotificationActionsPresenter.h"
#include "Core/UI/WebView/LabelHyperLinkClicker.h"
#include "Core/UI/WebView/OpenWebViewButton.h"
#include "Core/UI/WebView/WebViewDialogTemplates.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/World/Area/IAreaSceneLoader.h"
#include "Core/Services/QuarryKnights/QKBattleService.h"
#include "Core/Services/QuarryKnights/QKUserDataService.h"
#include "Core/Services/User/AreaInformationService.h"
#include "Core/Services/WebView/WebViewManager.h"
#include "Core/Services/WebView/WebViewPageRelay.h"
#include "Core/Services/WebView/WebViewService.h"
#include "Core/Services/WebView/FullScreenWebViewDialog.h"
#include "Core/Services/WebView/OpenLinksInDefaultBrowser.h"
#include "Core/Services/WebView/StandaloneWebViewDialog.h"
#include "View/UI/DialogTestSupport.h"

#include "engine/App/Application.h"
#include "engine/Reactive/Broker.h"
#include "engine/UI/Label.h"
#include "engine/UI/Screen.h"
#include "engine/WebView/InProcessWebView.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace hv {
namespace {

using dialog_templates::MakeRect;
using dialog_templates::Rect;

// Root of the web domain in these tests. SetUp puts it into the system information, so addresses
// the game builds itself begin with it as well.
constexpr const char* kWeb = "http://127.0.0.1:9000/web";

// Takes the place of the desktop's browser: it records each address instead of opening it and
// reports success, so a test can compare exactly what was let through.
class Opener final : public engine::IUrlOpener {
 public:
  bool Open(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
  std::vector<std::string> opened;
};

// Records the area names it is asked for and loads nothing. An address without an area name is
// recorded as an empty string, so the number of entries still equals the number of requests.
class Areas final : public IAreaSceneLoader {
 public:
  engine::Task<void> ReplaceAreaAsync(std::shared_ptr<const Address> address, std::optional<std::string>) override {
    loaded.push_back(address->areaName.value_or(""));
    co_return;
  }
  std::vector<std::string> loaded;
};

class WebViewDialogsTest : public testing::DialogFixture {
 protected:
  // Each template needs two entries that agree: the registry maps the asset path to the build
  // function, and the master entry maps the dialog's name to that same path.
  void RegisterMoreTemplates() override {
    for (const auto& t : web_view_dialogs::Templates()) {
      engine::AssetRegistry::Instance().RegisterTemplate("Dialogs/" + t.name, t.build);
      masterEntries_.push_back({{"dialogName", t.name}, {"Asset", "Dialogs/" + t.name}});
    }
  }
  void SetUp() override {
    DialogFixture::SetUp();
    ServiceLocator::Bind<IWebViewPageRelay, WebViewPageRelay>();
    ServiceLocator::Bind<IWebViewManager, WebViewManager>();
    // The object registered here is the one areas_ points to, so the tests can read what the game
    // asked of the loader.
    ServiceLocator::Add<IAreaSceneLoader>(areas_);
    ServiceLocator::Get<DomainService>()->Initialize(AppEnvironment::Develop);
    auto response = std::make_shared<proto::UserGetResponse>();
    response->set_success(true);
    response->mutable_systeminfo()->mutable_domains()->set_web(kWeb);
    // In protobuf, calling the mutable accessor marks the submessage as present even though its
    // fields keep their defaults.
    response->mutable_userdetail();
    AreaInformationService::ApplyUserGetResponse(response);
    // These two values should turn up in the page's local storage, which the opening test checks.
    ApiParameter::SetValue(ApiParameter::AtokenKey, "token-1");
    ApiParameter::SetValue(ApiParameter::UserIdKey, "42");
    engine::Application::Instance().SetUrlOpener(opener_);
  }
  void TearDown() override {
    // The application is a singleton that outlasts the test, so the recorder is taken out before
    // the rest is torn down.
    engine::Application::Instance().SetUrlOpener(nullptr);
    DialogFixture::TearDown();
  }

  WebViewManager& Manager() { return *ServiceLocator::Get<WebViewManager>(); }
  // The view created last, which is the one of the dialog just opened. The list must not be empty,
  // so call this only after a dialog has made its view.
  engine::InProcessWebView* Page() { return engine::CanvasWebViews::Current().InProcessViews().back(); }
  // Opens `path` of the web domain full screen and plays a page that reports ready.
  FullScreenWebViewDialog* OpenReadyPage(const std::string& path) {
    // A failed opening returns null, so callers assert on the result before using the page. The
    // frames in between let the dialog put its message handlers in place; a message posted earlier
    // is dropped, as the opening test shows.
    auto opening = Manager().OpenFullScreenWebViewAsync(kWeb + path, {}, 0, 0);
    FullScreenWebViewDialog* dialog = Await(opening);
    if (!dialog) return nullptr;
    engine::testing::RunFrames(3);
    Page()->PagePosts("initialized-webpage");
    return dialog;
  }
  // The type of each message the game has sent to the page, in order. A message that is no JSON or
  // has no type throws and so fails the test.
  std::vector<std::string> PostedTypes() {
    std::vector<std::string> types;
    for (const auto& text : Page()->Posted()) types.push_back(nlohmann::json::parse(text).at("type"));
    return types;
  }

  std::shared_ptr<Opener> opener_ = std::make_shared<Opener>();
  Areas* areas_ = new Areas();
};

// Follows one opening from the load to the close. The order matters: the token has to be in
// storage before the page reports ready, and the loading image goes only after that report.
TEST_F(WebViewDialogsTest, TheFullScreenOpeningLoadsLogsWritesTheTokenThenWaitsForThePage) {
  auto opening = Manager().OpenFullScreenWebViewAsync(std::string(kWeb) + "/qk2/information", {}, 0, 0);
  FullScreenWebViewDialog* dialog = Await(opening);
  ASSERT_NE(dialog, nullptr);
  engine::InProcessWebView* page = Page();
  EXPECT_EQ(page->LoadedUrls(), std::vector<std::string>{std::string(kWeb) + "/qk2/information"});
  ASSERT_EQ(page->LastHeaders().size(), 1u);
  EXPECT_EQ(page->LastHeaders()[0].first, "Accept-Language");
  page->PagePosts("close-new-webview");  // before the handlers: dropped
  engine::testing::RunFrames(3);
  // The logger (from the load handler and the opening), then the two storage writes.
  std::vector<std::string> kinds;
  // Logger scripts are recognised by their content and the others are cut to 32 characters. That
  // cut ends one letter short of "accessToken", so the comparison does not depend on the token's
  // value.
  for (const auto& s : page->Scripts()) kinds.push_back(s.find("webview.ready") != std::string::npos ? "logger" : s.substr(0, 32));
  ASSERT_EQ(kinds.size(), 4u);
  EXPECT_EQ(kinds[2], "localStorage.setItem(\"accessToke");
  EXPECT_EQ(page->LocalStorage().at("accessToken"), "token-1");
  EXPECT_EQ(page->LocalStorage().at("userId"), "42");
  EXPECT_FALSE(dialog->IsPageReady());
  page->PagePosts("initialized-webpage");
  EXPECT_TRUE(dialog->IsPageReady());
  EXPECT_FALSE(dialog->Body()->transform().Find("LoadingImage")->owner()->IsActiveSelf());
  // Outside only on the user's tap, and only web pages.
  page->PagePosts("clicked-link https://example.com/unasked");
  page->PagePostsOnUserAction("clicked-link https://example.com/outside?target=_blank");
  // These are sent as user taps too, so the scheme of the address is the only thing left that can
  // keep them from being opened.
  for (const char* url : {"javascript:alert(1)", "file:///etc/passwd", "mailto:a@example.com", "intent://x"}) {
    page->PagePostsOnUserAction(std::string("clicked-link ") + url);
  }
  EXPECT_EQ(opener_->opened, std::vector<std::string>{"https://example.com/outside?target=_blank"});
  page->PagePosts("close-new-webview");
  // Closing takes some time, so the clock is moved on before the dialog is looked for.
  engine::testing::AdvanceSeconds(1.0);
  EXPECT_EQ(engine::SceneManager::Instance().FindFirstObjectByType<FullScreenWebViewDialog>(), nullptr);
}

TEST_F(WebViewDialogsTest, PrizesAddToTheShownBalancesAndOddArgumentsDoNothing) {
  ASSERT_NE(OpenReadyPage("/qk2/bridge-test"), nullptr);
  auto* wallet = ServiceLocator::Get<QKUserDataService>();
  // The numbers are the balances expected after the line, not the amounts it adds.
  struct Case {
    const char* line;
    int gold, blue, purple, gems;
  };
  // The rows build on one another, so their order matters. Gold is 100 after the first row and
  // stays so; repeated spaces are accepted, and "gem -5" takes the balance below zero. An unknown
  // currency, a missing amount, the trailing letter in "1x" and 99999999999, which exceeds the
  // 32-bit maximum of 2147483647, leave the balances as they were.
  const Case cases[] = {
      {"prize gold 100", 100, 0, 0, 0},   {"prize   gem  -5", 100, 0, 0, -5}, {"prize blue 7", 100, 7, 0, -5},
      {"prize purple 2", 100, 7, 2, -5},  {"prize silver 9", 100, 7, 2, -5}, {"prize gold", 100, 7, 2, -5},
      {"prize gold 1x", 100, 7, 2, -5},   {"prize gold 99999999999", 100, 7, 2, -5},
  };
  for (const Case& c : cases) {
    Page()->PagePosts(c.line);
    // The line is added to each failure message, since otherwise a failure in the loop would not
    // tell which row it came from.
    EXPECT_EQ(wallet->Gold().Value(), c.gold) << c.line;
    EXPECT_EQ(wallet->Blue().Value(), c.blue) << c.line;
    EXPECT_EQ(wallet->Purple().Value(), c.purple) << c.line;
    EXPECT_EQ(wallet->Gems().Value(), c.gems) << c.line;
  }
}

TEST_F(WebViewDialogsTest, BattleActionsArePublishedAndOnlyAStartClosesTheDialog) {
  FullScreenWebViewDialog* dialog = OpenReadyPage("/qk2/bridge-test");
  ASSERT_NE(dialog, nullptr);
  std::vector<BattleActionMessage> published;
  // Declared after the vector, so it is destroyed before the vector that its subscription writes
  // to.
  engine::CompositeDisposable bag;
  engine::Broker::Receive<BattleActionMessage>()
      .Subscribe([&](const BattleActionMessage& m) { published.push_back(m); })
      .AddTo(bag);
  // The message leaves out playBGM, which is then expected to be true.
  Page()->PagePosts(R"(battle-action {"action":"retreat","stageId":2})");
  Page()->PagePosts("battle-action not json");
  // Gives a close the time to show, had one been started by the retreat or by the text that is not
  // JSON.
  engine::testing::AdvanceSeconds(0.5);
  ASSERT_EQ(published.size(), 1u);
  EXPECT_TRUE(published[0].playBGM);
  EXPECT_TRUE(dialog->IsShowing());
  auto* battle = ServiceLocator::Get<QKBattleService>();
  EXPECT_FALSE(battle->RequestedStage()) << "only a start asks for a battle";
  // The JSON is wrapped in bracket characters on both sides and has a double space inside, and it
  // must still be read. The count is checked with no frame in between, so publishing has to happen
  // while the message is being handled.
  Page()->PagePosts("battle-action \u2308\uFE38{\"action\":\"start\",\"stageGroupId\":1,  \"stageId\":3}\uFE37\u230B");
  ASSERT_EQ(published.size(), 2u);
  EXPECT_EQ(published[1].stageId, 3);
  EXPECT_EQ(battle->RequestedStage(), (QKBattleService::Stage{1, 3, true}));
  engine::testing::AdvanceSeconds(1.0);
  EXPECT_EQ(engine::SceneManager::Instance().FindFirstObjectByType<FullScreenWebViewDialog>(), nullptr);
}

TEST_F(WebViewDialogsTest, ChangeAreaGoesToFortressWorldsOrMakesTheAreaCurrent) {
  // The current address is read back through the user repository further down, so the repository
  // has to be set up first.
  UserRepository::Init();
  // The fortress game's root, which takes the jumps on its stream.
  engine::SceneObject::Create("Banner")->AddComponent<QKNotificationActionsPresenter>()->Construct(
      ServiceLocator::Get<QKNotificationService>(), nullptr, ServiceLocator::Get<IAreaSceneLoader>());
  std::vector<std::string> jumps;
  auto watching = QuarryKnightsModel::OnJumpToOtherWorld().Subscribe([&](const std::string& id) { jumps.push_back(id); });
  ASSERT_NE(OpenReadyPage("/qk2/bridge-test"), nullptr);
  // The id contains the fortress mark, so the presenter puts it on the jump stream and returns.
  // The single recorded load comes from the Banner component that listens to that stream; a second
  // entry would mean the presenter had loaded the area as well.
  Page()->PagePosts("change-area novim-skyland-tutorial");
  EXPECT_EQ(jumps, std::vector<std::string>{"novim-skyland-tutorial"}) << "on the fortress game's jump stream";
  EXPECT_EQ(areas_->loaded, std::vector<std::string>{"novim-skyland-tutorial"}) << "the fortress world jump";
  // Without the final hyphen the mark is not found, so this id takes the ordinary path: it becomes
  // the current address and then goes to the loader. Both steps are awaited, hence the frames.
  Page()->PagePosts("change-area novim-skyland");
  engine::testing::RunFrames(2);
  EXPECT_EQ(areas_->loaded.back(), "novim-skyland");
  EXPECT_EQ(ServiceLocator::Get<UserRepositorySlot>()->current->CurrentAddress()->areaName, "novim-skyland");
  // Counted just before the refused command, so the check afterwards measures the reply to that
  // command alone.
  const size_t posted = Page()->Posted().size();
  // The dots and slashes are outside the letters, digits, '-' and '_' that IsAreaId accepts. Loads
  // stay at 2 and jumps at 1.
  Page()->PagePosts("change-area ../../etc");
  engine::testing::RunFrames(2);
  EXPECT_EQ(areas_->loaded.size(), 2u) << "no area name: refused";
  EXPECT_EQ(jumps.size(), 1u);
  ASSERT_EQ(Page()->Posted().size(), posted + 1) << "the page hears of the refusal";
  // Both sides are parsed before comparing, so key order and spacing do not matter.
  EXPECT_EQ(nlohmann::json::parse(Page()->Posted().back()),
            nlohmann::json::parse(R"({"type": "change-area-refused", "data": {"areaId": "../../etc"}})"));
  watching.Dispose();
}

TEST_F(WebViewDialogsTest, SafeAreaIsSentOnlyWhenThePageAsks) {
  // The rectangle leaves 100 of 1000 on the left, 50 of 500 at the bottom and 500 - 50 - 400 = 50
  // of 500 at the top. Each is sent as a fraction of the screen, here 0.1.
  engine::Screen::SetSize(1000, 500);
  engine::Screen::SetSafeArea({100, 50, 800, 400});
  ASSERT_NE(OpenReadyPage("/qk2/bridge-test"), nullptr);
  // Opening the page and its ready report must not send the safe area by themselves.
  EXPECT_TRUE(PostedTypes().empty());
  Page()->PagePosts("request-safe-area");
  engine::testing::RunFrames(1);
  ASSERT_EQ(PostedTypes(), std::vector<std::string>{"safe-area"});
  const auto data = nlohmann::json::parse(Page()->Posted()[0]).at("data");
  EXPECT_FLOAT_EQ(data.at("left").get<float>(), 0.1f);
  EXPECT_FLOAT_EQ(data.at("top").get<float>(), 0.1f);
  EXPECT_FLOAT_EQ(data.at("bottom").get<float>(), 0.1f);
  // The screen's values are shared by the whole process, so the changed area must not carry over
  // into the next test.
  engine::Screen::ResetSafeArea();
}

TEST_F(WebViewDialogsTest, TheManagerSuffixesTheAgentOnceAndServesOpenRequestsAtTheirSize) {
  ServiceLocator::Get<WebViewService>()->OpenUrl(std::string(kWeb) + "/lost", 0, 0);  // before Initialize: lost
  auto init = Manager().Initialize();
  ASSERT_TRUE(engine::testing::RunUntil([&] { return init.IsCompleted(); }, 30));
  // A second call must not append the suffix again; the agent expected below carries it once.
  auto again = Manager().Initialize();
  engine::testing::RunFrames(3);
  // The last word equals the name that the platform table at the end of this test gives for Linux.
  EXPECT_EQ(engine::CanvasWebViews::Current().UserAgent(), "HvInProcessWebView/1.0; Vandu-unknown");
  // A request returns nothing to wait for, so the dialog is looked up in the scene after a few
  // frames.
  ServiceLocator::Get<WebViewService>()->OpenUrl(std::string(kWeb) + "/qk2/friends", 0, 0);
  engine::testing::RunFrames(3);
  auto* dialog = engine::SceneManager::Instance().FindFirstObjectByType<FullScreenWebViewDialog>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(Page()->LoadedUrls(), std::vector<std::string>{std::string(kWeb) + "/qk2/friends"});
  EXPECT_EQ(Page()->UserAgent(), "HvInProcessWebView/1.0; Vandu-unknown");
  // Width and height were requested as 0, which selects the default size of 1800 by 940.
  EXPECT_EQ(engine::RectTransform::Of(dialog->Body())->sizeDelta(), engine::Vector2(1800, 940));
  // On a screen that turns or shrinks it keeps its size and stays whole, scaled.
  const int wide = engine::Screen::width(), high = engine::Screen::height();
  // The first size is upright: 1800 units fit into 720 only at a scale of 0.4 or less. The second
  // is 960 by 540, where the width again sets the limit, at about 0.53.
  for (const auto& [w, h] : {std::pair{720, 1280}, std::pair{960, 540}}) {
    engine::Screen::SetSize(w, h);
    engine::testing::RunFrames(2);
    // The layout size stays the same, and only the rectangle in the world shrinks. The half pixel
    // allowed on each side absorbs rounding.
    EXPECT_EQ(engine::RectTransform::Of(dialog->Body())->sizeDelta(), engine::Vector2(1800, 940));
    const engine::Rect r = engine::RectTransform::Of(dialog->Body())->WorldRect();
    EXPECT_TRUE(r.xMin() >= -0.5f && r.xMax() <= w + 0.5f && r.yMin() >= -0.5f && r.yMax() <= h + 0.5f)
        << w << "x" << h << ": " << r.x << "," << r.y << " " << r.width << "x" << r.height;
  }
  engine::Screen::SetSize(wide, high);
  engine::testing::RunFrames(2);
  const std::pair<engine::RuntimePlatform, std::string> platforms[] = {
      {engine::RuntimePlatform::Android, "android"}, {engine::RuntimePlatform::IPhone, "iOS"},
      {engine::RuntimePlatform::MacOS, "mac"},       {engine::RuntimePlatform::Windows, "win"},
      {engine::RuntimePlatform::WebBrowser, "web"},  {engine::RuntimePlatform::Linux, "unknown"}};
  for (const auto& [platform, name] : platforms) EXPECT_EQ(WebViewManager::GetPlatform(platform, false), name);
  // The second argument outranks the platform: Windows gives "win" without it and "editor" with
  // it.
  EXPECT_EQ(WebViewManager::GetPlatform(engine::RuntimePlatform::Windows, true), "editor");
}

TEST_F(WebViewDialogsTest, GamePagesSendTheirLinksOutOnTheUsersTapAndOnlyWebAddressesAreOpened) {
  ASSERT_NE(OpenReadyPage("/qk2/information"), nullptr);
  // The link script has to be registered as a page-load script exactly once; a second copy would
  // report each tapped link twice.
  const auto& scripts = Page()->PageLoadScripts();
  ASSERT_EQ(std::count(scripts.begin(), scripts.end(), OpenLinksInDefaultBrowser::LinkScript(true)), 1)
      << "installed once, before the first load, keeping the site's own links";
  Page()->PagePosts("link:https://example.com/unasked");  // the page's own doing: not opened
  // Sent as taps, so what is tested is the text itself: other schemes, an empty address and an
  // address lacking the "link:" prefix are ignored. The one that passes is opened without its
  // prefix.
  for (const char* text : {"link:https://example.com/", "link:javascript:alert(1)", "link:file:///etc/passwd",
                           "link:mailto:a@example.com", "link:intent://x", "link:", "https://example.com/not-a-link-text"}) {
    Page()->PagePostsOnUserAction(text);
  }
  EXPECT_EQ(opener_->opened, std::vector<std::string>{"https://example.com/"});
}

TEST_F(WebViewDialogsTest, LabelLinksOpenOutsideOnTargetBlankAndInTheGameDialogOtherwise) {
  engine::UiTestDriver ui;
  // A wide box with large centred text, so that a click on the holder falls on the letters of the
  // link.
  auto* holder = MakeRect("Notice", ui.Find("UI/Canvas"));
  Rect(holder).SetSizeDelta({800, 120});
  auto* label = holder->AddComponent<engine::Label>();
  label->SetFontSize(48);
  label->SetAlignment(engine::Alignment::MiddleCenter);
  label->SetText("<link=\"https://example.com/map?target=_blank&zoom=2\">THE ISLAND MAP</link>");
  auto* clicker = holder->AddComponent<LabelHyperLinkClicker>();
  // No lifetime scope surrounds this object, so the test hands over the manager by hand.
  clicker->Construct(ServiceLocator::Get<IWebViewManager>());
  clicker->SetLabel(label);
  engine::testing::RunFrames(1);
  ui.Click(holder);
  EXPECT_EQ(opener_->opened, std::vector<std::string>{"https://example.com/map?target=_blank&zoom=2"})
      << "the query stays in the address";

  // No in-app page for what is no absolute web address; the opener refuses other schemes.
  for (const char* url : {"qk2/friends", "javascript:alert(1)?target=_blank", "mailto:a@example.com?target=_blank"}) {
    // Calls the clicker directly, so no label text or tap is involved and the address alone
    // decides.
    clicker->OpenLink(url);
  }
  engine::testing::RunFrames(3);
  EXPECT_EQ(engine::SceneManager::Instance().FindFirstObjectByType<FullScreenWebViewDialog>(), nullptr);
  // The one entry is still the map opened by the click above.
  EXPECT_EQ(opener_->opened.size(), 1u);

  // An absolute address whose target is not _blank opens in the game's own dialog, at the default
  // size and with its query intact.
  clicker->OpenLink(std::string(kWeb) + "/qk2/friends?target=_self");
  engine::testing::RunFrames(3);
  auto* dialog = engine::SceneManager::Instance().FindFirstObjectByType<FullScreenWebViewDialog>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(Page()->LoadedUrls(), std::vector<std::string>{std::string(kWeb) + "/qk2/friends?target=_self"});
  EXPECT_EQ(engine::RectTransform::Of(dialog->Body())->sizeDelta(), engine::Vector2(1800, 940));
}

TEST_F(WebViewDialogsTest, ButtonAddressesCarryTheDomainLanguageWorldAndCastle) {
  using Settings = OpenWebViewButton::Settings;
  using Context = OpenWebViewButton::Context;
  // The contexts differ in language, world and castle state. The second world id holds a space and
  // an ampersand on purpose, since an unescaped ampersand would start a new parameter.
  const Context french{"https://web.example", LanguageType::FRENCH, "novim-skyland", true};
  const Context japanese{"https://web.example", LanguageType::JAPANESE, "world 7&x", false};
  struct Case {
    Settings settings;
    Context context;
    const char* url;
  };
  // The domain is put in front only where useQKHeader is set. French gets the "en" help page and
  // Japanese "ja". "battle?tab=1" already has a question mark, so its parameters are joined with
  // an ampersand, while plain "battle" starts them with a question mark. "world 7&x" becomes
  // "world%207%26x".
  const Case cases[] = {
      {{.url = "qk2/clan", .useQKHeader = true}, french, "https://web.example/qk2/clan"},
      {{.url = "https://other.example/page"}, french, "https://other.example/page"},
      {{.url = "help", .useQKHeader = true, .useLanguagePrefix = true}, french, "https://web.example/help/en"},
      {{.url = "help", .useQKHeader = true, .useLanguagePrefix = true}, japanese, "https://web.example/help/ja"},
      {{.url = "battle?tab=1", .useQKHeader = true, .addWorldIdParameter = true, .addCastleAliveParameter = true},
       french, "https://web.example/battle?tab=1&worldId=novim-skyland&castle-alive=true"},
      {{.url = "battle", .addWorldIdParameter = true, .addCastleAliveParameter = true}, japanese,
       "battle?worldId=world%207%26x&castle-alive=false"},
  };
  for (const Case& c : cases) EXPECT_EQ(OpenWebViewButton::BuildUrl(c.settings, c.context), c.url) << c.url;

  // A tap opens the page at the button's size, under the domain of the system information.
  engine::UiTestDriver ui;
  auto* buttonObject = MakeRect("ClanButton", ui.Find("UI/Canvas"));
  Rect(buttonObject).SetSizeDelta({200, 80});
  buttonObject->AddComponent<engine::Image>();
  auto* button = buttonObject->AddComponent<engine::Button>();
  auto* open = buttonObject->AddComponent<OpenWebViewButton>();
  open->Construct(ServiceLocator::Get<LanguageService>(), ServiceLocator::Get<QKBattleService>(),
                  ServiceLocator::Get<IWebViewManager>());
  open->SetButton(button);
  // A size unlike the default of 1800 by 940, so the last check proves that the button's own size
  // reaches the dialog.
  open->settings = {.url = "qk2/clan", .size = {1200, 700}, .useQKHeader = true};
  engine::testing::RunFrames(1);
  ui.Click(buttonObject);
  engine::testing::RunFrames(3);
  auto* dialog = engine::SceneManager::Instance().FindFirstObjectByType<FullScreenWebViewDialog>();
  ASSERT_NE(dialog, nullptr);
  // The domain here is the one SetUp put into the system information, not the example domain of
  // the table above.
  EXPECT_EQ(Page()->LoadedUrls(), std::vector<std::string>{std::string(kWeb) + "/qk2/clan"});
  EXPECT_EQ(engine::RectTransform::Of(dialog->Body())->sizeDelta(), engine::Vector2(1200, 700));
}

TEST_F(WebViewDialogsTest, TheBrowserDialogShowsThePageTitleAndHidesItsProgressASecondAfterTheLoad) {
  auto opening = Manager().OpenURLAsync("https://example.com/page", {});
  // The opening is polled until it completes, and the dialog is then found in the scene by its
  // type.
  ASSERT_TRUE(engine::testing::RunUntil([&] { return opening.IsCompleted(); }, 30));
  auto* dialog = engine::SceneManager::Instance().FindFirstObjectByType<StandaloneWebViewDialog>();
  ASSERT_NE(dialog, nullptr);
  // Finds a part by the object name given in BuildStandalone, so renaming an object there breaks
  // these lookups.
  auto part = [dialog](const char* name) { return dialog->Body()->transform().Find(name)->owner(); };
  // The bar and the site's name are cut from the title, but the space before the bar stays, hence
  // "News " with a trailing space.
  Page()->SetPageTitle("News | Ovra Metaverse");
  EXPECT_EQ(part("Title")->GetComponent<engine::Label>()->text(), "News ");
  engine::testing::RunFrames(1);
  EXPECT_TRUE(part("ProgressWindow")->IsActiveSelf());
  // Moves past the second for which the progress strip stays visible after the load; just before,
  // it was still shown.
  engine::testing::AdvanceSeconds(1.2);
  EXPECT_FALSE(part("ProgressWindow")->IsActiveSelf());
  EXPECT_FALSE(part("BackButton")->IsActiveSelf()) << "nothing to go back to";
  // Both occurrences of the suffix are removed, and the space in front of each one remains, which
  // gives "A" and two spaces.
  EXPECT_EQ(StandaloneWebViewDialog::ShownTitle("A | Ovra Metaverse | Ovra Metaverse"), "A  ");
}

}  // namespace
}  // namespace hv
