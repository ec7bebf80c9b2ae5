/*
 * Runs the profile dialog from its registered templates against the development server, checking
 * both what the dialog shows and which requests it sends. The fixture first gives a signed-up user
 * a known profile, then builds the UI and registers the templates, so each fixture test starts
 * from the same values. A test opens the dialog, drives it through the UI driver or its fields,
 * and then compares slot looks, request counts, the last request body or the profile read back
 * from the server. Since replies arrive in real time, tests poll with RunUntilReal, while
 * AdvanceSeconds lets motions play.
 */
#include "Core/Views/Profile/ProfileDialog.h"

#include "Base/DebugMenu/DebugMenuService.h"
#include "Core/Presenters/Profile/OpenProfileDialog.h"
#include "Core/Presenters/Profile/ProfileDialogPresenter.h"
#include "Core/Repositories/UserRepository.h"
#include "Core/Service/User/SessionTestSupport.h"
#include "Core/Service/User/UserAccountEmailService.h"
#include "Core/Service/User/UserProfileService.h"
#include "Core/Service/User/UuidService.h"
#include "Core/Views/ApiErrorHandlerDialog.h"
#include "Core/Views/MessageDialogJP.h"
#include "Core/Views/Profile/AccountDialogTemplates.h"
#include "Core/Views/Profile/VerifyDialog.h"
#include "Core/Views/Profile/VerifyReserveDialog.h"
#include "Core/Views/Profile/VerifyResultDialog.h"
#include "View/UI/DialogService.h"
#include "View/UI/DialogTemplates.h"

#include "engine/App/Application.h"
#include "engine/Assets/AssetRegistry.h"
#include "engine/UI/InputField.h"
#include "engine/UI/UiTestDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace hv {
namespace {

using namespace hv::testing;
using namespace hv::dialog_templates;
using devserver::Json;
using Slot = UserAccountEmailService::EmailSlot;

// The profile dialog with the app's own templates, against the development server,
// signed in as "Mika" with a profile to show.
class ProfileDialogTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    UserRepository::Init();
    Await(AreaInformationService::GetUserInfo());
    UserRepository::GetInstance()->SetUsername("Mika");
    Await(AreaInformationService::Signup(2000, 4));
    Await(UserProfileService::UploadUserProfile(std::nullopt, std::string("Oslo"), std::string("hello")));
    // The first test expects this code, the name, the location and the bio set here to appear in
    // the fields, so changing one means changing both places.
    Await(UserProfileService::RequestUserCodeChange("MIKA0"));

    BuildUIRoot();
    Register("ProfileDialog", account_dialogs::BuildProfileDialog);
    Register("VerifyReserveDialog", account_dialogs::BuildVerifyReserveDialog);
    Register("VerifyDialog", account_dialogs::BuildVerifyDialog);
    Register("VerifyResultDialog", account_dialogs::BuildVerifyResultDialog);
    Register("ApiErrorHandlerDialog", account_dialogs::BuildApiErrorHandlerDialog);
    Register("MessageDialogJP", [](engine::SceneObject* p) {
      return BuildDialog<MessageDialogJP>(p, "MessageDialogJP", WireMessage<MessageDialogJP>);
    });
    // Copies the entries gathered by the Register calls above. A dialog registered after this line
    // would have a template but no entry in the master.
    nlohmann::json master = {{"settings", nlohmann::json::object()}, {"dialogs", masterEntries_}};
    engine::AssetRegistry::Instance().RegisterAsset("Dialog/DialogMaster", std::make_shared<nlohmann::json>(master));
    // Errors from tasks nobody awaited land in failures_ as text, where a test can assert that
    // there were none.
    unobserved_ = engine::UnobservedExceptions::Subscribe(
        [this](const std::exception_ptr& e) { failures_.push_back(engine::ExceptionMessage(e)); });
  }
  void TearDown() override {
    // Leaves time for work a test started to finish while the exception callback is still
    // subscribed. The callback captures this fixture, so it has to be removed before the fixture
    // goes away.
    engine::testing::AdvanceSeconds(1.0);
    engine::UnobservedExceptions::Unsubscribe(unobserved_);
    // The application object is shared by the tests, and the outside-touch test switches its focus
    // off, even when it stops early on a failed assertion.
    engine::Application::Instance().SetFocused(true);
    SessionFixture::TearDown();
  }

  void Register(const std::string& name, std::function<engine::SceneObject*(engine::SceneObject*)> build) {
    // The template path and the Asset value of the master entry must be the same string:
    // "VerifyDialog" gives "Dialogs/VerifyDialog" in both.
    engine::AssetRegistry::Instance().RegisterTemplate("Dialogs/" + name, std::move(build));
    masterEntries_.push_back({{"dialogName", name}, {"Asset", "Dialogs/" + name}});
  }

  // Links and verifies `address` on the server, as a finished verification leaves it.
  void VerifyOnServer(const std::string& address, Slot slot) {
    // A failed ASSERT leaves only this helper, not the calling test, which then goes on with an
    // address that is not verified.
    ASSERT_TRUE(Await(UserAccountEmailService::Connect(address, slot)).success());
    ASSERT_TRUE(Await(UserAccountEmailService::Reserve(address)).success());
    // The code is dereferenced without a check, so Reserve must have succeeded first for the
    // server to have one for this address.
    ASSERT_TRUE(Await(UserAccountEmailService::Confirm(address, *Server().LatestLoginCode(address),
                                                       UuidService::GetUuid()))
                    .success());
  }

  // Looks a dialog up by its type's name and returns null when it is not on screen, which makes it
  // usable inside polling conditions.
  template <class T>
  T* Find() {
    engine::SceneObject* o = nullptr;
    // The driver reports a missing object by throwing. While polling, absence is an ordinary
    // answer, so it becomes null here.
    try {
      o = ui.FindByName(DialogType::Of<T>().Name());
    } catch (const std::exception&) {
      return nullptr;
    }
    return o ? o->GetComponent<T>() : nullptr;
  }
  template <class T>
  T* WaitFor() {
    // A timeout is recorded as a failure without stopping the test, so callers still check the
    // returned pointer before using it.
    EXPECT_TRUE(engine::testing::RunUntilReal([&] { return Find<T>() != nullptr && Find<T>()->IsShowing(); }));
    engine::testing::AdvanceSeconds(0.5);  // the show motion
    // Looked up again because the dialog may have gone during the half second above.
    return Find<T>();
  }
  // Opened as the app opens it, and run until its profile read has filled it.
  ProfileDialog* Open() {
    auto loading = ServiceLocator::Get<DialogService>()->LoadDialogAsync<ProfileDialog>(nullptr, {});
    ProfileDialog* dialog = Await(loading);
    EXPECT_NE(dialog, nullptr);
    if (dialog == nullptr) return nullptr;
    dialog->Show();
    // Tracks the dialog across the wait: if it is destroyed meanwhile, the condition ends at once
    // and Open returns null instead of a dangling pointer.
    engine::Ref<ProfileDialog> ref(dialog);
    // Filled, or refused (the refusal's note is shown).
    EXPECT_TRUE(engine::testing::RunUntilReal([&] { return !ref || Read(ref.Get()) || !shown_.empty(); }));
    engine::testing::AdvanceSeconds(0.5);
    return ref.Get();
  }
  // The presenter sits on the same scene object as the dialog, which lets tests call it directly
  // or inspect its data.
  static ProfileDialogPresenter* PresenterOf(ProfileDialog* dialog) {
    return dialog->owner()->GetComponent<ProfileDialogPresenter>();
  }
  // True once the presenter holds a profile. It stays false after a refused read, which is why
  // Open also accepts a shown note.
  static bool Read(ProfileDialog* dialog) { return PresenterOf(dialog)->UserProfileData().has_value(); }
  // Closes and waits until the server has logged the sends of the close.
  // Closes, then waits for the close's profile update to reach the server, or long
  // enough to be sure none comes.
  void CloseAndSettle(ProfileDialog* dialog) {
    // Counted before Close, so an update that reaches the server during the half second below is
    // still seen as new.
    const int updates = CountOf("UserProfileUpdateRequest");
    dialog->Close();
    engine::testing::AdvanceSeconds(0.5);
    // The result is ignored on purpose: running into the 1.5 second limit is the expected outcome
    // when no update is sent, and the tests compare the counts themselves.
    engine::testing::RunUntilReal([&] { return CountOf("UserProfileUpdateRequest") > updates; },
                                  std::chrono::milliseconds(1500));
  }

  engine::InputField* Field(const std::string& name) { return ui.FindByName(name)->GetComponent<engine::InputField>(); }
  // A part of the open profile dialog, shown or hidden (the driver finds only shown ones).
  bool Active(const std::string& name) {
    const engine::Transform& root = Find<ProfileDialog>()->transform();
    // Searches the profile tab first and the dialog body second. For "ProfileTab" itself the first
    // path, Body/ProfileTab/ProfileTab, does not exist, so the second, Body/ProfileTab, finds it.
    engine::Transform* part = root.Find("Body/ProfileTab/" + name);
    if (part == nullptr) part = root.Find("Body/" + name);
    // A misspelled or moved part must fail loudly, since returning false would pass as a hidden
    // part.
    if (part == nullptr) throw std::runtime_error("no part " + name);
    // Reads the part's own flag, so a part switched on inside a hidden tab still counts as active.
    return part->owner()->IsActiveSelf();
  }
  // The five elements of slot n: verified mark, not-verified mark, verify and disconnect
  // buttons, and whether the field is editable.
  std::vector<bool> SlotLook(int n) {
    // The slot number is appended to each part's name, so slot 2 reads MailVerified2, MailInvalid2
    // and so on. The last value is the negated read-only flag: true means the user can type.
    const std::string s = std::to_string(n);
    return {Active("MailVerified" + s), Active("MailInvalid" + s), Active("MailVerifyButton" + s),
            Active("MailDisconnectButton" + s), !Field("MailAddressField" + s)->readOnly()};
  }
  // These three looks follow the element order of SlotLook. An empty slot shows no mark and no
  // button, only an editable field.
  const std::vector<bool> kEmpty{false, false, false, false, true};
  // Text that is not verified yet brings up the not-verified mark and the verify button, and the
  // field stays editable.
  const std::vector<bool> kUnverified{false, true, true, false, true};
  // A verified address locks its field; it can be disconnected but not verified again.
  const std::vector<bool> kVerified{true, false, false, true, false};

  // The body of the latest profile update that reached the server. A field left out of the request
  // is missing here, which is different from being sent empty.
  Json Profile() { return LastData("UserProfileUpdateRequest"); }
  // Asks the server for the profile it now holds, so a test can check the stored result and not
  // just the request.
  Json ServerProfile() {
    proto::UserProfileGetResponse profile = Await(UserProfileService::GetProfileInfoAsync());
    return {{"bio", profile.userinfo().bio()},
            {"location", profile.userinfo().location()},
            {"userCode", profile.userinfo().usercode()},
            {"userName", profile.userinfo().username()}};
  }

  // Grows with each Register call and is read once, when SetUp builds the dialog master.
  std::vector<nlohmann::json> masterEntries_;
  engine::UiTestDriver ui;
  // Handle of the exception subscription, needed by TearDown to remove it.
  int unobserved_ = 0;
  std::vector<std::string> failures_;
};

// Checks the placement rule alone, without a dialog or server: an entry takes the slot it names if
// that is free, and leftover entries fill the remaining slots in list order.
TEST(ProfileDialogPlacementTest, AddressesGoToTheirOwnSlotAndTheRestFillFreeOnesInListOrder) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, int>> entries;  // address, slot
    std::pair<std::string, std::string> shown;        // "" for an empty slot
  };
  // In the last case "a" takes slot 1, "b" finds it taken and moves to the free slot 2. With three
  // entries "a" and "b" fill both slots, so "c", which also asks for slot 1, is not shown.
  const Case cases[] = {
      {"none", {}, {"", ""}},
      {"slot 2 alone", {{"b", 2}}, {"", "b"}},
      {"listed out of order", {{"b", 2}, {"a", 1}}, {"a", "b"}},
      {"three entries: two are shown", {{"a", 1}, {"b", 2}, {"c", 1}}, {"a", "b"}},
      {"no slot numbers: list order", {{"a", 0}, {"b", 0}, {"c", 0}}, {"a", "b"}},
      {"a slot taken twice", {{"a", 1}, {"b", 1}}, {"a", "b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    proto::ConnectedInfo connected;
    for (const auto& [address, slot] : c.entries) {
      auto* entry = connected.add_email();
      entry->set_email(address);
      entry->set_slot(slot);
    }
    const auto placed = ProfileDialog::PlaceAddresses(connected);
    // A slot without an address is a null pointer, read here as the empty text the cases use.
    auto text = [](const proto::ConnectedEmail* e) { return e ? e->email() : std::string(); };
    EXPECT_EQ(std::make_pair(text(placed[0]), text(placed[1])), c.shown);
  }
}

TEST_F(ProfileDialogTest, EditedFieldsReachTheServerOnCloseAndOnlyTheChangedOnesAreSent) {
  ProfileDialog* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(Field("UserCodeField")->text(), "MIKA0");
  EXPECT_EQ(Field("ProfileTextField")->text(), "hello");
  EXPECT_EQ(Field("LocationField")->text(), "Oslo");
  EXPECT_EQ(Field("NameField")->text(), "Mika");

  Field("ProfileTextField")->SetText("");  // an emptied bio is sent, as an empty text
  Field("UserCodeField")->SetText("MIKA1");
  Field("LocationField")->SetText("Bergen");
  Field("LocationField")->SetText("Oslo");  // back as read: not sent
  // SetUp already sent a profile update of its own, so the tests compare against a count taken
  // just before the close.
  const int updates = CountOf("UserProfileUpdateRequest");
  CloseAndSettle(dialog);

  EXPECT_EQ(CountOf("UserProfileUpdateRequest"), updates + 1);
  // The location was changed and then restored, and the name was never touched, so both must be
  // absent from the body, while the emptied bio must be present as "".
  Json sent = Profile();
  EXPECT_EQ(sent["bio"], "");
  EXPECT_FALSE(sent.contains("location"));
  EXPECT_FALSE(sent.contains("userName"));

  // Covers all four fields: the two edited ones carry their new values, and the two that were not
  // sent must have kept their old ones.
  const Json expected = {{"bio", ""}, {"location", "Oslo"}, {"userCode", "MIKA1"}, {"userName", "Mika"}};
  // The code change and the update travel side by side.
  EXPECT_TRUE(engine::testing::RunUntilReal([&] { return ServerProfile() == expected; })) << ServerProfile().dump();
  EXPECT_EQ(LastData("UserCodeChangeRequest")["newUserCode"], "MIKA1");
  EXPECT_TRUE(failures_.empty());
}

// Closing without edits still produces an update, but one that names no profile field. The
// language goes with it, and an unchanged user code causes no request.
TEST_F(ProfileDialogTest, AnUnchangedCloseSendsOneBareUpdateAndNoCodeChange) {
  ProfileDialog* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  const int updates = CountOf("UserProfileUpdateRequest");
  const int codes = CountOf("UserCodeChangeRequest");
  CloseAndSettle(dialog);
  EXPECT_EQ(CountOf("UserProfileUpdateRequest"), updates + 1);
  Json sent = Profile();
  for (const char* absent : {"bio", "location", "userName"}) EXPECT_FALSE(sent.contains(absent)) << absent;
  EXPECT_EQ(sent["lang"], "en");
  EXPECT_EQ(CountOf("UserCodeChangeRequest"), codes);
}

TEST_F(ProfileDialogTest, AProfileThatCouldNotBeReadSendsNothingOnClose) {
  // Replaced before Open, so the dialog's own read fails and the presenter has no profile to
  // compare the fields with.
  ApiParameter::SetValue(ApiParameter::AtokenKey, "made-up");  // the read is refused
  ProfileDialog* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(Read(dialog));
  // With no profile read, this text cannot be told from a real edit. Sending it could overwrite a
  // bio the user never saw.
  Field("ProfileTextField")->SetText("typed over nothing");
  const int updates = CountOf("UserProfileUpdateRequest");
  const int codes = CountOf("UserCodeChangeRequest");
  CloseAndSettle(dialog);
  EXPECT_EQ(CountOf("UserProfileUpdateRequest"), updates);
  EXPECT_EQ(CountOf("UserCodeChangeRequest"), codes);
}

TEST_F(ProfileDialogTest, SlotsFollowTheServersSlotsTypingAndUnlinking) {
  // Slot 2 verified, slot 1 empty: the address is shown, and unlinked, as slot 2.
  VerifyOnServer("two@example.test", Slot::Second);
  ProfileDialog* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(Field("MailAddressField2")->text(), "two@example.test");
  EXPECT_EQ(SlotLook(2), kVerified);
  EXPECT_EQ(SlotLook(1), kEmpty);
  EXPECT_FALSE(Active("MailWarning"));
  // The local user data must hold the address now, or the check after the unlink that it is empty
  // would prove nothing.
  ASSERT_EQ(UserRepository::GetInstance()->UserData()->Email()->size(), 1u);

  // A single character is enough to turn an empty slot into an unverified one, and clearing the
  // text turns it back.
  ui.Type(ui.FindByName("MailAddressField1"), "o");
  EXPECT_EQ(SlotLook(1), kUnverified);
  Field("MailAddressField1")->SetText("");
  EXPECT_EQ(SlotLook(1), kEmpty);

  ui.Click(ui.FindByName("MailDisconnectButton2"));
  // The field is emptied in response to the unlink, so the test polls for it instead of checking
  // right after the click.
  EXPECT_TRUE(engine::testing::RunUntilReal([&] { return Field("MailAddressField2")->text().empty(); }));
  // The only linked address is first in the list but sits in slot 2; the request has to carry the
  // slot, not the list position.
  EXPECT_EQ(LastData("UserAccountEmailDisconnectRequest")["slot"], 2);
  EXPECT_EQ(SlotLook(2), kEmpty);
  EXPECT_TRUE(Active("MailWarning"));
  EXPECT_TRUE(UserRepository::GetInstance()->UserData()->Email()->empty());
  EXPECT_TRUE(shown_.empty());
}

TEST_F(ProfileDialogTest, AConfirmedCodeLinksTheTypedAddressAndRefreshesTheDialog) {
  ProfileDialog* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(Active("MailWarning"));
  ui.Type(ui.FindByName("MailAddressField1"), "mika@example.test");
  ui.Click(ui.FindByName("MailVerifyButton1"));
  VerifyReserveDialog* reserve = WaitFor<VerifyReserveDialog>();
  ASSERT_NE(reserve, nullptr);
  // One press links both slots, so two requests are expected: slot 1 with the typed address, and
  // slot 2, which is the last one seen, with an empty text.
  EXPECT_TRUE(engine::testing::RunUntilReal([&] { return CountOf("UserAccountEmailConnectRequest") == 2; }));
  EXPECT_EQ(LastData("UserAccountEmailConnectRequest")["email"], "");  // the empty slot goes too
  EXPECT_EQ(LastData("UserAccountEmailConnectRequest")["slot"], 2);
  engine::testing::AdvanceSeconds(0.2);
  // The loading image has to be off again once both links are answered.
  EXPECT_FALSE(reserve->transform().Find("Body/Loading")->owner()->IsActiveSelf());
  EXPECT_TRUE(shown_.empty());  // the empty slot's link is no error

  ui.Click(ui.FindByName("SendButton"));
  ASSERT_NE(WaitFor<VerifyDialog>(), nullptr);
  // The code exists by now, because the code dialog opens only after the server has accepted the
  // reserve request.
  ui.Type(ui.FindByName("CodeField"), *Server().LatestLoginCode("mika@example.test"));
  ui.Click(ui.FindByName("CodeConfirmButton"));
  ASSERT_NE(WaitFor<VerifyResultDialog>(), nullptr);
  ui.Click(ui.FindByName("ResultConfirmButton"));
  // Acknowledging the result closes the chain of dialogs and makes the profile dialog read its
  // slots again, which turns slot 1 into a verified one.
  EXPECT_TRUE(engine::testing::RunUntilReal([&] { return SlotLook(1) == kVerified; }));
  engine::testing::AdvanceSeconds(0.5);
  EXPECT_EQ(Find<VerifyReserveDialog>(), nullptr);
  EXPECT_FALSE(Active("MailWarning"));
  EXPECT_TRUE(dialog->IsShowing());
}

TEST_F(ProfileDialogTest, ARefusedUnlinkShowsTheErrorDialogAndAnEmptySlotSendsNothing) {
  VerifyOnServer("one@example.test", Slot::First);
  ProfileDialog* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  // Called on the presenter directly because an empty slot has no disconnect button to click.
  Await(PresenterOf(dialog)->DisconnectEmailAddress("", Slot::Second));
  EXPECT_EQ(CountOf("UserAccountEmailDisconnectRequest"), 0);

  // Replaced only after the dialog was filled, so the profile is on screen and just the unlink is
  // refused.
  ApiParameter::SetValue(ApiParameter::AtokenKey, "made-up");
  ui.Click(ui.FindByName("MailDisconnectButton1"));
  ASSERT_NE(WaitFor<ApiErrorHandlerDialog>(), nullptr);
  EXPECT_EQ(CountOf("UserAccountEmailDisconnectRequest"), 1);
  EXPECT_EQ(shown_.size(), 1u);  // the server's note, through the request layer
  // A refusal must leave the slot as it was, since the address is still linked on the server.
  EXPECT_EQ(SlotLook(1), kVerified);
  EXPECT_EQ(Field("MailAddressField1")->text(), "one@example.test");
}

TEST_F(ProfileDialogTest, AnOutsideTouchClosesOnlyWhileTheAppHasFocus) {
  ProfileDialog* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  // A tap that closes the dialog may also destroy it, so the reference is checked before the raw
  // pointer is used.
  engine::Ref<ProfileDialog> ref(dialog);
  engine::Application::Instance().SetFocused(false);
  // The same point is tapped three times while one condition changes at a time: no focus, then
  // focus with closing switched off, then both allowed. Only the last tap may close the dialog.
  ui.TapAt({540, 1800});
  engine::testing::AdvanceSeconds(0.5);
  ASSERT_TRUE(ref);
  EXPECT_TRUE(dialog->IsShowing());
  dialog->IsOutsideTouchCloseEnabled = false;  // as the icon editor switches it
  engine::Application::Instance().SetFocused(true);
  ui.TapAt({540, 1800});
  engine::testing::AdvanceSeconds(0.5);
  ASSERT_TRUE(ref);
  EXPECT_TRUE(dialog->IsShowing());
  dialog->IsOutsideTouchCloseEnabled = true;
  ui.TapAt({540, 1800});
  engine::testing::AdvanceSeconds(0.5);
  // Either outcome counts as closed: the object is gone, or it exists but is no longer showing.
  EXPECT_TRUE(!ref || !ref->IsShowing());
}

TEST_F(ProfileDialogTest, TheOpenerShowsOneDialogOnItsPhotoTab) {
  auto* screen = MakeRect("Screen", ui.FindByName("Canvas"));
  auto* button = MakeButton("OpenProfileButton", screen, {0, -800});
  auto* opener = screen->AddComponent<OpenProfileDialog>();
  opener->openPhotoTab = true;
  opener->SetOpenProfileButton(button);
  engine::testing::AdvanceSeconds(0.1);
  ui.Click(ui.FindByName("OpenProfileButton"));
  // The second press must not start another dialog; the count below checks that one exists.
  ui.Click(ui.FindByName("OpenProfileButton"));  // while the first one loads or shows
  ProfileDialog* dialog = WaitFor<ProfileDialog>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->PhotoTab()->IsActiveSelf());
  EXPECT_FALSE(Active("ProfileTab"));
  int dialogs = 0;
  const engine::Transform& canvas = ui.FindByName("Canvas")->transform();
  // Counts the direct children of the canvas that carry a ProfileDialog, adding 1 for each match,
  // so hidden ones are included too.
  for (int i = 0; i < canvas.childCount(); ++i) dialogs += canvas.GetChild(i)->owner()->GetComponent<ProfileDialog>() != nullptr;
  EXPECT_EQ(dialogs, 1);
  ui.Click(ui.FindByName("ProfileTabButton"));
  EXPECT_TRUE(Active("ProfileTab"));
  EXPECT_FALSE(dialog->PhotoTab()->IsActiveSelf());
}

// Builds no screen and no opener button, so the debug page has to open the dialog without them.
TEST_F(ProfileDialogTest, TheDebugPageOpensTheDialogWhereverTheUserIs) {
  OpenProfileDialog::AddDebugMenu();
  auto* menu = ServiceLocator::Get<DebugMenuService>();
  const std::vector<std::string> names = menu->GetDebugMenuNames();
  auto page = std::find(names.begin(), names.end(), OpenProfileDialog::DebugPageName);
  ASSERT_NE(page, names.end());
  // Pages are addressed by their position in the name list, so the distance from the start is the
  // index to ask for.
  auto items = menu->GetDebugMenuItems(static_cast<int>(page - names.begin()));
  ASSERT_EQ(items.size(), 2u);
  // The second of the two items opens the dialog on its photo tab; the cast is needed to reach its
  // action.
  std::static_pointer_cast<DebugMenu::Item>(items[1])->action();
  ProfileDialog* dialog = WaitFor<ProfileDialog>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->PhotoTab()->IsActiveSelf());
}

TEST_F(ProfileDialogTest, ANameEditedInTheDialogIsKeptAndSentEvenWhenUnchanged) {
  ProfileDialog* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  // Cleared first so that the typed text makes up the whole name.
  Field("NameField")->SetText("");
  ui.Type(ui.FindByName("NameField"), "Hana");
  ui.PressReturn();
  // Return commits the name at once: the local user data and the stored parameter have it before
  // the server has been polled.
  EXPECT_EQ(UserRepository::GetInstance()->UserData()->Username(), "Hana");
  EXPECT_EQ(ApiParameter::GetValue(ApiParameter::UnameKey), "Hana");
  EXPECT_TRUE(engine::testing::RunUntilReal([&] { return ServerProfile()["userName"] == "Hana"; }));
  Json sent = Profile();
  EXPECT_FALSE(sent.contains("bio"));
  EXPECT_FALSE(sent.contains("location"));

  // Pressing Return again without typing must send the same name once more, unlike a close, which
  // leaves an unchanged name out.
  const int updates = CountOf("UserProfileUpdateRequest");
  ui.Click(ui.FindByName("NameField"));
  ui.PressReturn();
  EXPECT_TRUE(engine::testing::RunUntilReal([&] { return CountOf("UserProfileUpdateRequest") == updates + 1; }));
  EXPECT_EQ(Profile()["userName"], "Hana");
}

}  // namespace
}  // namespace hv
