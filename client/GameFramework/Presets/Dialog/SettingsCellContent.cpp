/*
 * Gives settings rows their shared behaviour: finding their parts, showing the stored state,
 * reporting the user's acts and opening child dialogs. Each kind looks up its control while it is
 * created, connects it to a virtual handler and then runs the base creation. A handler publishes
 * the row's entry key on the row's own subject, and OnImplemented hands these streams to the
 * content view. The services must be set before a row is created, because a toggle already reads
 * the store at that point.
 */
#include "GameFramework/Presets/Dialog/SettingsCellContent.h"

#include "GameFramework/Presets/Dialog/UserSettingsDialog.h"

#include "AV/IVibrationService.h"
#include "Base/Settings/SettingsService.h"

#include "engine/Scene/SceneObject.h"

#include <array>
#include <cmath>
#include <utility>

namespace hv {

namespace {

struct TypeName {
  UserSettingsType type;
  std::string_view name;
};

// Both lookups below search this table, so a member without an entry is treated as outside the
// enumeration. The array size has to grow with it: too small does not compile, while too large
// adds blank entries of value 0 with an empty name.
constexpr std::array<TypeName, 21> kTypeNames{{
    {UserSettingsType::BGM, "BGM"},
    {UserSettingsType::SE, "SE"},
    {UserSettingsType::Voice, "Voice"},
    {UserSettingsType::BGMVolume, "BGMVolume"},
    {UserSettingsType::SEVolume, "SEVolume"},
    {UserSettingsType::VoiceVolume, "VoiceVolume"},
    {UserSettingsType::ScreenVolume, "ScreenVolume"},
    {UserSettingsType::MicDevice, "MicDevice"},
    {UserSettingsType::MicVolume, "MicVolume"},
    {UserSettingsType::MicMode, "MicMode"},
    {UserSettingsType::Vibrate, "Vibrate"},
    {UserSettingsType::PushNotifications, "PushNotifications"},
    {UserSettingsType::Language, "Language"},
    {UserSettingsType::PlayerVisibility, "PlayerVisibility"},
    {UserSettingsType::Vsync, "Vsync"},
    {UserSettingsType::Locale, "Locale"},
    {UserSettingsType::NamePlate, "NamePlate"},
    {UserSettingsType::PlayerIcon, "PlayerIcon"},
    {UserSettingsType::AreaInformation, "AreaInformation"},
    {UserSettingsType::DebugInformation, "DebugInformation"},
    {UserSettingsType::Footer, "Footer"},
}};

// Returns null both when no child has that name and when the child lacks the component, so callers
// test the result before using it.
template <class T>
T* FindPart(engine::SceneObject& row, std::string_view name) {
  auto* t = row.transform().Find(name);
  return t ? t->owner()->GetComponent<T>() : nullptr;
}

}  // namespace

std::string_view MemberName(UserSettingsType type) {
  for (const auto& entry : kTypeNames) {
    // The view points at a string literal and stays valid for the whole run.
    if (entry.type == type) return entry.name;
  }
  return {};
}

// Checks a raw number against the table instead of casting it blindly. 21 gives Footer, while 20
// gives nullopt because the enumeration skips it.
std::optional<UserSettingsType> UserSettingsTypeOf(std::int32_t value) {
  for (const auto& entry : kTypeNames) {
    if (static_cast<std::int32_t>(entry.type) == value) return entry.type;
  }
  return std::nullopt;
}

/* SettingsCellContent */

void SettingsCellContent::OnCreate() {
  engine::Behaviour::OnCreate();
  // The three kinds call this base version last, so their part is already found and connected when
  // the OnCreated hook runs.
  OnCreated();
}

void SettingsCellContent::OnStart() {
  engine::Behaviour::OnStart();
  OnStarted();
}

void SettingsCellContent::VibrateSelection() { vibration_->Vibrate(VibrationType::Selection); }

void SettingsCellContent::OnImplemented(TableViewCell&, UserSettingsContent& content) {
  content.Connect(onChildDialogShown_.AsObservable(), onChildDialogClosed_.AsObservable(), *this);
}

engine::Task<void> SettingsCellContent::ShowDialogAsync(
    std::function<engine::Task<Dialog*>(DialogService*, engine::CancellationToken)> load, std::function<void()> onClosed) {
  // The cell's own token: a row scrolled away or closed with its dialog stops here.
  auto loading = load(dialogs_, DestroyToken());
  Dialog* dialog = co_await loading;
  if (!dialog) co_return;
  // Subscribed before Show, so that no close can be missed. onClosed runs before the close is
  // published, and the Ref is tested after it because the callback may have ended the row.
  dialog->OnClosedAsObservable()
      .Subscribe([self = engine::Ref<SettingsCellContent>(this), onClosed](Dialog* closed) {
        if (onClosed) onClosed();
        if (self) self->onChildDialogClosed_.OnNext(closed);
      })
      .AddTo(this);
  dialog->Show();
  onChildDialogShown_.OnNext(dialog);
}

/* SettingsToggleContent */

void SettingsToggleContent::OnCreate() {
  button_ = FindPart<ToggleButton>(object(), "Toggle");
  // The stored state is shown before the click subscription exists. SetDefault is virtual, so a
  // row can choose the bool or the float reading, or its own.
  SetDefault();
  if (auto* toggle = button_.Get()) {
    toggle->OnClickAsObservable()
        .Subscribe([this](bool isOn) { OnToggled(isOn); })
        .AddTo(this);
  }
  SettingsCellContent::OnCreate();
}

void SettingsToggleContent::ShowState(bool isOn) {
  if (auto* toggle = button_.Get()) toggle->SetIsOnWithoutNotify(isOn);
}

void SettingsToggleContent::SetDefaultAsBool() {
  const auto key = SettingKey();
  // A row without a key shows as on, and so does a key with nothing stored, since the fallback is
  // true.
  ShowState(!key || Settings().Get<bool>(*key, true, std::nullopt));
}

void SettingsToggleContent::SetDefaultAsFloat(float defaultValue) {
  const auto key = SettingKey();
  if (!key) {
    ShowState(true);
    return;
  }
  const float stored = Settings().Get<float>(*key, defaultValue, std::nullopt);
  // On means that the stored number is still about the default. With a default of 1.0, a stored
  // 0.995 differs by 0.005 and shows on, while 0.5 shows off. With nothing stored the default is
  // compared with itself and shows on.
  ShowState(std::fabs(stored - defaultValue) < 0.01f);
}

void SettingsToggleContent::OnToggled(bool) {
  VibrateSelection();
  // An overriding row that calls this first and stores afterwards publishes the key before the new
  // value is in the store.
  onToggled_.OnNext(EntryKey());
}

void SettingsToggleContent::OnImplemented(TableViewCell& row, UserSettingsContent& content) {
  // The base call connects the child-dialog streams. An override that leaves it out would cut the
  // content view off from the dialogs this row opens.
  SettingsCellContent::OnImplemented(row, content);
  content.ConnectToggled(onToggled_.AsObservable(), *this);
}

/* SettingsSliderContent */

void SettingsSliderContent::OnCreate() {
  slider_ = FindPart<engine::Slider>(object(), "Slider");
  if (auto* s = slider_.Get()) {
    // Unlike the toggle, no stored value is shown here. The listener goes through the virtual
    // handler, so an override in a row receives each new value, and AddTo ends it with the row.
    s->onValueChanged.AddListener([this](float value) { OnValueChanged(value); }).AddTo(this);
  }
  SettingsCellContent::OnCreate();
}

// Publishes without a vibration, unlike a toggle or a button, as one drag can report many values.
void SettingsSliderContent::OnValueChanged(float) { PublishValueChanged(); }

void SettingsSliderContent::OnImplemented(TableViewCell& row, UserSettingsContent& content) {
  SettingsCellContent::OnImplemented(row, content);
  content.ConnectValueChanged(onValueChanged_.AsObservable(), *this);
}

/* SettingsButtonContent */

void SettingsButtonContent::OnCreate() {
  button_ = FindPart<engine::Button>(object(), "Button");
  // A row whose template has no such button is still created, but gets no clicks.
  if (auto* b = button_.Get()) b->onClick.AddListener([this] { OnClicked(); }).AddTo(this);
  SettingsCellContent::OnCreate();
}

void SettingsButtonContent::OnClicked() {
  VibrateSelection();
  onClicked_.OnNext(EntryKey());
}

void SettingsButtonContent::OnImplemented(TableViewCell& row, UserSettingsContent& content) {
  SettingsCellContent::OnImplemented(row, content);
  content.ConnectClicked(onClicked_.AsObservable(), *this);
}

}  // namespace hv
