/*
 * Keeps one option object per switch in a map that Init fills and Clear empties. Reads and sets go
 * through the common interface, so a stored setting and an in-memory flag look alike to callers.
 * Clear lets the options undo their effects before they are destroyed.
 */
#include "Core/UI/ScreenShot/ScreenshotOptionService.h"

#include "Base/Settings/SettingsService.h"

#include "engine/Core/Exception.h"

namespace hv {

namespace {

class NameplateOption final : public IScreenshotOption {
 public:
  explicit NameplateOption(SettingsService* settings)
      : settings_(settings), prev_(Settings()->GetBool(SettingsKey::NamePlateVisible, true)) {}
  void SetValue(bool value) override { Settings()->SetBool(SettingsKey::NamePlateVisible, value); }
  // The caller's default is ignored; a setting never stored counts as true.
  bool GetValue(bool) const override { return Settings()->GetBool(SettingsKey::NamePlateVisible, true); }
  void Dispose() override { Settings()->SetBool(SettingsKey::NamePlateVisible, prev_); }

 private:
  SettingsService* Settings() const { return settings_; }
  // Must stay declared before prev_: members are initialised in declaration order, and prev_ is
  // read through this pointer.
  SettingsService* settings_;
  bool prev_;
};

// A switch that lives for the mode only and answers the caller's default until set.
class InMemoryOption final : public IScreenshotOption {
 public:
  void SetValue(bool value) override {
    enabled_ = value;
    init_ = true;
  }
  // init_ tells a switch set to false from one never set.
  bool GetValue(bool defaultValue) const override { return init_ ? enabled_ : defaultValue; }
  void Dispose() override {}

 private:
  bool init_ = false;
  bool enabled_ = false;
};

}  // namespace

void ScreenshotOptionService::Init() {
  if (!optionDictionary_.empty()) throw engine::InvalidOperationException("the screenshot options already exist");
  optionDictionary_.emplace(OptionType::Nameplate, std::make_unique<NameplateOption>(settings_));
  for (OptionType type : {OptionType::LookAtCamera, OptionType::CameraFocus, OptionType::Grid, OptionType::UIInvisible}) {
    optionDictionary_.emplace(type, std::make_unique<InMemoryOption>());
  }
}

void ScreenshotOptionService::SetOptionValue(OptionType type, bool value) {
  auto it = optionDictionary_.find(type);
  if (it == optionDictionary_.end()) return;
  it->second->SetValue(value);
  // Published after storing, so a subscriber that reads the option back gets the new value.
  // Setting the same value again is published too.
  onOptionValueChangedSubject_.OnNext({type, value});
}

bool ScreenshotOptionService::GetOptionValue(OptionType type, bool defaultValue) const {
  auto it = optionDictionary_.find(type);
  return it == optionDictionary_.end() ? defaultValue : it->second->GetValue(defaultValue);
}

void ScreenshotOptionService::Clear() {
  // Destroying the name-plate option would not restore the setting; Dispose does, and it writes to
  // the settings without publishing a change.
  for (auto& [type, option] : optionDictionary_) option->Dispose();
  optionDictionary_.clear();
}

}  // namespace hv
