// The maintenance check and the small dialogs of the title scene and the world.
#include "AV/VibrationServiceFake.h"
#include "Core/UI/Dialogs/LoginConfirmFlow.h"
#include "Core/UI/PlayerStatus/PlayerStatusUIEventPresenter.h"
#include "Core/UI/Twitter/TwitterFollowRequestPresenter.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Services/User/AreaInformationService.h"
#include "Core/Services/WebView/IWebViewManager.h"
#include "Core/Services/WebView/MaintenanceHandler.h"
#include "Core/Room/Socket/IOnlineUsersManager.h"
#include "Core/Room/Socket/RoomChannelTestSupport.h"
#include "Core/Room/Socket/RoomSenderFilter.h"
#include "Core/UI/Dialogs/BlockedDialog.h"
#include "Core/UI/Dialogs/LoginConfirmDialog.h"
#include "Core/UI/Dialogs/MaintenanceDialog.h"
#include "Core/UI/Twitter/TwitterFollowRequestDialog.h"
#include "Core/Room/Socket/RoomPartsTestSupport.h"
#include "View/UI/DialogTestSupport.h"

#include "engine/App/Application.h"
#include "engine/Input/Input.h"
#include "engine/UI/Screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hv {
namespace {

using namespace hv::dialog_templates;

// Records addresses instead of opening them. The vector belongs to the fixture, and SetUp must set
// the pointer before the first Open, which uses it unchecked.
class Opener final : public engine::IUrlOpener {
 public:
  bool Open(const std::string& url) override {
    opened->push_back(url);
    return true;
  }
  std::vector<std::string>* opened = nullptr;
};

class WebViews final : public IWebViewManager {
 public:
  engine::Task<void> Initialize() override { co_return; }
  void OpenFullScreenWebView(std::string url, engine::CancellationToken, int width, int height) override {
    opened.push_back(url + " " + std::to_string(width) + "x" + std::to_string(height));
  }
  void OpenConstantSizeWebView(std::string url, engine::CancellationToken) override { opened.push_back(url); }
  std::vector<std::string> opened;
};

// Registers a small template for each dialog under test, with just the parts the tests press or
// read, and records what the dialogs cause outside themselves: opened addresses and vibrations.
class InWorldDialogsTest : public testing::DialogFixture {
 protected:
  void RegisterMoreTemplates() override {
    RegisterTemplate<LoginConfirmDialog>("LoginConfirmDialog", [](LoginConfirmDialog& d, engine::SceneObject& body) {
      d.SetParts(MakeButton("CloseButton", &body, {250, 160}), MakeButton("YesButton", &body, {150, -120}),
                 MakeButton("NoButton", &body, {-150, -120}));
    });
    RegisterTemplate<LoginConfirmedDialog>("LoginConfirmedDialog",
                                           [this](LoginConfirmedDialog& d, engine::SceneObject& body) {
                                             d.SetParts(MakeButton("CloseButton", &body, {250, 160}),
                                                        MakeButton("MainButton", &body, {0, -120}));
                                             // Read from the fixture when the template is built
                                             // into a dialog, not when it is registered, so a test
                                             // can change confirmedType after SetUp as long as it
                                             // does so before loading the notice.
                                             d.mainButtonType = confirmedType;
                                             d.teamSelectUrl = "https://team.example.test/select";
                                           });
    RegisterTemplate<MaintenanceDialog>("MaintenanceDialog", [](MaintenanceDialog& d, engine::SceneObject& body) {
      // The last two parts stay null; no test here touches them.
      d.SetParts(MakeButton("CloseButton", &body, {250, 160}), MakeButton("AccountButton", &body, {0, -120}),
                 nullptr, nullptr);
      d.officialAccountUrl = "https://social.example.test/halvern";
    });
    RegisterTemplate<TwitterFollowRequestDialog>(
        "TwitterFollowRequestDialog", [](TwitterFollowRequestDialog& d, engine::SceneObject& body) {
          auto* name = MakeRect("Name", &body)->AddComponent<engine::Label>();
          auto* handle = MakeRect("Handle", &body)->AddComponent<engine::Label>();
          auto* icon = MakeRect("Icon", &body)->AddComponent<engine::RawImage>();
          d.SetParts(MakeButton("CloseButton", &body, {250, 160}), MakeButton("HandleButton", &body, {0, 60}),
                     MakeButton("FollowButton", &body, {0, -120}), name, handle, icon, MakeRect("Following", &body));
        });
    RegisterTemplate<TwitterLoginDialog>("TwitterLoginDialog", [](TwitterLoginDialog& d, engine::SceneObject& body) {
      d.SetParts(MakeButton("CloseButton", &body, {250, 160}), MakeButton("LoginButton", &body, {0, -120}));
    });
    RegisterTemplate<BlockedDialog>("BlockedDialog", [](BlockedDialog& d, engine::SceneObject& body) {
      d.SetParts(MakeButton("CloseButton", &body, {250, 160}), MakeButton("OkButton", &body, {0, -120}));
    });
  }
  // The base fixture goes first, and the vibration fake is added before any dialog is loaded
  // because the dialogs vibrate as they show and close.
  void SetUp() override {
    DialogFixture::SetUp();
    ServiceLocator::Add<IVibrationService>(vibration);
    opener->opened = &opened;
    engine::Application::Instance().SetUrlOpener(opener);
  }
  // Takes the opener out of the application, which outlives the test, before the vector it writes
  // to is destroyed with the fixture.
  void TearDown() override {
    engine::Application::Instance().SetUrlOpener(nullptr);
    DialogFixture::TearDown();
  }
  // The point has to miss the dialog's body, or the checks on outside touches would prove nothing.
  void TouchOutside() { ui.TapAt({540, 1700}); }
  // Lets half a second pass so that a show or close animation ends. Checks on unloaded dialogs
  // come after it, since a closing dialog is still loaded while it moves.
  void Settle() { engine::testing::AdvanceSeconds(0.5); }

  std::string confirmedType = "open_url";
  // The raw pointer is kept so that a test can read the recorded calls after the fake has been
  // registered as a service.
  VibrationServiceFake* vibration = new VibrationServiceFake();
  std::shared_ptr<Opener> opener = std::make_shared<Opener>();
  std::vector<std::string> opened;
};

// Runs the same handler twice, changing only the maintenance flag between the calls, so the flag
// alone accounts for the opened page.
TEST_F(InWorldDialogsTest, TheMaintenanceCheckOpensTheInformationPageOnlyInMaintenance) {
  auto* views = new WebViews();
  ServiceLocator::Add<IWebViewManager>(views);
  proto::SystemInfo info;
  info.mutable_domains()->set_web("https://web.example.test");
  MaintenanceHandler handler{*views};
  auto normal = handler.ShowMaintenanceDialogIfNeededAsync(info, {}, 1800, 940);
  // No frame has run yet: the check must finish within the call itself, and Result may be read
  // only once it has.
  ASSERT_TRUE(normal.IsCompleted());
  EXPECT_FALSE(normal.Result());
  EXPECT_TRUE(views->opened.empty());

  info.set_ismaintenance(true);
  auto maintenance = handler.ShowMaintenanceDialogIfNeededAsync(info, {}, 1800, 940);
  ASSERT_TRUE(maintenance.IsCompleted());
  EXPECT_TRUE(maintenance.Result());
  // The address is the web domain from the system info followed by the information path, and the
  // size is the one passed in: 1800 and 940 become "1800x940".
  EXPECT_EQ(views->opened, (std::vector<std::string>{"https://web.example.test/qk2/information 1800x940"}));
  EXPECT_FALSE(handler.IsShowMaintenanceDialog().Value());
}

// Follows the whole approval path: the request survives an outside touch, Yes replaces it with the
// notice, the notice survives an outside touch too, and its main button opens the team page and
// closes it.
TEST_F(InWorldDialogsTest, LoginConfirmationIgnoresOutsideTouchesAndApprovalOpensTheNotice) {
  auto* confirm = Load<LoginConfirmDialog>();  // as the login-link service opens it
  ASSERT_NE(confirm, nullptr);
  // Load only creates the dialog, so the flow behind its buttons has to be wired before it is
  // shown and clicked.
  LoginConfirmFlow::Wire(*confirm, ServiceLocator::Get<DialogService>());
  confirm->Show();
  Settle();
  TouchOutside();
  Settle();
  EXPECT_TRUE(confirm->IsShowing());

  ui.Click(ui.FindByName("YesButton"));
  Settle();
  auto* notice = loader().GetLoadedDialog<LoginConfirmedDialog>();
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->IsShowing());
  // The answered request must be unloaded and not just hidden behind the notice.
  EXPECT_EQ(loader().GetLoadedDialog<LoginConfirmDialog>(), nullptr);
  TouchOutside();
  Settle();
  EXPECT_TRUE(notice->IsShowing());

  ui.Click(ui.FindByName("MainButton"));
  Settle();
  EXPECT_EQ(opened, (std::vector<std::string>{"https://team.example.test/select"}));
  EXPECT_EQ(loader().GetLoadedDialog<LoginConfirmedDialog>(), nullptr);
  // Show and close of each of the two, with the selection vibration.
  EXPECT_EQ(vibration->Calls(), std::vector<VibrationType>(4, VibrationType::Selection));
}

TEST_F(InWorldDialogsTest, TheNoticesMainButtonOfAnyOtherTypeOnlyCloses) {
  // Must precede Open, which builds the notice with this type. The team address is still set, so
  // an empty list of opened pages shows that the type decides and not a lack of an address.
  confirmedType = "close";
  auto* notice = Open<LoginConfirmedDialog>();
  ASSERT_NE(notice, nullptr);
  ui.Click(ui.FindByName("MainButton"));
  Settle();
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(loader().GetLoadedDialog<LoginConfirmedDialog>(), nullptr);
}

// Opening the account page leaves the notice up, and so does losing focus; only the return of
// focus closes it.
TEST_F(InWorldDialogsTest, TheMaintenanceNoticeClosesWhenTheAppComesBackAndSaysSoFirst) {
  auto* dialog = Open<MaintenanceDialog>();
  ASSERT_NE(dialog, nullptr);
  int closes = 0;
  // Counts the close notices, so that a dialog reporting its closing twice would fail as well.
  dialog->OnCloseSubject().Subscribe([&](engine::Unit) { ++closes; }).AddTo(*dialog);
  ui.Click(ui.FindByName("AccountButton"));
  EXPECT_EQ(opened, (std::vector<std::string>{"https://social.example.test/halvern"}));
  engine::Application::Instance().SetFocused(false);
  engine::testing::RunFrames(1);
  EXPECT_TRUE(dialog->IsShowing());
  engine::Application::Instance().SetFocused(true);
  engine::testing::RunFrames(1);
  // One frame after focus returns, the notice has been sent and the dialog no longer counts as
  // showing, but it is unloaded only when its closing animation is over, hence the Settle before
  // the last check.
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(dialog->IsShowing());
  Settle();
  EXPECT_EQ(loader().GetLoadedDialog<MaintenanceDialog>(), nullptr);
}

// Blocks user 777, then tries user 778 once while the dialog is moving and once while it is at
// rest. Both later calls must be refused without any effect on 778.
TEST_F(InWorldDialogsTest, BlockingDropsTheUsersRecordsAndIsIgnoredWhileTheDialogShows) {
  // Stands in for the online table and only notes which uids were told to leave.
  class Table final : public IOnlineUsersManager {
   public:
    std::vector<IOnlinePlayer*> OnlinePlayers() const override { return {}; }
    void Leave(uint32_t uid) override { removed.push_back(uid); }
    std::vector<uint32_t> removed;
  } table;
  auto user = std::make_shared<UserData>();
  user->SetUID(777);
  auto* dialog = Load<BlockedDialog>();
  ASSERT_NE(dialog, nullptr);
  // The receiver may be null because the blocked set is reached without one.
  EXPECT_TRUE(dialog->OpenDialog(*user, nullptr, &table));
  EXPECT_TRUE(ServiceLocator::Get<RoomSenderFilter>()->IsBlocked(777, 0));
  EXPECT_EQ(table.removed, (std::vector<uint32_t>{777}));

  auto other = std::make_shared<UserData>();
  other->SetUID(778);
  EXPECT_FALSE(dialog->OpenDialog(*other, nullptr, &table));  // still moving in
  Settle();
  EXPECT_FALSE(dialog->OpenDialog(*other, nullptr, &table));  // showing
  // Fails if OpenDialog were to block the user before checking whether the dialog is free.
  EXPECT_FALSE(ServiceLocator::Get<RoomSenderFilter>()->IsBlocked(778, 0));
  ui.Click(ui.FindByName("OkButton"));
  Settle();
  EXPECT_EQ(loader().GetLoadedDialog<BlockedDialog>(), nullptr);
}

// A Twitter service whose answers are steered by public flags and whose follows and logins are
// recorded. Its coroutines never suspend, so no test has to wait for a network reply.
class Twitter final : public ITwitterService {
 public:
  engine::Task<void> AuthorizeApplication() override { co_return; }
  engine::Task<TwitterUser> FetchUserAsync(std::string screenName, engine::CancellationToken) override {
    // Thrown inside the coroutine, so the failure travels through the returned task, as a failed
    // request would.
    if (failLookUp) throw engine::InvalidOperationException("no such account");
    // The markup in the name is deliberate: a test checks that it is shown as plain characters.
    // The icon address is left empty.
    co_return TwitterUser{"Halvern <b>Official</b>", screenName, ""};
  }
  engine::Task<std::optional<TwitterRelationship>> FetchRelationshipAsync(std::string, std::string) override {
    co_return TwitterRelationship{following};
  }
  engine::Task<bool> FollowAsync(std::string screenName) override {
    // Does not set `following`, so a dialog that turns to its followed state does so on the result
    // of this call and not on another relationship look-up.
    followed.push_back(screenName);
    co_return true;
  }
  bool IsAuthorized() const override { return authorized; }
  // The service's own login: the tokens following needs.
  engine::Task<bool> AuthorizeByURLScheme(engine::CancellationToken) override {
    logins.push_back("oauth1");
    // Only this login grants the authorization that IsAuthorized reports; the overload taking a
    // list of strings leaves it unset. The names put into `logins` show which of the two was used.
    authorized = true;
    co_return true;
  }
  bool IsAuthorizedV2() const override { return false; }
  engine::Task<bool> AuthorizeByURLScheme(std::vector<std::string>, engine::CancellationToken) override {
    logins.push_back("oauth2");
    co_return true;
  }
  std::vector<std::string> logins;
  bool authorized = false;
  bool following = false;
  bool failLookUp = false;
  std::vector<std::string> followed;
};

class TwitterFollowTest : public InWorldDialogsTest {
 protected:
  // Adds the Twitter fake and a signed-in user whose own account is "mika_hv". The repository has
  // to be initialised before its slot is used to set that name.
  void SetUp() override {
    InWorldDialogsTest::SetUp();
    ServiceLocator::Add<ITwitterService>(twitter);
    UserRepository::Init();
    ServiceLocator::Get<UserRepositorySlot>()->current->SetTwitterId("mika_hv");
  }
  // Calls the presenter's static entry point directly, without a room record, and keeps the task
  // alive until it completes. Returns null if the dialog could not be loaded, for the caller to
  // check.
  TwitterFollowRequestDialog* OpenFor(const std::string& account) {
    auto* dialog = Load<TwitterFollowRequestDialog>();
    if (!dialog) return nullptr;
    auto opening = TwitterFollowRequestPresenter::ShowAccountAsync(*dialog, account, Services());
    // EXPECT rather than ASSERT, because a GoogleTest ASSERT can only be used in a function
    // returning void.
    EXPECT_TRUE(engine::testing::RunUntil([&] { return opening.IsCompleted(); }, 100));
    Settle();
    return dialog;
  }
  // Reads the object's own active flag by its full path; the path must exist, as the result of
  // Find is used directly.
  bool Active(const char* name) { return ui.Find(std::string("UI/Canvas/TwitterFollowRequestDialog/Body/") + name)->IsActiveSelf(); }
  static TwitterFollowRequestPresenter::Services Services() {
    return {ServiceLocator::Get<DialogService>(), ServiceLocator::Get<AVPlayerService>(),
            ServiceLocator::Get<UserRepositorySlot>()};
  }

  Twitter* twitter = new Twitter();
};

// The fake reports no relationship, so the followed state can only come from the requested account
// being the user's own.
TEST_F(TwitterFollowTest, TheOwnAccountShowsAsFollowedAndNamesShowAsGiven) {
  auto* dialog = OpenFor("mika_hv");
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->IsShowing());
  EXPECT_TRUE(Active("Following"));
  EXPECT_FALSE(Active("FollowButton"));
  auto* handle = ui.Find("UI/Canvas/TwitterFollowRequestDialog/Body/Handle")->GetComponent<engine::Label>();
  auto* name = ui.Find("UI/Canvas/TwitterFollowRequestDialog/Body/Name")->GetComponent<engine::Label>();
  EXPECT_EQ(handle->visibleText(), "@mika_hv");
  // The tags must remain in the visible text: a name chosen by a user is not to be read as markup.
  EXPECT_EQ(name->visibleText(), "Halvern <b>Official</b>");
}

// Presses the same follow button twice. The first press finds no authorization and leads to the
// login dialog without following; the second, after the login, follows the account.
TEST_F(TwitterFollowTest, WithoutASignInFollowingOpensTheLoginAndWithOneItFollows) {
  OpenFor("halvern");
  EXPECT_TRUE(Active("FollowButton"));
  EXPECT_FALSE(Active("Following"));
  ui.Click(ui.Find("UI/Canvas/TwitterFollowRequestDialog/Body/FollowButton"));
  Settle();
  EXPECT_NE(loader().GetLoadedDialog<TwitterLoginDialog>(), nullptr);
  EXPECT_TRUE(twitter->followed.empty());
  // Its login is the one following needs: after it, the follow button follows.
  ui.Click(ui.FindByName("LoginButton"));
  Settle();
  // Exactly one login, and of the kind that sets `authorized`; the other kind would leave the
  // second press without authorization.
  EXPECT_EQ(twitter->logins, std::vector<std::string>{"oauth1"});
  EXPECT_EQ(loader().GetLoadedDialog<TwitterLoginDialog>(), nullptr) << "closed on success";
  ui.Click(ui.Find("UI/Canvas/TwitterFollowRequestDialog/Body/FollowButton"));
  Settle();
  EXPECT_EQ(twitter->followed, (std::vector<std::string>{"halvern"}));
  EXPECT_TRUE(Active("Following"));
  EXPECT_FALSE(Active("FollowButton"));
}

// The follow-request presenter, fed as the area's receiver feeds it.
class FollowRequestPresenterTest : public TwitterFollowTest {
 protected:
  // Builds a real receiver over a fake room channel and constructs the presenter by hand before
  // any frame runs, so its dependencies are in place when it starts.
  void SetUp() override {
    TwitterFollowTest::SetUp();
    ServiceLocator::Add<IRoomChannel>(new testing::FakeRoomChannel());
    receiver = std::make_unique<WSClientReceiver>(engine::FrameLoop::Current().GetPostTarget(),
        hv::testing::ReceiverCollaborators());
    presenterObject = engine::SceneObject::Create("FollowRequests");
    presenterObject->AddComponent<TwitterFollowRequestPresenter>()->Construct(
        ServiceLocator::Get<DialogService>(), ServiceLocator::Get<AVPlayerService>(),
        ServiceLocator::Get<UserRepositorySlot>(), receiver.get(), DeferredAppService<ITwitterService>{});
  }
  void TearDown() override {
    // The presenter holds a plain pointer to the receiver, so it is destroyed first, and the
    // services of the base fixture go last.
    engine::DestroyNow(presenterObject);
    receiver.reset();
    TwitterFollowTest::TearDown();
  }
  // Splices the payload unquoted into a record as its data, so it must itself be valid JSON:
  // {"twitterId": "halvern"} ends up as "data":{"twitterId": "halvern"}. The frames let the record
  // reach the presenter, and Settle lets an opened dialog finish moving in.
  void Request(const std::string& payload) {
    receiver->SendLocalMessage(R"({"ua":61,"uid":9,"time":5,"data":)" + payload + "}");
    engine::testing::RunFrames(2);
    Settle();
  }
  TwitterFollowRequestDialog* Shown() { return loader().GetLoadedDialog<TwitterFollowRequestDialog>(); }

  std::unique_ptr<WSClientReceiver> receiver;
  engine::SceneObject* presenterObject = nullptr;
};

TEST_F(FollowRequestPresenterTest, ARequestOpensTheDialogForItsAccountOnceAndABadRecordOpensNothing) {
  // The id is a number where a string is expected, so the record is dropped without opening a
  // dialog.
  Request(R"({"twitterId": 5})");
  EXPECT_EQ(Shown(), nullptr) << "a record that does not read";

  Request(R"({"twitterId": "halvern"})");
  ASSERT_NE(Shown(), nullptr);
  EXPECT_TRUE(Shown()->IsShowing());
  EXPECT_EQ(ui.Find("UI/Canvas/TwitterFollowRequestDialog/Body/Handle")->GetComponent<engine::Label>()->visibleText(),
            "@halvern");
  // A second request while one is open shows nothing new.
  Request(R"({"twitterId": "other"})");
  EXPECT_EQ(ui.Find("UI/Canvas/TwitterFollowRequestDialog/Body/Handle")->GetComponent<engine::Label>()->visibleText(),
            "@halvern");
}

// Makes the account look-up fail once, then repeats the same request with the fault removed. Since
// a dialog that is open swallows further requests, a leftover from the failure would show up as a
// second request without effect.
TEST_F(FollowRequestPresenterTest, AnOpeningThatFailsLeavesNoDialogBehindThatBlocksTheNext) {
  twitter->failLookUp = true;
  std::vector<std::string> failures;
  // Nobody awaits the opening that a record starts, so its exception can be seen only through this
  // global hook.
  const int watch = engine::UnobservedExceptions::Subscribe([&](const std::exception_ptr&) { failures.push_back("failed"); });
  Request(R"({"twitterId": "halvern"})");
  engine::testing::RunFrames(3);
  Settle();
  EXPECT_EQ(failures.size(), 1u) << "the failure goes to the global handler";
  // Either outcome is accepted, unloaded or merely hidden, as long as nothing is showing.
  EXPECT_TRUE(Shown() == nullptr || !Shown()->IsShowing());
  twitter->failLookUp = false;
  Request(R"({"twitterId": "halvern"})");
  ASSERT_NE(Shown(), nullptr);
  EXPECT_TRUE(Shown()->IsShowing());
  // The handler refers to the local list of failures and has to be removed before that list goes
  // out of scope.
  engine::UnobservedExceptions::Unsubscribe(watch);
}

// Uses the base fixture because it registers no ITwitterService. The presenter gets the same empty
// deferred service as in the other tests, so the lack of a registration is the only difference.
TEST_F(InWorldDialogsTest, FollowRequestsAreIgnoredWithoutATwitterIntegration) {
  ServiceLocator::Add<IRoomChannel>(new testing::FakeRoomChannel());
  WSClientReceiver receiver(engine::FrameLoop::Current().GetPostTarget(), hv::testing::ReceiverCollaborators());
  auto* object = engine::SceneObject::Create("FollowRequests");
  object->AddComponent<TwitterFollowRequestPresenter>()->Construct(
      ServiceLocator::Get<DialogService>(), ServiceLocator::Get<AVPlayerService>(),
      ServiceLocator::Get<UserRepositorySlot>(), &receiver, DeferredAppService<ITwitterService>{});
  receiver.SendLocalMessage(R"({"ua":61,"uid":9,"time":5,"data":{"twitterId":"halvern"}})");
  engine::testing::RunFrames(2);
  Settle();
  EXPECT_EQ(loader().GetLoadedDialog<TwitterFollowRequestDialog>(), nullptr);
  // Destroyed by hand while the receiver, a local that the presenter points to, still exists.
  engine::DestroyNow(object);
}

// The player-status presenter: a tap on a label opens that player's profile page.
class PlayerStatusPresenterTest : public InWorldDialogsTest {
 protected:
  // Supplies the web domain from which the profile addresses are built, and runs one frame so that
  // the presenter has started before a test sends clicks through the view.
  void SetUp() override {
    InWorldDialogsTest::SetUp();
    ServiceLocator::Add<IWebViewManager>(views);
    auto world = std::make_shared<proto::WorldInfoResponse>();
    world->mutable_systeminfo()->mutable_domains()->set_web("https://web.example.test");
    AreaInformationService::ApplyWorldInfoResponse(world);
    auto* object = engine::SceneObject::Create("PlayerStatus");
    view = object->AddComponent<PlayerStatusUIEventView>();
    object->AddComponent<PlayerStatusUIEventPresenter>()->Construct(ServiceLocator::Get<AVPlayerService>(),
                                                                 ServiceLocator::Get<IWebViewManager>(), view);
    engine::testing::RunFrames(1);
  }
  static std::shared_ptr<const IReaderUserData> User(int32_t id) {
    auto user = std::make_shared<UserData>();
    user->SetUserID(id);
    return user;
  }
  // Runs a frame after moving the pointer, so that the next click is judged by the new position.
  static void PointerAt(engine::Vector2 at) {
    engine::Input::State().SetMousePosition(at);
    engine::testing::RunFrames(1);
  }

  WebViews* views = new WebViews();
  PlayerStatusUIEventView* view = nullptr;
};

// A pointer resting at the centre of the screen counts as locked, and clicks are then ignored.
// Away from the centre, user 7001 leads to "profile?userId=7001" and user 42 to
// "profile?userId=42".
TEST_F(PlayerStatusPresenterTest, EitherLabelOpensItsPlayersProfileUnlessThePointerIsLockedAtTheCentre) {
  const engine::Vector2 centre{engine::Screen::width() / 2.f, engine::Screen::height() / 2.f};
  PointerAt({10, 10});
  view->OnClickedLocalPlayerStatusButton(User(7001));
  view->OnClickedOnlinePlayerStatusButton(User(42));
  EXPECT_EQ(views->opened, (std::vector<std::string>{"https://web.example.test/qk2/profile?userId=7001 1800x940",
                                                     "https://web.example.test/qk2/profile?userId=42 1800x940"}));
  views->opened.clear();
  // The centre has some tolerance: one unit off on both axes still counts as locked, while the
  // position tried afterwards, two units off on one axis, does not.
  for (const engine::Vector2 at : {centre, centre + engine::Vector2{1, -1}}) {
    PointerAt(at);
    view->OnClickedOnlinePlayerStatusButton(User(42));
  }
  EXPECT_TRUE(views->opened.empty()) << "a locked pointer taps no label";
  PointerAt(centre + engine::Vector2{2, 0});
  view->OnClickedOnlinePlayerStatusButton(User(42));
  EXPECT_EQ(views->opened.size(), 1u);
}

// Each "_normal" is cut out wherever it stands, not only before the file extension, so
// "a_normal/b_normal.png" becomes "a/b.png". An empty address stays empty.
TEST(TwitterIconAddressTest, TheSizeMarkIsDroppedEverywhere) {
  EXPECT_EQ(TwitterFollowRequestDialog::FullSizeIconAddress("https://pbs.example.test/p/abc_normal.jpg"),
            "https://pbs.example.test/p/abc.jpg");
  EXPECT_EQ(TwitterFollowRequestDialog::FullSizeIconAddress("https://x.test/a_normal/b_normal.png"),
            "https://x.test/a/b.png");
  EXPECT_EQ(TwitterFollowRequestDialog::FullSizeIconAddress(""), "");
}

}  // namespace
}  // namespace hv
