/*
 * Drives the e-mail dialogs through their fields and buttons and checks what reaches the server,
 * the screen and the recorded results. A wrong code records false at once and leaves the code
 * dialog open for another try, whereas a right one records true and hands over the token only
 * after its result is confirmed. A refused reserve does not get as far as the code dialog.
 */
#include "Core/UI/Profile/EmailVerifyDialogsTestSupport.h"

#include <string>

namespace hv {
namespace {

using namespace hv::testing;

// What the e-mail dialogs make of the server's answers: a wrong code, then a right one,
// and a refused reserve.
TEST_F(EmailVerifyDialogsTest, ARightCodeAfterAWrongOneHandsOverTheOwnersTokenOnAcknowledgement) {
  MailVerifyDialog* mail = OpenMailDialog();
  ui.Type(ui.FindByName("MailField"), kAddress);
  ui.Click(ui.FindByName("SendButton"));
  VerifyDialog* code = WaitFor<VerifyDialog>();
  ASSERT_NE(code, nullptr);
  EXPECT_EQ(CountOf("UserLoginByEmailReserveRequest"), 1);  // one request per press
  EXPECT_FALSE(Spinning(mail));

  const std::string right = *Server().LatestLoginCode(kAddress);
  // Any code but the right one will do, so the second constant steps in when the first happens to
  // be right.
  ui.Type(ui.FindByName("CodeField"), right == "000000" ? "111111" : "000000");
  ui.Click(ui.FindByName("CodeConfirmButton"));
  VerifyResultDialog* refused = WaitFor<VerifyResultDialog>();
  ASSERT_NE(refused, nullptr);
  EXPECT_TRUE(Active(refused, "Invalid"));
  EXPECT_FALSE(Active(refused, "Verified"));
  EXPECT_EQ(results_, std::vector<bool>{false});
  EXPECT_FALSE(verify_->NewAToken());
  ui.Click(ui.FindByName("ResultConfirmButton"));
  Settle();
  ASSERT_NE(Find<VerifyDialog>(), nullptr);  // open for another try
  EXPECT_EQ(Find<VerifyResultDialog>(), nullptr);

  // The wrong code is cleared first so that the field holds the right one alone.
  ui.FindByName("CodeField")->GetComponent<engine::InputField>()->SetText("");
  ui.Type(ui.FindByName("CodeField"), right);
  ui.Click(ui.FindByName("CodeConfirmButton"));
  VerifyResultDialog* accepted = WaitFor<VerifyResultDialog>();
  ASSERT_NE(accepted, nullptr);
  EXPECT_TRUE(Active(accepted, "Verified"));
  EXPECT_FALSE(Active(accepted, "Invalid"));
  // The confirm request must name this device by its UUID.
  EXPECT_EQ(LastData("UserLoginByEmailConfirmRequest")["deviceId"], UuidService::GetUuid());
  EXPECT_EQ(results_, std::vector<bool>{false});  // nothing before the acknowledgement

  ui.Click(ui.FindByName("ResultConfirmButton"));
  Settle();
  EXPECT_EQ(results_, (std::vector<bool>{false, true}));
  EXPECT_EQ(verify_->NewAToken(), ownerToken_);
  EXPECT_EQ(Find<VerifyDialog>(), nullptr);
}

TEST_F(EmailVerifyDialogsTest, ARefusedReserveShowsTheErrorAndKeepsTheDialogAsTyped) {
  MailVerifyDialog* mail = OpenMailDialog();
  ui.Type(ui.FindByName("MailField"), "nobody@example.test");
  ui.Click(ui.FindByName("SendButton"));
  MessageDialogJP* error = WaitFor<MessageDialogJP>();
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->RawTitle(), "Sending failed");
  EXPECT_EQ(error->RawMessage(), "Check the address");
  EXPECT_EQ(CountOf("UserLoginByEmailReserveRequest"), 1);
  EXPECT_EQ(Find<VerifyDialog>(), nullptr);
  EXPECT_FALSE(Spinning(mail));
  EXPECT_TRUE(mail->IsShowing());
  EXPECT_EQ(ui.FindByName("MailField")->GetComponent<engine::InputField>()->text(), "nobody@example.test");
  // Unlike a wrong code, which records false, a refused reserve records nothing.
  EXPECT_TRUE(results_.empty());
  EXPECT_EQ(shown_.size(), 1u);  // the server's note, through the request layer
}

}  // namespace
}  // namespace hv
