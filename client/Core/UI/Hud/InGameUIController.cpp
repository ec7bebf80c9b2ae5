#include "Core/UI/Hud/InGameUIController.h"

#include <set>

namespace hv {

namespace {

BaseUIController::State BaseStateOf(InGameUIController::State state) {
  switch (state) {
    case InGameUIController::State::KunaiGameInGame:
      return BaseUIController::State::KunaiGameInGame;
    case InGameUIController::State::RaidBoss:
      return BaseUIController::State::RaidBoss;
    case InGameUIController::State::Battle:
      return BaseUIController::State::Battle;
    case InGameUIController::State::MoveFacility:
      return BaseUIController::State::MoveFacility;
    default:
      return BaseUIController::State::Default;
  }
}

}  // namespace

void InGameUIController::OnStart() {
  for (const ViewKeyValue& entry : viewArray_) {
    if (entry.view) defaultActiveValues_[entry.viewType] = entry.view->IsActiveSelf();
  }
  started_ = true;
  // A state set before the first frame is applied again now that the defaults are known.
  if (CurrentState() != State::Default) Apply(CurrentState());
}

void InGameUIController::SetState(State state) {
  if (state == CurrentState()) return;
  stateHistory_.push_back(state);
  if (stateHistory_.size() > MaxStateHistory) stateHistory_.erase(stateHistory_.begin() + 1);
  // Before the first frame the defaults are unknown: the state waits for OnStart.
  if (started_) Apply(state);
}

void InGameUIController::SetPreviousState() {
  if (stateHistory_.size() <= 1) return;
  stateHistory_.pop_back();
  if (started_) Apply(CurrentState());
}

void InGameUIController::Apply(State state) {
  std::set<ViewType> hidden;
  if (state == State::ScreenShot) {
    // The screenshot mode keeps only what steers the character and the camera; the
    // base panel keeps its own state underneath.
    for (ViewType type : {ViewType::None, ViewType::BWF, ViewType::Base, ViewType::LoadingScreen,
                          ViewType::TwitterProfile, ViewType::CharacterControllerMobileUI}) {
      hidden.insert(type);
    }
  } else if (baseUIController_) {
    baseUIController_->SetState(BaseStateOf(state));
  }
  for (const ViewKeyValue& entry : viewArray_) {
    if (!entry.view) continue;
    auto recorded = defaultActiveValues_.find(entry.viewType);
    const bool byDefault = recorded != defaultActiveValues_.end() && recorded->second;
    entry.view->SetActive(!hidden.contains(entry.viewType) && byDefault);
  }
  onSetState_.OnNext(state);
}

}  // namespace hv
