#pragma once
// SoundSettingDialogPresenter: the tabs of the sound-settings dialog. The dialog opens
// on the speaker side; the mic tab shows the mic table and its marker, the speaker tab
// the other pair. A press of the mic mode cell opens the list of modes, whose pick is
// stored at once; the cell relabels when the list closes. OpenSoundSettingsDialog: a
// scene button that opens the dialog.
// Main thread only.

#include "Core/Views/VoiceChat/SoundSettingViews.h"

#include "engine/Async/Task.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Button.h"

namespace hv {

class SoundSettingDialogPresenter : public engine::Behaviour {
 public:
  struct Parts {
    SwitchSoundActiveTab* switchSoundActiveTab = nullptr;
    engine::SceneObject* micSettingActiveTab = nullptr;
    engine::SceneObject* speakerSettingActiveTab = nullptr;
    engine::SceneObject* micSettingTableView = nullptr;
    engine::SceneObject* speakerSettingTableView = nullptr;
    MicModeSetting* micModeSetting = nullptr;
  };
  void SetParts(const Parts& parts);
  void OnSelectTab(SwitchSoundActiveTab::TabType tabType);

 protected:
  void OnStart() override;

 private:
  engine::Task<void> HideMicTableNextFrame();
  engine::Task<void> OpenMicModesAsync();

  engine::Ref<SwitchSoundActiveTab> switchSoundActiveTab_;
  engine::Ref<engine::SceneObject> micSettingActiveTab_;
  engine::Ref<engine::SceneObject> speakerSettingActiveTab_;
  engine::Ref<engine::SceneObject> micSettingTableView_;
  engine::Ref<engine::SceneObject> speakerSettingTableView_;
  engine::Ref<MicModeSetting> micModeSetting_;
};

class OpenSoundSettingsDialog : public engine::Behaviour {
 public:
  void SetButton(engine::Button* button) { button_ = button; }
  void OpenSoundSettings();

 protected:
  void OnStart() override;

 private:
  engine::Ref<engine::Button> button_;
};

}  // namespace hv
