#pragma once
// SoundSettingDialogPresenter: the sound-settings dialog. The dialog opens on the
// speaker side; the mic tab shows the mic table and its marker, the speaker tab the
// other pair. The controls write the settings store and show its values as they
// change: the mic volume; the mic mode, whose cell opens the list of modes (a pick is
// stored at once, the cell relabels when the list closes); the all-sound mute, which
// mutes music and effects and is stored under VoiceMute, ScreenMute and AllSoundMute.
// OpenSoundSettingsDialog: a scene button that opens the dialog.
// Main thread only.

#include "Core/UI/VoiceChat/SoundSettingViews.h"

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
    MicVolumeSetting* micVolumeSetting = nullptr;
    AudioMuteView* audioMute = nullptr;
  };
  void SetParts(const Parts& parts);
  void OnSelectTab(SwitchSoundActiveTab::TabType tabType);

 protected:
  void OnStart() override;

 private:
  engine::Task<void> HideMicTableNextFrame();
  engine::Task<void> OpenMicModesAsync();
  void ShowMicVolume();
  void ShowMicMode();
  void ApplyMute(bool isMute);

  engine::Ref<SwitchSoundActiveTab> switchSoundActiveTab_;
  engine::Ref<engine::SceneObject> micSettingActiveTab_;
  engine::Ref<engine::SceneObject> speakerSettingActiveTab_;
  engine::Ref<engine::SceneObject> micSettingTableView_;
  engine::Ref<engine::SceneObject> speakerSettingTableView_;
  engine::Ref<MicModeSetting> micModeSetting_;
  engine::Ref<MicVolumeSetting> micVolumeSetting_;
  engine::Ref<AudioMuteView> audioMute_;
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
