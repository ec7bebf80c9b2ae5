/*
 * Turns a profile answer into field texts and slot looks, and the taps on a slot's buttons into
 * two streams of slot and address. ShowProfile clears both slots, places the addresses and sets
 * each look; EnableMailEditing hooks up the widgets, after which typing changes a look locally
 * without asking the server. The widgets are held by Refs that are tested before use, so a part
 * the template leaves unset is passed over.
 */
#include "Core/UI/Profile/ProfileDialog.h"

#include "engine/App/Application.h"

#include <vector>

namespace hv {

namespace {

// This is the array index and not the server's slot number, which is one higher: slot 2 is index
// 1.
int IndexOf(ProfileDialog::EmailSlot slot) { return slot == ProfileDialog::EmailSlot::First ? 0 : 1; }
ProfileDialog::EmailSlot SlotAt(int index) {
  return index == 0 ? ProfileDialog::EmailSlot::First : ProfileDialog::EmailSlot::Second;
}

void SetShown(const engine::Ref<engine::SceneObject>& o, bool shown) {
  if (auto* object = o.Get()) object->SetActive(shown);
}
void SetShown(const engine::Ref<engine::Button>& b, bool shown) {
  if (auto* button = b.Get()) button->owner()->SetActive(shown);
}

}  // namespace

/* TEMPLATE PARTS */

void ProfileDialog::SetTextFields(engine::InputField* code, engine::InputField* profileText,
                                  engine::InputField* location) {
  codeTextField_ = code;
  profileTextField_ = profileText;
  locationTextField_ = location;
}

void ProfileDialog::SetMailSlot(EmailSlot slot, MailSlotParts parts) {
  MailSlot& target = mailSlots_[IndexOf(slot)];
  target.addressField = parts.addressField;
  target.verifiedImage = parts.verifiedImage;
  target.invalidImage = parts.invalidImage;
  target.verifyButton = parts.verifyButton;
  target.disconnectButton = parts.disconnectButton;
}

void ProfileDialog::SetPhotoTab(engine::Button* tabButton, engine::SceneObject* content) {
  photoTabButton_ = tabButton;
  photoTab_ = content;
}

/* SHOWING */

std::array<const proto::ConnectedEmail*, 2> ProfileDialog::PlaceAddresses(const proto::ConnectedInfo& connected) {
  // By slot number: an address left alone in slot 2 is not shown as, and unlinked as, slot 1.
  std::array<const proto::ConnectedEmail*, 2> placed{};
  // Entries with a usable number are placed first, so that one without cannot take their place.
  // With slots 0 and 1 in that order, the first entry has index -1 and waits, the second takes
  // placed[0], and the first then gets placed[1]. Of two entries that both claim slot 2, the later
  // one waits too and ends in slot 1 if that is free.
  std::vector<const proto::ConnectedEmail*> unplaced;
  for (const proto::ConnectedEmail& entry : connected.email()) {
    const int index = entry.slot() - 1;
    if ((index == 0 || index == 1) && placed[index] == nullptr) {
      placed[index] = &entry;
    } else {
      unplaced.push_back(&entry);
    }
  }
  // An entry that finds both places taken is left out of the result.
  for (const proto::ConnectedEmail* entry : unplaced) {
    for (auto& free : placed) {
      if (free == nullptr) {
        free = entry;
        break;
      }
    }
  }
  // The pointers lead into the entries of connected, so they are good only while that message
  // lives unchanged.
  return placed;
}

void ProfileDialog::ShowProfile(const proto::UserProfileGetResponse& profile) {
  // Both slots are cleared first, so an address from an earlier answer does not stay in a slot
  // that the new one leaves empty.
  for (int i = 0; i < 2; ++i) {
    ShowSlotState(i, SlotState::Empty);
    if (auto* field = mailSlots_[i].addressField.Get()) field->SetText("");
  }
  const auto placed = PlaceAddresses(profile.connected());
  for (int i = 0; i < 2; ++i) {
    const proto::ConnectedEmail* entry = placed[i];
    if (entry == nullptr) continue;
    // The text has to go in before the look: once editing is enabled, a changed text reaches
    // OnAddressTyped, which shows the slot as unverified, and ShowSlotState below must have the
    // last word.
    if (auto* field = mailSlots_[i].addressField.Get()) field->SetText(entry->email());
    // The empty text is tested first, so an entry without an address counts as Empty even if it is
    // marked authorized.
    const SlotState state = entry->email().empty()  ? SlotState::Empty
                            : entry->isauthorized() ? SlotState::Verified
                                                    : SlotState::Unverified;
    ShowSlotState(i, state);
  }

  const proto::UserInfo& info = profile.userinfo();
  if (auto* field = codeTextField_.Get()) field->SetText(info.usercode());
  if (auto* field = profileTextField_.Get()) field->SetText(info.bio());
  if (auto* field = locationTextField_.Get()) field->SetText(info.location());

  bool anyVerified = false;
  // This goes over the whole list and not the two placed entries, so a verified address that found
  // no slot hides the warning as well.
  for (const proto::ConnectedEmail& entry : profile.connected().email()) anyVerified |= entry.isauthorized();
  SetShown(mailWarningObject_, !anyVerified);
}

void ProfileDialog::ShowSlotState(int index, SlotState state) {
  MailSlot& slot = mailSlots_[index];
  SetShown(slot.verifiedImage, state == SlotState::Verified);
  SetShown(slot.invalidImage, state == SlotState::Unverified);
  SetShown(slot.verifyButton, state == SlotState::Unverified);
  SetShown(slot.disconnectButton, state == SlotState::Verified);
  // A verified address can't be typed over; it has to be unlinked first, and an Empty or
  // Unverified look opens the field again.
  if (auto* field = slot.addressField.Get()) field->SetReadOnly(state == SlotState::Verified);
}

/* EDITING */

void ProfileDialog::EnableMailEditing() {
  // A second call would add every listener twice, and one tap would then raise two events.
  if (mailEditingEnabled_) return;
  mailEditingEnabled_ = true;
  for (int i = 0; i < 2; ++i) {
    MailSlot& slot = mailSlots_[i];
    // The address is read at the tap, not now.
    if (auto* button = slot.verifyButton.Get()) {
      button->onClick.AddListener([this, i] { verify_.OnNext({SlotAt(i), AddressText(SlotAt(i))}); }).AddTo(this);
    }
    if (auto* button = slot.disconnectButton.Get()) {
      button->onClick.AddListener([this, i] { disconnect_.OnNext({SlotAt(i), AddressText(SlotAt(i))}); }).AddTo(this);
    }
    if (auto* field = slot.addressField.Get()) {
      field->onValueChanged.AddListener([this, i](const std::string& text) { OnAddressTyped(i, text); }).AddTo(this);
    }
  }
}

// Any text that isn't empty gets the unverified look, even a single letter, as the form of the
// address is not checked here.
void ProfileDialog::OnAddressTyped(int index, const std::string& text) {
  if (text.empty()) {
    ShowSlotState(index, SlotState::Empty);
    return;
  }
  // The look of an unverified address; whether the field may be edited stays as it is.
  MailSlot& slot = mailSlots_[index];
  SetShown(slot.verifiedImage, false);
  SetShown(slot.disconnectButton, false);
  SetShown(slot.invalidImage, true);
  SetShown(slot.verifyButton, true);
}

std::string ProfileDialog::AddressText(EmailSlot slot) const { return TextOf(mailSlots_[IndexOf(slot)].addressField); }

/* TABS AND CLOSING */

void ProfileDialog::OpenPhotoTab() {
  // Goes through the button's own click listeners, so the tab opens by the same path as a tap.
  if (auto* button = photoTabButton_.Get()) button->onClick.Invoke();
}

void ProfileDialog::OnOutSideTouched() {
  // A touch without focus is dropped and not kept for later, so closing takes another touch once
  // focus is back.
  if (engine::Application::Instance().isFocused()) Dialog::OnOutSideTouched();
}

}  // namespace hv
