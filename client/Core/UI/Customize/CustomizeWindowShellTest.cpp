// The customise window's shell: opening on a tab, switching and closing, the open
// button's room records, and the in-world interface restored around the window.
#include "Core/UI/Customize/CustomizeWindowTestSupport.h"

#include "Core/UI/Customize/CustomizeWindowModel.h"
#include "Core/Services/ModelLocator/ModelLocator.h"
#include "Core/Room/Socket/WSClientReceiver.h"
#include "Core/UI/Customize/CloseCustomizeWindow.h"
#include "Core/UI/Customize/CustomizeWindowView.h"
#include "Core/Services/Widgets/EasyFadeUIView.h"
#include "Core/Room/Socket/RoomPartsTestSupport.h"

#include "engine/UI/Canvas.h"

#include <string>
#include <vector>

namespace hv::testing {
namespace {

class CustomizeWindowShellTest : public CustomizeWindowFixture {
 protected:
  // A missing panel, or one without a fade view, counts as hidden. An expected false therefore
  // also passes when the part is gone, so pair it with a check that something is shown.
  bool Shown(const std::string& panel) {
    auto* o = Part(panel);
    auto* fade = o ? o->GetComponent<EasyFadeUIView>() : nullptr;
    return fade && fade->IsDisplay();
  }
  // Null once the window is gone. The registered pointer does not own the component, so holding
  // the result does not keep the model alive.
  std::shared_ptr<CustomizeWindowModel> Model() { return ModelLocator::Get<CustomizeWindowModel>(); }
};

TEST_F(CustomizeWindowShellTest, OpensOnTheGivenTabAndClosingHidesBothAndEndsTheDialog) {
  StartLocalAvatar();
  for (AvatarType type : {AvatarType::Skin, AvatarType::Item}) {
    SCOPED_TRACE(static_cast<int>(type));
    CustomizeDialog* dialog = Open(type);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->IsShowing());
    EXPECT_EQ(Shown("SkinTab"), type == AvatarType::Skin);
    EXPECT_EQ(Shown("ItemTab"), type == AvatarType::Item);
    ASSERT_NE(Model(), nullptr);
    EXPECT_EQ(Model()->CurrentSelectingWindow(), type);

    // Counted before the click, so vibrations from opening the window do not matter and the click
    // must add exactly one.
    const size_t vibrations = vibration_->Calls().size();
    // The reference turns empty when the dialog is destroyed, which the wait below polls for; the
    // raw pointer could not tell.
    engine::Ref<CustomizeDialog> ref(dialog);
    ui_.Click(Part("CloseButton"));
    ASSERT_EQ(vibration_->Calls().size(), vibrations + 1);
    EXPECT_EQ(vibration_->Calls().back(), VibrationType::Selection);
    // The tabs go first, before the dialog slides away.
    EXPECT_FALSE(Shown("SkinTab"));
    EXPECT_FALSE(Shown("ItemTab"));
    // The second round opens its own dialog, so this one must be gone first; 120 frames bound the
    // wait.
    EXPECT_TRUE(engine::testing::RunUntil([&] { return !ref; }, 120));
    EXPECT_EQ(Model(), nullptr);  // the model leaves the registry with its window
  }
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(failures_.empty()) << failures_.front();
}

TEST_F(CustomizeWindowShellTest, TabButtonsSwitchTabsAndReselectingATabPublishesNothing) {
  StartLocalAvatar();
  ASSERT_NE(Open(AvatarType::Skin), nullptr);
  std::vector<AvatarType> published;
  // Declared after the list its subscriber writes to, so it is destroyed first.
  engine::CompositeDisposable watch;
  Model()->OnUpdateSelectingWindow().Subscribe([&](AvatarType t) { published.push_back(t); }).AddTo(watch);
  published.clear();  // the replayed value

  // The model already holds Skin and publishes changes only, so the view gets no new pair and the
  // tab stays shown.
  ui_.Click(Part("SkinTabButton"));
  EXPECT_TRUE(published.empty());
  EXPECT_TRUE(Shown("SkinTab"));

  ui_.Click(Part("ItemTabButton"));
  engine::testing::RunFrames(1);
  // One entry exactly: the click stores Item once, and the view receives the pair Skin, Item,
  // which fades one tab out and the other in.
  EXPECT_EQ(published, std::vector<AvatarType>{AvatarType::Item});
  EXPECT_FALSE(Shown("SkinTab"));
  EXPECT_TRUE(Shown("ItemTab"));

  ui_.Click(Part("SkinTabButton"));
  engine::testing::RunFrames(1);
  EXPECT_TRUE(Shown("SkinTab"));
  EXPECT_FALSE(Shown("ItemTab"));
}

TEST_F(CustomizeWindowShellTest, ASecondOpenWhileTheFirstLoadsOpensNoSecondDialog) {
  StartLocalAvatar();
  auto first = OpenCustomizeWindow::OpenAsync(ServiceLocator::Get<AVPlayerService>(),
                                              ServiceLocator::Get<DialogService>(), AvatarType::Skin);
  // Started before the first is awaited, and with the other tab. The Skin checked at the end thus
  // shows that the second request neither opened a dialog nor changed the tab of the first.
  auto second = OpenCustomizeWindow::OpenAsync(ServiceLocator::Get<AVPlayerService>(),
                                              ServiceLocator::Get<DialogService>(), AvatarType::Item);
  Await(first);
  Await(second);
  engine::testing::RunFrames(2);
  auto dialogs = engine::SceneManager::Instance().FindObjectsByType<CustomizeDialog>(true);
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(Model()->CurrentSelectingWindow(), AvatarType::Skin);
}

TEST_F(CustomizeWindowShellTest, WithoutALocalAvatarNothingOpensAndTheFailureIsReported) {
  auto opening = OpenCustomizeWindow::OpenAsync(ServiceLocator::Get<AVPlayerService>(),
                                              ServiceLocator::Get<DialogService>(), AvatarType::Skin);
  // Not awaited, so the error does not surface here; the test looks for it in failures_ after a
  // few frames.
  opening.Forget();
  engine::testing::RunFrames(5);
  EXPECT_EQ(LoadedDialog(), nullptr);
  EXPECT_FALSE(failures_.empty());
  failures_.clear();
  // The failed load blocks no later one.
  StartLocalAvatar();
  EXPECT_NE(Open(AvatarType::Skin), nullptr);
}

TEST_F(CustomizeWindowShellTest, RoomRecordsHideAndShowTheOpenButton) {
  WSClientReceiver receiver(engine::FrameLoop::Current().GetPostTarget(), hv::testing::ReceiverCollaborators());
  auto* button = dialog_templates::MakeButton("CustomizeButton", dialog_templates::BuildUIRoot(), {0, 0});
  auto* opener = button->owner()->AddComponent<OpenCustomizeWindow>();
  opener->SetButton(button);
  opener->Construct(&receiver, ServiceLocator::Get<AVPlayerService>(), ServiceLocator::Get<DialogService>());
  // The argument goes in as raw JSON, not as a quoted string, so "7" arrives as a bare number
  // where an object is expected.
  auto record = [](const std::string& data) { return R"({"ua":63,"uid":1,"time":5,"data":)" + data + "}"; };

  receiver.SendLocalMessage(record(R"({"enable":false})"));
  EXPECT_FALSE(button->owner()->IsActiveSelf());
  // Unreadable flags change nothing; hidden, the button still listens.
  for (const std::string& bad : {std::string(R"({})"), std::string(R"({"enable":"yes"})"), std::string("7")}) {
    receiver.SendLocalMessage(record(bad));
    EXPECT_FALSE(button->owner()->IsActiveSelf()) << bad;
  }
  receiver.SendLocalMessage(record(R"({"enable":true})"));
  EXPECT_TRUE(button->owner()->IsActiveSelf());
  // The same empty record was sent while the button was hidden. Trying it in both states rules out
  // a default: a missing flag read as true would have shown the button then, and one read as false
  // would hide it now.
  receiver.SendLocalMessage(record(R"({})"));
  EXPECT_TRUE(button->owner()->IsActiveSelf());
  // Destroyed while the receiver it was constructed with still exists; the receiver is a local and
  // goes at the end of the test.
  engine::DestroyNow(button->owner());
}

TEST_F(CustomizeWindowShellTest, TheOpenButtonOpensItsTab) {
  StartLocalAvatar();
  auto* hud = dialog_templates::BuildUIRoot();
  auto* button = dialog_templates::MakeButton("CustomizeButton", hud->transform().Find("Canvas")->owner(), {0, -800});
  auto* opener = button->owner()->AddComponent<OpenCustomizeWindow>();
  opener->SetButton(button);
  opener->avatarType = AvatarType::Item;
  // No receiver: this test sends no room records and only needs the click path.
  opener->Construct(nullptr, ServiceLocator::Get<AVPlayerService>(), ServiceLocator::Get<DialogService>());
  std::vector<CustomizeDialog*> opened;
  opener->OnOpenedCustomizeDialog().Subscribe([&](CustomizeDialog* d) { opened.push_back(d); }).AddTo(opener);
  engine::testing::RunFrames(1);
  ui_.Click(button->owner());
  // The condition steps a frame itself on each check, so the frame loop keeps moving while the
  // wait for the load goes on.
  EXPECT_TRUE(engine::testing::RunUntilReal([&] {
    engine::testing::RunFrames(1);
    return LoadedDialog() != nullptr;
  }));
  engine::testing::RunFrames(2);
  EXPECT_TRUE(Shown("ItemTab"));
  EXPECT_FALSE(Shown("SkinTab"));
  // Published once, as the dialog it opened; a tap while it is open publishes nothing.
  EXPECT_EQ(opened, std::vector<CustomizeDialog*>{LoadedDialog()});
  // Called directly with the dialog still up; the unchanged count below shows that this call
  // published nothing.
  opener->Open();
  engine::testing::RunFrames(3);
  EXPECT_EQ(opened.size(), 1u);
  // Takes the opener and its subscription down while the list that the subscription writes to is
  // still alive.
  engine::DestroyNow(hud);
}

TEST(CloseCustomizeWindowTest, StartsWithTheInterfaceShownTheWindowHiddenAndTheSkinTabNext) {
  // There is no fixture here, so the test brings its own loop, declared first to outlive the other
  // locals.
  engine::testing::TestLoop loop;
  auto* root = dialog_templates::BuildUIRoot();
  std::vector<EasyFadeUIView*> views;
  // Every panel starts the other way round from where Close leaves it.
  for (bool initial : {false, false, true, false, true}) {
    auto* o = dialog_templates::MakeRect("Panel", root);
    o->AddComponent<engine::CanvasGroup>();
    views.push_back(o->AddComponent<EasyFadeUIView>());
    views.back()->SetInitDisplay(initial);
  }
  auto* closer = root->AddComponent<CloseCustomizeWindow>();
  closer->SetFadeViews({views[0], views[1], views[2], views[3], views[4]});
  int closes = 0;
  // Subscribed before a frame has run. The test never asks for a close, so the single count comes
  // from the component itself during the frames below.
  closer->OnCloseCustomizeWindow().Subscribe([&](engine::Unit) { ++closes; }).AddTo(closer);
  engine::testing::RunFrames(2);
  EXPECT_EQ(closes, 1);
  std::vector<bool> shown;
  for (auto* v : views) shown.push_back(v->IsDisplay());
  EXPECT_EQ(shown, (std::vector<bool>{true, true, false, true, false}));
  engine::DestroyNow(root);
}

}  // namespace
}  // namespace hv::testing
