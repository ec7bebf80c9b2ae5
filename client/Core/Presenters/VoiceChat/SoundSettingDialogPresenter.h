#pragma once
// SoundSettingDialogPresenter: the tabs of the sound-settings dialog. The dialog opens
// on the speaker side; the mic tab shows the mic table and its marker, the speaker tab
// the other pair. OpenSoundSettingsDialog: a scene button that opens the dialog.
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
  };
  void SetParts(const Parts& parts);
  void OnSelectTab(SwitchSoundActiveTab::TabType tabType);

 protected:
  void OnStart() override;

 private:
  engine::Task<void> HideMicTableNextFrame();

  engine::Ref<SwitchSoundActiveTab> switchSoundActiveTab_;
  engine::Ref<engine::SceneObject> micSettingActiveTab_;
  engine::Ref<engine::SceneObject> speakerSettingActiveTab_;
  engine::Ref<engine::SceneObject> micSettingTableView_;
  engine::Ref<engine::SceneObject> speakerSettingTableView_;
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
