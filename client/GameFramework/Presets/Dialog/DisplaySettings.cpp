/*
 * Connects rows of the settings list to stored settings and to the dialogs that change them. A
 * toggle writes its key directly. A button row shows the stored value, opens a dialog and
 * refreshes itself from the store in the callback it passes along, so the dialog never hands a
 * value back. Choice dialogs share one flow: read the stored number, fill the table cells, then
 * mark and store each press. Some rows also publish a broker message once their refresh is done,
 * for listeners elsewhere.
 */
#include "GameFramework/Presets/Dialog/DisplaySettings.h"

#include "Base/Notification/NotificationService.h"
#include "Base/Settings/SettingsService.h"
#include "GameFramework/GFSpriteAtlasService.h"
#include "Localize/LanguageService.h"
#include "Localize/LocaleService.h"
#include "Localize/LocalizationService.h"
#include "Localize/View/LanguageDialog.h"
#include "Localize/View/LocaleDialog.h"
#include "View/UI/SpriteAtlasService.h"

#include "engine/Reactive/Broker.h"
#include "engine/Render/Display.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Image.h"
#include "engine/UI/Sprite.h"


namespace hv {

namespace {

// Null when the row has no such child or the child has no label; callers then skip the text.
engine::Label* ValueLabel(engine::SceneObject& row) {
  auto* t = row.transform().Find("Button/Value");
  return t ? t->owner()->GetComponent<engine::Label>() : nullptr;
}

// Cells take the size of the table's template, or zero when there is no template or it has no
// rect.
engine::Vector2 TemplateCellSize(TableView& tableView) {
  auto* cellTemplate = tableView.CellTemplate();
  auto* rect = cellTemplate ? engine::RectTransform::Of(cellTemplate->owner()) : nullptr;
  return rect ? rect->rect().size() : engine::Vector2{};
}

}  // namespace

/* Toggle rows */

void BoolKeySetting::SetDefaultAsBool() { ShowState(Settings().GetBool(StoredKey(), DefaultValue())); }

void BoolKeySetting::OnToggled(bool isOn) {
  SettingsToggleContent::OnToggled(isOn);
  Settings().SetBool(StoredKey(), isOn);
}

void PushNotificationSetting::OnToggled(bool isOn) {
  SettingsToggleContent::OnToggled(isOn);
  notifications_->SetNotificationEnabledForApp(isOn);
  Settings().SetBool(SettingsKey::NotificationEnabled, isOn);
}

/* LanguageSetting */

void LanguageSetting::OnCreated() { ShowName(); }

void LanguageSetting::ShowName() {
  if (auto* label = ValueLabel(object())) label->SetText(LanguageService::GetLanguageName(languages_->GetLanguage()));
}

void LanguageSetting::OnClicked() {
  SettingsButtonContent::OnClicked();
  // The callback holds a Ref and tests it, because the row may be destroyed while its dialog is
  // still open.
  ShowDialog<LanguageDialog>([self = engine::Ref<LanguageSetting>(this)] {
    if (self) self->UpdateLanguage().Forget();
  });
}

engine::Task<void> LanguageSetting::UpdateLanguage() {
  ShowName();
  const LanguageType language = languages_->GetLanguage();
  auto loading = localization_->InitializeAsync(language);
  // Listeners of LanguageChanged read texts, so the message has to wait for this load; sent
  // earlier, they would redraw with the old ones.
  co_await loading;
  engine::Broker::Publish(LanguageChanged{});
}

/* LocaleSetting */

void LocaleSetting::OnCreated() { ShowLocale().Forget(); }

engine::Task<void> LocaleSetting::ShowLocale() {
  const std::string code = locales_->GetLocale();
  // Set before the flag is looked up or loaded, so the code shows even when either is missing.
  if (auto* label = ValueLabel(object())) label->SetText(code);
  auto* flagAt = object().transform().Find(FlagPath);
  engine::Image* flag = flagAt ? flagAt->owner()->GetComponent<engine::Image>() : nullptr;
  if (!flag) co_return;
  // The region atlas is preloaded at the title: this load is answered at once.
  auto loading = atlases_->LoadAsync(GFSpriteAtlasService::LocaleAtlasKey, DestroyToken());
  std::shared_ptr<engine::SpriteAtlas> atlas = co_await loading;
  // A code of JP looks up the sprite JP_m.
  std::shared_ptr<engine::Sprite> sprite = atlas ? atlas->GetSprite(code + LocaleSpriteSuffix) : nullptr;
  flag->SetSprite(sprite);
  // Switches the image off without a sprite, and on again when a later region has one.
  flag->SetEnabled(sprite != nullptr);
}

void LocaleSetting::OnClicked() {
  SettingsButtonContent::OnClicked();
  ShowDialog<LocaleDialog>([self = engine::Ref<LocaleSetting>(this)] {
    if (self) self->ShowLocale().Forget();
  });
}

/* Text converters */

std::string PlayerVisibilityTextConvertor::GetDisplayText(int value, LanguageType language, SettingsService& settings) {
  const bool ja = language == LanguageType::JAPANESE;
  if (value == 999) return ja ? "全員" : "All";
  if (value == -1) {
    // Read at each call, so the text follows the store: a limit of 100 gives "Recommend (100)",
    // and no stored limit gives "Recommend (0)".
    const int limit = settings.GetInt(SettingsKey::RecommendedPlayerVisibilityLimit, 0);
    return std::string(ja ? "推奨" : "Recommend") + " (" + std::to_string(limit) + ")";
  }
  return std::to_string(value);
}

std::string VsyncTextConverter::GetDisplayText(int value, LanguageType language) {
  const bool ja = language == LanguageType::JAPANESE;
  if (value == 1) return ja ? "オン (推奨)" : "ON (Recommended)";
  if (value == 0) return ja ? "オフ" : "OFF";
  return {};
}

/* PlayerVisibilitySetting */

void PlayerVisibilitySetting::OnCreated() {
  ShowValue();
  Settings()
      .OnSettingsValueChangedAsObservable()
      .Subscribe([this](const SettingsService::SettingsValueChangedEvent& e) {
        // The words for "all" and "recommended" depend on the language, so the row redraws when
        // that setting changes. AddTo ends the subscription with the row, which the captured
        // pointer relies on.
        if (e.Key.Is(SettingsKey::Language)) ShowValue();
      })
      .AddTo(this);
}

void PlayerVisibilitySetting::ShowValue() {
  // The default matches PlayerVisibilityDialog::StoredValue, so the row and the dialog agree while
  // nothing is stored.
  const int value = Settings().GetInt(SettingsKey::PlayerVisibility, -1);
  if (auto* label = ValueLabel(object())) {
    label->SetText(PlayerVisibilityTextConvertor::GetDisplayText(value, languages_->GetLanguage(), Settings()));
  }
}

void PlayerVisibilitySetting::OnClicked() {
  SettingsButtonContent::OnClicked();
  ShowDialog<PlayerVisibilityDialog>([self = engine::Ref<PlayerVisibilitySetting>(this)] {
    if (self) self->UpdateVisibilityNum();
  });
}

// The number is already stored by the dialog's Select; this only redraws the row and tells the
// listeners.
void PlayerVisibilitySetting::UpdateVisibilityNum() {
  ShowValue();
  engine::Broker::Publish(PlayerVisibilityChanged{});
}

/* VsyncSetting */

void VsyncSetting::OnCreated() { ShowValue(); }

void VsyncSetting::ShowValue() {
  // With nothing stored, the display's own count is shown. A count other than 0 or 1, such as 2,
  // gives an empty text.
  const int value = Settings().GetInt(SettingsKey::VsyncCount, engine::Display::Current().vSyncCount());
  if (auto* label = ValueLabel(object())) label->SetText(VsyncTextConverter::GetDisplayText(value, languages_->GetLanguage()));
}

void VsyncSetting::OnClicked() {
  SettingsButtonContent::OnClicked();
  ShowDialog<VsyncDialog>([self = engine::Ref<VsyncSetting>(this)] {
    if (self) self->ShowValue();
  });
}

/* ChoiceCellContent */

void ChoiceCellContent::FindParts() {
  // Called by each method that uses the label, so a cell can be filled or marked before its
  // OnCreate. A clone does not copy the reference and finds its own label here.
  if (!text_) text_ = object().GetComponentInChildren<engine::Label>(true);
}

void ChoiceCellContent::OnCreate() {
  engine::Behaviour::OnCreate();
  FindParts();
  if (auto* button = object().GetComponent<engine::Button>()) {
    // Sends value_ as it is at the press, so a cell given a new number reports the new one.
    button->onClick.AddListener([this] { onButtonClicked_.OnNext(value_); }).AddTo(this);
  }
}

void ChoiceCellContent::SetValue(int value, std::string text) {
  FindParts();
  value_ = value;
  if (auto* label = text_.Get()) label->SetText(std::move(text));
}

void ChoiceCellContent::Select() {
  FindParts();
  if (auto* label = text_.Get()) label->SetColor(selectedColor);
}

void ChoiceCellContent::UnSelect() {
  FindParts();
  if (auto* label = text_.Get()) label->SetColor(normalColor);
}

/* ChoiceDialog */

void ChoiceDialog::OnStart() {
  Dialog::OnStart();
  // Read before the table gets its data source, because cells are marked by comparing with
  // selected_ as they are filled.
  selected_ = StoredValue();
  if (auto* table = tableView_.Get()) table->SetDataSource(this);
  if (auto* close = closeButton_.Get()) close->onClick.AddListener([this] { Close(); }).AddTo(this);
}

void ChoiceDialog::Select(int value) {
  // Kept for cells filled later; the loop below repaints only those the table holds now.
  selected_ = value;
  if (auto* table = tableView_.Get()) {
    for (auto* cell : table->GetCells()) {
      auto* content = cell->object().GetComponent<ChoiceCellContent>();
      if (!content) continue;
      if (content->Value() == value) {
        content->Select();
      } else {
        content->UnSelect();
      }
    }
  }
  Store(value);
}

int ChoiceDialog::GetNumberOfCells(TableView&) { return static_cast<int>(Values().size()); }

engine::Vector2 ChoiceDialog::GetCellSize(TableView& view, int) { return TemplateCellSize(view); }

void ChoiceDialog::ImplementCellContent(TableView&, TableViewCell& cell) {
  auto* content = cell.object().GetComponent<ChoiceCellContent>();
  const auto values = Values();
  const int index = cell.Index();
  // An index outside the list leaves the cell untouched. In the visibility list, index 2 is the
  // value 75.
  if (!content || index < 0 || index >= static_cast<int>(values.size())) return;
  const int value = values[static_cast<size_t>(index)];
  content->SetValue(value, TextOf(value));
  if (value == selected_) {
    content->Select();
  } else {
    content->UnSelect();
  }
  content->OnButtonClickedAsObservable().Subscribe([this](int clicked) { Select(clicked); }).AddTo(this);
}

/* PlayerVisibilityDialog */

int PlayerVisibilityDialog::StoredValue() const { return Settings().GetInt(SettingsKey::PlayerVisibility, -1); }
void PlayerVisibilityDialog::Store(int value) { Settings().SetInt(SettingsKey::PlayerVisibility, value); }

void PlayerVisibilityDialog::Close() {
  // Tested before the base call, which may change both states. A second press during the closing
  // animation then sends no further close event.
  const bool closes = IsShowing() && !IsAnimating();
  Dialog::Close();
  if (closes) onClose_.OnNext(engine::Unit{});
}

/* VsyncDialog */

int VsyncDialog::StoredValue() const {
  return Settings().GetInt(SettingsKey::VsyncCount, engine::Display::Current().vSyncCount());
}

void VsyncDialog::Store(int value) {
  // Takes effect on the display at once, and the stored count is what the row and the dialog read
  // next time.
  engine::Display::Current().SetVSyncCount(value);
  Settings().SetInt(SettingsKey::VsyncCount, value);
}

}  // namespace hv
