#pragma once
// NameplateView: the HUD's switch of everyone's name plates: a hide button shown while
// the plates are on and a show button while they are off. It only shows the state and
// raises the request of each tap; NameplatePresenter keeps the setting.
//
//   view->SetButtons(hide, show);                       // template set-up
//   view->OnVisibilityRequestedAsObservable().Subscribe([](bool on) { ... });
//   view->SetNameplateVisibility(false);                // the show button appears
//
// Main thread only.

#include "engine/Reactive/Observable.h"
#include "engine/Reactive/Subject.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <memory>

namespace engine {
class Button;
class RawImage;
class Texture2D;
}  // namespace engine

namespace hv {

class NameplateView : public engine::Behaviour {
 public:
  NameplateView() = default;
  NameplateView(const NameplateView& other) : engine::Behaviour(other) {}
  HV_CLONEABLE(NameplateView)

  /* TEMPLATE SET-UP */
  void SetButtons(engine::Button* hideButton, engine::Button* showButton);

  void SetNameplateVisibility(bool visible);
  // true from the show button, false from the hide button.
  engine::Observable<bool> OnVisibilityRequestedAsObservable() const { return onVisibilityRequested_.AsObservable(); }

 private:
  engine::Ref<engine::Button> hideButton_;
  engine::Ref<engine::Button> showButton_;
  engine::Subject<bool> onVisibilityRequested_;
};

// MyProfileIcon: the user's own profile icon in the HUD; shows whatever it is given,
// none included (an empty image).
class MyProfileIcon : public engine::Behaviour {
 public:
  MyProfileIcon() = default;
  MyProfileIcon(const MyProfileIcon& other) : engine::Behaviour(other) {}
  HV_CLONEABLE(MyProfileIcon)

  /* TEMPLATE SET-UP */
  void SetRawImage(engine::RawImage* image);

  void SetImage(std::shared_ptr<engine::Texture2D> texture);
  const std::shared_ptr<engine::Texture2D>& Texture() const { return texture_; }

 protected:
  // The raw image of its own object, unless one was set.
  void OnCreate() override;

 private:
  engine::Ref<engine::RawImage> image_;
  std::shared_ptr<engine::Texture2D> texture_;
};

}  // namespace hv
