#pragma once
// SettingsCellContent: one row of the user-settings list, and its three kinds (toggle,
// slider, button). A row is found by its entry key, reads and writes the settings store
// and keeps no value of its own. A user's act on a row vibrates (Selection), publishes
// the entry key and then applies or stores; showing the stored state does none of it.
//
//   class NamePlateSetting : public SettingsToggleContent {
//     std::string EntryKey() const override { return "NamePlate"; }
//     void OnToggled(bool isOn) override { SettingsToggleContent::OnToggled(isOn); Store(isOn); }
//   };
//
// Parts are found under the row's object by name ("Toggle", "Slider", "Button"), so a
// copy made from a template finds its own. A row is built asleep and handed its
// services (TemplateLifetimeScope) before it wakes; a row that needs more than the
// store, the vibration and the dialogs declares its own HV_INJECT starting with those
// three and passes them to ConstructRow. Main thread only.

#include "AV/IVibrationService.h"
#include "Base/AppService.h"
#include "Base/Settings/SettingsKey.h"
#include "Base/Settings/SettingsService.h"
#include "View/UI/Dialog.h"
#include "View/UI/DialogService.h"
#include "View/UI/TableViewCell.h"
#include "View/UI/ToggleButton.h"

#include "engine/Async/Task.h"
#include "engine/Reactive/Subject.h"
#include "engine/Scene/Component.h"
#include "engine/UI/Button.h"
#include "engine/UI/Slider.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace hv {

class UserSettingsContent;

// The row types of the settings list (UserSettingsDialog::Type); a row's entry key is
// its member's name.
enum class UserSettingsType : std::int32_t {
  BGM = 0,
  SE = 1,
  Voice = 2,
  BGMVolume = 3,
  SEVolume = 4,
  VoiceVolume = 5,
  ScreenVolume = 6,
  MicDevice = 7,
  MicVolume = 8,
  MicMode = 9,
  Vibrate = 10,
  PushNotifications = 11,
  Language = 12,
  PlayerVisibility = 13,
  Vsync = 14,
  Locale = 15,
  NamePlate = 16,
  PlayerIcon = 17,
  AreaInformation = 18,
  DebugInformation = 19,
  Footer = 21,
};

// "BGMVolume" for BGMVolume; empty for a value outside the enumeration.
std::string_view MemberName(UserSettingsType type);
std::optional<UserSettingsType> UserSettingsTypeOf(std::int32_t value);

// Published on the global broker: the language row once the new texts are loaded, the
// player-visibility row when its dialog closes.
struct LanguageChanged {};
struct PlayerVisibilityChanged {};

class SettingsCellContent : public engine::Behaviour, public engine::Injectable {
 public:
  SettingsCellContent() = default;
  SettingsCellContent(const SettingsCellContent& other)
      : engine::Behaviour(other), settings_(other.settings_), vibration_(other.vibration_), dialogs_(other.dialogs_) {}
  HV_CLONEABLE(SettingsCellContent)
  HV_INJECT(AppService<SettingsService>, AppService<IVibrationService>, AppService<DialogService>)
  void Construct(SettingsService* settings, IVibrationService* vibration, DialogService* dialogs) {
    ConstructRow(settings, vibration, dialogs);
  }

  virtual std::string EntryKey() const { return {}; }
  virtual std::optional<SettingsKey> SettingKey() const { return std::nullopt; }
  virtual bool IsEnabled() const { return true; }
  // The table row the copy sits in and the content view: connects the child-dialog
  // streams for the row's life.
  virtual void OnImplemented(TableViewCell& row, UserSettingsContent& content);

  engine::Observable<Dialog*> OnChildDialogShownAsObservable() const { return onChildDialogShown_.AsObservable(); }
  engine::Observable<Dialog*> OnChildDialogClosedAsObservable() const { return onChildDialogClosed_.AsObservable(); }

  // Loads T (fire and forget, ended by the row's end): when one came, its close runs onClosed and is published,
  // then it is shown and published. Nothing happens when none was loaded.
  template <class T>
  void ShowDialog(std::function<void()> onClosed = {}) {
    ShowDialogAsync(
        [](DialogService* dialogs, engine::CancellationToken ct) -> engine::Task<Dialog*> {
          auto load = dialogs->LoadDialogAsync<T>(nullptr, std::move(ct));
          co_return co_await load;
        },
        std::move(onClosed))
        .Forget();
  }

 protected:
  void OnCreate() override;
  void OnStart() override;
  virtual void OnCreated() {}
  virtual void OnStarted() {}
  void ConstructRow(SettingsService* settings, IVibrationService* vibration, DialogService* dialogs) {
    settings_ = settings;
    vibration_ = vibration;
    dialogs_ = dialogs;
  }
  SettingsService& Settings() const { return *settings_; }
  void VibrateSelection();

 private:
  engine::Task<void> ShowDialogAsync(
      std::function<engine::Task<Dialog*>(DialogService*, engine::CancellationToken)> load,
      std::function<void()> onClosed);

  SettingsService* settings_ = nullptr;
  IVibrationService* vibration_ = nullptr;
  DialogService* dialogs_ = nullptr;

  engine::Subject<Dialog*> onChildDialogShown_;
  engine::Subject<Dialog*> onChildDialogClosed_;
};

class SettingsToggleContent : public SettingsCellContent {
 public:
  SettingsToggleContent() = default;
  SettingsToggleContent(const SettingsToggleContent& other) : SettingsCellContent(other) {}
  HV_CLONEABLE(SettingsToggleContent)

  void OnImplemented(TableViewCell& row, UserSettingsContent& content) override;
  ToggleButton* button() const { return button_.Get(); }
  engine::Observable<std::string> OnToggledAsObservable() const { return onToggled_.AsObservable(); }

  // Shows the stored state; never a switch.
  virtual void SetDefault() { SetDefaultAsBool(); }
  virtual void SetDefaultAsBool();
  virtual void SetDefaultAsFloat(float defaultValue);
  // Vibrates, then publishes the entry key; rows store after calling it.
  virtual void OnToggled(bool isOn);

 protected:
  void OnCreate() override;
  void ShowState(bool isOn);

 private:
  engine::Ref<ToggleButton> button_;
  engine::Subject<std::string> onToggled_;
};

class SettingsSliderContent : public SettingsCellContent {
 public:
  SettingsSliderContent() = default;
  SettingsSliderContent(const SettingsSliderContent& other) : SettingsCellContent(other) {}
  HV_CLONEABLE(SettingsSliderContent)

  void OnImplemented(TableViewCell& row, UserSettingsContent& content) override;
  engine::Slider* slider() const { return slider_.Get(); }
  engine::Observable<std::string> OnValueChangedAsObservable() const { return onValueChanged_.AsObservable(); }
  virtual void OnValueChanged(float value);

 protected:
  void OnCreate() override;
  void PublishValueChanged() { onValueChanged_.OnNext(EntryKey()); }

 private:
  engine::Ref<engine::Slider> slider_;
  engine::Subject<std::string> onValueChanged_;
};

class SettingsButtonContent : public SettingsCellContent {
 public:
  SettingsButtonContent() = default;
  SettingsButtonContent(const SettingsButtonContent& other) : SettingsCellContent(other) {}
  HV_CLONEABLE(SettingsButtonContent)

  void OnImplemented(TableViewCell& row, UserSettingsContent& content) override;
  engine::Button* button() const { return button_.Get(); }
  engine::Observable<std::string> OnClickedAsObservable() const { return onClicked_.AsObservable(); }
  // Vibrates, then publishes the entry key; rows open their dialog after calling it.
  virtual void OnClicked();

 protected:
  void OnCreate() override;

 private:
  engine::Ref<engine::Button> button_;
  engine::Subject<std::string> onClicked_;
};

}  // namespace hv
