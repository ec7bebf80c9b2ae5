#pragma once
// BaseUIController: the groups of the HUD's base panel (chat, mic, emote, area map,
// area information, camera, menus, resources, header), switched by a base UI state
// that InGameUIController derives from the HUD state. A state only hides groups;
// every other group keeps the visibility it had at the controller's first frame.
//
//   base->AddView(hv::BaseUIController::ViewType::Emote, emotePalette);   // scene set-up
//   base->SetState(hv::BaseUIController::State::RaidBoss);                // InGameUIController only
//
// Groups whose object is gone are skipped. Main thread only.

#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/SceneObject.h"

#include <cstdint>
#include <map>
#include <vector>

namespace hv {

class BaseUIController : public engine::Behaviour {
 public:
  enum class State : std::int32_t { Default = 0, KunaiGameInGame = 1, RaidBoss = 2, Battle = 3, MoveFacility = 4 };
  enum class ViewType : std::int32_t {
    None = 0,
    TextChant = 1,
    Mic = 2,
    Emote = 3,
    BasePanel = 4,
    AreaMap = 5,
    AreaInfo = 6,
    Camera = 9,
    Menu = 11,
    ScreenShotButton = 13,
    MainMenu = 14,
    MainMenu2 = 15,
    Resources = 16,
    Header = 17,
  };
  struct ViewKeyValue {
    ViewType viewType = ViewType::None;
    engine::Ref<engine::SceneObject> view;
  };

  BaseUIController() = default;
  BaseUIController(const BaseUIController& other) : engine::Behaviour(other), viewArray_(other.viewArray_) {}
  HV_CLONEABLE(BaseUIController)

  /* AUTHORED */
  void AddView(ViewType type, engine::SceneObject* view) { viewArray_.push_back({type, view}); }

  void SetState(State state);
  State currentState() const { return currentState_; }

 protected:
  void OnStart() override;

 private:
  void RecordDefaults();

  std::vector<ViewKeyValue> viewArray_;
  std::map<ViewType, bool> defaultActiveValues_;
  State currentState_ = State::Default;
  bool defaultsRecorded_ = false;
};

}  // namespace hv
