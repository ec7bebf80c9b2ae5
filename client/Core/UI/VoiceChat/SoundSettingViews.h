#pragma once
// The mic and sound settings. Each control shows what it is given and raises what the
// user does; SoundSettingDialogPresenter writes the settings store and shows each
// control the store's value from its change stream, so the voice presenter and the
// meters react to the store, not to a view.
//
// MicVolumeSetting: the mic volume slider (the stored float) and its number, the
//   float x 400 truncated (0.25 shows "100").
// MicModeSetting: the settings cell of the mic mode; shows the mode's name and raises
//   its press. MicModeSettingDialog: the list of the four modes; raises a pick.
// AudioMuteView: the all-sound toggle and its pictures; raises the toggle's state.
// SwitchSoundActiveTab and SoundSettingsDialog: the two-tab sound dialog (mic, speaker),
//   opened by OpenSoundSettingsDialog.
//
// Main thread only.

#include "AV/IVibrationService.h"
#include "Base/AppService.h"
#include "Core/UI/VoiceChat/MicMode.h"
#include "Localize/ILocalizationService.h"
#include "Localize/LanguageService.h"
#include "View/UI/Dialog.h"
#include "View/UI/ITableViewDataSource.h"
#include "View/UI/TableView.h"
#include "View/UI/ToggleButton.h"

#include "engine/Math/Color.h"
#include "engine/Reactive/Observable.h"
#include "engine/Reactive/Subject.h"
#include "engine/Reactive/Unit.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/Label.h"
#include "engine/UI/Slider.h"

#include <cstdint>
#include <string>
#include <vector>

namespace hv {

class MicVolumeSetting : public engine::Behaviour {
 public:
  static constexpr float VolumeDefault = 0.25f;
  // The x400 scale of the user data and the records.
  static int32_t DisplayValue(float volume) { return static_cast<int32_t>(volume * 400.0); }

  void SetParts(engine::Slider* slider, engine::Label* valueText) {
    slider_ = slider;
    valueText_ = valueText;
  }
  // Each value the user drags to (the number follows at once).
  engine::Observable<float> OnVolumeChangedAsObservable() const { return volumeChanged_.AsObservable(); }
  void OnValueChanged(float value);
  // The slider and the number at volume, raising nothing.
  void Show(float volume);

 protected:
  void OnStart() override;

 private:
  engine::Ref<engine::Slider> slider_;
  engine::Ref<engine::Label> valueText_;
  engine::Subject<float> volumeChanged_;
};

class MicModeSettingCell : public engine::Behaviour {
 public:
  MicModeSettingCell() = default;
  // Parts are not copied: a copy the table view makes finds its own (the button on its
  // object, the label below it).
  MicModeSettingCell(const MicModeSettingCell& other)
      : engine::Behaviour(other),
        normalColor_(other.normalColor_),
        selectedColor_(other.selectedColor_),
        mode_(other.mode_) {}
  HV_CLONEABLE(MicModeSettingCell)

  void SetColors(engine::Color normal, engine::Color selected) {
    normalColor_ = normal;
    selectedColor_ = selected;
  }
  // The mode and its display text.
  void SetMode(MicMode::Type mode, const std::string& name);
  MicMode::Type GetMode() const { return mode_; }
  void Select();
  void UnSelect();
  engine::Observable<MicMode::Type> OnButtonClickedAsObservable() const { return onButtonClicked_.AsObservable(); }
  engine::Label* ModeName() const { return modeName_.Get(); }

 protected:
  void OnCreate() override;

 private:
  void FindParts();

  engine::Ref<engine::Label> modeName_;
  engine::Ref<engine::Button> button_;
  engine::Color normalColor_ = engine::Color::White();
  engine::Color selectedColor_ = engine::Color::White();
  MicMode::Type mode_ = MicMode::Type::Default;
  engine::Subject<MicMode::Type> onButtonClicked_;
};

class MicModeSettingDialog : public Dialog, public ITableViewDataSource, public engine::Injectable {
 public:
  MicModeSettingDialog();
  // The modes' display texts (MicMode::Localize).
  HV_INJECT(AppService<LanguageService>, AppService<ILocalizationService>)
  void Construct(LanguageService* language, ILocalizationService* texts) {
    language_ = language;
    texts_ = texts;
  }
  static engine::SceneObject* BuildTemplate(engine::SceneObject* parent);

  void SetParts(TableView* tableView, engine::Button* closeButton) {
    tableView_ = tableView;
    closeButton_ = closeButton;
  }
  // Marks mode, raising nothing.
  void SetSelectedMode(MicMode::Type mode);
  // Marks mode and raises it as picked.
  void Select(MicMode::Type mode);
  MicMode::Type SelectedMode() const { return selectedMode_; }
  void Close() override;
  engine::Observable<engine::Unit> OnCloseAsObservable() const { return onClose_.AsObservable(); }
  engine::Observable<MicMode::Type> OnPickAsObservable() const { return onPick_.AsObservable(); }

  /* ITableViewDataSource */
  int GetNumberOfCells(TableView& tableView) override;
  engine::Vector2 GetCellSize(TableView& tableView, int index) override;
  void ImplementCellContent(TableView& tableView, TableViewCell& cell) override;

 protected:
  void OnStart() override;

 private:
  void MarkCells();

  engine::Ref<TableView> tableView_;
  engine::Ref<engine::Button> closeButton_;
  LanguageService* language_ = nullptr;
  ILocalizationService* texts_ = nullptr;
  std::vector<MicMode::Type> modeList_;
  MicMode::Type selectedMode_ = MicMode::Type::Default;
  engine::Subject<engine::Unit> onClose_;
  engine::Subject<MicMode::Type> onPick_;
};

class MicModeSetting : public engine::Behaviour, public engine::Injectable {
 public:
  HV_INJECT(AppService<IVibrationService>)
  void Construct(IVibrationService* vibration) { vibration_ = vibration; }
  void SetParts(engine::Button* button, engine::Label* currentMode) {
    button_ = button;
    currentMode_ = currentMode;
  }
  void ShowModeName(const std::string& name);
  void OnClicked();
  engine::Observable<engine::Unit> OnClickedAsObservable() const { return onClicked_.AsObservable(); }

 protected:
  void OnStart() override;

 private:
  engine::Ref<engine::Button> button_;
  engine::Ref<engine::Label> currentMode_;
  engine::Subject<engine::Unit> onClicked_;
  IVibrationService* vibration_ = nullptr;
};

class AudioMuteView : public engine::Behaviour {
 public:
  static constexpr engine::Color8 FillImagesColor{80, 172, 230, 255};
  static constexpr engine::Color8 HandleImagesColor{128, 204, 255, 255};
  static constexpr engine::Color8 MuteColor{178, 178, 178, 255};

  void SetParts(engine::SceneObject* unmuteImage, engine::SceneObject* muteImage, ToggleButton* toggleButton,
                std::vector<engine::Image*> fillImages, std::vector<engine::Image*> handleImages);
  // Each state the toggle takes, the user's or SetToggle's.
  engine::Observable<bool> OnMuteChosenAsObservable() const { return muteChosen_.AsObservable(); }
  void SetToggle(bool isMute);
  // The pictures and colours of the state.
  void SetMuteState(bool isMute);
  void SetColor(bool isMute);

 protected:
  void OnStart() override;

 private:
  engine::Ref<engine::SceneObject> unmuteImage_;
  engine::Ref<engine::SceneObject> muteImage_;
  engine::Ref<ToggleButton> toggleButton_;
  std::vector<engine::Ref<engine::Image>> fillImages_;
  std::vector<engine::Ref<engine::Image>> handleImages_;
  engine::Subject<bool> muteChosen_;
};

class SwitchSoundActiveTab : public engine::Behaviour {
 public:
  enum class TabType : int32_t { None = 0, Mic = 1, Speaker = 2 };

  void SetButtons(engine::Button* micButton, engine::Button* speakerButton) {
    micButton_ = micButton;
    speakerButton_ = speakerButton;
  }
  void OnSelectMic();
  void OnSelectSpeaker();
  engine::Observable<TabType> OnSelectTab() const { return onSelectTab_.AsObservable(); }

 protected:
  void OnStart() override;

 private:
  engine::Ref<engine::Button> micButton_;
  engine::Ref<engine::Button> speakerButton_;
  engine::Subject<TabType> onSelectTab_;
};

class SoundSettingsDialog : public Dialog, public engine::Injectable {
 public:
  HV_INJECT(AppService<IVibrationService>)
  void Construct(IVibrationService* vibration) { vibration_ = vibration; }
  void SetCloseButton(engine::Button* closeButton) { closeButton_ = closeButton; }
  void Close() override;
  engine::Observable<engine::Unit> OnCloseAsObservable() const { return onClose_.AsObservable(); }

 protected:
  void OnStart() override;

 private:
  engine::Ref<engine::Button> closeButton_;
  engine::Subject<engine::Unit> onClose_;
  IVibrationService* vibration_ = nullptr;
};

}  // namespace hv
