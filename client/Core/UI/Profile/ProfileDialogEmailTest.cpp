/*
 * Takes the profile dialog's address slots through linking, verifying and unlinking, mostly by way
 * of the widgets, and checks each outcome in the slot's look and in the requests that were sent.
 * Where an answer from the server is due, the tests wait in real time for a visible sign of it
 * before they check the rest.
 */
#include "Core/UI/Profile/ProfileDialogTestSupport.h"

#include "Core/UI/Profile/VerifyDialog.h"
#include "Core/UI/Profile/VerifyReserveDialog.h"
#include "Core/UI/Profile/VerifyResultDialog.h"

namespace hv {
namespace {

using namespace hv::testing;

// The profile dialog's two address slots: linking, verifying and unlinking.
TEST_F(ProfileDialogTest, SlotsFollowTheServersSlotsTypingAndUnlinking) {
  // Slot 2 verified, slot 1 empty: the address is shown, and unlinked, as slot 2.
  VerifyOnServer("two@example.test", Slot::Second);
  ProfileDialog* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(Field("MailAddressField2")->text(), "two@example.test");
  EXPECT_EQ(SlotLook(2), kVerified);
  EXPECT_EQ(SlotLook(1), kEmpty);
  EXPECT_FALSE(Active("MailWarning"));
  // The local copy of the user data has to follow as well: one address here, none after the
  // unlinking below.
  ASSERT_EQ(ServiceLocator::Get<UserRepositorySlot>()->current->UserData()->Email()->size(), 1u);

  // One letter is enough for the unverified look. Emptying the field from code takes the same path
  // as typing, since SetText raises the change event too.
  ui.Type(ui.FindByName("MailAddressField1"), "o");
  EXPECT_EQ(SlotLook(1), kUnverified);
  Field("MailAddressField1")->SetText("");
  EXPECT_EQ(SlotLook(1), kEmpty);

  ui.Click(ui.FindByName("MailDisconnectButton2"));
  // The emptied field is the sign that the unlinking went through, so the checks below have to
  // come after this wait.
  EXPECT_TRUE(engine::testing::RunUntilReal([&] { return Field("MailAddressField2")->text().empty(); }));
  EXPECT_EQ(LastData("UserAccountEmailDisconnectRequest")["slot"], 2);
  EXPECT_EQ(SlotLook(2), kEmpty);
  EXPECT_TRUE(Active("MailWarning"));
  EXPECT_TRUE(ServiceLocator::Get<UserRepositorySlot>()->current->UserData()->Email()->empty());
  EXPECT_TRUE(shown_.empty());
}

// Follows the whole chain: the verify tap sends the connect request and opens the reserve dialog,
// its send button leads to the code dialog, the right code to the result dialog, and confirming
// that turns slot 1 verified.
TEST_F(ProfileDialogTest, AConfirmedCodeLinksTheTypedAddressAndRefreshesTheDialog) {
  ProfileDialog* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(Active("MailWarning"));
  ui.Type(ui.FindByName("MailAddressField1"), "mika@example.test");
  ui.Click(ui.FindByName("MailVerifyButton1"));
  VerifyReserveDialog* reserve = WaitFor<VerifyReserveDialog>();
  ASSERT_NE(reserve, nullptr);
  EXPECT_TRUE(engine::testing::RunUntilReal([&] { return CountOf("UserAccountEmailConnectRequest") == 1; }));
  // Only the tapped slot is linked: the empty one sends nothing.
  EXPECT_EQ(LastData("UserAccountEmailConnectRequest")["email"], "mika@example.test");
  EXPECT_EQ(LastData("UserAccountEmailConnectRequest")["slot"], 1);
  // The wait above ends at the first request, so a second one would go unseen without this extra
  // time.
  engine::testing::AdvanceSeconds(0.2);
  EXPECT_EQ(CountOf("UserAccountEmailConnectRequest"), 1);
  EXPECT_FALSE(reserve->transform().Find("Body/Loading")->owner()->IsActiveSelf());
  EXPECT_TRUE(shown_.empty());

  ui.Click(ui.FindByName("SendButton"));
  ASSERT_NE(WaitFor<VerifyDialog>(), nullptr);
  ui.Type(ui.FindByName("CodeField"), *Server().LatestLoginCode("mika@example.test"));
  ui.Click(ui.FindByName("CodeConfirmButton"));
  ASSERT_NE(WaitFor<VerifyResultDialog>(), nullptr);
  ui.Click(ui.FindByName("ResultConfirmButton"));
  EXPECT_TRUE(engine::testing::RunUntilReal([&] { return SlotLook(1) == kVerified; }));
  // Gives the reserve dialog time to go before it is looked up.
  engine::testing::AdvanceSeconds(0.5);
  EXPECT_EQ(Find<VerifyReserveDialog>(), nullptr);
  EXPECT_FALSE(Active("MailWarning"));
  EXPECT_TRUE(dialog->IsShowing());
}

TEST_F(ProfileDialogTest, ARefusedUnlinkShowsTheErrorDialogAndAnEmptySlotSendsNothing) {
  VerifyOnServer("one@example.test", Slot::First);
  ProfileDialog* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  // Called on the presenter directly, because an empty slot shows no disconnect button to click.
  Await(PresenterOf(dialog)->DisconnectEmailAddress("", Slot::Second));
  EXPECT_EQ(CountOf("UserAccountEmailDisconnectRequest"), 0);

  // The token is spoilt only after Open, since the dialog must first have read slot 1 as verified
  // to offer its disconnect button.
  ApiParameter::SetValue(ApiParameter::AtokenKey, "made-up");
  ui.Click(ui.FindByName("MailDisconnectButton1"));
  ASSERT_NE(WaitFor<ApiErrorHandlerDialog>(), nullptr);
  EXPECT_EQ(CountOf("UserAccountEmailDisconnectRequest"), 1);
  EXPECT_EQ(shown_.size(), 1u);  // the server's note, through the request layer
  // A refused unlink must leave the slot as it was, in both look and text.
  EXPECT_EQ(SlotLook(1), kVerified);
  EXPECT_EQ(Field("MailAddressField1")->text(), "one@example.test");
}

}  // namespace
}  // namespace hv
