// The room-channel debug panel against the real channel of the in-process development
// server: reconnects, echoes, and a server that goes away.
#include "Core/UI/Debug/WSDebug.h"
#include "Core/Room/Online/RoomChannelTestSupport.h"

#include "engine/Reactive/Subject.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

namespace hv {
namespace {

class FakeDebugMenu final : public IDebugMenuClicks {
 public:
  engine::Observable<engine::Unit> OnClickDisableDebugUI() const override { return clicks.AsObservable(); }
  engine::Observable<engine::Unit> OnClickSwitchGhostMode() const override { return ghostClicks.AsObservable(); }
  engine::Subject<engine::Unit> ghostClicks;
  engine::Subject<engine::Unit> clicks;
};

class WSDebugTest : public testing::RoomChannelFixture {
 protected:
  void TearDown() override {
    if (panel) engine::DestroyNow(panel);
    testing::RoomChannelFixture::TearDown();
  }

  // The panel with its labels and images, started.
  void AddPanel() {
    panel = engine::SceneObject::Create("WSDebug");
    reconnects = engine::SceneObject::Create("Reconnects", panel)->AddComponent<engine::Label>();
    ping = engine::SceneObject::Create("Ping", panel)->AddComponent<engine::Label>();
    alive = engine::SceneObject::Create("Alive", panel)->AddComponent<engine::Image>();
    dead = engine::SceneObject::Create("Dead", panel)->AddComponent<engine::Image>();
    auto* view = panel->AddComponent<WSDebugView>();
    view->SetLabels(reconnects, ping);
    view->SetSessionImages(alive, dead);
    panel->AddComponent<WSDebug>()->Construct(ServiceLocator::Get<WSClientService>(),
                                              ServiceLocator::TryGet<IDebugMenuClicks>(), view);
    engine::testing::RunFrames(2, 0.0);
  }
  // One check of the liveness and its answer from the worker.
  void NextCheck(bool expectAlive) {
    Advance(WSDebug::checkSessionStateSpan);
    EXPECT_TRUE(PumpUntil([&] { return alive->enabled() == expectAlive && dead->enabled() == !expectAlive; }));
  }

  FakeDebugMenu* menu = new FakeDebugMenu();
  engine::SceneObject* panel = nullptr;
  engine::Label* reconnects = nullptr;
  engine::Label* ping = nullptr;
  engine::Image* alive = nullptr;
  engine::Image* dead = nullptr;
};

TEST_F(WSDebugTest, ShowsZerosFirstThenTheEchoAndTheSessionState) {
  ServiceLocator::Add<IDebugMenuClicks>(menu);
  SignUpAndFetchWorld("Mika");
  ServiceLocator::Get<UnixtimeService>();
  AddPanel();
  EXPECT_EQ(ping->text(), "0, 0");
  EXPECT_EQ(reconnects->text(), "0");

  ASSERT_TRUE(PumpUntil([&] { return Channel()->IsAlive(); }));
  NextCheck(true);
  // The heartbeat's echo: its response time, the second number never written.
  ASSERT_TRUE(PumpUntil([&] {
    engine::testing::RunFrames(1, 1.0 / 30.0);
    return Channel()->EchoResponseTime().Value() > 0;
  }));
  engine::testing::RunFrames(2, 0.0);
  EXPECT_EQ(ping->text(), std::to_string(Channel()->EchoResponseTime().Value()) + ", 0");

  // The server goes away: the next check shows the dead image, and the reconnect
  // attempts are counted.
  StopServer();
  ASSERT_TRUE(PumpUntil([&] { return !Channel()->IsAlive(); }));
  NextCheck(false);
  Advance(WSClientService::ReconnectCheckIntervalSeconds + 0.1);
  ASSERT_TRUE(PumpUntil([&] { return Channel()->ReconnectCountProperty().Value() > 0; }));
  engine::testing::RunFrames(1, 0.0);
  EXPECT_EQ(reconnects->text(), std::to_string(Channel()->ReconnectCountProperty().Value()));

  // The menu button hides the panel and shows it again.
  menu->clicks.OnNext({});
  EXPECT_FALSE(panel->IsActiveSelf());
  menu->clicks.OnNext({});
  EXPECT_TRUE(panel->IsActiveSelf());
}

}  // namespace
}  // namespace hv
