#pragma once
// TutorialBattle: one battle of the opening tutorial in the world. FightAsync starts the
// stage on the server (BattleStartRequest), puts its enemies as voxel slimes in front of
// the player as their groups come in, and lets the player strike them: the attack key
// (F) or the HUD's attack button hits every slime within reach. It ends when every slime
// is down or the time limit has run out; the battle's own panel shows what is left.
//
//   auto* battle = object->AddComponent<hv::TutorialBattle>();
//   battle->SetParts(api, &player->transform());
//   auto fighting = battle->FightAsync(1, 1, "novim-skyland-tutorial", ct);
//   hv::TutorialBattle::Outcome outcome = co_await fighting;
//
// A refused start (success false, whose note the request pipeline shows) ends the
// battle at once as not fought. Cancelling `ct` or destroying the battle raises the
// cancellation out of FightAsync. Main thread only.

#include "Core/Players/Voxel/NovimCraftCube.h"
#include "Core/QuarryKnights/Tutorial/TutorialBattleModel.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/Transform.h"
#include "engine/UI/Label.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hv {

class ProtoAPIService;

class TutorialBattle : public engine::Behaviour {
 public:
  enum class Outcome { NotStarted, Won, TimeUp };

  // How far and how hard the player's blow reaches.
  static constexpr float kReach = 3.f;
  static constexpr std::int32_t kPower = 30;
  // How far ahead of the player the groups come in.
  static constexpr float kSpawnDistance = 9.f;
  static constexpr const char* kAttackButtonName = "TutorialAttackButton";

  void SetParts(ProtoAPIService* api, engine::Transform* player) {
    api_ = api;
    player_ = player;
  }

  engine::Task<Outcome> FightAsync(std::int32_t stageGroupId, std::int32_t stageId, std::string worldId,
                                   engine::CancellationToken ct);
  // One blow of the player, from where it stands; nothing outside a battle.
  void Attack();

  // The battle being fought; none before its start and after its end.
  const TutorialBattleModel* Model() const { return model_ ? &*model_ : nullptr; }

 protected:
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void BuildHud(const std::string& titleKey);
  void SyncBodies();
  void EndBattle();

  ProtoAPIService* api_ = nullptr;
  engine::Ref<engine::Transform> player_;
  std::optional<TutorialBattleModel> model_;
  std::vector<engine::Ref<NovimCraftCube>> bodies_;  // by enemy index; none until it comes
  engine::Ref<engine::SceneObject> hud_;
  engine::Ref<engine::Label> status_;
  std::string shownLeft_, shownTime_;  // what the status line last said
};

}  // namespace hv
