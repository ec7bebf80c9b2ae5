#include "Core/Views/Profile/VerifyReserveDialog.h"

#include "Base/ServiceLocator.h"
#include "Core/Service/User/UserAccountEmailService.h"
#include "Core/Views/MessageDialogJP.h"
#include "Core/Views/Profile/VerifyDialog.h"
#include "Localize/ILocalizationService.h"
#include "View/UI/DialogService.h"

namespace hv {

void VerifyReserveDialog::Init(std::string address) {
  WireSendButton([self = engine::Ref<VerifyReserveDialog>(this), address] {
    if (self) SendAsync(self, address).Forget();
  });
}

void VerifyReserveDialog::WireSendButton(std::function<void()> onSend) {
  if (!sendButton_) return;
  sendListener_.Set(sendButton_->onClick.AddListener(std::move(onSend)));
}

void VerifyReserveDialog::SetLoading(bool active) {
  if (loadingImage_) loadingImage_->SetActiveLoadingImage(active);
}

engine::Task<void> VerifyReserveDialog::SendAsync(engine::Ref<VerifyReserveDialog> self, std::string address) {
  self->SetLoading(true);
  engine::Task<proto::UserLoginByEmailReserveResponse> reserving = UserAccountEmailService::Reserve(address);
  proto::UserLoginByEmailReserveResponse answer = co_await reserving;
  if (!self) co_return;
  if (answer.success()) {
    engine::Task<void> verifying = VerifyAsync(self, address);
    co_await verifying;
  } else {
    engine::Task<void> showing = ShowReserveErrorAsync(self->DestroyToken());
    co_await showing;
  }
  if (self) self->SetLoading(false);
}

engine::Task<void> VerifyReserveDialog::ShowReserveErrorAsync(engine::CancellationToken ct) {
  engine::Task<MessageDialogJP*> loading =
      ServiceLocator::Get<DialogService>()->LoadDialogAsync<MessageDialogJP>(nullptr, std::move(ct));
  MessageDialogJP* dialog = co_await loading;
  if (dialog == nullptr) co_return;
  auto& texts = *ServiceLocator::Get<ILocalizationService>();
  dialog->SetRawTitle(texts.GetLocalizedValue("K-HFPJ"));
  dialog->SetRawMessage(texts.GetLocalizedValue("K-GFA3"));
  dialog->Show();
}

engine::Task<void> VerifyReserveDialog::VerifyAsync(engine::Ref<VerifyReserveDialog> self, std::string address) {
  engine::Task<VerifyDialog*> loading =
      ServiceLocator::Get<DialogService>()->LoadDialogAsync<VerifyDialog>(nullptr, self->DestroyToken());
  VerifyDialog* codeDialog = co_await loading;
  if (!self || codeDialog == nullptr) co_return;
  codeDialog->Init(address);
  codeDialog->Show();
  engine::Ref<VerifyDialog> code(codeDialog);
  codeDialog->VerifyResult()
      .Subscribe([self, code](bool accepted) {
        if (!self) return;
        if (accepted && code) self->newAToken_ = code->AToken();
        self->verifyResult_.OnNext(accepted);
      })
      .AddTo(*self);
}

}  // namespace hv
