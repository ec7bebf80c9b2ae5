#pragma once
// ScreenshotOptionService: the five switches of the screenshot mode. Init makes them
// when the mode opens and Clear drops them when it ends; outside the mode every read
// answers the caller's default and sets do nothing. The name-plate switch is the
// user's stored name-plate setting itself, put back at Clear to what it was at Init.
//
//   options->Init();
//   options->SetOptionValue(hv::OptionType::Grid, true);     // published to the stream
//   bool grid = options->GetOptionValue(hv::OptionType::Grid, false);
//   options->Clear();
//
// Init while the switches exist throws InvalidOperationException. Main thread only;
// the stream delivers inside SetOptionValue.

#include "Base/ServiceLocator.h"
#include "Core/Players/Face/CameraGazeOption.h"
#include "Base/Settings/SettingsService.h"

#include "engine/Reactive/Subject.h"

#include <cstdint>
#include <map>
#include <memory>
#include <utility>

namespace hv {

enum class OptionType : std::int32_t {
  Nameplate = 0,
  LookAtCamera = 1,
  CameraFocus = 2,
  Grid = 3,
  UIInvisible = 4,
};

class IScreenshotOption {
 public:
  virtual ~IScreenshotOption() = default;
  virtual void SetValue(bool value) = 0;
  virtual bool GetValue(bool defaultValue) const = 0;
  virtual void Dispose() = 0;
};

class ScreenshotOptionService final : public Service<ScreenshotOptionService>, public ICameraGazeOption {
 public:
  using Dependencies = engine::Deps<AppService<SettingsService>>;
  explicit ScreenshotOptionService(SettingsService* settings) : settings_(settings) {}
  void Init();
  void SetOptionValue(OptionType type, bool value);
  bool GetOptionValue(OptionType type, bool defaultValue) const;
  // The avatars' gaze follows the switch, on outside the mode.
  bool LookAtCamera() const override { return GetOptionValue(OptionType::LookAtCamera, true); }
  void Clear();
  engine::Observable<std::pair<OptionType, bool>> OnOptionValueChangedAsObservable() const {
    return onOptionValueChangedSubject_.AsObservable();
  }

 private:
  SettingsService* settings_;
  std::map<OptionType, std::unique_ptr<IScreenshotOption>> optionDictionary_;
  engine::Subject<std::pair<OptionType, bool>> onOptionValueChangedSubject_;
};

}  // namespace hv
