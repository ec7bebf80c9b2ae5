#pragma once
// ProfileDialog: where the signed-in user edits the public profile (user code, bio,
// location) and the two e-mail address slots of the account. It reads the profile
// once when it starts; e-mail links and unlinks are sent at once and reread the
// profile after a success; the text fields are sent when the dialog closes, and then
// only what differs from the last read.
//
//   auto* dialog = co_await dialogs->LoadDialogAsync<hv::ProfileDialog>(nullptr, DestroyToken());
//   if (dialog) { dialog->OpenPhotoTab(); dialog->Show(); }
//
// The photo tab's content object (PhotoTab()) is where the icon editor goes; it turns
// the outside-touch closing off through IsOutsideTouchCloseEnabled while it is busy.
// A close before any profile was read sends nothing: there is nothing to compare the
// fields with, and sending them would blank the user's values. Main thread only.

#include "Core/Service/User/UserAccountEmailService.h"
#include "View/UI/Dialog.h"

#include "engine/Async/Task.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Button.h"
#include "engine/UI/InputField.h"

#include "qk-user.pb.h"

#include <array>
#include <optional>
#include <string>

namespace hv {

class ProfileDialog : public Dialog {
 public:
  using EmailSlot = UserAccountEmailService::EmailSlot;
  enum class SlotState { Empty, Unverified, Verified };

  // The widgets of one address slot.
  struct MailSlotParts {
    engine::InputField* addressField = nullptr;
    engine::SceneObject* verifiedImage = nullptr;
    engine::SceneObject* invalidImage = nullptr;
    engine::Button* verifyButton = nullptr;
    engine::Button* disconnectButton = nullptr;
  };

  // The dialog as the app ships it: the profile tab (name, code, bio, location, the
  // two address slots and the warning) and the photo tab, switched by two tab buttons.
  static engine::SceneObject* BuildTemplate(engine::SceneObject* parent);

  // Reads the profile, keeps it and stores its address list in the user repository.
  engine::Task<void> GetProfileData();
  // Fills the fields from the last read; does nothing before one.
  void SetInputFieldDefaultValue();
  // Links both slots' addresses while the reserve dialog for `address` shows its
  // spinner; a confirmed code closes it and rereads the profile.
  engine::Task<void> OpenVerifyReserveDialog(std::string address);
  // Sends both slots' texts as link requests, slot 1 first, whatever they are.
  engine::Task<void> RegisterAddress();
  // Unlinks `slot` unless `email` is empty; a refusal shows the error dialog.
  engine::Task<void> DisconnectEmailAddress(std::string email, EmailSlot slot);
  engine::Task<void> ShowErrorDialog();
  // Taps the photo tab's button, as the user would.
  void OpenPhotoTab();

  const std::optional<proto::UserProfileGetResponse>& UserProfileData() const { return userProfileData_; }
  // Where each entry of `connected` is shown: by its own slot number, and an entry
  // without a usable one in the first free slot, in list order.
  static std::array<const proto::ConnectedEmail*, 2> PlaceAddresses(const proto::ConnectedInfo& connected);

  /* TEMPLATE PARTS */
  void SetTextFields(engine::InputField* code, engine::InputField* profileText, engine::InputField* location);
  void SetMailSlot(EmailSlot slot, MailSlotParts parts);
  void SetMailWarningObject(engine::SceneObject* warning) { mailWarningObject_ = warning; }
  void SetPhotoTab(engine::Button* tabButton, engine::SceneObject* content);
  engine::SceneObject* PhotoTab() const { return photoTab_.Get(); }

 protected:
  void OnStart() override;
  // Closes on an outside touch only while the app has input focus.
  void OnOutSideTouched() override;

 private:
  struct MailSlot {
    engine::Ref<engine::InputField> addressField;
    engine::Ref<engine::SceneObject> verifiedImage;
    engine::Ref<engine::SceneObject> invalidImage;
    engine::Ref<engine::Button> verifyButton;
    engine::Ref<engine::Button> disconnectButton;
  };

  engine::Task<void> StartAsync();
  engine::Task<void> RefreshAsync();
  void WireMailSlots();
  void ShowSlotState(int index, SlotState state);
  void OnAddressTyped(int index, const std::string& text);
  std::string AddressText(int index) const;
  void ClosedEvent();

  engine::Ref<engine::InputField> codeTextField_;
  engine::Ref<engine::InputField> profileTextField_;
  engine::Ref<engine::InputField> locationTextField_;
  std::array<MailSlot, 2> mailSlots_;
  engine::Ref<engine::SceneObject> mailWarningObject_;
  engine::Ref<engine::Button> photoTabButton_;
  engine::Ref<engine::SceneObject> photoTab_;

  std::string defaultCode_;
  std::string defaultProfileText_;
  std::string defaultLocation_;
  std::optional<proto::UserProfileGetResponse> userProfileData_;
};

}  // namespace hv
