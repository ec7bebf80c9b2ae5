#pragma once
// What the world's game-area markers need of the mini-games: the app-wide "game is
// active" flags of the kunai game and the raid battle (both true at start; their
// presenters follow them), the component that marks a raid minion, and the sheep
// (SheepController.h).
//
//   hv::ServiceLocator::Get<hv::KunaiGameModel>()->SetGameActive(true);
//   if (actor.ActorObject().GetComponent<hv::RaidBattleMinion>()) return;   // not warped
//
// Main thread only.

#include "Core/Service/MiniGame/SheepController.h"

#include "Base/ServiceLocator.h"

#include "engine/Reactive/ReactiveProperty.h"
#include "engine/Scene/Component.h"

namespace hv {

class KunaiGameModel : public Service<KunaiGameModel> {
 public:
  void SetGameActive(bool value) { isGameActive_.SetValue(value); }
  bool IsGameActive() const { return isGameActive_.Value(); }
  engine::ReadOnlyReactiveProperty<bool> IsGameActiveProperty() const { return isGameActive_.AsReadOnly(); }

 private:
  engine::ReactiveProperty<bool> isGameActive_{true};
};

class RaidBattleModel : public Service<RaidBattleModel> {
 public:
  void SetGameActive(bool isActive) { isGameActive_.SetValue(isActive); }
  bool IsGameActive() const { return isGameActive_.Value(); }
  engine::ReadOnlyReactiveProperty<bool> IsGameActiveProperty() const { return isGameActive_.AsReadOnly(); }

 private:
  engine::ReactiveProperty<bool> isGameActive_{true};
};

// An AI minion of the raid battle.
class RaidBattleMinion : public engine::Behaviour {
 public:
  HV_CLONEABLE(RaidBattleMinion)
};

}  // namespace hv
