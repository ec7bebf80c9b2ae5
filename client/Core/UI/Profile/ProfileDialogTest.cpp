/*
 * Compiles the fixture's members and tests address placement, the opener button and the debug
 * page. Set-up signs a user up on the development server, gives that user a profile and registers
 * the dialog templates, so that a test can open the dialog through DialogService as the app does.
 * Helpers then run frames until the dialog or the server has reached the awaited state. Templates
 * have to be registered before the dialog master is built from their entries.
 */
#include "Core/UI/Profile/ProfileDialogTestSupport.h"

#include "Base/DebugMenu/DebugMenuService.h"
#include "Core/UI/Profile/OpenProfileDialog.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace hv::testing {

using namespace hv::dialog_templates;

// The fixture of ProfileDialogTestSupport.h.
ProfileDialogTest::ProfileDialogTest() : SessionFixture(hv::BindCoreServices) {}
ProfileDialogTest::~ProfileDialogTest() = default;

// The server calls run in order, each awaited: the user is signed up before the profile is
// written. Tests start with location "Oslo", bio "hello" and user code "MIKA0".
void ProfileDialogTest::SetUp() {
  SessionFixture::SetUp();
  UserRepository::Init();
  Await(AreaInformationService::GetUserInfo());
  ServiceLocator::Get<UserRepositorySlot>()->current->SetUsername("Mika");
  Await(AreaInformationService::Signup(2000, 4));
  Await(UserProfileService::UploadUserProfile(std::nullopt, std::string("Oslo"), std::string("hello")));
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
  // The entries are copied into the master here, so a dialog registered later in a test would be
  // missing from it.
  nlohmann::json master = {{"settings", nlohmann::json::object()}, {"dialogs", masterEntries_}};
  engine::AssetRegistry::Instance().RegisterAsset("Dialog/DialogMaster", std::make_shared<nlohmann::json>(master));
  // Tasks started with Forget have no caller to receive their exceptions; these are collected in
  // failures_ for the tests to look at.
  unobserved_ = engine::UnobservedExceptions::Subscribe(
      [this](const std::exception_ptr& e) { failures_.push_back(engine::ExceptionMessage(e)); });
}

void ProfileDialogTest::TearDown() {
  // Gives tasks still running a second to finish while their exceptions are still being collected.
  engine::testing::AdvanceSeconds(1.0);
  engine::UnobservedExceptions::Unsubscribe(unobserved_);
  // The application object is shared by all tests, so a test that took the focus away must not
  // leave it so for the next.
  engine::Application::Instance().SetFocused(true);
  SessionFixture::TearDown();
}

void ProfileDialogTest::Register(const std::string& name,
                                 std::function<engine::SceneObject*(engine::SceneObject*)> build) {
  // The template path and the master's Asset entry must be the same text: "VerifyDialog" gives
  // "Dialogs/VerifyDialog" in both.
  engine::AssetRegistry::Instance().RegisterTemplate("Dialogs/" + name, std::move(build));
  masterEntries_.push_back({{"dialogName", name}, {"Asset", "Dialogs/" + name}});
}

// Linking, reserving and confirming go in this order, since the confirmation needs the code that
// the server made for the address. A failed assertion leaves only this helper, not the calling
// test.
void ProfileDialogTest::VerifyOnServer(const std::string& address, Slot slot) {
  auto* emails = hv::ServiceLocator::Get<hv::UserAccountEmailService>();
  ASSERT_TRUE(Await(emails->Connect(address, slot)).success());
  ASSERT_TRUE(Await(emails->Reserve(address)).success());
  ASSERT_TRUE(
      Await(emails->Confirm(address, *Server().LatestLoginCode(address), UuidService::GetUuid()))
          .success());
}

ProfileDialog* ProfileDialogTest::Open() {
  auto loading = ServiceLocator::Get<DialogService>()->LoadDialogAsync<ProfileDialog>(nullptr, {});
  ProfileDialog* dialog = Await(loading);
  EXPECT_NE(dialog, nullptr);
  if (dialog == nullptr) return nullptr;
  dialog->Show();
  // The dialog may be destroyed while frames run, so it is watched through a Ref, and the caller
  // gets null if it has gone.
  engine::Ref<ProfileDialog> ref(dialog);
  // Filled, or refused (the refusal's note is shown).
  EXPECT_TRUE(engine::testing::RunUntilReal([&] { return !ref || Read(ref.Get()) || !shown_.empty(); }));
  engine::testing::AdvanceSeconds(0.5);
  return ref.Get();
}

ProfileDialogPresenter* ProfileDialogTest::PresenterOf(ProfileDialog* dialog) {
  return dialog->owner()->GetComponent<ProfileDialogPresenter>();
}

bool ProfileDialogTest::Read(ProfileDialog* dialog) { return PresenterOf(dialog)->UserProfileData().has_value(); }

void ProfileDialogTest::CloseAndSettle(ProfileDialog* dialog) {
  // Counted before the close, so that an update sent at once is not missed. The wait's result is
  // ignored, because a close without an update is a valid outcome.
  const int updates = CountOf("UserProfileUpdateRequest");
  dialog->Close();
  engine::testing::AdvanceSeconds(0.5);
  engine::testing::RunUntilReal([&] { return CountOf("UserProfileUpdateRequest") > updates; },
                                std::chrono::milliseconds(1500));
}

engine::InputField* ProfileDialogTest::Field(const std::string& name) {
  return ui.FindByName(name)->GetComponent<engine::InputField>();
}

// Looks inside the profile tab first, then directly under the body: "MailVerified1" is found by
// the first path, "ProfileTab" itself by the second. It tells the part's own flag, so a part in a
// hidden tab can still count as active.
bool ProfileDialogTest::Active(const std::string& name) {
  const engine::Transform& root = Find<ProfileDialog>()->transform();
  engine::Transform* part = root.Find("Body/ProfileTab/" + name);
  if (part == nullptr) part = root.Find("Body/" + name);
  if (part == nullptr) throw std::runtime_error("no part " + name);
  return part->owner()->IsActiveSelf();
}

// The order must match kEmpty, kUnverified and kVerified. The last element is the opposite of
// readOnly, so true means that the address can be edited.
std::vector<bool> ProfileDialogTest::SlotLook(int n) {
  const std::string s = std::to_string(n);
  return {Active("MailVerified" + s), Active("MailInvalid" + s), Active("MailVerifyButton" + s),
          Active("MailDisconnectButton" + s), !Field("MailAddressField" + s)->readOnly()};
}

// What the last update request carried, whereas ServerProfile asks the server what it now holds.
devserver::Json ProfileDialogTest::Profile() { return LastData("UserProfileUpdateRequest"); }

devserver::Json ProfileDialogTest::ServerProfile() {
  proto::UserProfileGetResponse profile = Await(UserProfileService::GetProfileInfoAsync());
  return {{"bio", profile.userinfo().bio()},
          {"location", profile.userinfo().location()},
          {"userCode", profile.userinfo().usercode()},
          {"userName", profile.userinfo().username()}};
}

namespace {

// An entry whose slot is 0 or already taken goes to a free slot. With a and b both asking for slot
// 1, a keeps it and b moves to slot 2; a third entry finds no room and is dropped.
TEST(ProfileDialogPlacementTest, AddressesGoToTheirOwnSlotAndTheRestFillFreeOnesInListOrder) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, int>> entries;  // address, slot
    std::pair<std::string, std::string> shown;        // "" for an empty slot
  };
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
    // An empty slot is a null pointer, turned into "" to compare with the table.
    auto text = [](const proto::ConnectedEmail* e) { return e ? e->email() : std::string(); };
    EXPECT_EQ(std::make_pair(text(placed[0]), text(placed[1])), c.shown);
  }
}

TEST_F(ProfileDialogTest, TheOpenerShowsOneDialogOnItsPhotoTab) {
  auto* screen = MakeRect("Screen", ui.FindByName("Canvas"));
  auto* button = MakeButton("OpenProfileButton", screen, {0, -800});
  auto* opener = screen->AddComponent<OpenProfileDialog>();
  opener->openPhotoTab = true;
  opener->SetOpenProfileButton(button);
  // The opener is made by the test itself, so its service is handed over by hand.
  opener->Construct(ServiceLocator::Get<DialogService>());
  engine::testing::AdvanceSeconds(0.1);
  ui.Click(ui.FindByName("OpenProfileButton"));
  ui.Click(ui.FindByName("OpenProfileButton"));  // while the first one loads or shows
  ProfileDialog* dialog = WaitFor<ProfileDialog>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->PhotoTab()->IsActiveSelf());
  EXPECT_FALSE(Active("ProfileTab"));
  int dialogs = 0;
  const engine::Transform& canvas = ui.FindByName("Canvas")->transform();
  // Adds one for each direct child of the canvas that holds a profile dialog; a second dialog from
  // the second click would make it two.
  for (int i = 0; i < canvas.childCount(); ++i) dialogs += canvas.GetChild(i)->owner()->GetComponent<ProfileDialog>() != nullptr;
  EXPECT_EQ(dialogs, 1);
  ui.Click(ui.FindByName("ProfileTabButton"));
  EXPECT_TRUE(Active("ProfileTab"));
  EXPECT_FALSE(dialog->PhotoTab()->IsActiveSelf());
}

TEST_F(ProfileDialogTest, TheDebugPageOpensTheDialogWhereverTheUserIs) {
  OpenProfileDialog::AddDebugMenu(*ServiceLocator::Get<DebugMenuService>(), ServiceLocator::Get<DialogService>());
  auto* menu = ServiceLocator::Get<DebugMenuService>();
  const std::vector<std::string> names = menu->GetDebugMenuNames();
  auto page = std::find(names.begin(), names.end(), OpenProfileDialog::DebugPageName);
  ASSERT_NE(page, names.end());
  // Items are asked for by the page's position in the list of names, so the index is worked out
  // from the iterator.
  auto items = menu->GetDebugMenuItems(static_cast<int>(page - names.begin()));
  ASSERT_EQ(items.size(), 2u);
  // The cast is not checked at run time, so the second entry must really be an Item with an
  // action; the size is asserted first to keep the index in range.
  std::static_pointer_cast<DebugMenu::Item>(items[1])->action();
  ProfileDialog* dialog = WaitFor<ProfileDialog>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->PhotoTab()->IsActiveSelf());
}

}  // namespace
}  // namespace hv::testing
