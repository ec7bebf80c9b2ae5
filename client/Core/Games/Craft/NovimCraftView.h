#pragma once
// NovimCraftView: the creative world's overlay: the place and place-finish buttons, the
// chosen cube's thumbnail on the place button, the root under which the placement
// preview is built, and the A-pose animation controller of the reference avatar. It
// raises the clicks and shows what it is given.
//
//   view->OnPlaceButtonClicked().Subscribe([](engine::Unit) { ... }).AddTo(owner);
//   view->SetPlaceButtonImage(thumbnail);      // none: no thumbnail
//   view->SetPlaceButtonActive(true);
//
// The place button is hidden at creation. Main thread only.

#include "Core/Players/Voxel/PreviewAvatar.h"

#include "engine/Animation/AnimatorController.h"
#include "engine/Reactive/Subject.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Texture2D.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"

#include <memory>

namespace hv {

class NovimCraftView : public engine::Behaviour {
 public:
  NovimCraftView() = default;
  NovimCraftView(const NovimCraftView& other)
      : engine::Behaviour(other),
        placeButton_(other.placeButton_),
        placeFinishButton_(other.placeFinishButton_),
        previewRoot_(other.previewRoot_),
        canvas_(other.canvas_),
        placeButtonImage_(other.placeButtonImage_),
        aPoseAnimatorController_(other.aPoseAnimatorController_) {}
  HV_CLONEABLE(NovimCraftView)

  // The A-pose's state and the clip name its content clip replaces.
  static constexpr const char* kAPoseState = hv::kAPoseState;
  static constexpr const char* kAPoseClipAddress = hv::kAPoseClipAddress;
  // A one-state machine whose clip "APose" is empty until the content's is set over it.
  static std::shared_ptr<engine::AnimatorOverrideController> MakeAPoseAnimatorController();

  void SetParts(engine::Button* placeButton, engine::Button* placeFinishButton, engine::Transform* previewRoot,
                engine::Canvas* canvas, engine::RawImage* placeButtonImage);

  engine::Observable<engine::Unit> OnPlaceButtonClicked() const { return onPlace_.AsObservable(); }
  engine::Observable<engine::Unit> OnPlaceFinishButtonClicked() const { return onPlaceFinish_.AsObservable(); }
  engine::Transform* PreviewRoot() const { return previewRoot_.Get(); }
  const std::shared_ptr<engine::AnimatorOverrideController>& APoseAnimatorController() const {
    return aPoseAnimatorController_;
  }
  void SetAPoseAnimatorController(std::shared_ptr<engine::AnimatorOverrideController> controller) {
    aPoseAnimatorController_ = std::move(controller);
  }
  void SetPlaceButtonActive(bool isActive);
  bool IsPlaceButtonActive() const;
  void SetCanvasCamera(engine::Camera* camera);
  void SetPlaceButtonImage(std::shared_ptr<engine::Texture2D> texture);

 protected:
  void OnStart() override;

 private:
  engine::Ref<engine::Button> placeButton_;
  engine::Ref<engine::Button> placeFinishButton_;
  engine::Ref<engine::Transform> previewRoot_;
  engine::Ref<engine::Canvas> canvas_;
  engine::Ref<engine::RawImage> placeButtonImage_;
  std::shared_ptr<engine::AnimatorOverrideController> aPoseAnimatorController_;
  engine::Subject<engine::Unit> onPlace_;
  engine::Subject<engine::Unit> onPlaceFinish_;
};

// The weapon button: a press marks it selected and publishes a ClickMessage (the raid
// game arms the bomb; the creative world ends its placement preview).
class WeaponButton : public engine::Behaviour {
 public:
  struct ClickMessage {};

  WeaponButton() = default;
  WeaponButton(const WeaponButton& other)
      : engine::Behaviour(other), button_(other.button_), selectedImage_(other.selectedImage_) {}
  HV_CLONEABLE(WeaponButton)

  void SetParts(engine::Button* button, engine::SceneObject* selectedImage);
  void SetUnselected();
  bool IsSelected() const;

 protected:
  void OnStart() override;

 private:
  engine::Ref<engine::Button> button_;
  engine::Ref<engine::SceneObject> selectedImage_;
};

}  // namespace hv
