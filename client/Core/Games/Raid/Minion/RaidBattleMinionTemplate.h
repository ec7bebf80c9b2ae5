#pragma once
// The minion template built in code: a hidden object with the character body the
// simulating client moves and a trigger capsule that hits test against. It draws
// nothing itself: every client sees the minion as the remote player its records build.
//
//   handler->SetMinionTemplate(hv::BuildMinionTemplate(&handler->object()));
//
// Main thread only.

namespace engine {
class SceneObject;
}

namespace hv {

class RaidBattleMinion;

RaidBattleMinion* BuildMinionTemplate(engine::SceneObject* parent);

}  // namespace hv
