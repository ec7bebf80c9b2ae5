/*
 * Checks the development overlays, first their number formats by direct calls, then their
 * components on a test loop. Players and Statistics stand in for the room's user table and the
 * frame statistics: a test fills their fields and passes them on through ServiceLocator or
 * Construct. The overlay tests then change an input, run frames and read the label text, because
 * the views write when the loop runs and not inside the call.
 */
#include "Base/ServiceLocatorTestScope.h"
#include "Base/Settings/SettingsService.h"
#include "Core/UI/DevOverlay/DrawingStatisticsPresenter.h"
#include "Core/UI/DevOverlay/RoomChannelPresenters.h"
#include "Core/Services/Debug/OvraService.h"
#include "Core/Room/Socket/IOnlineUsersManager.h"
#include "Core/UI/DevOverlay/FpsPresenter.h"

#include "engine/Core/Testing.h"
#include "engine/Reactive/ReactiveProperty.h"
#include "engine/Render/Material.h"
#include "engine/Render/Renderer.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Canvas.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

namespace hv {
namespace {

TEST(DevOverlayFormatTest, CountsAndBytesReadAsTheOverlaysWriteThem) {
  struct Case {
    int64_t value;
    const char* shown;
  };
  // A unit starts at its full thousand and shows one decimal, so 999 stays plain and 1'000 becomes
  // "1.0K". 999'999'999 is still below a billion, so it stays in millions and rounds up to
  // "1000.0M". A negative value is written plainly.
  const Case counts[] = {{0, "0"},          {999, "999"},           {1'000, "1.0K"},         {1'500, "1.5K"},
                         {2'500'000, "2.5M"}, {999'999'999, "1000.0M"}, {3'200'000'000, "3.2B"}, {-5, "-5"}};
  for (const auto& c : counts) EXPECT_EQ(DrawingStatisticsView::LongToShortString(c.value), c.shown) << c.value;
  // Bytes are shown in units of 1'048'576 with two decimals and no suffix: 1'572'864 / 1'048'576 =
  // 1.5, shown as "1.50".
  const Case bytes[] = {{1'572'864, "1.50"}, {0, "0.00"}, {1'048'576, "1.00"}, {5'000'000'000, "4768.37"}};
  for (const auto& c : bytes) EXPECT_EQ(DrawingStatisticsView::LongToByteString(c.value), c.shown) << c.value;
}

// A user table whose count is set apart from its players: a test can announce three users while
// the players vector stays empty.
class Players final : public IOnlineUsersManager {
 public:
  struct Player final : IOnlinePlayer {
    uint32_t UserId() const override { return 1; }
    engine::Vector3 AvatarPosition() const override { return {}; }
    void PlayGetItemEffect() override {}
  };
  std::vector<IOnlinePlayer*> OnlinePlayers() const override {
    std::vector<IOnlinePlayer*> out;
    // The interface hands out mutable pointers from a const method, hence the cast. They point
    // into players and last until that vector changes or goes away.
    for (auto& p : players) out.push_back(const_cast<Player*>(&p));
    return out;
  }
  int32_t CurrentOnlinePlayerCount() const override { return count.Value(); }
  engine::Observable<int32_t> OnUpdateOnlinePlayerCountAsObservable() const override {
    return engine::Observable<int32_t>(count.AsReadOnly());
  }
  std::vector<Player> players;
  engine::ReactiveProperty<int32_t> count{0};
};

// Frame statistics with prepared answers; captures counts how often a frame asked for its timings
// to be taken.
class Statistics final : public IFrameStatistics {
 public:
  void CaptureFrameTimings() override { ++captures; }
  int GetLatestTimings(int count, FrameTimingRecord* out) override {
    // Copies no more than the caller's buffer holds and no more than was prepared, and returns the
    // number copied.
    int n = std::min<int>(count, static_cast<int>(timings.size()));
    for (int i = 0; i < n; ++i) out[i] = timings[static_cast<size_t>(i)];
    return n;
  }
  int64_t LastValue(std::string_view name) override {
    auto it = counters.find(std::string(name));
    // An unknown counter reads as 0, which the panel takes as "no value yet".
    return it == counters.end() ? 0 : it->second;
  }
  int captures = 0;
  std::vector<FrameTimingRecord> timings;
  std::map<std::string, int64_t> counters;
};

class DevOverlayTest : public ::testing::Test {
 protected:
  engine::Label* Label(const char* name) {
    auto* o = engine::SceneObject::Create<engine::RectTransform>(name, canvas);
    auto* label = o->AddComponent<engine::Label>();
    // The dash marks a label that nothing has written to, so a test can tell "untouched" from a
    // written zero.
    label->SetText("-");
    return label;
  }

  // Members are initialised in this order, so the loop and the service scope are in place before
  // the lambda below creates the canvas.
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services;
  engine::SceneObject* canvas = [] {
    auto* o = engine::SceneObject::Create<engine::RectTransform>("Canvas");
    o->AddComponent<engine::Canvas>();
    return o;
  }();
};

TEST_F(DevOverlayTest, PingSkipsZeroAndRoomCountsThisUserAndBothWriteOnTheMainThread) {
  auto* ping = canvas->AddComponent<PingView>();
  ping->SetLabel(Label("Ping"));
  ping->SetPingText(35);
  EXPECT_EQ(ping->label()->text(), "-");  // posted, not written inside the call
  engine::testing::RunFrames(1);
  EXPECT_EQ(ping->label()->text(), "35");
  ping->SetPingText(0);
  // The join makes sure the call from the other thread is over before the frame runs; the label is
  // then written by that frame, on the test's thread.
  std::thread([ping] { ping->SetPingText(48); }).join();
  engine::testing::RunFrames(1);
  EXPECT_EQ(ping->label()->text(), "48");
  ping->SetPingDead();
  engine::testing::RunFrames(1);
  EXPECT_EQ(ping->label()->text(), "--");

  // The table joins after the overlay: the overlay shows this user alone until then.
  auto* roomObject = engine::SceneObject::Create<engine::RectTransform>("Room", canvas);
  auto* room = roomObject->AddComponent<RoomView>();
  room->SetLabel(Label("Count"));
  roomObject->AddComponent<RoomPresenter>()->Construct(room);
  engine::testing::RunFrames(2);
  // The shown number is the table's count plus this user: 1 without a table, 3 + 1 = 4 once it
  // joins, then 2 + 1 = 3.
  EXPECT_EQ(room->label()->text(), "1");
  auto* table = new Players();
  table->count.SetValue(3);
  ServiceLocator::Add<IOnlineUsersManager>(table);
  engine::testing::RunFrames(2);
  EXPECT_EQ(room->label()->text(), "4");
  table->count.SetValue(2);  // the table's count stream, not a poll of its players
  engine::testing::RunFrames(2);
  EXPECT_EQ(room->label()->text(), "3");
}

TEST_F(DevOverlayTest, FpsAveragesEachHalfSecondAndShowsOnTheFirstFrame) {
  auto* view = canvas->AddComponent<FpsView>();
  auto* label = Label("Fps");
  view->SetFpsLabel(label);
  canvas->AddComponent<FpsPresenter>()->Construct(view);
  // The first frame is shown without waiting for a full half second: 1 / 0.02 s = 50.
  engine::testing::RunFrames(1, 0.02);
  EXPECT_EQ(label->text(), "50");
  engine::testing::RunFrames(6, 0.04);  // 0.24 s: not yet the next half second
  EXPECT_EQ(label->text(), "50");
  // Together with the six frames before, 13 frames of 0.04 s make 0.52 s, which passes the half
  // second. The 0.02 s frame is no longer part of the average: 13 / 0.52 = 25.
  engine::testing::RunFrames(7, 0.04);
  EXPECT_EQ(label->text(), "25");
}

TEST_F(DevOverlayTest, TheRenderingPanelFollowsItsSettingAndWritesOnlyCountersThatHaveValues) {
  auto* statistics = new Statistics();
  statistics->counters["Draw Calls Count"] = 2'500'000;
  statistics->counters["Total Used Memory"] = 1'572'864;
  // All records are alike, so the average does not depend on how many are fetched: 1000 / 10 ms =
  // 100 for the CPU and 1000 / 20 ms = 50 for the GPU.
  statistics->timings.assign(40, FrameTimingRecord{10.0, 20.0});
  ServiceLocator::Add<IFrameStatistics>(statistics);

  auto* panel = engine::SceneObject::Create<engine::RectTransform>("Panel", canvas);
  panel->AddComponent<engine::CanvasGroup>();
  auto* fader = panel->AddComponent<EasyFadeUIView>();
  std::array<engine::Label*, DrawingStatisticsView::CounterCount> labels{};
  for (auto*& l : labels) l = Label("Counter");
  auto* cpu = Label("Cpu");
  auto* gpu = Label("Gpu");
  auto* calculator = panel->AddComponent<CpuAndGpuFpsCalculator>();
  auto* view = panel->AddComponent<DrawingStatisticsView>();
  view->SetParts(fader, labels, cpu, gpu);
  panel->AddComponent<DrawingStatisticsPresenter>()->Construct(ServiceLocator::Get<SettingsService>(), statistics, view,
                                                               calculator);
  engine::testing::RunFrames(1);
  EXPECT_FALSE(fader->IsDisplay());  // the setting is off by default

  ServiceLocator::Get<SettingsService>()->SetBool(SettingsKey::DebugInformationVisible, true);
  // A step of 0.1 ms leaves no time for a fade, so full alpha after it means the panel was
  // switched on directly.
  engine::testing::RunFrames(1, 0.0001);
  EXPECT_TRUE(fader->IsDisplay());
  EXPECT_FLOAT_EQ(fader->canvasGroup()->alpha(), 1.f);  // at once, not over time
  engine::testing::RunFrames(20);
  EXPECT_EQ(labels[DrawingStatisticsView::DrawCalls]->text(), "2.5M");
  EXPECT_EQ(labels[DrawingStatisticsView::UsedMemory]->text(), "1.50");
  EXPECT_EQ(labels[DrawingStatisticsView::Triangles]->text(), "-");  // no value yet: untouched
  EXPECT_EQ(cpu->text(), "100");
  EXPECT_EQ(gpu->text(), "50");
  EXPECT_GT(statistics->captures, 0);

  ServiceLocator::Get<SettingsService>()->SetBool(SettingsKey::DebugInformationVisible, false);
  engine::testing::RunFrames(1, 0.0001);
  EXPECT_FALSE(fader->IsDisplay());
}

TEST_F(DevOverlayTest, DebugRecolouringGivesChildrenTheColourAndDeeperDescendantsRed) {
  // Three levels, root, child and grandchild, because the recolouring treats each of them
  // differently.
  auto* root = engine::SceneObject::Create("Root");
  auto original = std::make_shared<engine::Material>(nullptr);
  auto* rootRenderer = root->AddComponent<engine::ModelRenderer>();
  rootRenderer->SetBaseMaterial(original);
  auto* child = engine::SceneObject::Create("Child", root);
  auto* childRenderer = child->AddComponent<engine::ModelRenderer>();
  childRenderer->SetBaseMaterials({original, original});
  auto* grandchild = engine::SceneObject::Create("Grandchild", child);
  auto* grandRenderer = grandchild->AddComponent<engine::ModelRenderer>();
  grandRenderer->SetBaseMaterial(original);

  auto* service = ServiceLocator::Get<OvraService>();
  service->ChangeColorForDebug(*root, engine::Color::Green());
  // The root keeps its own material. The green that was asked for goes to its child, and the
  // grandchild turns red whatever colour is passed.
  EXPECT_EQ(rootRenderer->baseMaterial(), original);
  ASSERT_EQ(childRenderer->baseMaterials().size(), 2u);
  // Both slots of the child end up with one and the same material.
  EXPECT_EQ(childRenderer->baseMaterials()[0], childRenderer->baseMaterials()[1]);
  EXPECT_EQ(childRenderer->baseMaterial()->color(), engine::Color::Green());
  EXPECT_EQ(grandRenderer->baseMaterial()->color(), engine::Color::Red());

  service->AddDebugComponent(*root);
  EXPECT_NE(root->GetComponent<DebugScript>(), nullptr);
}

}  // namespace
}  // namespace hv
