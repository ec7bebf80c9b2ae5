#pragma once
// CustomizeItemTabHost: the customise window's answer to ICustomizeItemTabHost, on the
// window's object: the preview camera, and the tab the window shows, which the window
// publishes here (from its tab switcher) with SelectAvatar.

#include "Core/Presenters/Customize/ICustomizeItemTabHost.h"

#include "engine/Reactive/Subject.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

namespace hv {

class CustomizeItemTabHost : public engine::Behaviour, public ICustomizeItemTabHost {
 public:
  engine::Observable<AvatarType> OnSelectAvatar() const override { return onSelectAvatar_.AsObservable(); }
  engine::Camera* PreviewCamera() const override { return previewCamera_.Get(); }
  void SetPreviewCamera(engine::Camera* camera) { previewCamera_ = camera; }
  void SelectAvatar(AvatarType type) { onSelectAvatar_.OnNext(type); }

 private:
  engine::Subject<AvatarType> onSelectAvatar_;
  engine::Ref<engine::Camera> previewCamera_;
};

}  // namespace hv
