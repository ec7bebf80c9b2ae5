/*
 * Checks the art frames, the shared screen projectors, the screen updates and the auction board by
 * driving real objects frame by frame. ArtTest gives its tests a frame loop, a service scope and a
 * clock that stands still, so expected video positions can be worked out exactly. Asynchronous
 * work moves on only while a test runs frames, so results are read after RunFrames or RunUntil.
 * AuctionTest builds on that fixture: it makes a screen frame, finds the auction board in it and
 * feeds it chat lines, prices and records. The small helpers build records or read back names and
 * label texts, so that a whole state can be compared at once.
 */
#include "Core/World/Area/NFTObjectReplacer.h"
#include "Core/World/Art/ArtFrames.h"
#include "Core/World/Art/AuctionScreen.h"
#include "Core/World/Art/PictureArt.h"
#include "Core/World/Art/ScreenProjector.h"
#include "Core/World/Art/VideoArt.h"
#include "Core/Services/Download/IUnixtimeService.h"

#include "Base/ServiceLocatorTestScope.h"

#include "engine/Core/Testing.h"
#include "engine/Render/Camera.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using hv::ArtExtensionType;
using hv::ScreenOption;

// The server's clock, set by the test.
struct FakeClock final : hv::IUnixtimeService {
  // Seconds, with fractions allowed. Running frames does not move this value, so a start time of
  // now - 45 stays 45 s in the past for the whole test.
  double now = 1'000'000;
  int64_t UnixtimeSecOnServer() const override { return static_cast<int64_t>(now); }
  // Rounds instead of truncating, because a decimal fraction times 1000 can land just below the
  // whole millisecond. 1000000.25 gives 1000000250.
  int64_t UnixtimeMsecOnServer() const override { return static_cast<int64_t>(std::llround(now * 1000)); }
  int64_t DiffServerTimeMsec() const override { return 0; }
  std::shared_ptr<const hv::ServerTimeReading> Reading() const override { return nullptr; }
};

class ArtTest : public ::testing::Test {
 protected:
  // Runs after the members below are built, so the loop and the service scope already exist when
  // the clock is registered. The tests keep the raw pointer to read the time; the fixture itself
  // does not delete it.
  ArtTest() {
    clock_ = new FakeClock();
    hv::ServiceLocator::Add<hv::IUnixtimeService>(clock_);
  }
  // Declared before the service scope, so it is built first and destroyed last: the services come
  // and go while the loop exists.
  engine::testing::TestLoop loop_;
  hv::testing::ServiceLocatorTestScope services_;
  FakeClock* clock_;
};

// play_time is the moment, in whole seconds, at which the video stood at seek_time. The position
// at a later moment is therefore seek_time plus the time since play_time.
ScreenOption Option(float seek, int32_t playTime, bool loop) {
  ScreenOption o;
  o.seek_time = seek;
  o.play_time = playTime;
  o.loop = loop;
  return o;
}

// Matches the name of the object that carries the label, not its text. Returns the first match, or
// null when there is none, so callers check the result before using it.
engine::Label* LabelNamed(engine::SceneObject& root, std::string_view name) {
  for (auto* label : root.GetComponentsInChildren<engine::Label>(true)) {
    if (label->object().name() == name) return label;
  }
  return nullptr;
}

// Cleared labels stay in the list as empty strings, so its length is the number of name places and
// a comparison also shows which places were blanked.
std::vector<std::string> Survivors(engine::SceneObject& root) {
  std::vector<std::string> names;
  for (auto* label : root.GetComponentsInChildren<engine::Label>(true)) {
    if (label->object().name() == "SurvivorText") names.push_back(label->text());
  }
  return names;
}

// Paused by default and looping. The loop matters to tests that expect a position folded into the
// video's length.
hv::art::ImageScreenData::ScreenInfo VideoScreen(std::string id, std::string uri, std::string state = "pause") {
  hv::art::ImageScreenData::ScreenInfo info;
  info.id = std::move(id);
  info.type = "video";
  info.option.uri = std::move(uri);
  info.option.state = std::move(state);
  info.option.volume = 0.5f;
  info.option.loop = true;
  return info;
}

TEST_F(ArtTest, SeekFollowsTheMasterAndTheClock) {
  const struct {
    ScreenOption option;
    double now;
    double length;
    double seek;
  } cases[] = {
      {Option(5, 100, false), 130, 60, 35},
      {Option(0, 1000, true), 1045, 20, 5},    // folded into a looping video
      {Option(0, 1000, false), 1045, 20, 45},  // past the end of one that does not loop
      {Option(2, 1000, true), 1000.25, 20, 2.25},  // milliseconds count: clients agree within a frame
      {Option(3, 1000, true), 1010, 0, 13},    // a length of 0 folds nothing (no division by it)
  };
  // The first row traced: 130 - 100 = 30 s since the start, plus seek 5 gives 35, which is within
  // the length of 60. The second: 45 s since the start, folded by 20, leaves 5.
  for (const auto& c : cases) {
    EXPECT_NEAR(hv::ScreenProjector::SeekTime(c.option, c.now, c.length), c.seek, 1e-6) << c.now;
  }
}

// Two viewers of one screen whose devices' clocks are 40 s apart (each measured against
// the server by its room channel): the video's start time is one client's stamp, so on
// the devices' own clocks they would show points 40 s apart; on the server's clock the
// projector reads, they show the same moment.
TEST_F(ArtTest, TwoViewersWhoseDeviceClocksDifferSeeOneMomentOnTheServersClock) {
  // Both readings come to the same server time: 1700000040000 - 40000 = 1700000000000 ms for the
  // second viewer.
  hv::ServerTimeReading mika, rin;
  mika.SetLocal(1'700'000'000'000);
  mika.SetDiff(0);
  rin.SetLocal(1'700'000'040'000);  // the device runs 40 s fast
  rin.SetDiff(-40'000);
  // The start lies 30 s before the shared server time, so the expected position is 5 + 30 = 35.
  // The milliseconds are divided by 1000 before the cast, as the full value would not fit 32 bits.
  const ScreenOption option = Option(5, static_cast<int32_t>(mika.UnixtimeMsecOnServer() / 1000) - 30, false);
  const auto at = [&](const hv::ServerTimeReading& viewer, bool serverClock) {
    const auto ms = serverClock ? viewer.UnixtimeMsecOnServer() : viewer.UnixtimeMsecOnLocal();
    // The length of 600 s is well above the positions compared, 35 and 75, and the option does not
    // loop, so no folding can hide the 40 s difference.
    return hv::ScreenProjector::SeekTime(option, static_cast<double>(ms) / 1000.0, 600);
  };
  EXPECT_NEAR(at(mika, true), 35.0, 1e-6);
  EXPECT_NEAR(at(rin, true), at(mika, true), 1e-6);
  EXPECT_NEAR(at(rin, false) - at(mika, false), 40.0, 1e-6) << "the devices' clocks part the viewers";
}

TEST_F(ArtTest, ProjectorsAreSharedAndPlayInStepOnBothClientsClocks) {
  // The player plays the address with its query; the projector is shared by the address without.
  engine::VideoSources::Current().Add("https://cdn.test/show.mp4?v=2", {20.0, 30, 320, 180, 1});
  // Init comes before the first request. The manager is fetched from the service scope of the
  // fixture, next to the clock that stands still.
  auto* projectors = hv::ServiceLocator::Get<hv::ScreenProjectorManager>();
  projectors->Init();
  auto info = VideoScreen("a", "https://cdn.test/show.mp4?v=2", "play");
  info.option.play_time = static_cast<int32_t>(clock_->now) - 45;
  auto first = projectors->GetOrCreateScreenProjector(info, "https://cdn.test/show.mp4?v=2");
  // A second request for the address while the first prepares waits for its turn.
  auto second = projectors->GetOrCreateScreenProjector(info, "https://cdn.test/show.mp4?v=3");
  // Both requests must run together, since the second gets its turn only after the first. Only the
  // ?v=2 address was registered as a source, so the ?v=3 request is served by the projector
  // already made.
  ASSERT_TRUE(engine::testing::RunUntil([&] { return first.IsCompleted() && second.IsCompleted(); }));
  ASSERT_NE(first.Result(), nullptr);
  EXPECT_EQ(first.Result(), second.Result());
  EXPECT_EQ(projectors->ProjectorCount(), 1u);
  // Paused at the synchronised position: 45 s into a 20 s loop (plus the 0.1 s shown).
  EXPECT_NEAR(first.Result()->VideoPlayer()->time(), 5.0, 0.2);
  EXPECT_FALSE(first.Result()->VideoPlayer()->isPlaying());

  // A Play with the master's new start time re-synchronises; a repeated Play does not.
  info.option.play_time = static_cast<int32_t>(clock_->now) - 8;
  // 8 s since the new start is less than the 20 s length, so the position is 8 without folding.
  first.Result()->ControlVideo(hv::VideoCommand::Play, info.option);
  EXPECT_NEAR(first.Result()->VideoPlayer()->time(), 8.0, 0.01);
  EXPECT_TRUE(first.Result()->VideoPlayer()->isPlaying());
  // Moves the player to a point that the start time would not give. If the repeated Play
  // synchronised again, the time would jump from 1 back to 8.
  first.Result()->VideoPlayer()->SetTime(1);
  first.Result()->ControlVideo(hv::VideoCommand::Play, info.option);
  EXPECT_NEAR(first.Result()->VideoPlayer()->time(), 1.0, 0.01);

  // The count rising and falling back to 0 ends the projector.
  auto& count = first.Result()->ReferenceCountProperty();
  count.SetValue(2);
  count.SetValue(1);
  // Gives the manager a frame to react to the count, so the check proves that one remaining user
  // keeps the projector, and not merely that nothing has run yet.
  engine::testing::RunFrames(1);
  EXPECT_EQ(projectors->ProjectorCount(), 1u);
  count.SetValue(0);
  engine::testing::RunFrames(2);
  EXPECT_EQ(projectors->ProjectorCount(), 0u);
}

TEST_F(ArtTest, TheTurnQueueLetsAStuckTurnGoAfterThirtySeconds) {
  auto* projectors = hv::ServiceLocator::Get<hv::ScreenProjectorManager>();
  // This turn is never released by the test, so the second one can only start through the time
  // limit.
  auto stuck = projectors->Wait("stuck");
  auto next = projectors->Wait("next");
  engine::testing::RunFrames(2);
  EXPECT_TRUE(stuck.IsCompleted());
  EXPECT_FALSE(next.IsCompleted());
  // With the 2 frames before, 872 frames have passed, about 29.07 s and just short of the limit.
  // The 60 frames that follow bring it to about 31.07 s.
  engine::testing::RunFrames(29 * 30);  // 29 s at 1/30 s a frame
  EXPECT_FALSE(next.IsCompleted());
  engine::testing::RunFrames(2 * 30);
  EXPECT_TRUE(next.IsCompleted());
  projectors->ReleaseWait("next");
  // Only "next" was released by hand, so an empty list also shows that the timed-out turn was
  // taken out.
  EXPECT_TRUE(projectors->WaitingList().empty());

  // A projector that cannot be prepared releases its turn at once.
  engine::VideoSources::Current().AddFailure("https://cdn.test/broken.mp4", "unsupported codec");
  auto failing = projectors->GetOrCreateScreenProjector(VideoScreen("b", "https://cdn.test/broken.mp4"),
                                                        "https://cdn.test/broken.mp4");
  ASSERT_TRUE(engine::testing::RunUntil([&] { return failing.IsCompleted(); }, 100));
  // A failed preparation completes the task with null instead of leaving it pending, so callers
  // must check the result.
  EXPECT_EQ(failing.Result(), nullptr);
  EXPECT_TRUE(projectors->WaitingList().empty());
}

// IsUpdateScreen returns true when the screen needs a new display. On false it may have written
// one change into the shown record, so the calls below build on each other and their order
// matters.
TEST_F(ArtTest, AScreenUpdateAppliesOneInPlaceChangeOrAsksForANewDisplay) {
  const auto record = [](hv::art::ImageScreenData::ScreenInfo info) {
    return hv::art::ImageScreenData(info, info.option.uri);
  };
  auto base = VideoScreen("a", "https://cdn.test/show.mp4", "pause");
  auto both = base;
  both.option.volume = 0.9f;
  both.option.state = "play";
  // The record that the calls change in place. After the first two it holds volume 0.9 and state
  // "play", the same as the wanted record.
  hv::art::ImageScreenData shown = record(base);
  const auto V = ArtExtensionType::ScreenVideo;
  EXPECT_FALSE(hv::NFTObjectReplacer::IsUpdateScreen(shown, record(both), V, V, nullptr));
  EXPECT_FLOAT_EQ(shown.Info().option.volume, 0.9f);  // the volume first,
  EXPECT_EQ(shown.Info().option.state, "pause");      // the state by a later update
  EXPECT_FALSE(hv::NFTObjectReplacer::IsUpdateScreen(shown, record(both), V, V, nullptr));
  EXPECT_EQ(shown.Info().option.state, "play");

  auto moved = base;
  moved.option.uri = "https://cdn.test/other.mp4";
  // This record also differs from the shown one in volume and state, but the other address
  // decides: a new display is asked for.
  EXPECT_TRUE(hv::NFTObjectReplacer::IsUpdateScreen(shown, record(moved), V, V, nullptr));
  auto query = both;
  query.option.uri = "https://cdn.test/show.mp4?v=9";  // the same video
  EXPECT_FALSE(hv::NFTObjectReplacer::IsUpdateScreen(shown, record(query), V, V, nullptr));
  // The records are equal here; the differing media types alone ask for a new display.
  EXPECT_TRUE(hv::NFTObjectReplacer::IsUpdateScreen(shown, record(both), V, ArtExtensionType::PNG, nullptr));
}

TEST_F(ArtTest, NodeNamesAndScalesBecomeEntriesAndCanvasSizes) {
  const struct {
    const char* node;
    const char* entry;
  } names[] = {{"P{nft}E", "E"}, {"P{nft}E{nft}Q", "E"}, {"E", "E"}, {"P{nft}", ""}};
  // The entry is the piece between the first marker and the next one. Without a marker the whole
  // name is the entry, and a marker at the end gives an empty entry.
  for (const auto& c : names) EXPECT_EQ(hv::NFTObjectReplacer::GetNFTMasterName(c.node), c.entry) << c.node;

  auto* node = engine::SceneObject::Create("Frame");
  node->transform().SetLocalScale({2, 1, 3});
  // The node's y and z change places: local scale (2, 1, 3) becomes (2, 3, 1), so the canvas
  // height comes from the node's z.
  const engine::Vector3 scale = hv::NFTObjectReplacer::CreateTargetScale(node->transform());
  EXPECT_EQ(scale, (engine::Vector3{2, 3, 1}));
  hv::NFTArtHub* hub = hv::MakeArtFrame(nullptr);
  hub->SetArtData(std::make_unique<hv::art::ImageNFTData>(hv::NFTMasterData::NFTData{"", "https://cdn.test/a.png", {}, true},
                                                     "", scale),
                  nullptr);
  // The canvas is twice the scale in each direction: 2 x 2 = 4 wide and 2 x 3 = 6 high.
  EXPECT_EQ(hub->Canvas()->Size(), (engine::Vector2{4, 6}));
  // A later record after InitArt keeps the first record's size.
  hub->InitArt();
  hub->SetArtData(std::make_unique<hv::art::ImageNFTData>(hv::NFTMasterData::NFTData{"", "https://cdn.test/b.png", {}, true},
                                                     "", engine::Vector3{9, 9, 9}),
                  nullptr);
  // Sized from the second record, this would be (18, 18).
  EXPECT_EQ(hub->Canvas()->Size(), (engine::Vector2{4, 6}));
  // Nothing is fetched while no main camera has the frame in view.
  engine::testing::RunFrames(5);
  EXPECT_FALSE(hub->IsLoaded());
}

// The names of a frame's kinds, in the hub's order.
std::vector<std::string> Kinds(const hv::ArtHub& hub) {
  // The hub lists kinds made on demand before its up-front panels, so comparing this list checks
  // both which kinds exist and their order.
  std::vector<std::string> names;
  for (hv::NFTArt* kind : hub.Arts()) names.push_back(kind->name());
  return names;
}

// Reads the graphics object's own switch, whatever its parents are set to. It is also false when
// the hub has no kind of that name, so a check for a dark kind goes together with one on Kinds.
bool Shows(const hv::ArtHub& hub, std::string_view kind) {
  for (hv::NFTArt* art : hub.Arts()) {
    if (art->name() == kind) return art->Graphics()->IsActiveSelf();
  }
  return false;
}

// The address goes in twice, in the option and as the record's own address, and the two must agree
// for the record to describe one medium.
std::unique_ptr<hv::art::ImageScreenData> ScreenRecord(const char* type, const char* uri) {
  hv::art::ImageScreenData::ScreenInfo info;
  info.id = "stage";
  info.type = type;
  info.option.uri = uri;
  return std::make_unique<hv::art::ImageScreenData>(info, uri);
}

TEST_F(ArtTest, AFrameMakesOnlyThePictureKindOfTheRecordsItGets) {
  hv::StageScreenHub* screen = hv::MakeScreenFrame(nullptr);
  const std::vector<std::string> panels{"NFTArtChat", "NFTArtAuction", "NFTArtAvatarCount"};
  // A new screen frame holds just its three panels; no picture kind exists before a record asks
  // for one.
  EXPECT_EQ(Kinds(*screen), panels);
  const auto png = engine::Texture2D::Create(4, 2);
  screen->SetArtData(ScreenRecord("image", "https://cdn.test/a.png"), png);
  // Making the kind and handing over the record are asynchronous, so a few frames pass before the
  // result is read. No camera is needed, because a screen hub starts from SetArtData.
  engine::testing::RunFrames(6);
  EXPECT_EQ(Kinds(*screen), (std::vector<std::string>{"NFTArtPng", "NFTArtChat", "NFTArtAuction", "NFTArtAvatarCount"}));
  EXPECT_TRUE(Shows(*screen, "NFTArtPng"));
  auto* picture = dynamic_cast<hv::NFTArtPng*>(screen->Arts().front());
  ASSERT_NE(picture, nullptr);
  // Compares the pointers: the picture shows the very texture given to SetArtData, not a copy.
  EXPECT_EQ(picture->RawImage()->texture(), png);

  // A new type makes its kind, in the template's place, and the old one goes dark.
  screen->InitArt();
  // The record type is "image" again, but with a .jpg address the kind shown is the JPEG one, so
  // the PNG kind is not reused.
  screen->SetArtData(ScreenRecord("image", "https://cdn.test/b.jpg"), engine::Texture2D::Create(2, 2));
  engine::testing::RunFrames(6);
  EXPECT_EQ(Kinds(*screen),
            (std::vector<std::string>{"NFTArtPng", "NFTArtJpeg", "NFTArtChat", "NFTArtAuction", "NFTArtAvatarCount"}));
  EXPECT_FALSE(Shows(*screen, "NFTArtPng"));
  EXPECT_TRUE(Shows(*screen, "NFTArtJpeg"));
  // A panel's type makes nothing: the panel was there.
  screen->InitArt();
  screen->SetArtData(ScreenRecord("chat", ""), nullptr);
  engine::testing::RunFrames(6);
  // The two picture kinds made before stay in the frame with their graphics off, so the total is 2
  // + 3 = 5.
  EXPECT_EQ(Kinds(*screen).size(), 5u);
  EXPECT_FALSE(Shows(*screen, "NFTArtJpeg"));
  EXPECT_TRUE(Shows(*screen, "NFTArtChat"));

  // An art frame's video kind, made when its record is delivered, gets the placer's set-up too.
  auto* eye = engine::SceneObject::Create("Main Camera");
  // An art hub waits until the main camera has it in view, so the camera needs this tag and the
  // frame is placed 5 units along z from it.
  eye->SetTag("MainCamera");
  eye->AddComponent<engine::Camera>();
  engine::VideoSources::Current().Add("https://cdn.test/clip.mp4", {20.0, 30, 320, 180, 1});
  hv::NFTArtHub* art = hv::MakeArtFrame(nullptr);
  art->transform().SetPosition({0, 0, 5});
  // Only the settings service is given; the other pointers keep their null defaults. Services are
  // set before the record, as the kind is made during delivery.
  art->SetServices(hv::ArtServices{.settings = hv::ServiceLocator::Get<hv::SettingsService>()});
  std::vector<std::string> setUp;
  // The hub has no kinds yet, so nothing runs here. One entry in the list later means the set-up
  // ran once, for the kind made on demand. The callback refers to the local list, which must
  // outlive the frames run below.
  art->SetKindSetup([&](hv::NFTArt& kind) { setUp.push_back(kind.name()); });
  EXPECT_TRUE(Kinds(*art).empty());
  art->SetArtData(std::make_unique<hv::art::ImageNFTData>(
                      hv::NFTMasterData::NFTData{"", "https://cdn.test/clip.mp4", {}, true}, "", engine::Vector3{1, 1, 1}),
                  nullptr);
  // Waits for the download to finish; the two frames after it let the new kind take the record.
  ASSERT_TRUE(engine::testing::RunUntil([&] { return art->IsLoaded(); }, 10));
  engine::testing::RunFrames(2);
  EXPECT_EQ(Kinds(*art), (std::vector<std::string>{"NFTArtMP4"}));
  EXPECT_EQ(setUp, (std::vector<std::string>{"NFTArtMP4"}));
  EXPECT_TRUE(Shows(*art, "NFTArtMP4"));
  EXPECT_EQ(dynamic_cast<hv::NFTArtMP4*>(art->Arts().front())->Player()->url(), "https://cdn.test/clip.mp4");
}

TEST_F(ArtTest, TheVisitorCountShowsFourOrMoreAndUpToThreeNames) {
  hv::StageScreenHub* hub = hv::MakeScreenFrame(nullptr);
  auto* panel = hub->object().GetComponentInChildren<hv::AvatarCountScreenController>(true);
  ASSERT_NE(panel, nullptr);
  engine::Label* label = LabelNamed(hub->object(), "CountText");
  ASSERT_NE(label, nullptr);
  using T = hv::AvatarCountScreenData::Type;
  panel->SetCountText({"", 4, {}, T::Count});
  // Four is the smallest count shown; with 3 the label is emptied, so the old "4" does not stay.
  EXPECT_EQ(label->text(), "4");
  panel->SetCountText({"", 3, {}, T::Count});
  EXPECT_EQ(label->text(), "");
  panel->SetMessageText({"", 9, {}, T::Count});  // a count record leaves the message
  panel->DisplaySurvivorsName({"", 5, {"Ann", "Bo"}, T::Count});
  // Two names for three places: the unused third place is blanked.
  EXPECT_EQ(Survivors(hub->object()), (std::vector<std::string>{"Ann", "Bo", ""}));
  panel->DisplaySurvivorsName({"", 5, {"a", "b", "c", "d"}, T::Count});
  // Four names do not fit three places, so none is shown, and the two names from before are
  // cleared as well.
  EXPECT_EQ(Survivors(hub->object()), (std::vector<std::string>{"", "", ""}));
}

/* AUCTION */

class AuctionTest : public ArtTest {
 protected:
  // The base fixture is complete by now, so the frame is made with the loop and the services in
  // place. The board belongs to the frame, and the fixture keeps only a plain pointer to it.
  AuctionTest() {
    hub_ = hv::MakeScreenFrame(nullptr);
    board_ = hub_->object().GetComponentInChildren<hv::AuctionScreenController>(true);
  }
  // The number makes each user distinct and repeatable: 13 always gives the id "tid13", which is
  // how the board lists bidders and waiters.
  hv::TextChatData Line(int n, std::string msg) {
    return hv::TextChatData{n, "user" + std::to_string(n), std::move(msg), "tid" + std::to_string(n), "", false};
  }
  // Sends one chat line and waits until the board has dealt with it, so that lines take effect in
  // the order of the calls. ASSERT_TRUE returns from this helper only; the calling test goes on
  // after such a failure.
  void Say(int n, std::string msg) {
    auto t = board_->OnChat(Line(n, std::move(msg)));
    ASSERT_TRUE(engine::testing::RunUntil([&] { return t.IsCompleted(); }, 200));
    engine::testing::RunFrames(20);  // the cells' moves end
  }
  // Completes before returning, since the board ignores bids as long as it has no price.
  void Price(std::string price) {
    auto t = board_->SetPrice(std::move(price));
    ASSERT_TRUE(engine::testing::RunUntil([&] { return t.IsCompleted(); }, 200));
  }
  hv::StageScreenHub* hub_;
  hv::AuctionScreenController* board_;
};

TEST_F(AuctionTest, ChatBidsFillTwelvePlacesThenWaitAndMoveUp) {
  Say(1, "I bid!");  // no price yet: ignored and not kept
  EXPECT_TRUE(board_->BidderIds().empty());
  Price("100 gems");
  // User 1 bids again here, as the line sent before the price was dropped. Odd users send "BID",
  // even ones a text with "bid" inside "forbidden", and the twelve places fill in the order tid1
  // to tid12.
  for (int n = 1; n <= 12; ++n) Say(n, n % 2 ? "BID" : "forbidden words");  // any case, inside a word
  EXPECT_EQ(board_->BidderIds().size(), 12u);
  Say(3, "bid again");  // already a bidder
  Say(13, "bid");
  // Just tid13 waits: the second bid of tid3 took neither a place nor a spot in the queue.
  EXPECT_EQ(board_->WaiterIds(), (std::vector<std::string>{"tid13"}));
  EXPECT_EQ(board_->OverCountText(), "+1");
  Say(5, "UnBid");
  // "UnBid" contains "bid" too, yet counts as a withdrawal. The first waiter moves up at once, and
  // the counter then reads "+0" instead of going blank.
  EXPECT_EQ(board_->OverCountText(), "+0");
  const auto ids = board_->BidderIds();
  EXPECT_EQ(ids.size(), 12u);
  // tid5 held index 4, counted from 0. The waiter takes that very place, so the other bidders do
  // not shift.
  EXPECT_EQ(ids[4], "tid13");  // the freed place
  EXPECT_TRUE(board_->AllBidders().contains("tid13"));
  EXPECT_FALSE(board_->AllBidders().contains("tid5"));

  // Bidders are listed by this id, so a line whose id is only spaces has nothing to be listed
  // under.
  hv::TextChatData anonymous = Line(20, "bid");
  anonymous.twitterID = "  ";
  auto t = board_->OnChat(anonymous);
  engine::testing::RunFrames(5);
  EXPECT_EQ(board_->BidderIds().size(), 12u);
}

TEST_F(AuctionTest, RecordsSetThePriceAndCloseTheBidding) {
  Price("100 gems");
  Say(1, "bid");
  Say(2, "bid");
  // Sends a record as JSON text, so the board's parsing is tested too. Type 0 carries a price;
  // type 1 carries a number as text, and "0" closes the bidding.
  const auto record = [&](int type, std::string data) {
    auto t = board_->OnAuctionRecord(engine::RecordJson::ToJson(
        hv::SyncAuctionData(static_cast<hv::SyncAuctionData::AuctionDataType>(type), std::move(data))));
    ASSERT_TRUE(engine::testing::RunUntil([&] { return t.IsCompleted(); }, 200));
  };
  record(0, "100 gems");  // the price already shown: nothing cleared
  EXPECT_EQ(board_->BidderIds().size(), 2u);
  record(1, "zero");  // no integer: nothing
  // The text is rejected rather than read as 0, which would have closed the bidding.
  EXPECT_TRUE(board_->IsEnableBid());
  record(1, "0");
  EXPECT_FALSE(board_->IsEnableBid());
  Say(3, "bid");
  // User 3 is turned away because the bidding is closed, although places are free.
  EXPECT_EQ(board_->BidderIds().size(), 2u);
  Say(1, "unbid");  // still works while closed
  EXPECT_EQ(board_->BidderIds(), (std::vector<std::string>{"tid2"}));
  // The broken text must not stop the board: the valid price record sent next still takes effect.
  auto bad = board_->OnAuctionRecord("{not json");
  engine::testing::RunFrames(2);
  record(0, "200 gems");
  EXPECT_EQ(board_->PriceText(), "200 gems");
  // A price that differs from the one shown starts a new round and clears both the places and the
  // full bidder list, even with the bidding closed.
  EXPECT_TRUE(board_->BidderIds().empty());
  EXPECT_TRUE(board_->AllBidders().empty());
}

TEST_F(AuctionTest, LayoutsHoldOnePlacePerCell) {
  for (int n = 1; n <= 12; ++n) {
    // The list has exactly n places for n cells, from 1 to the board's limit of 12, so each
    // bidder's cell has a position.
    EXPECT_EQ(hv::VelvetNFTAuctionData::CellPosition::GetPositionList(n).size(), static_cast<size_t>(n));
    EXPECT_GT(hv::VelvetNFTAuctionData::CellPosition::GetCellSize(n), 0.f);
  }
  EXPECT_FLOAT_EQ(hv::VelvetNFTAuctionData::CellPosition::GetCellSize(12), 1.2f);
  // Counts outside 1 to 12 give empty values: no positions for 13, and size 0 for 0 cells.
  EXPECT_TRUE(hv::VelvetNFTAuctionData::CellPosition::GetPositionList(13).empty());
  EXPECT_EQ(hv::VelvetNFTAuctionData::CellPosition::GetCellSize(0), 0.f);
}

}  // namespace
