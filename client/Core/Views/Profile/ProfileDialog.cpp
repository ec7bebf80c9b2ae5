/*
 * Builds the profile dialog and carries the data between its widgets and the server. OnStart
 * starts one read; its answer is kept in userProfileData_ and copied into the fields and the
 * default strings, and after that the slot buttons are wired. Verifying or unlinking an address
 * ends in RefreshAsync, which runs the same read and fill again. ClosedEvent compares the text
 * fields with the defaults and sends the differences. Widgets are held as Refs and checked at use,
 * because coroutines and listeners can run after a widget is gone.
 */
#include "Core/Views/Profile/ProfileDialog.h"

#include "Base/ServiceLocator.h"
#include "Core/Presenters/Profile/ChangeNamePresenter.h"
#include "Core/Presenters/Profile/VerifyReservePresenter.h"
#include "Core/Repositories/UserRepository.h"
#include "Core/Service/User/UserProfileService.h"
#include "Core/Views/ApiErrorHandlerDialog.h"
#include "Core/Views/InputFieldController.h"
#include "Core/Views/Profile/ChangeNameView.h"
#include "Core/Views/Profile/VerifyReserveDialog.h"
#include "View/UI/DialogService.h"
#include "View/UI/DialogTemplates.h"

#include "engine/App/Application.h"
#include "engine/UI/Image.h"
#include "engine/UI/Label.h"

#include <memory>
#include <vector>

namespace hv {

namespace {

// Array indices start at 0, slot numbers on the server at 1: First is index 0 and Second is index
// 1, and SlotAt turns an index back.
int IndexOf(ProfileDialog::EmailSlot slot) { return slot == ProfileDialog::EmailSlot::First ? 0 : 1; }
ProfileDialog::EmailSlot SlotAt(int index) {
  return index == 0 ? ProfileDialog::EmailSlot::First : ProfileDialog::EmailSlot::Second;
}

void SetShown(const engine::Ref<engine::SceneObject>& o, bool shown) {
  if (auto* object = o.Get()) object->SetActive(shown);
}
// Hides the object that holds the button, so its image and children go with it.
void SetShown(const engine::Ref<engine::Button>& b, bool shown) {
  if (auto* button = b.Get()) button->owner()->SetActive(shown);
}

}  // namespace

/* TEMPLATE */

namespace {

using namespace dialog_templates;

engine::Label* MakeLabel(const std::string& name, engine::SceneObject* parent, const std::string& text,
                         engine::Vector2 position, engine::Vector2 size = {400, 50}) {
  auto* o = MakeRect(name, parent);
  Rect(o).SetSizeDelta(size);
  Rect(o).SetAnchoredPosition(position);
  auto* label = o->AddComponent<engine::Label>();
  label->SetText(text);
  label->SetRaycastTarget(false);
  return label;
}

engine::InputField* MakeField(const std::string& name, engine::SceneObject* parent, const std::string& placeholder,
                              engine::Vector2 position, engine::Vector2 size = {420, 60}) {
  auto* o = MakeRect(name, parent);
  Rect(o).SetSizeDelta(size);
  Rect(o).SetAnchoredPosition(position);
  o->AddComponent<engine::Image>();
  auto* field = o->AddComponent<engine::InputField>();
  auto* text = MakeRect("Text", o)->AddComponent<engine::Label>();
  text->SetRaycastTarget(false);
  field->SetTextComponent(text);
  field->SetPlaceholder(MakeLabel("Placeholder", o, placeholder, {0, 0}, size));
  return field;
}

engine::SceneObject* MakeMark(const std::string& name, engine::SceneObject* parent, engine::Vector2 position) {
  auto* o = MakeRect(name, parent);
  Rect(o).SetSizeDelta({40, 40});
  Rect(o).SetAnchoredPosition(position);
  o->AddComponent<engine::Image>()->SetRaycastTarget(false);
  o->SetActive(false);
  return o;
}

// Verify and disconnect button share one place, as do the two marks, so no more than one of each
// pair may be shown at a time. The number ends each object name: 1 gives MailAddressField1 and
// MailVerifyButton1.
ProfileDialog::MailSlotParts MakeMailSlot(int number, engine::SceneObject* parent, float y) {
  const std::string n = std::to_string(number);
  ProfileDialog::MailSlotParts parts;
  parts.addressField = MakeField("MailAddressField" + n, parent, "E-mail address " + n, {-60, y});
  parts.addressField->SetContentType(engine::InputField::ContentType::EmailAddress);
  parts.verifiedImage = MakeMark("MailVerified" + n, parent, {180, y});
  parts.invalidImage = MakeMark("MailInvalid" + n, parent, {180, y});
  parts.verifyButton = MakeButton("MailVerifyButton" + n, parent, {250, y});
  parts.disconnectButton = MakeButton("MailDisconnectButton" + n, parent, {250, y});
  for (engine::Button* button : {parts.verifyButton, parts.disconnectButton}) {
    Rect(button->owner()).SetSizeDelta({120, 60});
    button->owner()->SetActive(false);
  }
  return parts;
}

}  // namespace

engine::SceneObject* ProfileDialog::BuildTemplate(engine::SceneObject* parent) {
  return BuildDialog<ProfileDialog>(parent, "ProfileDialog", [](ProfileDialog& dialog, engine::SceneObject& body) {
    Rect(&body).SetSizeDelta({680, 980});
    auto* closeButton = MakeButton("CloseButton", &body, {290, 440});
    Rect(closeButton->owner()).SetSizeDelta({80, 80});
    // Listeners capture a Ref and not the raw pointer, so a tap that comes after the dialog is
    // destroyed does nothing.
    engine::Ref<ProfileDialog> self(&dialog);
    closeButton->onClick.AddListener([self] {
      if (self) self->Close();
    });

    auto* profileTab = MakeRect("ProfileTab", &body);
    Stretch(profileTab);
    auto* photoTab = MakeRect("PhotoTab", &body);
    Stretch(photoTab);
    photoTab->SetActive(false);
    auto* profileTabButton = MakeButton("ProfileTabButton", &body, {-160, 440});
    auto* photoTabButton = MakeButton("PhotoTabButton", &body, {60, 440});
    MakeLabel("Label", profileTabButton->owner(), "Profile", {0, 0}, {200, 80});
    MakeLabel("Label", photoTabButton->owner(), "Photo", {0, 0}, {200, 80});
    engine::Ref<engine::SceneObject> profileRef(profileTab), photoRef(photoTab);
    // One flag sets both tabs to opposite states: true hides the profile tab and shows the photo
    // tab.
    auto showTab = [profileRef, photoRef](bool photo) {
      if (profileRef) profileRef->SetActive(!photo);
      if (photoRef) photoRef->SetActive(photo);
    };
    profileTabButton->onClick.AddListener([showTab] { showTab(false); });
    photoTabButton->onClick.AddListener([showTab] { showTab(true); });
    // Kept by the dialog so that OpenPhotoTab can press the button and PhotoTab can give out the
    // content.
    dialog.SetPhotoTab(photoTabButton, photoTab);

    // The name, edited by its own view and presenter and sent as the user leaves the field.
    auto* nameField = MakeField("NameField", profileTab, "Name", {0, 330});
    nameField->SetCharacterLimit(ChangeNameView::MaxNameLength);
    auto* nameObject = nameField->owner();
    auto* filter = nameObject->AddComponent<InputFieldController>();
    filter->SetInputField(nameField);
    auto* nameView = nameObject->AddComponent<ChangeNameView>();
    nameView->SetNamingField(nameField);
    nameView->SetInputFieldController(filter);
    engine::Ref<ChangeNameView> nameViewRef(nameView);
    nameField->onEndEdit.AddListener([nameViewRef](const std::string&) {
      if (nameViewRef) nameViewRef->OnEdited();
    });
    // Added after the view has its field and filter, so the presenter is handed a complete view.
    nameObject->AddComponent<ChangeNamePresenter>()->SetChangeNameView(nameView);

    // No character limits or filters on the server's fields: text set from code is cut
    // to them, and a cut value would be sent back as a change.
    auto* code = MakeField("UserCodeField", profileTab, "User code", {0, 240});
    auto* bio = MakeField("ProfileTextField", profileTab, "Self-introduction", {0, 110}, {560, 160});
    bio->SetLineType(engine::InputField::LineType::MultiLineNewline);
    auto* location = MakeField("LocationField", profileTab, "Location", {0, -20});
    dialog.SetTextFields(code, bio, location);

    dialog.SetMailSlot(EmailSlot::First, MakeMailSlot(1, profileTab, -130));
    dialog.SetMailSlot(EmailSlot::Second, MakeMailSlot(2, profileTab, -220));
    auto* warning = MakeLabel("MailWarning", profileTab,
                              "No verified e-mail address yet: verify one to keep your account if this device is lost.",
                              {0, -330}, {600, 100});
    dialog.SetMailWarningObject(warning->owner());
  });
}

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

/* START */

void ProfileDialog::OnStart() {
  Dialog::OnStart();
  // Subscribed before the read starts, so a close while the read is still under way is handled
  // too; ClosedEvent then finds no profile and sends nothing.
  OnClosedAsObservable().Subscribe([this](Dialog*) { ClosedEvent(); }).AddTo(this);
  StartAsync().Forget();
}

engine::Task<void> ProfileDialog::StartAsync() {
  // A failed or refused read ends the start here: the fields stay as built and nothing is wired.
  auto reading = GetProfileData();
  co_await reading;
  if (!userProfileData_) co_return;
  // Filled before the listeners are added, so this first fill can't be taken for typing.
  SetInputFieldDefaultValue();
  WireMailSlots();
}

// Runs once per dialog, from StartAsync. A second run would add the listeners again and a tap
// would send its request twice, so RefreshAsync leaves it out.
void ProfileDialog::WireMailSlots() {
  engine::Ref<ProfileDialog> self(this);
  for (int i = 0; i < 2; ++i) {
    MailSlot& slot = mailSlots_[i];
    // The address is read at the tap, not at wiring.
    if (auto* button = slot.verifyButton.Get()) {
      button->onClick.AddListener([self, i] {
        if (self) self->OpenVerifyReserveDialog(self->AddressText(i)).Forget();
      });
    }
    if (auto* button = slot.disconnectButton.Get()) {
      button->onClick.AddListener([self, i] {
        if (self) self->DisconnectEmailAddress(self->AddressText(i), SlotAt(i)).Forget();
      });
    }
    if (auto* field = slot.addressField.Get()) {
      field->onValueChanged.AddListener([self, i](const std::string& text) {
        if (self) self->OnAddressTyped(i, text);
      });
    }
  }
}

std::string ProfileDialog::AddressText(int index) const {
  auto* field = mailSlots_[index].addressField.Get();
  return field ? field->text() : std::string();
}

/* PROFILE */

engine::Task<void> ProfileDialog::GetProfileData() {
  auto reading = UserProfileService::GetProfileInfoAsync();
  proto::UserProfileGetResponse answer = co_await reading;
  // A refused read is no read: the fields keep what the server last gave, and a close
  // with nothing read sends nothing.
  if (!answer.success()) co_return;
  userProfileData_ = std::move(answer);
  if (auto repository = UserRepository::GetInstance()) {
    // The repository gets its own copy of the entries, because the next read replaces
    // userProfileData_ while others may still hold the list.
    const auto& emails = userProfileData_->connected().email();
    repository->SetEmail(std::make_shared<const std::vector<proto::ConnectedEmail>>(emails.begin(), emails.end()));
  }
}

engine::Task<void> ProfileDialog::RefreshAsync() {
  auto reading = GetProfileData();
  co_await reading;
  // After a refused reread userProfileData_ still holds the earlier answer, and the fields are
  // filled from that.
  SetInputFieldDefaultValue();
}

// The pointers lead into `connected`, so they are valid as long as that message lives and isn't
// changed. Example: entries with slots 2, 2 and 0. The first goes to index 1, the second finds it
// taken and the third has index -1, so both wait; then the second gets index 0, and the third
// finds no free place and is left out.
std::array<const proto::ConnectedEmail*, 2> ProfileDialog::PlaceAddresses(const proto::ConnectedInfo& connected) {
  // By slot number, so that a slot's buttons act on the slot the server keeps the
  // address in (an address left alone in slot 2 is not shown as, and unlinked as, slot 1).
  std::array<const proto::ConnectedEmail*, 2> placed{};
  std::vector<const proto::ConnectedEmail*> unplaced;
  for (const proto::ConnectedEmail& entry : connected.email()) {
    const int index = entry.slot() - 1;
    if ((index == 0 || index == 1) && placed[index] == nullptr) {
      placed[index] = &entry;
    } else {
      unplaced.push_back(&entry);
    }
  }
  // Runs after the numbered entries are placed, so an entry without a usable number can't take a
  // slot from one listed later.
  for (const proto::ConnectedEmail* entry : unplaced) {
    for (auto& free : placed) {
      if (free == nullptr) {
        free = entry;
        break;
      }
    }
  }
  return placed;
}

void ProfileDialog::SetInputFieldDefaultValue() {
  if (!userProfileData_) return;
  const proto::UserInfo& info = userProfileData_->userinfo();
  // These defaults are what ClosedEvent compares with, so they must change together with the
  // fields set from them below.
  defaultCode_ = info.usercode();
  defaultProfileText_ = info.bio();
  defaultLocation_ = info.location();

  // Both slots are cleared first, because an address the server no longer lists would otherwise
  // stay in its field after an unlink.
  for (int i = 0; i < 2; ++i) {
    ShowSlotState(i, SlotState::Empty);
    if (auto* field = mailSlots_[i].addressField.Get()) field->SetText("");
  }
  const auto placed = PlaceAddresses(userProfileData_->connected());
  for (int i = 0; i < 2; ++i) {
    const proto::ConnectedEmail* entry = placed[i];
    if (entry == nullptr) continue;
    if (auto* field = mailSlots_[i].addressField.Get()) field->SetText(entry->email());
    // An empty address counts as Empty even if the entry is marked authorised; otherwise the flag
    // decides between Verified and Unverified.
    const SlotState state = entry->email().empty()  ? SlotState::Empty
                            : entry->isauthorized() ? SlotState::Verified
                                                    : SlotState::Unverified;
    // Comes after SetText: on a refresh the onValueChanged listener is already wired, and if it
    // fires for text set from code, OnAddressTyped gives the slot the unverified look, which this
    // call then corrects.
    ShowSlotState(i, state);
  }

  if (auto* field = codeTextField_.Get()) field->SetText(defaultCode_);
  if (auto* field = profileTextField_.Get()) field->SetText(defaultProfileText_);
  if (auto* field = locationTextField_.Get()) field->SetText(defaultLocation_);

  // Looks at the whole list and not at `placed`, so a verified address that got no slot still
  // hides the warning; an empty list shows it.
  bool anyVerified = false;
  for (const proto::ConnectedEmail& entry : userProfileData_->connected().email()) anyVerified |= entry.isauthorized();
  SetShown(mailWarningObject_, !anyVerified);
}

// Sets all four parts and the read-only flag at each call, so nothing remains from the earlier
// state. Verified shows its mark and the disconnect button and locks the field; Unverified shows
// its mark and the verify button; Empty hides all four.
void ProfileDialog::ShowSlotState(int index, SlotState state) {
  MailSlot& slot = mailSlots_[index];
  SetShown(slot.verifiedImage, state == SlotState::Verified);
  SetShown(slot.invalidImage, state == SlotState::Unverified);
  SetShown(slot.verifyButton, state == SlotState::Unverified);
  SetShown(slot.disconnectButton, state == SlotState::Verified);
  if (auto* field = slot.addressField.Get()) field->SetReadOnly(state == SlotState::Verified);
}

void ProfileDialog::OnAddressTyped(int index, const std::string& text) {
  if (text.empty()) {
    // Goes through ShowSlotState, so a cleared field also becomes editable again.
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

/* E-MAIL */

engine::Task<void> ProfileDialog::OpenVerifyReserveDialog(std::string address) {
  auto loading = ServiceLocator::Get<DialogService>()->LoadDialogAsync<VerifyReserveDialog>(nullptr, DestroyToken());
  VerifyReserveDialog* loaded = co_await loading;
  if (loaded == nullptr) co_return;
  // The wait for RegisterAddress below can outlast the reserve dialog, which would leave `loaded`
  // dangling; after it, only the Refs are used.
  engine::Ref<VerifyReserveDialog> reserve(loaded);
  engine::Ref<VerifyReservePresenter> verify(VerifyReservePresenter::Attach(*loaded));
  loaded->Init(address);
  // Set before Show, so the dialog appears with its spinner and keeps it until both link requests
  // have been answered.
  loaded->SetLoading(true);
  loaded->Show();

  auto registering = RegisterAddress();
  co_await registering;
  // The user may have closed the reserve dialog meanwhile.
  if (!reserve || !verify) co_return;
  reserve->SetLoading(false);
  engine::Ref<ProfileDialog> self(this);
  // A false result leaves the reserve dialog open for another try. A true one closes it and
  // rereads the profile, from which the slot gets its new look; AddTo ties the subscription to the
  // profile dialog.
  verify->VerifyResult()
      .Subscribe([self, reserve](bool verified) {
        if (!verified || !self) return;
        if (reserve) reserve->Close();
        self->RefreshAsync().Forget();
      })
      .AddTo(this);
}

// Within one call the second request starts after the first is answered. The answers aren't
// examined: a refused first link doesn't hold back the second.
engine::Task<void> ProfileDialog::RegisterAddress() {
  auto first = UserAccountEmailService::Connect(AddressText(0), EmailSlot::First);
  co_await first;
  auto second = UserAccountEmailService::Connect(AddressText(1), EmailSlot::Second);
  co_await second;
}

// `email` merely guards against an empty slot; the request itself names the slot alone.
engine::Task<void> ProfileDialog::DisconnectEmailAddress(std::string email, EmailSlot slot) {
  if (email.empty()) co_return;
  auto disconnecting = UserAccountEmailService::Disconnect(slot);
  proto::UserAccountEmailDisconnectResponse answer = co_await disconnecting;
  if (answer.success()) {
    auto refreshing = RefreshAsync();
    co_await refreshing;
  } else {
    auto showing = ShowErrorDialog();
    co_await showing;
  }
}

engine::Task<void> ProfileDialog::ShowErrorDialog() {
  auto loading = ServiceLocator::Get<DialogService>()->LoadDialogAsync<ApiErrorHandlerDialog>(nullptr, DestroyToken());
  ApiErrorHandlerDialog* error = co_await loading;
  if (error != nullptr) error->Show();
}

/* TABS AND CLOSING */

void ProfileDialog::OpenPhotoTab() {
  if (auto* button = photoTabButton_.Get()) button->onClick.Invoke();
}

void ProfileDialog::OnOutSideTouched() {
  if (engine::Application::Instance().isFocused()) Dialog::OnOutSideTouched();
}

void ProfileDialog::ClosedEvent() {
  if (!userProfileData_) return;
  auto current = [](const engine::Ref<engine::InputField>& field) { return field ? field->text() : std::string(); };
  // Unset means unchanged. If the read gave bio A and location B and the user typed C as the
  // location, `location` becomes C and `profileText` stays unset.
  std::optional<std::string> profileText, location;
  if (const std::string text = current(profileTextField_); text != defaultProfileText_) profileText = text;
  if (const std::string text = current(locationTextField_); text != defaultLocation_) location = text;
  // Started without waiting: they run on after the dialog is gone, and their answers
  // are not used here.
  if (const std::string code = current(codeTextField_); code != defaultCode_) {
    // The user code goes in a request of its own, apart from the bio and location.
    UserProfileService::RequestUserCodeChange(code).Forget();
  }
  UserProfileService::UploadUserProfile(std::nullopt, std::move(location), std::move(profileText)).Forget();
}

}  // namespace hv
