// The chat's head-up display on a fake room channel: the send field and its failure
// handling, the log's rows, the bubbles above avatars and the bubble window.
#include "Base/ServiceLocatorTestScope.h"
#include "Core/UI/CoreServiceBindings.h"
#include "Core/Services/ModelLocator/ModelLocator.h"
#include "Core/Services/InputSettings/InputSettingsRepository.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Services/Notification/QKNotificationService.h"
#include "Core/Services/User/AreaInformationService.h"
#include "Core/Room/Socket/IOnlineUsersManager.h"
#include "Core/Room/Socket/RoomChannelTestSupport.h"
#include "Core/Room/Socket/WSClientReceiver.h"
#include "Core/Room/Socket/WSClientSender.h"
#include "Core/Room/Socket/WSClientTextChat.h"
#include "Core/UI/Chat/ChatHudTestSupport.h"
#include "Core/UI/Chat/UnselectableInputField.h"
#include "Core/Room/Socket/RoomPartsTestSupport.h"
#include "Localize/StandInLocalizationService.h"

#include "engine/Core/Testing.h"
#include "engine/Input/Input.h"
#include "engine/UI/UiTestDriver.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace hv {
namespace {

using engine::RecordJson;
using hv::testing::FakeRoomChannel;

constexpr int32_t kOwnUserId = 4200;

TextChatData Line(int32_t userId, std::string name, std::string msg, std::string icon = "", bool system = false) {
  return TextChatData{userId, std::move(name), std::move(msg), "", std::move(icon), system};
}

class TextChatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ServiceLocator::Add<IRoomChannel>(channel);
    StandInLocalizationService::Install();
    UserRepository::Init();
    auto user = ServiceLocator::Get<UserRepositorySlot>()->current;
    user->SetUID(42);
    user->SetUserID(kOwnUserId);
    user->SetUsername("Mika");
    proto::WorldInfoResponse world;
    world.mutable_systeminfo();
    world.mutable_info()->set_worldid("novim-skyland");
    world.mutable_socket()->set_ws("ws://127.0.0.1/ws");
    world.mutable_socket()->set_room("novim-skyland_1");
    AreaInformationService::ApplyWorldInfoResponse(std::make_shared<const proto::WorldInfoResponse>(world));
    user->SetCurrentAddress(std::make_shared<Address>("novim-skyland", ""));
  }
  void TearDown() override { engine::testing::RunFrames(1); }

  // The area's relay on the fake channel.
  WSClientTextChat* MakeRelay() {
    sender = std::make_shared<WSClientSender>(std::make_shared<WSClientData>(), hv::testing::SenderCollaborators());
    receiver = std::make_shared<WSClientReceiver>(engine::FrameLoop::Current().GetPostTarget(),
        hv::testing::ReceiverCollaborators());
    auto* area = engine::SceneObject::Create("Area");
    auto* relay = area->AddComponent<WSClientTextChat>();
    relay->Construct(sender, receiver, *hv::ServiceLocator::Get<hv::UserRepositorySlot>());
    return relay;
  }
  std::shared_ptr<TextChatModel> Hub() { return ModelLocator::GetOrSet(std::make_shared<TextChatModel>(), true); }

  std::vector<std::string> SentTexts() const {
    std::vector<std::string> out;
    for (const auto& f : channel->FramesOf("chat")) out.push_back(WSSyncData<TextChatData>::ConvertTo(f.data).msg);
    return out;
  }

  engine::testing::TestLoop loop;
  std::shared_ptr<WSClientSender> sender;
  std::shared_ptr<WSClientReceiver> receiver;
  hv::testing::ServiceLocatorTestScope services{BindCoreServices};
  FakeRoomChannel* channel = new FakeRoomChannel();
  engine::UiTestDriver ui;
  hv::testing::ChatHud hud;
};

TEST_F(TextChatTest, TheFieldSendsTypedTextAsIsAndNothingBlankAndHoldsAHundredUtf16Units) {
  auto* view = hud.MakeSendField(MakeRelay());
  engine::testing::RunFrames(1);
  auto* field = view->inputField();
  EXPECT_EQ(field->characterLimit(), SendTextChatView::MaxCharacter);

  // Full-width (U+3000) and no-break (U+00A0) spaces are blank too.
  for (const char* blank : {"", "   ", " \n ", "\u3000\u3000", "\u00A0 \u00A0"}) {
    field->SetText(blank);
    const std::string held = field->text();
    ui.Click("Canvas/SendPanel/SendButton");
    EXPECT_EQ(field->text(), held);
  }
  engine::testing::RunFrames(2);
  EXPECT_TRUE(SentTexts().empty());

  field->SetText("");
  ui.Type("Canvas/SendPanel/Field", "  hello  ");
  ui.Click("Canvas/SendPanel/SendButton");
  EXPECT_EQ(field->text(), "");
  engine::testing::RunFrames(4);
  EXPECT_EQ(SentTexts(), (std::vector<std::string>{"  hello  "}));
  EXPECT_FALSE(view->IsSendComplete());  // the waiting send step has reset it

  // 100 UTF-16 units: 98 letters and one emoji (a surrogate pair); the rest is cut.
  field->SetText("");
  ui.Type("Canvas/SendPanel/Field", std::string(98, 'a') + "\xF0\x9F\x98\x80" + "overflow");
  EXPECT_EQ(field->text(), std::string(98, 'a') + "\xF0\x9F\x98\x80");
}

// A hardware keyboard: Enter with the command key held sends from the chat's own
// field, as the button does; a plain Enter only ends the editing.
TEST_F(TextChatTest, CommandEnterInTheFieldSendsAndAPlainEnterDoesNot) {
  auto* view = hud.MakeSendField(MakeRelay());
  engine::testing::RunFrames(1);
  auto& keys = engine::Input::State();
  ui.Type("Canvas/SendPanel/Field", "over here");
  ui.PressReturn();
  engine::testing::RunFrames(4);
  EXPECT_TRUE(SentTexts().empty());
  EXPECT_EQ(view->inputField()->text(), "over here");
  EXPECT_FALSE(view->inputField()->isFocused());

  for (engine::Key command : {engine::Key::LeftCommand, engine::Key::RightCommand}) {
    ui.Click("Canvas/SendPanel/Field");
    keys.PressKey(command);
    engine::testing::RunFrames(1);
    ui.PressReturn();
    keys.ReleaseKey(command);
    EXPECT_EQ(view->inputField()->text(), "");
    engine::testing::RunFrames(4);
    ui.Type("Canvas/SendPanel/Field", "and here");
  }
  EXPECT_EQ(SentTexts(), (std::vector<std::string>{"over here", "and here"}));
}

TEST_F(TextChatTest, AFailedSendFinishesTellsTheUserAndKeepsTheLineForARetry) {
  auto* relay = MakeRelay();
  auto* view = hud.MakeSendField(relay);
  engine::testing::RunFrames(1);
  auto* field = view->inputField();
  auto* notice = view->sendFailedNotice();
  EXPECT_FALSE(notice->IsActiveSelf());

  // The channel is down and the area's sender goes before it comes back.
  channel->alive = false;
  ui.Type("Canvas/SendPanel/Field", "see you at the tower");
  ui.Click("Canvas/SendPanel/SendButton");
  engine::testing::RunFrames(3);
  EXPECT_EQ(field->text(), "");
  sender->Dispose();
  engine::testing::RunFrames(2);
  EXPECT_TRUE(SentTexts().empty());
  EXPECT_TRUE(notice->IsActiveSelf());
  EXPECT_EQ(field->text(), "see you at the tower");
  EXPECT_FALSE(view->IsSendComplete());  // the send finished and the view went back to rest

  // A sender that is gone refuses at once: told the same way.
  field->SetText("");
  ui.Type("Canvas/SendPanel/Field", "again");
  ui.Click("Canvas/SendPanel/SendButton");
  engine::testing::RunFrames(2);
  EXPECT_EQ(field->text(), "again");
  EXPECT_TRUE(notice->IsActiveSelf());

  // The next area's sender: the retry is one press, and it clears the notice.
  channel->alive = true;
  relay->Construct(std::make_shared<WSClientSender>(std::make_shared<WSClientData>(),
      hv::testing::SenderCollaborators()), receiver, *hv::ServiceLocator::Get<hv::UserRepositorySlot>());
  ui.Click("Canvas/SendPanel/SendButton");
  engine::testing::RunFrames(3);
  EXPECT_EQ(SentTexts(), (std::vector<std::string>{"again"}));
  EXPECT_FALSE(notice->IsActiveSelf());
  EXPECT_EQ(field->text(), "");

  // A failure after the user typed something new leaves the new text alone.
  channel->alive = false;
  ui.Type("Canvas/SendPanel/Field", "first");
  ui.Click("Canvas/SendPanel/SendButton");
  engine::testing::RunFrames(2);
  field->SetText("second");
  engine::DestroyNow(&relay->object());
  engine::testing::RunFrames(2);
  EXPECT_EQ(field->text(), "second");
  EXPECT_TRUE(notice->IsActiveSelf());
  EXPECT_FALSE(view->IsSendComplete());
}

TEST_F(TextChatTest, TheLogKeepsTheTwentyNewestLinesMeasuredOnceInArrivalOrder) {
  auto* log = hud.MakeLog();
  engine::testing::RunFrames(1);
  auto hub = Hub();
  for (int i = 0; i < 21; ++i) hub->OnReceive(Line(0, "n", "line " + std::to_string(i)));
  hub->OnSend(Line(kOwnUserId, "Mika", "a longer line of mine that wraps over more than one row of the log, surely "
                                       "so at this width and size"));
  engine::testing::RunFrames(1);

  const auto& rows = log->data();
  ASSERT_EQ(rows.size(), 20u);
  EXPECT_EQ(rows.front().Message, "line 2");
  EXPECT_EQ(rows[18].Message, "line 20");
  EXPECT_EQ(rows.back().Username, "Mika");
  EXPECT_FALSE(rows.back().IsQKSystemChat);
  ASSERT_EQ(log->cellSizeCacheData().size(), 20u);

  // Every row is measured from its labels' text layout, margins included.
  const float oneLine = log->cellSizeCacheData()[0];
  for (float size : log->cellSizeCacheData()) EXPECT_GT(size, float(hud.MarginTop + hud.MarginBottom));
  EXPECT_GT(log->cellSizeCacheData().back(), oneLine);  // the wrapped line is taller
  auto* shown = log->scroller()->CellAt(19);
  ASSERT_TRUE(shown);
  auto* cell = shown->object().GetComponent<TextChatCell>();
  EXPECT_FLOAT_EQ(log->cellSizeCacheData().back(), cell->usernameText()->preferredHeight() +
                                                       cell->messageText()->preferredHeight() + hud.MarginTop +
                                                       hud.MarginBottom);
  EXPECT_EQ(shown->object().name(), "Cell 19");

  // Later layouts reuse the cached heights.
  const std::vector<float> before = log->cellSizeCacheData();
  log->Resize(1.f);
  EXPECT_EQ(log->cellSizeCacheData(), before);
}

TEST_F(TextChatTest, HoveringTheLogBlocksCameraZoomSoTheWheelScrollsOnlyTheLog) {
  auto* log = hud.MakeLog();
  engine::testing::RunFrames(1);
  auto* input = ServiceLocator::Get<InputSettingsRepository>();
  auto& state = engine::Input::State();
  state.SetMousePosition(ui.ScreenCenter(&log->scroller()->object()));
  engine::testing::RunFrames(2);
  EXPECT_TRUE(log->HoldsCameraZoomBlock());
  EXPECT_FALSE(input->IsCameraZoomable());
  state.SetMousePosition({2, 2});
  engine::testing::RunFrames(2);
  EXPECT_TRUE(input->IsCameraZoomable());

  state.SetMousePosition(ui.ScreenCenter(&log->scroller()->object()));
  engine::testing::RunFrames(2);
  engine::Destroy(log);
  engine::testing::RunFrames(1);
  EXPECT_TRUE(input->IsCameraZoomable()) << "its end lets go of its block";
}

TEST_F(TextChatTest, PeerTextsShowAsTypedAndIconsFollowTheLinesKind) {
  auto* log = hud.MakeLog();
  engine::testing::RunFrames(1);
  auto hub = Hub();
  hub->OnReceive(Line(77, "<b>Boss</b>", "<b>obey</b> <sprite name=coin>"));
  ServiceLocator::Get<QKNotificationService>()->PostChatLine("<b>News</b>", "Maintenance at 3");
  hub->OnReceive(Line(0, "sys", "no icon, not a system line"));
  hub->OnReceive(Line(0, "raid", "icon from elsewhere", "https://evil.example.test/x.png"));
  engine::testing::RunFrames(1);
  ASSERT_EQ(log->data().size(), 4u);

  auto cellAt = [&](int i) { return log->scroller()->CellAt(i)->object().GetComponent<TextChatCell>(); };
  EXPECT_EQ(cellAt(0)->usernameText()->visibleText(), "<b>Boss</b>");
  EXPECT_EQ(cellAt(0)->messageText()->visibleText(), "<b>obey</b> <sprite name=coin>");
  EXPECT_EQ(cellAt(0)->currentUserId(), 77);

  // A notification line: the server's markup applies and the system icon shows.
  EXPECT_TRUE(log->data()[1].IsQKSystemChat);
  EXPECT_EQ(cellAt(1)->usernameText()->visibleText(), "News");
  EXPECT_EQ(cellAt(1)->profileIcon()->texture(), cellAt(1)->qkSystemDefaultTexture);
  // No icon address and no system flag: the default icon, whatever the row showed before.
  EXPECT_EQ(cellAt(2)->profileIcon()->texture(), cellAt(2)->defaultTexture);
  // An address outside the resource storage is never fetched: the default stays.
  EXPECT_EQ(cellAt(3)->profileIcon()->texture(), cellAt(3)->defaultTexture);
}

// Profile icons that load when the test says so; one of them belongs to the cache.
class HeldIconSource final : public IChatIconSource {
 public:
  engine::Task<std::shared_ptr<engine::Texture2D>> GetProfileIconAsync(int32_t userId) override {
    return loads[userId].GetTask();
  }
  bool IsCachedIcon(const engine::Texture2D* texture) const override { return texture == cached.get(); }
  std::string ResourceStorage() const override { return "https://storage.example.test"; }

  std::map<int32_t, engine::TaskCompletionSource<std::shared_ptr<engine::Texture2D>>> loads;
  std::shared_ptr<engine::Texture2D> cached = engine::Texture2D::Create(2, 2);
};

TEST_F(TextChatTest, RowsShowProfileIconsFromTheLogsSourceDroppingLateOnesAndKeepingCachedOnes) {
  auto* log = hud.MakeLog();
  auto source = std::make_shared<HeldIconSource>();
  log->SetIconSource(source);
  engine::testing::RunFrames(1);
  Hub()->OnReceive(Line(77, "Rin", "hi"));
  engine::testing::RunFrames(1);
  auto* cell = log->scroller()->CellAt(0)->object().GetComponent<TextChatCell>();
  EXPECT_EQ(cell->profileIcon()->texture(), cell->defaultTexture);  // while loading
  source->loads[77].TrySetResult(source->cached);
  EXPECT_EQ(cell->profileIcon()->texture(), source->cached);

  // Refilled twice while loading: the first user's icon arrives late and is dropped.
  TextChatLogData mio{78, "Mio", "yo"};
  TextChatLogData ren{79, "Ren", "hey"};
  cell->SetData(mio, false);
  EXPECT_TRUE(source->cached->isReadable());  // the cache's icon is never destroyed
  cell->SetData(ren, false);
  auto renIcon = engine::Texture2D::Create(2, 2);
  source->loads[78].TrySetResult(engine::Texture2D::Create(2, 2));
  EXPECT_EQ(cell->profileIcon()->texture(), cell->defaultTexture);
  source->loads[79].TrySetResult(renIcon);
  EXPECT_EQ(cell->profileIcon()->texture(), renIcon);
  // A row's own downloaded icon goes with the next fill.
  TextChatLogData plain{0, "sys", "plain"};
  cell->SetData(plain, false);
  EXPECT_FALSE(renIcon->isReadable());
  EXPECT_EQ(cell->profileIcon()->texture(), cell->defaultTexture);
}

TEST_F(TextChatTest, TheAvatarBubbleShowsItsPlayersLinesForTheirTimesAndANewLineRestartsIt) {
  auto* mine = hud.MakeBubble(kOwnUserId, "MyBubble");
  auto* rins = hud.MakeBubble(70, "RinsBubble");
  engine::testing::RunFrames(1);
  auto hub = Hub();
  auto alpha = [](SpeechBubbleView* v) { return v->easyFadeUIView()->canvasGroup()->alpha(); };

  hub->OnReceive(Line(70, "Rin", "hi <b>all</b>"));
  engine::testing::AdvanceSeconds(0.5);
  EXPECT_EQ(rins->Text()->visibleText(), "hi <b>all</b>");
  EXPECT_GT(alpha(rins), 0.f);
  EXPECT_LT(alpha(rins), 1.f);  // fading in over 1.0 s
  EXPECT_EQ(alpha(mine), 0.f);  // another player's line
  engine::testing::AdvanceSeconds(0.6);
  EXPECT_FLOAT_EQ(alpha(rins), 1.f);

  // A second line 1 s after the first: it vanishes at once and shows a full course again.
  hub->OnReceive(Line(70, "Rin", "second"));
  engine::testing::RunFrames(1, 0.0001);
  EXPECT_EQ(rins->Text()->text(), "second");
  EXPECT_LT(alpha(rins), 0.05f);
  engine::testing::AdvanceSeconds(1.0 + 3.9);
  EXPECT_FLOAT_EQ(alpha(rins), 1.f);  // the first line's course would have ended by now
  engine::testing::AdvanceSeconds(0.2 + 0.7);
  EXPECT_FLOAT_EQ(alpha(rins), 0.f);

  // The own sent line shows above the own avatar; a system line above nobody.
  hub->OnSend(Line(kOwnUserId, "Mika", "mine"));
  ServiceLocator::Get<QKNotificationService>()->PostChatLine("News", "text");
  ModelLocator::GetOrSet(std::make_shared<LocalTextChatModel>(), true)->Send(Line(70, "Rin", "local"));
  engine::testing::AdvanceSeconds(1.1);
  EXPECT_FLOAT_EQ(alpha(mine), 1.f);
  EXPECT_EQ(mine->Text()->text(), "mine");
  EXPECT_EQ(rins->Text()->text(), "local");
}

TEST_F(TextChatTest, TheBubbleWindowHoldsOnlyLiveItemsAndAtMostItsBound) {
  auto* window = hud.MakeWindow();
  engine::testing::RunFrames(1);
  auto hub = Hub();
  ServiceLocator::Get<QKNotificationService>()->PostChatLine("News", "from the operators");
  hub->OnSend(Line(kOwnUserId, "Mika", "<i>me</i>"));
  engine::testing::RunFrames(1);
  auto items = window->Items();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[1]->messageText()->visibleText(), "<i>me</i>");
  EXPECT_FALSE(items[0]->tail()->IsActiveSelf());
  EXPECT_TRUE(items[1]->tail()->IsActiveSelf());

  // A busy room: the window never holds more than its bound, newest kept.
  for (int i = 0; i < 30; ++i) hub->OnReceive(Line(70, "Rin", std::to_string(i)));
  engine::testing::RunFrames(1);
  items = window->Items();
  ASSERT_EQ(items.size(), static_cast<size_t>(SpeechBubbleWindowView::MaxItemCount));
  EXPECT_EQ(items.back()->messageText()->text(), "29");
  EXPECT_EQ(window->transform().childCount(), SpeechBubbleWindowView::MaxItemCount);

  // Faded out (1.0 + 15 + 0.6 s), the items leave the window.
  engine::testing::AdvanceSeconds(17.0);
  EXPECT_TRUE(window->Items().empty());
  EXPECT_EQ(window->transform().childCount(), 0);

  // Inactive: no item, not later either; disabling removes them all.
  hub->OnReceive(Line(70, "Rin", "kept"));
  window->object().SetActive(false);
  hub->OnReceive(Line(70, "Rin", "lost"));
  window->object().SetActive(true);
  engine::testing::RunFrames(2);
  EXPECT_TRUE(window->Items().empty());
  EXPECT_EQ(window->transform().childCount(), 0);
}

TEST_F(TextChatTest, ARoomLineIsBoundToTheStampedSenderAndItsOnlinePlayer) {
  class Player final : public IOnlinePlayer {
   public:
    Player() {
      user.SetUID(7);
      user.SetUsername("Rin");
    }
    uint32_t UserId() const override { return 7; }
    engine::Vector3 AvatarPosition() const override { return {}; }
    void PlayGetItemEffect() override {}
    const IReaderUserData* PlayerUserData() const override { return &user; }
    UserData user;
  };
  class Table final : public IOnlineUsersManager {
   public:
    std::vector<IOnlinePlayer*> OnlinePlayers() const override { return {const_cast<Player*>(&rin)}; }
    Player rin;
  };
  auto* table = new Table();
  ServiceLocator::Add<IOnlineUsersManager>(table);
  MakeRelay();
  engine::testing::RunFrames(1);
  std::vector<TextChatData> got;
  engine::CompositeDisposable subs;
  Hub()->OnReceivedTextChatAsObservable().Subscribe([&](const TextChatData& l) { got.push_back(l); }).AddTo(subs);

  // The line claims another account, a name and the system flag.
  const TextChatData forged = Line(1, "Admin", "free gems", "", true);
  channel->Deliver(RecordJson::ToJson(WSSyncData<TextChatData>{WSDataType::TextChat, 7, 1, forged}), 7, 70);
  // A sender with no player yet: the stamp's account, the line's own name.
  channel->Deliver(RecordJson::ToJson(WSSyncData<TextChatData>{WSDataType::TextChat, 8, 1, forged}), 8, 80);
  engine::testing::RunFrames(1);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].userID, 70);
  EXPECT_EQ(got[0].name, "Rin");
  EXPECT_FALSE(got[0].isQKSystemChat);
  EXPECT_EQ(got[1].userID, 80);
  EXPECT_EQ(got[1].name, "Admin");
  EXPECT_FALSE(got[1].isQKSystemChat);
}

TEST(UnselectableInputFieldTest, TheCaretTakesTheTextsPlacementWhenItDiffers) {
  engine::testing::TestLoop loop;
  auto* canvas = engine::SceneObject::Create<engine::RectTransform>("Canvas");
  canvas->AddComponent<engine::Canvas>();
  auto* fieldObject = engine::SceneObject::Create<engine::RectTransform>("Field", canvas);
  auto* field = fieldObject->AddComponent<UnselectableInputField>();
  auto* textObject = engine::SceneObject::Create<engine::RectTransform>("Text", fieldObject);
  auto& text = *engine::RectTransform::Of(textObject);
  text.SetAnchors({0, 0}, {1, 1});
  text.SetSizeDelta({-20, -8});
  text.SetPivot({0, 0.5f});
  field->SetTextComponent(textObject->AddComponent<engine::Label>());
  auto& caret = *engine::RectTransform::Of(engine::SceneObject::Create<engine::RectTransform>("Caret", fieldObject));
  engine::testing::RunFrames(1);
  ASSERT_EQ(field->caretRect(), &caret);
  EXPECT_EQ(caret.anchorMax(), text.anchorMax());
  EXPECT_EQ(caret.sizeDelta(), text.sizeDelta());
  EXPECT_EQ(caret.pivot(), text.pivot());
  text.SetAnchoredPosition({4, 2});
  engine::testing::RunFrames(1);
  EXPECT_EQ(caret.anchoredPosition(), engine::Vector2(4, 2));
}

}  // namespace
}  // namespace hv
