#pragma once
// InGameUIController: the top level of the area scene's HUD: a history of HUD states
// over its own view groups (character controls, camera buttons, the base panel, the
// loading screen, …). Features set a state when they begin and Default (or step
// back) when they end; each applied state is published after the views switched.
// Like BaseUIController, a state only hides groups: the others keep the visibility
// they had at the controller's first frame.
//
//   controller->SetState(hv::InGameUIController::State::ScreenShot);
//   controller->SetPreviousState();                       // back to what was before
//   controller->OnSetState().Subscribe([](auto s) { ... }).AddTo(this);
//
// The history keeps at most MaxStateHistory states: a feature that ends its state with
// SetState(Default) adds one entry each time, and a long session must not grow it
// without end; the oldest entries above the bottom Default go first. Main thread only.

#include "Core/UI/Hud/BaseUIController.h"

#include "engine/Reactive/Subject.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/SceneObject.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <vector>

namespace hv {

class InGameUIController : public engine::Behaviour {
 public:
  enum class State : std::int32_t {
    Default = 0,
    ScreenShot = 1,
    KunaiGameInGame = 2,
    RaidBoss = 3,
    Battle = 4,
    MoveFacility = 5,
  };
  enum class ViewType : std::int32_t {
    None = 0,
    BWF = 1,
    CharacterController = 2,
    Base = 3,
    LoadingScreen = 4,
    TwitterProfile = 5,
    Camera = 6,
    CharacterControllerCameraButton = 7,
    CharacterControllerMobileUI = 8,
  };
  struct ViewKeyValue {
    ViewType viewType = ViewType::None;
    engine::Ref<engine::SceneObject> view;
  };
  static constexpr std::size_t MaxStateHistory = 32;

  InGameUIController() = default;
  InGameUIController(const InGameUIController& other)
      : engine::Behaviour(other), baseUIController_(other.baseUIController_), viewArray_(other.viewArray_) {}
  HV_CLONEABLE(InGameUIController)

  /* AUTHORED */
  void SetBaseUIController(BaseUIController* base) { baseUIController_ = base; }
  void AddView(ViewType type, engine::SceneObject* view) { viewArray_.push_back({type, view}); }

  // Pushes and applies a state; the state already on top changes nothing.
  void SetState(State state);
  // Pops the top and applies the state below it; a history of one state stays.
  void SetPreviousState();
  engine::Observable<State> OnSetState() const { return onSetState_.AsObservable(); }

  State CurrentState() const { return stateHistory_.back(); }
  const std::deque<State>& StateHistory() const { return stateHistory_; }

 protected:
  void OnStart() override;

 private:
  void Apply(State state);

  engine::Ref<BaseUIController> baseUIController_;
  std::vector<ViewKeyValue> viewArray_;
  std::map<ViewType, bool> defaultActiveValues_;
  // Never empty: Default at the bottom.
  std::deque<State> stateHistory_{State::Default};
  engine::Subject<State> onSetState_;
  bool started_ = false;
};

}  // namespace hv
