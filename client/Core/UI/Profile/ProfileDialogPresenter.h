#pragma once
// ProfileDialogPresenter: what the profile dialog does. When the dialog starts it reads
// the profile once, shows it and lets the user edit the address slots; a slot's verify
// tap links both slots' addresses while the reserve dialog shows its spinner, and a
// confirmed code closes that dialog and rereads the profile; a disconnect tap unlinks
// the slot and rereads, or shows the error dialog when the server refuses. When the
// dialog closes, the bio and location that differ from the last read and a changed user
// code are sent, without waiting; the profile update goes on every close.
//
// A read that fails or is refused leaves nothing read: a close then sends nothing,
// since there is nothing to compare the fields with and sending them would blank the
// user's values. It sits on the dialog's object, wired by ProfileDialogLifetimeScope.
// Main thread only.

#include "Base/AppService.h"
#include "Core/Services/User/UserAccountEmailService.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/UI/Profile/ProfileDialog.h"
#include "Localize/ILocalizationService.h"
#include "View/UI/DialogService.h"

#include "engine/Async/Task.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include "qk-user.pb.h"

#include <optional>
#include <string>

namespace hv {

class ProfileDialogPresenter : public engine::Behaviour, public engine::Injectable {
 public:
  using EmailSlot = ProfileDialog::EmailSlot;

  HV_INJECT(AppService<DialogService>, AppService<UserRepositorySlot>, ProfileDialog, AppService<ILocalizationService>,
            AppService<UserAccountEmailService>)
  void Construct(DialogService* dialogs, UserRepositorySlot* users, ProfileDialog* dialog,
                 ILocalizationService* texts, UserAccountEmailService* emails) {
    emails_ = emails;
    dialogs_ = dialogs;
    texts_ = texts;
    users_ = users;
    dialog_ = dialog;
  }

  // Reads the profile; a successful answer is kept and its address list stored in the
  // user repository.
  engine::Task<void> GetProfileData();
  // Shows the last read and takes its values as those a close compares with; does
  // nothing before one.
  void SetInputFieldDefaultValue();
  engine::Task<void> OpenVerifyReserveDialog(std::string address, EmailSlot slot);
  // Sends both slots' texts as link requests, slot 1 first, whatever they are.
  engine::Task<void> RegisterAddress(std::string address, EmailSlot slot);
  // Unlinks `slot` unless `email` is empty.
  engine::Task<void> DisconnectEmailAddress(std::string email, EmailSlot slot);
  engine::Task<void> ShowErrorDialog();

  const std::optional<proto::UserProfileGetResponse>& UserProfileData() const { return userProfileData_; }
  ProfileDialog* View() const { return dialog_.Get(); }

 protected:
  void OnStart() override;

 private:
  engine::Task<void> StartAsync();
  engine::Task<void> RefreshAsync();
  void ClosedEvent();

  DialogService* dialogs_ = nullptr;
  ILocalizationService* texts_ = nullptr;
  UserRepositorySlot* users_ = nullptr;
  UserAccountEmailService* emails_ = nullptr;
  engine::Ref<ProfileDialog> dialog_;
  std::string defaultCode_;
  std::string defaultProfileText_;
  std::string defaultLocation_;
  std::optional<proto::UserProfileGetResponse> userProfileData_;
};

}  // namespace hv
