#pragma once
// CustomizeItemTabHost: the customise window's answer to ICustomizeItemTabHost, on the
// item panel: the tab the window shows (its tab switcher's stream, or SelectAvatar
// where there is no switcher) and the preview camera.

#include "Core/UI/Customize/ICustomizeItemTabHost.h"
#include "Core/UI/Customize/SwitchAvatarType.h"

#include "engine/Reactive/Subject.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

namespace hv {

class CustomizeItemTabHost : public engine::Behaviour, public ICustomizeItemTabHost {
 public:
  engine::Observable<AvatarType> OnSelectAvatar() const override {
    if (auto* switcher = switchAvatarType_.Get()) return switcher->OnSelectAvatar();
    return onSelectAvatar_.AsObservable();
  }
  engine::Camera* PreviewCamera() const override { return previewCamera_.Get(); }
  void SetPreviewCamera(engine::Camera* camera) { previewCamera_ = camera; }
  void SetSwitchAvatarType(SwitchAvatarType* switcher) { switchAvatarType_ = switcher; }
  void SelectAvatar(AvatarType type) {
    if (auto* switcher = switchAvatarType_.Get()) switcher->SetAvatarType(type);
    else onSelectAvatar_.OnNext(type);
  }

 private:
  engine::Subject<AvatarType> onSelectAvatar_;
  engine::Ref<engine::Camera> previewCamera_;
  engine::Ref<SwitchAvatarType> switchAvatarType_;
};

}  // namespace hv
