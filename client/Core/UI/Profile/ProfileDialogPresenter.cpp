/*
 * Runs the profile dialog from its first profile read to its close. Start-up subscribes to the
 * close, reads the profile, and only after a successful read fills the fields and wires the
 * address slots. A confirmed address or a disconnect rereads the profile, which renews both the
 * fields and the defaults. The close compares the fields with those defaults, so what it sends
 * depends on the last successful read held in userProfileData_.
 */
#include "Core/UI/Profile/ProfileDialogPresenter.h"

#include "Base/ServiceLocator.h"
#include "Core/UI/Profile/VerifyReservePresenter.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Services/User/UserProfileService.h"
#include "Core/Services/Widgets/ApiErrorHandlerDialog.h"
#include "Core/UI/Profile/VerifyReserveDialog.h"
#include "View/UI/DialogService.h"

#include <memory>
#include <vector>

namespace hv {

/* START */

void ProfileDialogPresenter::OnStart() {
  auto* dialog = dialog_.Get();
  if (dialog == nullptr) return;
  // Subscribed before the read begins, so a close during loading is heard too; ClosedEvent then
  // finds no profile and sends nothing.
  dialog->OnClosedAsObservable().Subscribe([this](Dialog*) { ClosedEvent(); }).AddTo(this);
  StartAsync().Forget();
}

engine::Task<void> ProfileDialogPresenter::StartAsync() {
  // A failed or refused read ends the start here: the fields stay as built and the
  // address slots stay unwired.
  auto reading = GetProfileData();
  co_await reading;
  if (!userProfileData_) co_return;
  SetInputFieldDefaultValue();
  // Fetched again after the wait, since the dialog may have gone while the read was running.
  auto* dialog = dialog_.Get();
  if (dialog == nullptr) co_return;
  dialog->OnVerifyAsObservable()
      .Subscribe([this](const ProfileDialog::MailTap& tap) { OpenVerifyReserveDialog(tap.address, tap.slot).Forget(); })
      .AddTo(this);
  dialog->OnDisconnectAsObservable()
      .Subscribe([this](const ProfileDialog::MailTap& tap) { DisconnectEmailAddress(tap.address, tap.slot).Forget(); })
      .AddTo(this);
  dialog->EnableMailEditing();
}

/* PROFILE */

engine::Task<void> ProfileDialogPresenter::GetProfileData() {
  auto reading = UserProfileService::GetProfileInfoAsync();
  proto::UserProfileGetResponse answer = co_await reading;
  // A refused read is no read: what the server last gave stays what a close compares with.
  if (!answer.success()) co_return;
  userProfileData_ = std::move(answer);
  // The repository gets its own shared copy of the list, so a later read that replaces
  // userProfileData_ does not change what its readers hold.
  if (auto repository = users_->current) {
    const auto& emails = userProfileData_->connected().email();
    repository->SetEmail(std::make_shared<const std::vector<proto::ConnectedEmail>>(emails.begin(), emails.end()));
  }
}

void ProfileDialogPresenter::SetInputFieldDefaultValue() {
  if (!userProfileData_) return;
  const proto::UserInfo& info = userProfileData_->userinfo();
  defaultCode_ = info.usercode();
  defaultProfileText_ = info.bio();
  defaultLocation_ = info.location();
  if (auto* dialog = dialog_.Get()) dialog->ShowProfile(*userProfileData_);
}

// After a refused reread the last good profile is still in userProfileData_, and that one is shown
// again.
engine::Task<void> ProfileDialogPresenter::RefreshAsync() {
  auto reading = GetProfileData();
  co_await reading;
  SetInputFieldDefaultValue();
}

/* E-MAIL */

engine::Task<void> ProfileDialogPresenter::OpenVerifyReserveDialog(std::string address, EmailSlot slot) {
  auto loading = dialogs_->LoadDialogAsync<VerifyReserveDialog>(nullptr, DestroyToken());
  VerifyReserveDialog* loaded = co_await loading;
  if (loaded == nullptr) co_return;
  // Both are held as Ref before the next wait, because a raw pointer could not tell that the
  // dialog was closed during registration.
  engine::Ref<VerifyReserveDialog> reserve(loaded);
  engine::Ref<VerifyReservePresenter> verify(VerifyReservePresenter::Attach(*loaded, dialogs_, texts_, emails_));
  loaded->Init(address);
  loaded->SetLoading(true);
  loaded->Show();

  auto registering = RegisterAddress(address, slot);
  co_await registering;
  // The user may have closed the reserve dialog meanwhile.
  if (!reserve || !verify) co_return;
  reserve->SetLoading(false);
  // A false result leaves the reserve dialog open. A true one closes it if it still exists, and
  // rereads the profile either way.
  verify->VerifyResult()
      .Subscribe([this, reserve](bool verified) {
        if (!verified) return;
        if (reserve) reserve->Close();
        RefreshAsync().Forget();
      })
      .AddTo(this);
}

engine::Task<void> ProfileDialogPresenter::RegisterAddress(std::string address, EmailSlot slot) {
  // Only the tapped slot, and never an empty address: the other slot is not the user's
  // request.
  if (address.empty()) co_return;
  auto linking = emails_->Connect(std::move(address), slot);
  co_await linking;
}

// The address is taken by value: a tap starts this without waiting, and a reference to the tap's
// argument would dangle once the task is suspended.
engine::Task<void> ProfileDialogPresenter::DisconnectEmailAddress(std::string email, EmailSlot slot) {
  if (email.empty()) co_return;
  auto disconnecting = emails_->Disconnect(slot);
  proto::UserAccountEmailDisconnectResponse answer = co_await disconnecting;
  if (answer.success()) {
    auto refreshing = RefreshAsync();
    co_await refreshing;
  } else {
    auto showing = ShowErrorDialog();
    co_await showing;
  }
}

engine::Task<void> ProfileDialogPresenter::ShowErrorDialog() {
  auto loading = dialogs_->LoadDialogAsync<ApiErrorHandlerDialog>(nullptr, DestroyToken());
  ApiErrorHandlerDialog* error = co_await loading;
  if (error != nullptr) error->Show();
}

/* CLOSING */

void ProfileDialogPresenter::ClosedEvent() {
  auto* dialog = dialog_.Get();
  if (!userProfileData_ || dialog == nullptr) return;
  // An empty optional marks a field as unchanged. With "hello" as the read bio, closing on "hello"
  // leaves profileText empty, while closing on "hi" sends "hi".
  std::optional<std::string> profileText, location;
  if (std::string text = dialog->ProfileText(); text != defaultProfileText_) profileText = std::move(text);
  if (std::string text = dialog->LocationText(); text != defaultLocation_) location = std::move(text);
  // Started without waiting: they run on after the dialog is gone, and their answers
  // are not used here.
  if (std::string code = dialog->CodeText(); code != defaultCode_) {
    UserProfileService::RequestUserCodeChange(std::move(code)).Forget();
  }
  // Location comes before bio in this call. It is made even when both are empty, so an unchanged
  // profile still produces an update.
  UserProfileService::UploadUserProfile(std::nullopt, std::move(location), std::move(profileText)).Forget();
}

}  // namespace hv
