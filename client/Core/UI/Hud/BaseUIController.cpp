/*
 * Works out each group's visibility from two things: the set the state hides, and the visibility
 * recorded before the first switch. Nothing is carried over from the previous state, so states can
 * follow each other in any order.
 */
#include "Core/UI/Hud/BaseUIController.h"

#include <set>

namespace hv {

namespace {

std::set<BaseUIController::ViewType> HiddenBy(BaseUIController::State state) {
  using V = BaseUIController::ViewType;
  switch (state) {
    case BaseUIController::State::KunaiGameInGame:
      return {V::AreaMap, V::AreaInfo, V::Menu, V::Camera};
    case BaseUIController::State::RaidBoss:
      return {V::Emote};
    case BaseUIController::State::Battle:
      return {V::Resources};
    case BaseUIController::State::MoveFacility:
      return {V::Header};
    case BaseUIController::State::Default:
      break;
  }
  return {};
}

}  // namespace

void BaseUIController::OnStart() { RecordDefaults(); }

// Runs once, from OnStart or the first SetState, whichever comes first; recording again later
// would take groups hidden by a state as hidden by default.
void BaseUIController::RecordDefaults() {
  if (defaultsRecorded_) return;
  defaultsRecorded_ = true;
  for (const ViewKeyValue& entry : viewArray_) {
    if (entry.view) defaultActiveValues_[entry.viewType] = entry.view->IsActiveSelf();
  }
}

void BaseUIController::SetState(State state) {
  if (state == currentState_) return;
  // The top level may switch before this controller's first frame: the defaults are
  // what the groups show before the first switch.
  RecordDefaults();
  currentState_ = state;
  const std::set<ViewType> hidden = HiddenBy(state);
  for (const ViewKeyValue& entry : viewArray_) {
    if (!entry.view) continue;
    auto recorded = defaultActiveValues_.find(entry.viewType);
    const bool byDefault = recorded != defaultActiveValues_.end() && recorded->second;
    // Going from RaidBoss to Battle, Emote returns if it was recorded active, and Resources goes.
    // A group recorded inactive, or with no record, stays hidden.
    entry.view->SetActive(!hidden.contains(entry.viewType) && byDefault);
  }
}

}  // namespace hv
