#pragma once
// IWarpExempt: marks a component whose object a warp gimmick leaves where it is (the
// raid battle's minions, which walk through warp zones on their way to a player).
// The warp tests the actor's object for a component that implements it.
//
//   class RaidBattleMinion : public engine::Behaviour, public hv::IWarpExempt { ... };
//
// Main thread only.

namespace hv {

class IWarpExempt {
 public:
  virtual ~IWarpExempt() = default;
};

}  // namespace hv
