#pragma once
// Taps on the players' status labels.
//
// PlayerStatusUIEventHandler (one per area scene): a press of the primary pointer that
// is released within 0.2 s is a tap; it publishes the object the tap landed on. The
// head-up display's camera button is never a target, and a tap that lands on anything
// of the "UI" layer (the screen's own interface) has no target at all, even with a
// player label behind it. Among the other hits the topmost wins. A mini-game may
// disable the component during play.
//
// PlayerStatusUIEventView: where the players' status buttons report whose label was
// tapped (the local player's or another's), for the player-status presenter.
//
// Main thread only.

#include "Core/Records/User/UserData.h"

#include "engine/Reactive/Subject.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <memory>

namespace hv {

class PlayerStatusUIEventHandler : public engine::Behaviour {
 public:
  static constexpr float TapSeconds = 0.2f;
  static constexpr const char* UiLayerName = "UI";

  PlayerStatusUIEventHandler() = default;
  PlayerStatusUIEventHandler(const PlayerStatusUIEventHandler& other) : engine::Behaviour(other) {}
  HV_CLONEABLE(PlayerStatusUIEventHandler)

  void SetCameraButton(engine::SceneObject* cameraButton) { cameraButton_ = cameraButton; }
  engine::Observable<engine::SceneObject*> RaycastTargetSubject() const { return raycastTargetSubject_.AsObservable(); }

 protected:
  void OnUpdate() override;

 private:
  engine::SceneObject* FindTarget() const;

  engine::Ref<engine::SceneObject> cameraButton_;
  engine::Subject<engine::SceneObject*> raycastTargetSubject_;
  float clickTimer_ = 0;
};

class PlayerStatusUIEventView : public engine::Behaviour {
 public:
  using UserDataRef = std::shared_ptr<const IReaderUserData>;

  PlayerStatusUIEventView() = default;
  PlayerStatusUIEventView(const PlayerStatusUIEventView& other) : engine::Behaviour(other) {}
  HV_CLONEABLE(PlayerStatusUIEventView)

  void OnClickedLocalPlayerStatusButton(UserDataRef userData) { local_.OnNext(std::move(userData)); }
  void OnClickedOnlinePlayerStatusButton(UserDataRef userData) { online_.OnNext(std::move(userData)); }
  engine::Observable<UserDataRef> OnClickedLocalPlayerStatusButtonSubject() const { return local_.AsObservable(); }
  engine::Observable<UserDataRef> OnClickedOnlinePlayerStatusButtonSubject() const { return online_.AsObservable(); }

 private:
  engine::Subject<UserDataRef> local_;
  engine::Subject<UserDataRef> online_;
};

}  // namespace hv
