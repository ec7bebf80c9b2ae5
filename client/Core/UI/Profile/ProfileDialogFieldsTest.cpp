/*
 * Checks what the dialog sends of the user code, bio, location and name, by counting the requests,
 * reading their data and comparing the profile the server holds afterwards. The first three fields
 * are sent on close if they differ from what was read, while the name goes out as soon as its edit
 * ends. Counts are taken just before the action and compared by difference, so requests made
 * earlier don't matter. The last test covers closing by an outside touch.
 */
#include "Core/UI/Profile/ProfileDialogTestSupport.h"

#include <string>

namespace hv {
namespace {

using namespace hv::testing;

// Closing the profile dialog, and what it sends of its fields: on close, and for the name
// as it is edited.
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
  const int updates = CountOf("UserProfileUpdateRequest");
  CloseAndSettle(dialog);

  EXPECT_EQ(CountOf("UserProfileUpdateRequest"), updates + 1);
  Json sent = Profile();
  // A missing bio would read as null and fail this comparison, so it also proves that the empty
  // text was really sent. A field that is absent, as the two below, is one that did not change.
  EXPECT_EQ(sent["bio"], "");
  EXPECT_FALSE(sent.contains("location"));
  EXPECT_FALSE(sent.contains("userName"));

  // Location and name keep their old values although the update left them out.
  const Json expected = {{"bio", ""}, {"location", "Oslo"}, {"userCode", "MIKA1"}, {"userName", "Mika"}};
  // The code change and the update travel side by side.
  EXPECT_TRUE(engine::testing::RunUntilReal([&] { return ServerProfile() == expected; })) << ServerProfile().dump();
  // The new code travels in a request of its own and not in the profile update.
  EXPECT_EQ(LastData("UserCodeChangeRequest")["newUserCode"], "MIKA1");
  EXPECT_TRUE(failures_.empty());
}

TEST_F(ProfileDialogTest, AnUnchangedCloseSendsOneBareUpdateAndNoCodeChange) {
  ProfileDialog* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  const int updates = CountOf("UserProfileUpdateRequest");
  const int codes = CountOf("UserCodeChangeRequest");
  CloseAndSettle(dialog);
  // The update goes out even when nothing was edited; it then carries the language but none of the
  // profile fields.
  EXPECT_EQ(CountOf("UserProfileUpdateRequest"), updates + 1);
  Json sent = Profile();
  for (const char* absent : {"bio", "location", "userName"}) EXPECT_FALSE(sent.contains(absent)) << absent;
  EXPECT_EQ(sent["lang"], "en");
  EXPECT_EQ(CountOf("UserCodeChangeRequest"), codes);
}

TEST_F(ProfileDialogTest, AProfileThatCouldNotBeReadSendsNothingOnClose) {
  // This has to come before Open, which is when the profile is read.
  ApiParameter::SetValue(ApiParameter::AtokenKey, "made-up");  // the read is refused
  ProfileDialog* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(Read(dialog));
  // Without values as read, an edit can't be told from what the server holds, so even typed text
  // must stay unsent.
  Field("ProfileTextField")->SetText("typed over nothing");
  const int updates = CountOf("UserProfileUpdateRequest");
  const int codes = CountOf("UserCodeChangeRequest");
  CloseAndSettle(dialog);
  EXPECT_EQ(CountOf("UserProfileUpdateRequest"), updates);
  EXPECT_EQ(CountOf("UserCodeChangeRequest"), codes);
}

TEST_F(ProfileDialogTest, ANameEditedInTheDialogIsKeptAndSentEvenWhenUnchanged) {
  ProfileDialog* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  Field("NameField")->SetText("");
  ui.Type(ui.FindByName("NameField"), "Hana");
  // Return ends the edit, and the dialog stays open: the name does not wait for the close.
  ui.PressReturn();
  // The local name and the stored parameter are checked without a wait, so they must change at
  // once; only the server's copy is given time.
  EXPECT_EQ(ServiceLocator::Get<UserRepositorySlot>()->current->UserData()->Username(), "Hana");
  EXPECT_EQ(ApiParameter::GetValue(ApiParameter::UnameKey), "Hana");
  EXPECT_TRUE(engine::testing::RunUntilReal([&] { return ServerProfile()["userName"] == "Hana"; }));
  Json sent = Profile();
  EXPECT_FALSE(sent.contains("bio"));
  EXPECT_FALSE(sent.contains("location"));

  const int updates = CountOf("UserProfileUpdateRequest");
  // The click puts the name field into editing, so that return ends an edit in which nothing was
  // typed; the name is sent again all the same.
  ui.Click(ui.FindByName("NameField"));
  ui.PressReturn();
  EXPECT_TRUE(engine::testing::RunUntilReal([&] { return CountOf("UserProfileUpdateRequest") == updates + 1; }));
  EXPECT_EQ(Profile()["userName"], "Hana");
}


// Taps the same point three times: without focus, with focus but closing switched off, and with
// both allowed. Only the third tap may close the dialog.
TEST_F(ProfileDialogTest, AnOutsideTouchClosesOnlyWhileTheAppHasFocus) {
  ProfileDialog* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  engine::Ref<ProfileDialog> ref(dialog);
  engine::Application::Instance().SetFocused(false);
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
  // A closed dialog may be destroyed or just hidden, and both count; the Ref is tested first, so a
  // destroyed one is not called.
  EXPECT_TRUE(!ref || !ref->IsShowing());
}
}  // namespace
}  // namespace hv
