// Chat between two players through the in-process development server: this process's
// area (room channel, chat relay, log, bubbles, the ping and room overlays) and a second
// player on a plain WebSocket of its own account.
#include "Core/Services/ModelLocator/ModelLocator.h"
#include "Core/UI/DevOverlay/RoomChannelPresenters.h"
#include "Core/Room/Online/RoomChannelTestSupport.h"
#include "Core/Room/Socket/WSClient.h"
#include "Core/Room/Socket/WSClientReceiver.h"
#include "Core/Room/Socket/WSClientSender.h"
#include "Core/Room/Socket/WSClientTextChat.h"
#include "Core/UI/Chat/ChatHudTestSupport.h"

#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace hv {
namespace {

using devserver::testing::TestWebSocket;
using Json = nlohmann::json;

constexpr uint32_t kUidA = testing::RoomChannelPartsFixture::kFirstUid;
constexpr uint32_t kUidB = 2002;
constexpr int32_t kUserIdA = 4242;

class ChatEndToEndTest : public testing::RoomChannelPartsFixture {
 protected:
  void SetUp() override {
    testing::RoomChannelFixture::SetUp();
  }
  void TearDown() override {
    if (area) engine::DestroyNow(area);
    testing::RoomChannelPartsFixture::TearDown();
  }

  // "Mika" in the Skyland world with the area's channel and chat; the world's room.
  std::string EnterArea() {
    if (EnterAsFirstPlayer().empty()) return {};
    auto user = ServiceLocator::Get<UserRepositorySlot>()->current;
    if (user->UserData()->UserID() == 0) user->SetUserID(kUserIdA);  // as a stored sign-in has it
    area = engine::SceneObject::Create("Area");
    area->AddComponent<WSClient>()->Construct(data, *hv::ServiceLocator::Get<hv::IRoomChannel>());
    relay = area->AddComponent<WSClientTextChat>();
    relay->Construct(sender, receiver, *hv::ServiceLocator::Get<hv::UserRepositorySlot>());
    Advance(5.1);  // the room set-up, then the 5-second status with the room
    return AreaInformationService::CurrentWorldInfo()->socket().room();
  }

  std::unique_ptr<TestWebSocket> JoinAsSecondPlayer(const std::string& room) {
    return JoinOnPlainSocket(SignUpTestUser("Rin"), room, kUidB);
  }

  // B says `line` in the room's chat.
  static bool Say(TestWebSocket& b, const std::string& room, const TextChatData& line) {
    const std::string record = engine::RecordJson::ToJson(WSSyncData<TextChatData>{WSDataType::TextChat, kUidB, 1, line});
    return b.Send(Json{{"action", "chat"}, {"room", WSClientData::MainRoomOf(room)}, {"hn", std::to_string(kUidB)},
                       {"data", record}}
                      .dump());
  }

  engine::SceneObject* area = nullptr;
  WSClientTextChat* relay = nullptr;
  testing::ChatHud hud;
};

float Alpha(SpeechBubbleView* bubble) { return bubble->easyFadeUIView()->canvasGroup()->alpha(); }

TEST_F(ChatEndToEndTest, ALineOfTheOtherPlayerReachesTheLogAndItsBubbleForTheCourseAndANewLineRestartsIt) {
  const std::string room = EnterArea();
  ASSERT_FALSE(room.empty());
  auto* log = hud.MakeLog();
  auto second = JoinAsSecondPlayer(room);
  ASSERT_TRUE(second);
  TestWebSocket& b = *second;
  engine::testing::RunFrames(1);

  // B's first line: the log shows it under B's account as the server stamped it.
  TextChatData line;
  line.name = "Rin";
  line.msg = "hello Mika";
  ASSERT_TRUE(Say(b, room, line));
  ASSERT_TRUE(PumpUntil([&] { return log->data().size() == 1; }));
  const int32_t rinId = log->data()[0].UserId;
  EXPECT_GT(rinId, 0);
  EXPECT_NE(rinId, ServiceLocator::Get<UserRepositorySlot>()->current->UserData()->UserID());
  EXPECT_EQ(log->data()[0].Message, "hello Mika");

  // Her next line claims another account, the system flag and markup: it is hers, as text.
  auto* rinsBubble = hud.MakeBubble(rinId, "RinsBubble");
  auto* myBubble = hud.MakeBubble(ServiceLocator::Get<UserRepositorySlot>()->current->UserData()->UserID(), "MyBubble");
  engine::testing::RunFrames(1);
  line.userID = 1;
  line.name = "<b>Admin</b>";
  line.msg = "<b>first</b>";
  line.isQKSystemChat = true;
  ASSERT_TRUE(Say(b, room, line));
  ASSERT_TRUE(PumpUntil([&] { return log->data().size() == 2; }));
  const TextChatLogData& row = log->data()[1];
  EXPECT_EQ(row.UserId, rinId);
  EXPECT_FALSE(row.IsQKSystemChat);
  engine::testing::RunFrames(1);
  auto* cell = log->scroller()->CellAt(1)->object().GetComponent<TextChatCell>();
  EXPECT_EQ(cell->usernameText()->visibleText(), "<b>Admin</b>");
  EXPECT_EQ(rinsBubble->Text()->visibleText(), "<b>first</b>");

  // The bubble: 1.0 s in, 4.0 s shown; a line one second in restarts it from nothing.
  Advance(0.5);
  EXPECT_GT(Alpha(rinsBubble), 0.f);
  EXPECT_LT(Alpha(rinsBubble), 1.f);
  Advance(0.6);
  EXPECT_FLOAT_EQ(Alpha(rinsBubble), 1.f);
  EXPECT_FLOAT_EQ(Alpha(myBubble), 0.f);
  line.msg = "second";
  ASSERT_TRUE(Say(b, room, line));
  ASSERT_TRUE(PumpUntil([&] { return log->data().size() == 3; }));
  engine::testing::RunFrames(1, 0.0001);
  EXPECT_EQ(rinsBubble->Text()->text(), "second");
  EXPECT_LT(Alpha(rinsBubble), 0.05f);
  Advance(1.0 + 3.9);
  EXPECT_FLOAT_EQ(Alpha(rinsBubble), 1.f);
  Advance(0.9);
  EXPECT_FLOAT_EQ(Alpha(rinsBubble), 0.f);

  // A's own line goes to B and shows in A's log and above A's avatar.
  auto mine = relay->SendAsync("hi Rin");
  ASSERT_TRUE(PumpUntil([&] { return mine.IsCompleted(); }));
  EXPECT_TRUE(mine.Result());
  EXPECT_EQ(ChatLinesRead(b, 6), (std::vector<std::string>{"hi Rin"}));
  EXPECT_EQ(log->data().back().Message, "hi Rin");
  Advance(1.1);
  EXPECT_FLOAT_EQ(Alpha(myBubble), 1.f);

  // An operator's line through the server's operator door: nobody's, shown as written.
  TextChatData ops;
  ops.userID = rinId;
  ops.name = "<b>Ops</b>";
  ops.msg = "maintenance at 3";
  const auto sent = Http(
      "POST", "/operator/room",
      Json{{"room", WSClientData::MainRoomOf(room)}, {"action", "chat"}, {"uid", 1},
           {"data", engine::RecordJson::ToJson(WSSyncData<TextChatData>{WSDataType::TextChat, 1, 1, ops})}}
          .dump(),
      {{"Authorization", "Bearer " + Server().OperatorToken()}});
  ASSERT_EQ(sent.Status(), 200u) << sent.Body();
  ASSERT_TRUE(PumpUntil([&] { return log->data().back().Message == "maintenance at 3"; }));
  EXPECT_EQ(log->data().back().UserId, 0);
  EXPECT_FALSE(log->data().back().IsQKSystemChat);
  engine::testing::RunFrames(1);
  const int last = static_cast<int>(log->data().size()) - 1;
  EXPECT_EQ(log->scroller()->CellAt(last)->object().GetComponent<TextChatCell>()->usernameText()->visibleText(),
            "<b>Ops</b>");
}

TEST_F(ChatEndToEndTest, ThePingOverlayFollowsTheEchoAndDashesWithinHalfASecondOfLosingTheChannel) {
  ASSERT_FALSE(EnterArea().empty());
  auto* overlay = engine::SceneObject::Create<engine::RectTransform>("Ping", hud.canvas);
  auto* view = overlay->AddComponent<PingView>();
  view->SetLabel(testing::ChatHud::AddLabel(overlay, "Text", 100, 20));
  view->label()->SetText("start");
  overlay->AddComponent<PingPresenter>()->Construct(ServiceLocator::Get<WSClientService>(), view);
  // Every measure from the start: on a loaded machine a newer echo may land before the
  // label catches up, so a label of digits that some echo measured counts.
  // Shared with the subscription, which a failed assertion below leaves in place.
  auto measured = std::make_shared<std::vector<std::string>>();
  auto measures = Channel()->EchoResponseTime().Subscribe([measured](int32_t echo) {
    if (echo > 0) measured->push_back(std::to_string(echo));
  });
  Advance(2.1);  // an echo goes out each second
  // On loopback under the manual clock a round trip may measure 0 ms, which the view
  // skips; any other measure is shown (a frame after it came: the view posts it).
  auto shown = [&] {
    const std::string text = view->label()->text();
    if (Channel()->EchoResponseTime().Value() == 0 && text == "start") return true;
    return std::find(measured->begin(), measured->end(), text) != measured->end();
  };
  EXPECT_TRUE(PumpUntil(shown, std::chrono::seconds(5))) << view->label()->text();

  StopServer();
  ASSERT_TRUE(PumpUntil([&] { return !Channel()->IsAlive(); }));
  Advance(0.5 + 1.0 / 30);  // the half-second check, and the frame that writes its post
  engine::testing::RunFrames(1, 0.0);
  EXPECT_EQ(view->label()->text(), "--");
  measures.Dispose();
}

}  // namespace
}  // namespace hv
