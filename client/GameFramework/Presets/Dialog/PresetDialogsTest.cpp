// The network-error, app-quit and microphone dialogs, and the analytics facade's A/B check.
#include "GameFramework/GFAnalyticsService.h"
#include "GameFramework/GFIAnalyticsBus.h"
#include "GameFramework/GFRemoteConfigService.h"
#include "RemoteConfig/RemoteConfigService.h"
#include "GameFramework/Presets/Dialog/AppQuitDialog.h"
#include "GameFramework/Presets/Dialog/MicSettings.h"
#include "GameFramework/Presets/Dialog/NetworkErrorDialog.h"
#include "GameFramework/Presets/Dialog/SettingsTestSupport.h"
#include "GameFramework/Presets/Dialog/ShareDialog.h"

#include "Base/Native/NativeService.h"

#include "engine/Async/Waits.h"
#include "engine/Audio/Microphones.h"

#include <gtest/gtest.h>

namespace hv::testing {
namespace {

// Fixture for the dialogs opened here. It drives them through the simulated clock and real clicks,
// so each test sees the same sequence of frames a user would cause.
class PresetDialogsTest : public SettingsFixture {
 protected:
  void SetOnline(bool online) { engine::Application::Instance().SetInternetReachable(online); }
  // Clicks the dialog's own OK object, found by its path, and then lets a simulated second pass,
  // so that the dialog has reacted before the caller checks it.
  void PressOk(NetworkErrorDialog* dialog) {
    ui.Click(dialog->object().transform().Find("Body/OkButton")->owner());
    engine::testing::AdvanceSeconds(1.0);
  }
};

TEST_F(PresetDialogsTest, TheNetworkErrorDialogComesBackUntilOnlineAndIsNeverShownWhenConnected) {
  // Connected: never shown, destroyed, true.
  auto* first = Load<NetworkErrorDialog>();
  ASSERT_NE(first, nullptr);
  // The Ref turns false once the dialog is destroyed. The raw pointer cannot show that, so
  // destruction is checked through the Ref.
  engine::Ref<NetworkErrorDialog> firstRef(first);
  auto connected = first->ShowWhileOfflineAsync({});
  EXPECT_TRUE(Await(connected));
  engine::testing::RunFrames(2);
  EXPECT_FALSE(firstRef);

  SetOnline(false);
  auto* dialog = Load<NetworkErrorDialog>();
  ASSERT_NE(dialog, nullptr);
  engine::Ref<NetworkErrorDialog> ref(dialog);
  auto waiting = dialog->ShowWhileOfflineAsync({});
  // Three rounds offline. In each the same dialog object must be showing again after the previous
  // OK, and the task must still be pending after this one.
  for (int i = 0; i < 3; ++i) {
    engine::testing::AdvanceSeconds(1.0);
    ASSERT_TRUE(ref);
    EXPECT_TRUE(dialog->IsShowing()) << i;
    PressOk(dialog);
    EXPECT_FALSE(waiting.IsCompleted()) << i;
  }
  // Coming back online is followed by one more OK. The wait then ends with true and the dialog is
  // destroyed.
  SetOnline(true);
  engine::testing::AdvanceSeconds(1.0);
  PressOk(dialog);
  EXPECT_TRUE(Await(waiting));
  engine::testing::RunFrames(2);
  EXPECT_FALSE(ref);
}

TEST_F(PresetDialogsTest, CancellingTheOfflineWaitEndsItWithTheConnectionState) {
  SetOnline(false);
  auto* dialog = Load<NetworkErrorDialog>();
  ASSERT_NE(dialog, nullptr);
  engine::CancellationTokenSource owner;
  auto waiting = dialog->ShowWhileOfflineAsync(owner.Token());
  engine::testing::AdvanceSeconds(1.0);
  // Nobody presses OK here, so the cancel alone has to end the wait. The result is false because
  // the application is still offline, and the cancellation does not surface as an error.
  owner.Cancel();
  EXPECT_FALSE(Await(waiting));
}

TEST_F(PresetDialogsTest, AppQuitOkQuitsAndCancelCloses) {
  auto* dialog = Open<AppQuitDialog>();
  ASSERT_NE(dialog, nullptr);
  ui.Click(dialog->okButton()->owner());
  EXPECT_TRUE(engine::Application::Instance().QuitRequested());
  EXPECT_TRUE(dialog->IsShowing());  // not latched, not closed: OK again quits again
  ui.Click(dialog->cancelButton()->owner());
  engine::testing::AdvanceSeconds(1.0);
  EXPECT_EQ(loader().GetLoadedDialog<AppQuitDialog>(), nullptr);
}

TEST_F(PresetDialogsTest, TheMicrophoneDialogWaitsForDevicesAndStoresAChoiceAtOnce) {
  // Stores a device that is not in the list set later, so the dialog starts with a choice it
  // cannot mark.
  store().SetString(SettingsKey::MicDevice, "Gone");
  auto* dialog = Open<MicDeviceSettingDialog>();
  ASSERT_NE(dialog, nullptr);
  engine::testing::RunFrames(3);
  // With no devices reported yet the open dialog lists nothing. It has to notice the later
  // SetDevices by itself, without being reopened.
  EXPECT_TRUE(dialog->DeviceList().empty());
  engine::Microphones::Current().SetDevices({"Built-in", "Headset"});
  engine::testing::RunFrames(3);
  ASSERT_EQ(dialog->DeviceList(), (std::vector<std::string>{"Built-in", "Headset"}));
  auto cells = dialog->GetTableView()->GetCells();
  ASSERT_EQ(cells.size(), 2u);
  // Collects the devices whose label is drawn in their cell's selected colour, so the check is on
  // what the user sees and not on the store. The cells are fetched anew at every call.
  auto selected = [&] {
    std::vector<std::string> marked;
    for (auto* cell : dialog->GetTableView()->GetCells()) {
      auto* c = cell->object().GetComponent<MicDeviceSettingCell>();
      if (c->DeviceName()->color() == c->selectedColor) marked.push_back(c->GetDevice());
    }
    return marked;
  };
  EXPECT_TRUE(selected().empty());  // the stored device is no longer present
  // Vibrations are counted from here, so earlier ones do not matter. The click on the second row
  // adds one and the close adds another, which gives before + 2.
  const size_t before = vibrations->Calls().size();
  ui.Click(&cells[1]->object());
  EXPECT_EQ(store().GetString(SettingsKey::MicDevice, ""), "Headset");
  EXPECT_EQ(selected(), std::vector<std::string>{"Headset"});
  EXPECT_EQ(vibrations->Calls().size(), before + 1);
  dialog->Close();
  EXPECT_EQ(vibrations->Calls().size(), before + 2);
}

// Keeps each event as a pair of key name and event name, in sending order. The id is a plain
// field, so a test can change what the bus reports while the facade is running.
struct RecordingBus final : GFAnalyticsBusStandIn {
  void SendEvent(AnalyticsEventKey key, std::string name) override { sent.emplace_back(AnalyticsSettings::KeyName(key), name); }
  std::string GetABTestId() override { return id; }
  std::vector<std::pair<std::string, std::string>> sent;
  std::string id;
};

TEST_F(PresetDialogsTest, TheABTestIsDecidedOnceAtTheFirstFiveSecondTickThatFindsTheRemoteFlag) {
  // A case gives the remote flag and the bus's id, then the events and the decision expected.
  // Without the flag nothing is decided. With the flag and an empty id it is decided but nothing
  // is sent. With the id 123_2 one event named ga_ab_test_id_123_2 goes out.
  struct Case {
    bool flag;
    std::string id;
    std::vector<std::pair<std::string, std::string>> sent;
    bool decided;
  };
  for (const Case& c : {Case{false, "123_2", {}, false}, Case{true, "", {}, true},
                        Case{true, "123_2", {{"ABTestId", "ga_ab_test_id_123_2"}}, true}}) {
    // Each case gets a new bus and a new facade, so a decision made in one case cannot carry over
    // to the next. The flag is set before Initialize starts the clock that the steps below count
    // on.
    auto* bus = new RecordingBus();
    bus->id = c.id;
    ServiceLocator::Add<GFIAnalyticsBus>(bus);
    ServiceLocator::Add<GFAnalyticsService>(new GFAnalyticsService(bus, ServiceLocator::Get<GFRemoteConfigService>()));
    ServiceLocator::Get<RemoteConfigService>()->SetString("GARemoteFlag", c.flag ? "true" : "false");
    auto* facade = ServiceLocator::Get<GFAnalyticsService>();
    facade->Initialize();
    engine::testing::AdvanceSeconds(4.9);
    EXPECT_FALSE(facade->IsABTestDecided());
    // 4.9 and 0.2 seconds make 5.1, just past the first tick at 5 seconds. The check before this
    // step shows that nothing is decided earlier.
    engine::testing::AdvanceSeconds(0.2);
    EXPECT_EQ(facade->IsABTestDecided(), c.decided) << c.flag << c.id;
    bus->id = "999_9";  // known later: no second event
    // Runs on to 20.1 seconds, past the ticks at 10, 15 and 20, so a facade that asked again would
    // send the new id and fail the comparison.
    engine::testing::AdvanceSeconds(15);
    EXPECT_EQ(bus->sent, c.sent) << c.flag << c.id;
  }
}

// A tweet that never ends until its token is cancelled, as offline, or ends with a result.
struct ScriptedTweeter final : IShareTweeter {
  bool IsAuthorized() override { return authorized; }
  // A login attempt through this tweeter fails at once, so a test that clears authorized gets the
  // unauthenticated path.
  engine::Task<bool> AuthorizeByURLScheme(engine::CancellationToken) override { co_return false; }
  engine::Task<TweetResult> TweetByInternalApp(ShareTweet tweet, engine::CancellationToken ct) override {
    // The message is recorded before the wait, so a test can see that the post has begun while its
    // answer is still open.
    tweets.push_back(tweet.message);
    auto answered = engine::WaitUntil([this] { return result.has_value(); }, ct);
    co_await answered;
    co_return *result;
  }
  bool authorized = true;
  std::optional<TweetResult> result;
  std::vector<std::string> tweets;
};

TEST_F(PresetDialogsTest, ShareTextsAndButtonsFollowTheMessageAndTheTypes) {
  auto* dialog = Open<ShareDialog>();
  ASSERT_NE(dialog, nullptr);
  // Twitter is given twice but yields one button, at its first position. Three types therefore
  // make two buttons.
  dialog->SetShareButtons({ShareType::Twitter, ShareType::Other, ShareType::Twitter});
  const auto& buttons = dialog->shareButtonGroup()->ShareButtons();
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_EQ(buttons[0].buttonType, ShareButtonType::Twitter);
  EXPECT_EQ(buttons[1].buttonType, ShareButtonType::Android);
  dialog->SetShareMessage(ShareMessage::CreateShareMessage("Come by", "", "halvern"));
  // The empty second argument leaves no extra space in the text, and the tag gets its # here.
  EXPECT_EQ(dialog->GetShareMessage()->ToString(), "Come by #halvern");
  EXPECT_EQ(ShareMessage("a", "https://x.example", "", "").ToString(), "a https://x.example");
  // A result whose type is None does not count as a success, even when its tweet result is
  // SUCCEED.
  EXPECT_FALSE((ShareResult{ShareType::None, TweetResult::SUCCEED}).IsSucceed());
  EXPECT_TRUE(ShareResult::CreateNativeShareResult().IsSucceed());
  const auto portrait = ShareThumbnailView::AspectScale(1080, 1920);
  // The shorter side shrinks by the aspect ratio: 1080 / 1920 is 0.5625, and 300 times that is
  // 168.75. A portrait image shrinks in x, a landscape one in y.
  EXPECT_FLOAT_EQ(300 * portrait.x, 168.75f);
  const auto landscape = ShareThumbnailView::AspectScale(1920, 1080);
  EXPECT_FLOAT_EQ(300 * landscape.y, 168.75f);
}

TEST_F(PresetDialogsTest, ATweetDisablesTheButtonsUntilItEndsAndASuccessClosesTheDialog) {
  auto* tweeter = new ScriptedTweeter();
  // Registered before the dialog opens, so that its posts reach the scripted tweeter.
  ServiceLocator::Add<IShareTweeter>(tweeter);
  auto* dialog = Open<ShareDialog>();
  ASSERT_NE(dialog, nullptr);
  dialog->SetShareButtons({ShareType::Twitter});
  dialog->SetShareMessage(ShareMessage::CreateShareMessage("Hello", "", ""));
  auto* twitter = dialog->shareButtonGroup()->ShareButtons()[0].button.Get();
  ui.Click(twitter->owner());
  engine::testing::RunFrames(2);
  EXPECT_EQ(tweeter->tweets, std::vector<std::string>{"Hello"});
  EXPECT_FALSE(twitter->interactable()) << "offline, the post still runs";
  tweeter->result = TweetResult::FAILED_UNDEFINED;
  engine::testing::RunFrames(3);
  EXPECT_TRUE(twitter->interactable()) << "a failed post gives the buttons back";
  EXPECT_TRUE(dialog->IsShowing());
  // The earlier failure has to be cleared before the second click, or it would answer the new
  // tweet at once.
  tweeter->result.reset();
  ui.Click(twitter->owner());
  engine::testing::RunFrames(2);
  tweeter->result = TweetResult::SUCCEED;
  engine::testing::AdvanceSeconds(1.0);
  EXPECT_EQ(loader().GetLoadedDialog<ShareDialog>(), nullptr);
}

TEST_F(PresetDialogsTest, ClosingTheDialogEndsAPendingTweetAndWithoutALoginNothingIsPosted) {
  auto* tweeter = new ScriptedTweeter();
  ServiceLocator::Add<IShareTweeter>(tweeter);
  auto* dialog = Open<ShareDialog>();
  ASSERT_NE(dialog, nullptr);
  dialog->SetShareButtons({ShareType::Twitter});
  ui.Click(dialog->shareButtonGroup()->ShareButtons()[0].button->owner());
  engine::testing::RunFrames(2);
  // The result is never set in this half, so only the close can end the pending tweet. It must do
  // so without leaving an entry in failures.
  dialog->Close();
  engine::testing::AdvanceSeconds(1.0);
  EXPECT_EQ(loader().GetLoadedDialog<ShareDialog>(), nullptr);
  EXPECT_TRUE(failures.empty());

  // The first half recorded a tweet. Clearing the list lets the last check prove that nothing was
  // posted without a login.
  tweeter->tweets.clear();
  tweeter->authorized = false;
  auto* again = Open<ShareDialog>();
  ASSERT_NE(again, nullptr);
  // Calls Share directly instead of clicking, because the test needs the result it returns.
  auto result = again->Share(ShareType::Twitter, {});
  ASSERT_TRUE(engine::testing::RunUntil([&] { return result.IsCompleted(); }, 10));
  EXPECT_EQ(result.Result(), ShareResult::CreateTwitterShareResult(TweetResult::FAILED_UNAUTHENTICATED));
  EXPECT_TRUE(tweeter->tweets.empty());
}

}  // namespace
}  // namespace hv::testing
