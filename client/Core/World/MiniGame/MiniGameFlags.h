#pragma once
// MiniGameFlags: what the world and the in-world interface know of the mini-games, the
// app-wide flags the games publish and the world's zones switch: whether the kunai game
// and the raid battle are active (both true at start; the kunai/raid zone switches them
// against each other), and whether the player labels show the kunai game's scores (off
// at start) and profile icons (on at start). The games themselves live above the world
// and follow these flags; each flag delivers its current value to a new subscriber.
//
//   flags->SetKunaiGameActive(true);
//   flags->KunaiScoreVisible().Subscribe([](bool shown) { ... }).AddTo(this);
//
// Main thread only.

#include "Base/ServiceLocator.h"

#include "engine/Reactive/ReactiveProperty.h"

namespace hv {

class MiniGameFlags : public Service<MiniGameFlags> {
 public:
  void SetKunaiGameActive(bool value) { kunaiActive_.SetValue(value); }
  bool IsKunaiGameActive() const { return kunaiActive_.Value(); }
  engine::ReadOnlyReactiveProperty<bool> KunaiGameActive() const { return kunaiActive_.AsReadOnly(); }

  void SetKunaiScoreVisible(bool value) { kunaiScoreVisible_.SetValue(value); }
  engine::ReadOnlyReactiveProperty<bool> KunaiScoreVisible() const { return kunaiScoreVisible_.AsReadOnly(); }
  void SetKunaiIconVisible(bool value) { kunaiIconVisible_.SetValue(value); }
  engine::ReadOnlyReactiveProperty<bool> KunaiIconVisible() const { return kunaiIconVisible_.AsReadOnly(); }

  void SetRaidGameActive(bool value) { raidActive_.SetValue(value); }
  bool IsRaidGameActive() const { return raidActive_.Value(); }
  engine::ReadOnlyReactiveProperty<bool> RaidGameActive() const { return raidActive_.AsReadOnly(); }

 private:
  engine::ReactiveProperty<bool> kunaiActive_{true};
  engine::ReactiveProperty<bool> kunaiScoreVisible_{false};
  engine::ReactiveProperty<bool> kunaiIconVisible_{true};
  engine::ReactiveProperty<bool> raidActive_{true};
};

}  // namespace hv
