/*
 * Drives the e-mail dialogs through simulated typing and clicking and checks what the user sees,
 * which requests go out and what VerifyReservePresenter emits. SetUp links kAddress to one
 * account, replaces that account's token and registers the dialog templates; OpenMailDialog then
 * opens the first dialog with its presenter and collects the emitted results in results_. Server
 * answers arrive in real time, so WaitFor polls for a dialog, whereas Settle just advances test
 * time for motions.
 */
#include "Core/Presenters/Profile/VerifyReservePresenter.h"
#include "Core/Service/User/SessionTestSupport.h"
#include "Core/Service/User/UserAccountEmailService.h"
#include "Core/Service/User/UuidService.h"
#include "Core/Views/LoadingImage.h"
#include "Core/Views/MessageDialogJP.h"
#include "Core/Views/Profile/MailVerifyDialog.h"
#include "Core/Views/Profile/VerifyDialog.h"
#include "Core/Views/Profile/VerifyResultDialog.h"
#include "Localize/StandInLocalizationService.h"
#include "View/UI/DialogTestSupport.h"

#include "engine/UI/InputField.h"

#include <gtest/gtest.h>

#include <chrono>

namespace hv {
namespace {

using namespace hv::testing;

constexpr const char* kAddress = "mika@example.test";

engine::InputField* MakeField(const std::string& name, engine::SceneObject* parent, engine::Vector2 position) {
  auto* o = MakeRect(name, parent);
  Rect(o).SetSizeDelta({400, 60});
  Rect(o).SetAnchoredPosition(position);
  o->AddComponent<engine::Image>();
  auto* field = o->AddComponent<engine::InputField>();
  auto* text = MakeRect("Text", o)->AddComponent<engine::Label>();
  text->SetRaycastTarget(false);
  field->SetTextComponent(text);
  return field;
}

LoadingImage* MakeSpinner(engine::SceneObject* parent) {
  // Named Loading because Spinning looks up Body/Loading.
  auto* o = MakeRect("Loading", parent);
  auto* spinner = o->AddComponent<LoadingImage>();
  spinner->SetLoadingImage(&o->transform());
  return spinner;
}

// The e-mail dialogs against the development server: templates built in code, one
// account that owns kAddress, and this device signed in as nobody.
class EmailVerifyDialogsTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    auto* texts = new StandInLocalizationService();
    texts->SetTable({{"K-HFPJ", "Sending failed"}, {"K-GFA3", "Check the address"}});
    ServiceLocator::Add<ILocalizationService>(texts);

    // The order matters: the token is saved while the account is current, Connect links the
    // address to that account, and the stored token is replaced last. ownerToken_ is then what a
    // successful login by code must hand back.
    Await(AreaInformationService::GetUserInfo());
    ownerToken_ = ApiParameter::GetValue(ApiParameter::AtokenKey);
    ASSERT_TRUE(Await(UserAccountEmailService::Connect(kAddress, UserAccountEmailService::EmailSlot::First)).success());
    ApiParameter::SetValue(ApiParameter::AtokenKey, "");

    auto* uiRoot = engine::SceneObject::Create("UI");
    auto* canvas = MakeRect("Canvas", uiRoot);
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasRaycaster>();
    Register<MailVerifyDialog>([](MailVerifyDialog& d, engine::SceneObject& body) {
      d.SetSendButton(MakeButton("SendButton", &body, {0, -120}));
      d.SetLoadingImage(MakeSpinner(&body));
      d.SetMailInputField(MakeField("MailField", &body, {0, 60}));
    });
    Register<VerifyDialog>([](VerifyDialog& d, engine::SceneObject& body) {
      d.SetConfirmButton(MakeButton("CodeConfirmButton", &body, {0, -120}));
      d.SetLoadingImage(MakeSpinner(&body));
      d.SetInputField(MakeField("CodeField", &body, {0, 60}));
    });
    Register<VerifyResultDialog>([](VerifyResultDialog& d, engine::SceneObject& body) {
      d.SetMessageText(MakeRect("Message", &body)->AddComponent<engine::Label>());
      d.SetVerifiedView(MakeRect("Verified", &body));
      d.SetInvalidView(MakeRect("Invalid", &body));
      d.SetConfirmButton(MakeButton("ResultConfirmButton", &body, {0, -120}));
    });
    Register<MessageDialogJP>(WireMessage<MessageDialogJP>);
    // Built after the last Register call, since the entries are copied into the master and a later
    // one would be absent from it.
    nlohmann::json master = {{"settings", nlohmann::json::object()}, {"dialogs", masterEntries_}};
    engine::AssetRegistry::Instance().RegisterAsset("Dialog/DialogMaster", std::make_shared<nlohmann::json>(master));
  }
  void TearDown() override {
    // Lets a second of test time pass before the base fixture tears down, so that closing motions
    // can finish first.
    engine::testing::AdvanceSeconds(1.0);
    SessionFixture::TearDown();
  }

  template <class T>
  void Register(std::function<void(T&, engine::SceneObject&)> configure) {
    // One name serves as object name, master entry and tail of the asset address, and Find uses it
    // too: a dialog named X is registered under Dialogs/X and found as X.
    const std::string name = DialogType::Of<T>().Name();
    const std::string address = "Dialogs/" + name;
    engine::AssetRegistry::Instance().RegisterTemplate(
        address, [name, configure](engine::SceneObject* parent) { return BuildDialog<T>(parent, name, configure); });
    masterEntries_.push_back({{"dialogName", name}, {"Asset", address}});
  }

  // The open dialog of type T, or none.
  template <class T>
  T* Find() {
    // A lookup that throws counts as no dialog, so that Find can be polled while none is open.
    try {
      engine::SceneObject* o = ui.FindByName(DialogType::Of<T>().Name());
      return o ? o->GetComponent<T>() : nullptr;
    } catch (const std::exception&) {
      return nullptr;
    }
  }
  template <class T>
  T* WaitFor() {
    // On a timeout the expectation fails but the call still returns, possibly with null, so the
    // tests assert the pointer before they use it.
    EXPECT_TRUE(engine::testing::RunUntilReal([&] { return Find<T>() != nullptr && Find<T>()->IsShowing(); }));
    engine::testing::AdvanceSeconds(0.5);  // the show motion
    return Find<T>();
  }
  void Settle() { engine::testing::AdvanceSeconds(0.5); }

  // Opened as the sign-up scene opens it: with its presenter.
  MailVerifyDialog* OpenMailDialog() {
    auto loading = ServiceLocator::Get<DialogService>()->LoadDialogAsync<MailVerifyDialog>(nullptr, {});
    MailVerifyDialog* dialog = Await(loading);
    EXPECT_NE(dialog, nullptr);
    verify_ = VerifyReservePresenter::Attach(*dialog);
    // Keeps the emissions in order, so a test can tell both what was emitted and when; AddTo ends
    // the subscription with the dialog.
    verify_->VerifyResult().Subscribe([this](bool ok) { results_.push_back(ok); }).AddTo(*dialog);
    dialog->Show();
    Settle();
    return dialog;
  }
  // Reads the part's own active flag and not its parents', so a hidden dialog doesn't make its
  // parts look hidden. The part must exist under Body.
  static bool Active(engine::Behaviour* dialog, const char* part) {
    return dialog->transform().Find(std::string("Body/") + part)->owner()->IsActiveSelf();
  }
  static bool Spinning(engine::Behaviour* dialog) { return Active(dialog, "Loading"); }

  std::vector<nlohmann::json> masterEntries_;
  engine::UiTestDriver ui;
  std::string ownerToken_;
  VerifyReservePresenter* verify_ = nullptr;
  std::vector<bool> results_;
};

// A wrong code emits false as soon as its result dialog is up, while a right code emits true after
// the OK press. results_ is therefore checked both before and after the last press.
TEST_F(EmailVerifyDialogsTest, ARightCodeAfterAWrongOneHandsOverTheOwnersTokenOnAcknowledgement) {
  MailVerifyDialog* mail = OpenMailDialog();
  ui.Type(ui.FindByName("MailField"), kAddress);
  ui.Click(ui.FindByName("SendButton"));
  VerifyDialog* code = WaitFor<VerifyDialog>();
  ASSERT_NE(code, nullptr);
  EXPECT_EQ(CountOf("UserLoginByEmailReserveRequest"), 1);  // one request per press
  EXPECT_FALSE(Spinning(mail));

  const std::string right = *Server().LatestLoginCode(kAddress);
  // Picks a code sure to be wrong: if the right one is 000000 it types 111111, otherwise 000000.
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

  // Emptied first, so that the field holds the right code alone and not both codes in a row.
  ui.FindByName("CodeField")->GetComponent<engine::InputField>()->SetText("");
  ui.Type(ui.FindByName("CodeField"), right);
  ui.Click(ui.FindByName("CodeConfirmButton"));
  VerifyResultDialog* accepted = WaitFor<VerifyResultDialog>();
  ASSERT_NE(accepted, nullptr);
  EXPECT_TRUE(Active(accepted, "Verified"));
  EXPECT_FALSE(Active(accepted, "Invalid"));
  EXPECT_EQ(LastData("UserLoginByEmailConfirmRequest")["deviceId"], UuidService::GetUuid());
  EXPECT_EQ(results_, std::vector<bool>{false});  // nothing before the acknowledgement

  ui.Click(ui.FindByName("ResultConfirmButton"));
  Settle();
  EXPECT_EQ(results_, (std::vector<bool>{false, true}));
  // The token is that of the account SetUp linked the address to, not one of the device's current
  // session.
  EXPECT_EQ(verify_->NewAToken(), ownerToken_);
  EXPECT_EQ(Find<VerifyDialog>(), nullptr);
}

// The address is linked to no account, so the server refuses the reserve; the user must be able to
// correct the typed text and send again.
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
  EXPECT_TRUE(results_.empty());
  EXPECT_EQ(shown_.size(), 1u);  // the server's note, through the request layer
}

// Even a right code counts for nothing until OK is pressed: Close bypasses that button, so no
// result is emitted and the code dialog stays open.
TEST_F(EmailVerifyDialogsTest, ClosingTheResultDialogOtherwiseEmitsNothing) {
  OpenMailDialog();
  ui.Type(ui.FindByName("MailField"), kAddress);
  ui.Click(ui.FindByName("SendButton"));
  ASSERT_NE(WaitFor<VerifyDialog>(), nullptr);
  ui.Type(ui.FindByName("CodeField"), *Server().LatestLoginCode(kAddress));
  ui.Click(ui.FindByName("CodeConfirmButton"));
  VerifyResultDialog* result = WaitFor<VerifyResultDialog>();
  ASSERT_NE(result, nullptr);
  result->Close();
  Settle();
  EXPECT_TRUE(results_.empty());
  EXPECT_NE(Find<VerifyDialog>(), nullptr);
}

// The request is still under way when its dialog is destroyed, so the answer must open neither the
// code dialog nor an error message.
TEST_F(EmailVerifyDialogsTest, AReserveAnsweredAfterTheDialogIsGoneOpensNothing) {
  MailVerifyDialog* mail = OpenMailDialog();
  ui.Type(ui.FindByName("MailField"), kAddress);
  ui.Click(ui.FindByName("SendButton"));
  // A Ref turns false once its object is destroyed, which shows that the dialog is gone before the
  // wait begins.
  engine::Ref<MailVerifyDialog> gone(mail);
  // At once: a deferred destroy would leave the dialog alive for the frame the answer may land in.
  engine::DestroyNow(&mail->object());
  ASSERT_FALSE(gone);
  // Long enough for the server's answer to have come back.
  EXPECT_FALSE(engine::testing::RunUntilReal(
      [&] { return Find<VerifyDialog>() != nullptr || Find<MessageDialogJP>() != nullptr; },
      std::chrono::milliseconds(1500)));
  EXPECT_TRUE(results_.empty());
}

}  // namespace
}  // namespace hv
