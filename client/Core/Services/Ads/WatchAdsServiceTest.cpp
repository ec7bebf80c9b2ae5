// The rewarded-video flow against the development server, whose reservation answer each
// test scripts, with a video source under the test's control.
#include "Core/Services/Ads/IRewardedVideoAds.h"
#include "Core/Services/Ads/WatchAdsService.h"
#include "Core/Services/User/AreaInformationService.h"
#include "Core/Services/User/SessionTestSupport.h"
#include "Core/Services/Widgets/MessageDialogJP.h"
#include "Localize/StandInLocalizationService.h"
#include "View/UI/DialogTemplates.h"
#include "View/UI/IDialogLoader.h"

#include "engine/Assets/AssetRegistry.h"
#include "engine/UI/UiTestDriver.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace hv {
namespace {

using Json = nlohmann::json;
using namespace hv::dialog_templates;

// A video source steered by the test: ready answers the availability check, shown and placements
// record each play, and a play stays open until the test sets outcome.
class Videos final : public IRewardedVideoAds {
 public:
  bool HasRewardedVideoAd() override { return ready; }
  engine::Task<bool> ShowRewardedVideoAd(std::optional<std::string> placement) override {
    ++shown;
    placements.push_back(placement);
    // The task is taken from outcome when the play starts, so a test that wants a new outcome must
    // assign it before calling WatchAds.
    auto closed = outcome.GetTask();
    co_return co_await closed;
  }
  bool ready = true;
  int shown = 0;
  std::vector<std::optional<std::string>> placements;
  engine::TaskCompletionSource<bool> outcome;
};

class WatchAdsServiceTest : public testing::SessionFixture {
 protected:
  // The text and video services go in before a test first gets WatchAdsService, which keeps the
  // pointers its constructor receives.
  void SetUp() override {
    SessionFixture::SetUp();
    auto* texts = new StandInLocalizationService();
    // The two keys match NoAdsTitleKey and AdsFailedTitleKey, so a test can tell from the title
    // which dialog was opened.
    texts->SetTable({{"K-V264", "No video right now"}, {"K-8KZF", "The video did not finish"}});
    ServiceLocator::Add<ILocalizationService>(texts);
    ServiceLocator::Add<IRewardedVideoAds>(videos);
    Await(AreaInformationService::GetUserInfo());

    auto* uiRoot = engine::SceneObject::Create("UI");
    auto* canvas = MakeRect("Canvas", uiRoot);
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasRaycaster>();
    const std::string name = DialogType::Of<MessageDialogJP>().Name();
    // The lambda holds its own copy of name because it can run after SetUp has returned. The path
    // registered here and the Asset in the master record below must be the same text.
    engine::AssetRegistry::Instance().RegisterTemplate("Dialogs/" + name, [name](engine::SceneObject* parent) {
      return BuildDialog<MessageDialogJP>(parent, name, WireMessage<MessageDialogJP>);
    });
    Json master = {{"settings", Json::object()}, {"dialogs", Json::array({{{"dialogName", name}, {"Asset", "Dialogs/" + name}}})}};
    engine::AssetRegistry::Instance().RegisterAsset("Dialog/DialogMaster", std::make_shared<Json>(master));
  }
  void TearDown() override {
    // Runs one more second while the fixture still stands, so dialog work left over from the test
    // can proceed before teardown.
    engine::testing::AdvanceSeconds(1.0);
    SessionFixture::TearDown();
  }

  // The server's reservation answer; records the reward types asked for.
  void Reservations(bool success, bool isReserved) {
    // The two answers are captured by value, since the handler runs after this method has
    // returned. The table test calls this once per case and relies on the latest registration
    // being the one that answers.
    Server().Api().RegisterCommand("AdRewardReserveRequest", [this, success, isReserved](const Json& data) {
      // A request without a rewardType is recorded as -1, so it fails the comparison instead of
      // passing unnoticed.
      asked.push_back(data.value("rewardType", -1));
      return Json{{"success", success}, {"note", success ? "" : "limit reached"}, {"isReserved", isReserved}};
    });
  }
  // The title of the open message dialog, or none.
  std::optional<std::string> DialogTitle() {
    // A lookup that throws, one that returns null and an object without the component all count as
    // no dialog.
    try {
      engine::SceneObject* o = ui.FindByName(DialogType::Of<MessageDialogJP>().Name());
      auto* dialog = o ? o->GetComponent<MessageDialogJP>() : nullptr;
      if (dialog) return dialog->RawTitle();
    } catch (const std::exception&) {
    }
    return std::nullopt;
  }
  bool Finish(const engine::Task<bool>& task) {
    return engine::testing::RunUntilReal([&] { return task.IsCompleted(); });
  }

  // gtest builds a new fixture for each test, so each starts with ready true, no plays and an
  // unset outcome.
  Videos* videos = new Videos();
  std::vector<int> asked;
  engine::UiTestDriver ui;
};

TEST_F(WatchAdsServiceTest, AWatchedVideoAfterAReservationMayBeRewardedAndShowsNothing) {
  Reservations(true, true);
  auto watching = ServiceLocator::Get<WatchAdsService>()->WatchAds(proto::GEM_FREE, {});
  // Seeing the play begin shows that the reservation was accepted, and only then does the test end
  // the video.
  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return videos->shown == 1; }));
  EXPECT_EQ(asked, (std::vector<int>{proto::GEM_FREE}));
  EXPECT_EQ(videos->placements[0], std::nullopt);
  videos->outcome.TrySetResult(true);
  ASSERT_TRUE(Finish(watching));
  EXPECT_TRUE(watching.Result());
  // Gives a dialog opened by mistake time to appear before the test checks that there is none.
  engine::testing::AdvanceSeconds(0.5);
  EXPECT_EQ(DialogTitle(), std::nullopt);
}

// Each row leaves WatchAds by a different route. In the last one the reservation holds and a video
// is ready, the play yields false, WatchAdsImpl answers Failed, and the dialog takes the
// AdsFailedTitleKey text.
TEST_F(WatchAdsServiceTest, EachWayOfNotWatchingShowsItsDialogAndYieldsFalse) {
  struct Case {
    bool success, isReserved, ready;
    std::optional<bool> watched;  // none: no video is played
    const char* title;
  };
  const Case cases[] = {
      {true, false, true, std::nullopt, "No video right now"},   // not reserved: nothing played
      {false, true, true, std::nullopt, "No video right now"},   // refused (the pipeline shows the note too)
      {true, true, false, std::nullopt, "No video right now"},   // reserved, but no video ready
      {true, true, true, false, "The video did not finish"},     // closed early
  };
  for (const auto& c : cases) {
    Reservations(c.success, c.isReserved);
    videos->ready = c.ready;
    videos->shown = 0;
    // A completion source can be completed only once, so each case gets a new one, along with a
    // play count that starts again from 0.
    videos->outcome = engine::TaskCompletionSource<bool>();
    auto watching = ServiceLocator::Get<WatchAdsService>()->WatchAds(proto::GACHA_FREE, {});
    // Only a case with a watched value reaches the player; waiting for a play in the others would
    // never succeed.
    if (c.watched) {
      ASSERT_TRUE(engine::testing::RunUntilReal([&] { return videos->shown == 1; })) << c.title;
      videos->outcome.TrySetResult(*c.watched);
    }
    ASSERT_TRUE(Finish(watching)) << c.title;
    EXPECT_FALSE(watching.Result()) << c.title;
    // A count of 0 shows that the missing reservation or the unready source stopped the flow
    // before the player was called.
    EXPECT_EQ(videos->shown, c.watched ? 1 : 0) << c.title;
    engine::testing::AdvanceSeconds(0.5);
    EXPECT_EQ(DialogTitle(), std::optional<std::string>(c.title));
    engine::SceneObject* o = ui.FindByName(DialogType::Of<MessageDialogJP>().Name());
    // While one message dialog is open, loading another yields null and shows nothing. The first
    // three cases share a title, so a dialog left open could make the next case pass wrongly; the
    // second that follows lets it close.
    o->GetComponent<MessageDialogJP>()->Close();
    engine::testing::AdvanceSeconds(1.0);
  }
}

TEST_F(WatchAdsServiceTest, CancellingDuringTheVideoEndsTheCallOnceTheVideoIsOver) {
  Reservations(true, true);
  engine::CancellationTokenSource cts;
  auto watching = ServiceLocator::Get<WatchAdsService>()->WatchAds(proto::FACILITY_REDUCE_TIME, cts.Token());
  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return videos->shown == 1; }));
  cts.Cancel();
  // A few frames give the call the chance to end early, which it must not do while the video is
  // open.
  engine::testing::RunFrames(3);
  EXPECT_FALSE(watching.IsCompleted());  // the video plays on
  videos->outcome.TrySetResult(true);
  ASSERT_TRUE(Finish(watching));
  // The video ended with true, yet the token check after it comes before the result is used, so
  // the caller gets the cancellation and no dialog opens.
  EXPECT_THROW(watching.Result(), engine::OperationCanceledException);
  engine::testing::AdvanceSeconds(0.5);
  EXPECT_EQ(DialogTitle(), std::nullopt);
}

}  // namespace
}  // namespace hv
