#pragma once
// CloseCustomizeWindow: puts the in-world interface back when the customise window
// goes — the HUD and the on-screen controls faded in, the window faded out, the skin
// tab left as the one that shows next time. It runs once when it starts, so a scene
// begins that way whatever the template's initial values.
//
//   closer->SetFadeViews({hud, controls, window, skinTab, itemTab});
//   closer->OnCloseCustomizeWindow().Subscribe([](engine::Unit) { ... }).AddTo(this);
//
// Main thread only.

#include "Core/Services/Widgets/EasyFadeUIView.h"

#include "engine/Reactive/Subject.h"
#include "engine/Reactive/Unit.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Image.h"

namespace hv {

class CloseCustomizeWindow : public engine::Behaviour {
 public:
  struct FadeViews {
    EasyFadeUIView* baseWindow = nullptr;
    EasyFadeUIView* mobileControllerWindow = nullptr;
    EasyFadeUIView* customizeWindow = nullptr;
    EasyFadeUIView* skinTab = nullptr;
    EasyFadeUIView* itemTab = nullptr;
  };

  CloseCustomizeWindow() = default;
  CloseCustomizeWindow(const CloseCustomizeWindow& other)
      : engine::Behaviour(other),
        baseWindow_(other.baseWindow_),
        mobileControllerWindow_(other.mobileControllerWindow_),
        customizeWindow_(other.customizeWindow_),
        skinTab_(other.skinTab_),
        itemTab_(other.itemTab_) {}
  HV_CLONEABLE(CloseCustomizeWindow)

  void Close();
  void OnClickedCloseCustomizeWindowButton() { Close(); }
  engine::Observable<engine::Unit> OnCloseCustomizeWindow() const { return onClose_.AsObservable(); }

  /* TEMPLATE PARTS */
  void SetFadeViews(const FadeViews& views);

 protected:
  void OnStart() override { Close(); }

 private:
  engine::Ref<EasyFadeUIView> baseWindow_;
  engine::Ref<EasyFadeUIView> mobileControllerWindow_;
  engine::Ref<EasyFadeUIView> customizeWindow_;
  engine::Ref<EasyFadeUIView> skinTab_;
  engine::Ref<EasyFadeUIView> itemTab_;
  engine::Subject<engine::Unit> onClose_;
};

// SampleViewFixAspector: fits the preview's raw image to its texture's aspect ratio
// when it starts.
class SampleViewFixAspector : public engine::Behaviour {
 public:
  SampleViewFixAspector() = default;
  SampleViewFixAspector(const SampleViewFixAspector& other)
      : engine::Behaviour(other), sampleViewer_(other.sampleViewer_) {}
  HV_CLONEABLE(SampleViewFixAspector)

  void SetSampleViewer(engine::RawImage* image) { sampleViewer_ = image; }

 protected:
  void OnStart() override;

 private:
  engine::Ref<engine::RawImage> sampleViewer_;
};

}  // namespace hv
