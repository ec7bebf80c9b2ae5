#pragma once
// ProfileDialog: the dialog where the signed-in user edits the public profile (user
// code, bio, location, name) and the two e-mail address slots of the account. It
// shows a profile answer, keeps each slot's look (empty, unverified, verified) as the
// user types, and raises the taps of the slots' verify and disconnect buttons with the
// slot's address at the moment of the tap; ProfileDialogPresenter decides what they do.
//
//   dialog->ShowProfile(answer);
//   dialog->EnableMailEditing();
//   dialog->OnVerifyAsObservable().Subscribe([](const hv::ProfileDialog::MailTap& tap) { ... }).AddTo(this);
//
// The photo tab's content object (PhotoTab()) is where the icon editor goes; it turns
// the outside-touch closing off through IsOutsideTouchCloseEnabled while it is busy.
// Main thread only.

#include "Core/Services/User/UserAccountEmailService.h"
#include "View/UI/Dialog.h"

#include "engine/Reactive/Subject.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Button.h"
#include "engine/UI/InputField.h"

#include "qk-user.pb.h"

#include <array>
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
  // A tap of a slot's button, with the slot's text at the tap.
  struct MailTap {
    EmailSlot slot;
    std::string address;
  };

  // Fills the code, bio and location fields from the answer's user part and the two
  // slots from its address list (see PlaceAddresses), and shows the warning while no
  // address is verified.
  void ShowProfile(const proto::UserProfileGetResponse& profile);
  // From now on typing sets the slots' look and the slots' buttons raise their taps.
  void EnableMailEditing();
  engine::Observable<MailTap> OnVerifyAsObservable() const { return verify_.AsObservable(); }
  engine::Observable<MailTap> OnDisconnectAsObservable() const { return disconnect_.AsObservable(); }

  std::string CodeText() const { return TextOf(codeTextField_); }
  std::string ProfileText() const { return TextOf(profileTextField_); }
  std::string LocationText() const { return TextOf(locationTextField_); }
  std::string AddressText(EmailSlot slot) const;

  // Taps the photo tab's button, as the user would.
  void OpenPhotoTab();
  engine::SceneObject* PhotoTab() const { return photoTab_.Get(); }

  // Where each entry of `connected` is shown: by its own slot number, so that a slot's
  // buttons act on the slot the server keeps the address in; an entry without a usable
  // number goes to the first free slot, in list order.
  static std::array<const proto::ConnectedEmail*, 2> PlaceAddresses(const proto::ConnectedInfo& connected);

  /* TEMPLATE PARTS */
  void SetTextFields(engine::InputField* code, engine::InputField* profileText, engine::InputField* location);
  void SetMailSlot(EmailSlot slot, MailSlotParts parts);
  void SetMailWarningObject(engine::SceneObject* warning) { mailWarningObject_ = warning; }
  void SetPhotoTab(engine::Button* tabButton, engine::SceneObject* content);

 protected:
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

  static std::string TextOf(const engine::Ref<engine::InputField>& field) {
    return field ? field->text() : std::string();
  }
  void ShowSlotState(int index, SlotState state);
  void OnAddressTyped(int index, const std::string& text);

  engine::Ref<engine::InputField> codeTextField_;
  engine::Ref<engine::InputField> profileTextField_;
  engine::Ref<engine::InputField> locationTextField_;
  std::array<MailSlot, 2> mailSlots_;
  engine::Ref<engine::SceneObject> mailWarningObject_;
  engine::Ref<engine::Button> photoTabButton_;
  engine::Ref<engine::SceneObject> photoTab_;
  bool mailEditingEnabled_ = false;
  engine::Subject<MailTap> verify_;
  engine::Subject<MailTap> disconnect_;
};

}  // namespace hv
