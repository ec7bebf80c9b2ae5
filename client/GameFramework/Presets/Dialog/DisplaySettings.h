#pragma once
// The display, language and visibility rows of the settings list, with the player-
// visibility and vertical-sync choice dialogs. Toggle rows store a bool that the parts
// of the app drawing players, icons and panels read; button rows open a choice dialog
// that stores the choice at once.

#include "GameFramework/Presets/Dialog/SettingsCellContent.h"

#include "Base/Notification/NotificationService.h"
#include "Localize/LanguageService.h"
#include "Localize/LocaleService.h"
#include "Localize/LocalizationService.h"
#include "View/UI/SpriteAtlasService.h"

#include "View/UI/Dialog.h"
#include "View/UI/ITableViewDataSource.h"
#include "View/UI/TableView.h"

#include "engine/Math/Color.h"
#include "engine/Reactive/Subject.h"
#include "engine/Reactive/Unit.h"
#include "engine/UI/Image.h"
#include "engine/UI/Label.h"

#include <array>
#include <string>

namespace hv {

// A toggle row over one bool key with a default.
class BoolKeySetting : public SettingsToggleContent {
 public:
  void SetDefaultAsBool() override;
  void OnToggled(bool isOn) override;

 protected:
  virtual SettingsKey StoredKey() const = 0;
  virtual bool DefaultValue() const { return true; }
};

class PushNotificationSetting : public SettingsToggleContent {
 public:
  HV_INJECT(AppService<SettingsService>, AppService<IVibrationService>, AppService<DialogService>,
            AppService<NotificationService>)
  void Construct(SettingsService* settings, IVibrationService* vibration, DialogService* dialogs,
                 NotificationService* notifications) {
    ConstructRow(settings, vibration, dialogs);
    notifications_ = notifications;
  }
  std::string EntryKey() const override { return "PushNotifications"; }
  std::optional<SettingsKey> SettingKey() const override { return SettingsKey::NotificationEnabled; }
  void OnToggled(bool isOn) override;

 private:
  NotificationService* notifications_ = nullptr;
};

class NamePlateSetting : public BoolKeySetting {
 public:
  std::string EntryKey() const override { return "NamePlate"; }

 protected:
  SettingsKey StoredKey() const override { return SettingsKey::NamePlateVisible; }
};

class PlayerIconSetting : public BoolKeySetting {
 public:
  std::string EntryKey() const override { return "PlayerIcon"; }

 protected:
  SettingsKey StoredKey() const override { return SettingsKey::PlayerIconVisible; }
};

class AreaInformationSetting : public BoolKeySetting {
 public:
  std::string EntryKey() const override { return "AreaInformation"; }

 protected:
  SettingsKey StoredKey() const override { return SettingsKey::AreaInformationVisible; }
};

class DebugInformationSetting : public BoolKeySetting {
 public:
  std::string EntryKey() const override { return "DebugInformation"; }

 protected:
  SettingsKey StoredKey() const override { return SettingsKey::DebugInformationVisible; }
  bool DefaultValue() const override { return false; }
};

// Shows the current language's own name; the language dialog stores a choice at once,
// and on its close the texts of the current language are reloaded (also unchanged)
// before LanguageChanged is published.
class LanguageSetting : public SettingsButtonContent {
 public:
  HV_INJECT(AppService<SettingsService>, AppService<IVibrationService>, AppService<DialogService>,
            AppService<LanguageService>, AppService<LocalizationService>)
  void Construct(SettingsService* settings, IVibrationService* vibration, DialogService* dialogs,
                 LanguageService* languages, LocalizationService* localization) {
    ConstructRow(settings, vibration, dialogs);
    languages_ = languages;
    localization_ = localization;
  }
  std::string EntryKey() const override { return "Language"; }
  void OnClicked() override;
  engine::Task<void> UpdateLanguage();

 protected:
  void OnCreated() override;

 private:
  void ShowName();
  LanguageService* languages_ = nullptr;
  LocalizationService* localization_ = nullptr;
};

// Shows the current region's flag (the sprite code + "_m" of the region atlas, on the
// image "Button/Flag") and its code. A region the atlas has no flag for shows the code
// alone.
class LocaleSetting : public SettingsButtonContent {
 public:
  HV_INJECT(AppService<SettingsService>, AppService<IVibrationService>, AppService<DialogService>,
            AppService<LocaleService>, AppService<SpriteAtlasService>)
  void Construct(SettingsService* settings, IVibrationService* vibration, DialogService* dialogs,
                 LocaleService* locales, SpriteAtlasService* atlases) {
    ConstructRow(settings, vibration, dialogs);
    locales_ = locales;
    atlases_ = atlases;
  }
  static constexpr const char* LocaleSpriteSuffix = "_m";
  static constexpr const char* FlagPath = "Button/Flag";
  std::string EntryKey() const override { return "Locale"; }
  void OnClicked() override;
  engine::Task<void> ShowLocale();

 protected:
  void OnCreated() override;

 private:
  LocaleService* locales_ = nullptr;
  SpriteAtlasService* atlases_ = nullptr;
};

struct PlayerVisibilityTextConvertor {
  // "All" / "全員" for 999, "Recommend (n)" / "推奨 (n)" for -1 (n the store's
  // recommended limit), else the number; Japanese in the app language Japanese.
  static std::string GetDisplayText(int value, LanguageType language, SettingsService& settings);
};

struct VsyncTextConverter {
  // "ON (Recommended)" / "オン (推奨)" for 1, "OFF" / "オフ" for 0, else empty.
  static std::string GetDisplayText(int value, LanguageType language);
};

class PlayerVisibilitySetting : public SettingsButtonContent {
 public:
  HV_INJECT(AppService<SettingsService>, AppService<IVibrationService>, AppService<DialogService>,
            AppService<LanguageService>)
  void Construct(SettingsService* settings, IVibrationService* vibration, DialogService* dialogs,
                 LanguageService* languages) {
    ConstructRow(settings, vibration, dialogs);
    languages_ = languages;
  }
  std::string EntryKey() const override { return "PlayerVisibility"; }
  void OnClicked() override;
  void UpdateVisibilityNum();

 protected:
  void OnCreated() override;

 private:
  void ShowValue();
  LanguageService* languages_ = nullptr;
};

// Never listed (IsEnabled false); kept for the dialog it opens.
class VsyncSetting : public SettingsButtonContent {
 public:
  HV_INJECT(AppService<SettingsService>, AppService<IVibrationService>, AppService<DialogService>,
            AppService<LanguageService>)
  void Construct(SettingsService* settings, IVibrationService* vibration, DialogService* dialogs,
                 LanguageService* languages) {
    ConstructRow(settings, vibration, dialogs);
    languages_ = languages;
  }
  std::string EntryKey() const override { return "Vsync"; }
  bool IsEnabled() const override { return false; }
  void OnClicked() override;

 protected:
  void OnCreated() override;

 private:
  void ShowValue();
  LanguageService* languages_ = nullptr;
};

// A row of a choice dialog: a number with its text, marked when selected.
class ChoiceCellContent : public engine::Behaviour {
 public:
  ChoiceCellContent() = default;
  ChoiceCellContent(const ChoiceCellContent& other)
      : engine::Behaviour(other), normalColor(other.normalColor), selectedColor(other.selectedColor) {}
  HV_CLONEABLE(ChoiceCellContent)

  void SetValue(int value, std::string text);
  int Value() const { return value_; }
  void Select();
  void UnSelect();
  engine::Label* Text() const { return text_.Get(); }
  engine::Observable<int> OnButtonClickedAsObservable() const { return onButtonClicked_.AsObservable(); }

  void SetColors(engine::Color normal, engine::Color selected) {
    normalColor = normal;
    selectedColor = selected;
  }
  engine::Color normalColor = engine::Color8(40, 40, 40, 255).ToColor();
  engine::Color selectedColor = engine::Color8(255, 115, 51, 255).ToColor();

 protected:
  void OnCreate() override;

 private:
  void FindParts();
  engine::Ref<engine::Label> text_;
  int value_ = 0;
  engine::Subject<int> onButtonClicked_;
};

// A dialog that lists numbers, marks the stored one and stores a choice at once.
class ChoiceDialog : public Dialog, public ITableViewDataSource, public engine::Injectable {
 public:
  HV_INJECT(AppService<SettingsService>, AppService<LanguageService>)
  void Construct(SettingsService* settings, LanguageService* languages) {
    settings_ = settings;
    languages_ = languages;
  }
  void SetTableView(TableView* view) { tableView_ = view; }
  TableView* GetTableView() const { return tableView_.Get(); }
  void SetCloseButton(engine::Button* button) { closeButton_ = button; }
  virtual void Select(int value);
  int Selected() const { return selected_; }

  int GetNumberOfCells(TableView& tableView) override;
  engine::Vector2 GetCellSize(TableView& tableView, int index) override;
  void ImplementCellContent(TableView& tableView, TableViewCell& cell) override;

 protected:
  void OnStart() override;
  virtual std::vector<int> Values() const = 0;
  virtual int StoredValue() const = 0;
  virtual void Store(int value) = 0;
  virtual std::string TextOf(int value) const = 0;
  SettingsService& Settings() const { return *settings_; }
  LanguageType Language() const { return languages_->GetLanguage(); }

 private:
  SettingsService* settings_ = nullptr;
  LanguageService* languages_ = nullptr;
  engine::Ref<TableView> tableView_;
  engine::Ref<engine::Button> closeButton_;
  int selected_ = 0;
};

class PlayerVisibilityDialog : public ChoiceDialog {
 public:
  static constexpr std::array<int, 13> visibilityNums{-1, 50, 75, 100, 125, 150, 175, 200, 225, 250, 275, 300, 999};
  void Close() override;
  engine::Observable<engine::Unit> OnCloseAsObservable() const { return onClose_.AsObservable(); }

 protected:
  std::vector<int> Values() const override { return {visibilityNums.begin(), visibilityNums.end()}; }
  int StoredValue() const override;
  void Store(int value) override;
  std::string TextOf(int value) const override {
    return PlayerVisibilityTextConvertor::GetDisplayText(value, Language(), Settings());
  }

 private:
  engine::Subject<engine::Unit> onClose_;
};

class VsyncDialog : public ChoiceDialog {
 public:
  static constexpr std::array<int, 2> VsyncOptions{1, 0};

 protected:
  std::vector<int> Values() const override { return {VsyncOptions.begin(), VsyncOptions.end()}; }
  int StoredValue() const override;
  void Store(int value) override;
  std::string TextOf(int value) const override { return VsyncTextConverter::GetDisplayText(value, Language()); }
};

}  // namespace hv
