/*
 * Builds the mail, code and result dialogs from templates made in code and drives them through
 * their widgets against the server. Set-up links kAddress to a signed-in account and then blanks
 * the access token, so the dialogs start with an address the server knows and a device that has no
 * session. A test opens the mail dialog with its presenter attached, types and clicks by widget
 * name, and judges the outcome by results_, which gathers what the presenter emits, and by which
 * dialogs can be found.
 */
#include "Core/UI/Profile/EmailVerifyDialogsTestSupport.h"

#include <memory>
#include <string>

namespace hv::testing {

using namespace hv::dialog_templates;

namespace {

engine::InputField* MakeField(const std::string& name, engine::SceneObject* parent, engine::Vector2 position) {
  auto* o = MakeRect(name, parent);
  Rect(o).SetSizeDelta({400, 60});
  Rect(o).SetAnchoredPosition(position);
  o->AddComponent<engine::Image>();
  auto* field = o->AddComponent<engine::InputField>();
  auto* text = MakeRect("Text", o)->AddComponent<engine::Label>();
  // With raycasts off, a click on the text reaches the field's own object and not this label.
  text->SetRaycastTarget(false);
  field->SetTextComponent(text);
  return field;
}

LoadingImage* MakeSpinner(engine::SceneObject* parent) {
  // Spinning() looks this object up as "Body/Loading", so the name must stay.
  auto* o = MakeRect("Loading", parent);
  auto* spinner = o->AddComponent<LoadingImage>();
  spinner->SetLoadingImage(&o->transform());
  return spinner;
}

}  // namespace

EmailVerifyDialogsTest::EmailVerifyDialogsTest() : SessionFixture(hv::BindCoreServices) {}
EmailVerifyDialogsTest::~EmailVerifyDialogsTest() = default;

template <class T>
void EmailVerifyDialogsTest::Register(std::function<void(T&, engine::SceneObject&)> configure) {
  const std::string name = DialogType::Of<T>().Name();
  const std::string address = "Dialogs/" + name;
  // The builder runs when a dialog is loaded, after this call has returned, so name and configure
  // are captured by value.
  engine::AssetRegistry::Instance().RegisterTemplate(
      address, [name, configure](engine::SceneObject* parent) { return BuildDialog<T>(parent, name, configure); });
  masterEntries_.push_back({{"dialogName", name}, {"Asset", address}});
}

void EmailVerifyDialogsTest::SetUp() {
  SessionFixture::SetUp();
  auto* texts = new StandInLocalizationService();
  texts->SetTable({{"K-HFPJ", "Sending failed"}, {"K-GFA3", "Check the address"}});
  ServiceLocator::Add<ILocalizationService>(texts);

  // The order of these steps counts: the address can only be linked while the owner's token is
  // set, and the token must be copied to ownerToken_ before it is blanked below.
  Await(AreaInformationService::GetUserInfo());
  ownerToken_ = ApiParameter::GetValue(ApiParameter::AtokenKey);
  auto* emails = ServiceLocator::Get<UserAccountEmailService>();
  ASSERT_TRUE(Await(emails->Connect(kAddress, UserAccountEmailService::EmailSlot::First)).success());
  ApiParameter::SetValue(ApiParameter::AtokenKey, "");

  auto* uiRoot = engine::SceneObject::Create("UI");
  auto* canvas = MakeRect("Canvas", uiRoot);
  canvas->AddComponent<engine::Canvas>();
  canvas->AddComponent<engine::CanvasRaycaster>();
  Register<MailVerifyDialog>([](MailVerifyDialog& d, engine::SceneObject& body) {
    // The tests find the widgets by these names, so a rename here has to be repeated there.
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
  // The entries are copied into the JSON here, so this has to follow the last Register call; one
  // made later would add a template without a master entry.
  nlohmann::json master = {{"settings", nlohmann::json::object()}, {"dialogs", masterEntries_}};
  engine::AssetRegistry::Instance().RegisterAsset("Dialog/DialogMaster", std::make_shared<nlohmann::json>(master));
}

void EmailVerifyDialogsTest::TearDown() {
  // Motions and callbacks still under way get a second to finish while the base fixture's set-up
  // stands.
  engine::testing::AdvanceSeconds(1.0);
  SessionFixture::TearDown();
}

MailVerifyDialog* EmailVerifyDialogsTest::OpenMailDialog() {
  auto loading = ServiceLocator::Get<DialogService>()->LoadDialogAsync<MailVerifyDialog>(nullptr, {});
  MailVerifyDialog* dialog = Await(loading);
  EXPECT_NE(dialog, nullptr);
  verify_ = VerifyReservePresenter::Attach(*dialog, ServiceLocator::Get<DialogService>(),
                                           ServiceLocator::Get<ILocalizationService>(),
                                           ServiceLocator::Get<UserAccountEmailService>());
  // Subscribed before Show, so no result can be missed; AddTo ends the subscription with the
  // dialog.
  verify_->VerifyResult().Subscribe([this](bool ok) { results_.push_back(ok); }).AddTo(*dialog);
  dialog->Show();
  Settle();
  return dialog;
}

namespace {

TEST_F(EmailVerifyDialogsTest, ClosingTheResultDialogOtherwiseEmitsNothing) {
  OpenMailDialog();
  ui.Type(ui.FindByName("MailField"), kAddress);
  ui.Click(ui.FindByName("SendButton"));
  ASSERT_NE(WaitFor<VerifyDialog>(), nullptr);
  // The dereference needs a code to exist for kAddress, so it comes after the send and the wait
  // for the code dialog.
  ui.Type(ui.FindByName("CodeField"), *Server().LatestLoginCode(kAddress));
  ui.Click(ui.FindByName("CodeConfirmButton"));
  VerifyResultDialog* result = WaitFor<VerifyResultDialog>();
  ASSERT_NE(result, nullptr);
  // Closed directly and not through ResultConfirmButton: the presenter must then emit neither true
  // nor false, and the code dialog must still be there to use.
  result->Close();
  Settle();
  EXPECT_TRUE(results_.empty());
  EXPECT_NE(Find<VerifyDialog>(), nullptr);
}

// Here the wait is expected to run out: neither the code dialog nor a message may appear, so a
// pass takes the full 1500 ms.
TEST_F(EmailVerifyDialogsTest, AReserveAnsweredAfterTheDialogIsGoneOpensNothing) {
  MailVerifyDialog* mail = OpenMailDialog();
  ui.Type(ui.FindByName("MailField"), kAddress);
  ui.Click(ui.FindByName("SendButton"));
  // The Ref turns false once its object is destroyed, which the raw pointer cannot tell.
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
}  // namespace hv::testing
