#pragma once
// What the command line asks of the local player in each area (hv-client --walk,
// --wear-skin, --wear-item, --tap, --trace-players) and the two components of the area scene
// that carry it out: ScriptedPlayer plays the walk and puts on the clothes once the
// player stands in the built area and is present in its room; PlayerTraceLog writes
// where the local and remote players are and what they wear, so that two clients' runs
// can be compared from their logs.
//
//   auto steps = hv::ParseWalkSteps("forward:2,jump,turn:90,forward:1", error);
//   script->walk = *steps;   // the AreaPlayerScript service
//
// Main thread only.

#include "Base/AppService.h"
#include "Core/Games/Raid/EnemyAI/EnemyAIPresenter.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Shops/Shop/ShopLineupService.h"

#include "engine/Async/Task.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class OrbitRig;
class Transform;
}  // namespace engine

namespace hv {

class AreaBuilderBase;
class LocalPlayerCustomize;
class OnlineUsersManager;
class WSClient;
class WSClientReceiver;

struct WalkStep {
  enum class Kind { Forward, Jump, Turn, Wait, Attack };
  Kind kind = Kind::Wait;
  double value = 0;  // seconds for Forward and Wait, degrees (to the right) for Turn

  bool operator==(const WalkStep&) const = default;
};

// "forward:SECONDS", "jump", "attack", "turn:DEGREES" and "wait:SECONDS", comma-separated. None,
// with `error` saying why, for anything else (seconds from 0 to 60, degrees from -360
// to 360).
std::optional<std::vector<WalkStep>> ParseWalkSteps(std::string_view text, std::string& error);

class AreaPlayerScript final : public Service<AreaPlayerScript> {
 public:
  std::vector<WalkStep> walk;
  std::string wearSkin;  // an avatar address; empty: keep the saved skin
  std::string wearItem;  // an item address, put on in slot 0; empty: none
  // UI objects to tap in turn by name, each once it is shown (a development aid for
  // reaching screens in window captures).
  std::vector<std::string> taps;
  // The same on the title screen (hv-client --title-tap), before anything else is tapped.
  std::vector<std::string> titleTaps;
  // Avatar shop item ids whose purchase command is sent after the taps (hv-client
  // --purchase), each answer logged as "scripted purchase: ID bought, N gems left" or
  // "scripted purchase: ID refused: NOTE".
  std::vector<std::string> purchases;
  bool trace = false;
  // Raid minions to summon around the player (hv-client --summon-minions), and the
  // seconds after which the script strikes them down (--minion-life; 0: never).
  int summonMinions = 0;
  double minionLifeSeconds = 0;
  int minionAttack = 5;
  // Leave the first area for the enemy-AI test scene over it (--enemy-ai); taken once.
  bool enterEnemyAI = false;
  // The fortress battle stage (group, stage) to start in each raid area (--battle).
  std::optional<std::pair<int32_t, int32_t>> battleStage;
};

// Taps the UI object `name` once it is shown (within 15 s), then gives what it opens a
// second; a name never shown is logged and skipped.
engine::Task<void> ScriptedTapAsync(std::string name, engine::CancellationToken ct);

// Plays the script once per area, after the build and the presence (plus one status
// period, so that others in the room have seen this player): the walk, the clothes,
// the taps, then the purchases.
class ScriptedPlayer : public engine::Behaviour, public engine::Injectable {
 public:
  // Its maker hands in the area's parts and injects the app's.
  void SetParts(AreaBuilderBase* builder, WSClient* presence, engine::OrbitRig* rig, LocalPlayerCustomize* customize,
                engine::Transform* player);
  HV_INJECT(AppService<AreaPlayerScript>, AppService<ShopLineupService>)
  void Construct(AreaPlayerScript* script, ShopLineupService* shop) {
    script_ = script;
    shop_ = shop;
  }

 protected:
  void OnStart() override;
  void OnDestroy() override;

 private:
  engine::Task<void> RunAsync();
  engine::Task<void> TapAsync(std::string name);
  engine::Task<void> PurchaseAsync(std::string itemId);

  engine::Ref<AreaBuilderBase> builder_;
  engine::Ref<WSClient> presence_;
  engine::Ref<engine::OrbitRig> rig_;
  engine::Ref<LocalPlayerCustomize> customize_;
  engine::Ref<engine::Transform> player_;
  AreaPlayerScript* script_ = nullptr;
  ShopLineupService* shop_ = nullptr;
  bool holdingForward_ = false;
};

// Starts the script's fortress battle and summons its raid minions once the raid's
// summon handler is there and the player is in its room; the minions stand 9 m from the player in a fan towards the world's -z (a walk of several seconds), with projectile, meteor and
// melee attacks in turn; strikes each down after the script's minion life. Logs
// "raid script: summoned minion uid U" and "raid script: struck minion uid U".
class ScriptedMinions : public engine::Behaviour, public engine::Injectable {
 public:
  // `enemyAI`: the area's way into the enemy-AI test scene; none in that scene itself.
  void SetParts(AreaBuilderBase* builder, WSClient* presence, engine::Transform* player,
                EnemyAIModeSelector* enemyAI = nullptr);
  HV_INJECT(AppService<AreaPlayerScript>, AppService<UserRepositorySlot>)
  void Construct(AreaPlayerScript* script, UserRepositorySlot* users) {
    script_ = script;
    users_ = users;
  }

 protected:
  void OnStart() override;

 private:
  engine::Task<void> RunAsync();
  engine::Task<void> EnterEnemyAIAsync();

  engine::Ref<AreaBuilderBase> builder_;
  engine::Ref<WSClient> presence_;
  engine::Ref<engine::Transform> player_;
  engine::Ref<EnemyAIModeSelector> enemyAI_;
  AreaPlayerScript* script_ = nullptr;
  UserRepositorySlot* users_ = nullptr;
};

// Five times a second: "player trace: local uid U at (x, y, z)" and one line per remote
// player; a line when a remote player joins, jumps, attacks, dies or leaves, and when
// anyone's skin or items change ("player trace: uid U wears item I on Head"), and when
// the skins the local user may wear change ("player trace: local may wear skins A, B").
class PlayerTraceLog : public engine::Behaviour, public engine::Injectable {
 public:
  static constexpr double IntervalSeconds = 0.2;

  void SetParts(engine::Transform* player, LocalPlayerCustomize* customize, OnlineUsersManager* users,
                WSClientReceiver* receiver);
  HV_INJECT(AppService<AreaPlayerScript>)
  void Construct(AreaPlayerScript* script) { script_ = script; }

 protected:
  void OnStart() override;

 private:
  void Trace();
  // Logs `clothes` of `who` when they differ from the last logged.
  void TraceClothes(const std::string& who, const std::string& clothes);

  engine::Ref<engine::Transform> player_;
  engine::Ref<LocalPlayerCustomize> customize_;
  engine::Ref<OnlineUsersManager> users_;
  WSClientReceiver* receiver_ = nullptr;  // the scene's, which outlives its components
  std::map<std::string, std::string> worn_;  // the last logged clothes by who
  std::string wearable_;                     // the last logged wearable skins
  AreaPlayerScript* script_ = nullptr;
};

}  // namespace hv
