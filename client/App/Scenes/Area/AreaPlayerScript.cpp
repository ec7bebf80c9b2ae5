/*
 * Drives the local player, raid minions and a trace log from the shared AreaPlayerScript service,
 * so that a run can be repeated without a user. ParseWalkSteps turns the walk text into steps,
 * which ScriptedPlayer later plays as key presses before it dresses the player, taps UI objects
 * and sends purchases, one after another. ScriptedMinions waits for the same built area and
 * announced room, then starts a battle and summons, or first leaves for the enemy-AI scene.
 * PlayerTraceLog logs from events and a timer. SetParts and Construct must come before OnStart,
 * which reads what they store; the waits take the component's destroy token.
 */
#include "App/Scenes/Area/AreaPlayerScript.h"

#include "Core/World/Area/AreaBuilderBase.h"
#include "Core/Games/Raid/Minion/RaidBattleMinion.h"
#include "Core/Games/Raid/Minion/RaidBattleSummonHandler.h"
#include "Core/Services/WebView/BattleActionMessage.h"
#include "Core/Players/Avatar/AvatarRepository.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Shops/Shop/ShopLineupService.h"
#include "Core/Records/Player/PlayerRecordReader.h"
#include "Core/Records/Player/PlayerRecords.h"
#include "Core/World/Gimmick/Status/ParentConstraint.h"
#include "Core/Players/Avatar/Customize/LocalPlayerCustomize.h"
#include "Core/Players/Avatar/Customize/OnlinePlayerAvatar.h"
#include "Core/Players/Online/OnlinePlayer.h"
#include "Core/Players/Online/OnlineUsersManager.h"
#include "Core/Room/Socket/WSClient.h"
#include "Core/Room/Socket/WSClientData.h"
#include "Core/Room/Socket/WSClientReceiver.h"

#include "engine/Animation/HumanoidBone.h"
#include "engine/Async/Waits.h"
#include "engine/CameraRig/OrbitRig.h"
#include "engine/Core/Debug.h"
#include "engine/Core/Exception.h"
#include "engine/Input/Input.h"
#include "engine/Reactive/Broker.h"
#include "engine/Reactive/Operators.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Scene/Transform.h"
#include "engine/UI/RectTransform.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace hv {

namespace {

// The finger of the scripted taps; a user's own touches use the first fingers.
constexpr int kScriptFinger = 9;
// What the scripted minions carry on their bones: the sample content has no weapon
// model, so its wristbands (one on each lower arm) stand in for one.
constexpr const char* kScriptedMinionWeaponId = "item-sample_band";

// The whole text must be one finite number: "2.5" gives 2.5, while "", "2s" and "+2" give none.
// from_chars would accept "inf" and "nan", hence the isfinite check; it also ignores the locale,
// so the decimal point is always a dot.
std::optional<double> ParseNumber(std::string_view text) {
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string Position(const engine::Vector3& p) { return fmt::format("({:.2f}, {:.2f}, {:.2f})", p.x, p.y, p.z); }

// The bone a worn item's model is held to: its root's constraint names the bone's
// transform.
std::string BoneOf(const engine::Transform* model, engine::Animator* animator) {
  // The constraint sits on the model's parent, not on the model. A missing model, parent,
  // constraint, source or animator ends as "no bone" rather than a null access.
  const engine::Transform* root = model ? model->parent() : nullptr;
  auto* constraint = root ? root->owner()->GetComponent<ParentConstraint>() : nullptr;
  const engine::Transform* source = constraint ? constraint->SourceTransform() : nullptr;
  if (!source || !animator) return "no bone";
  // The constraint holds a transform, not a bone name, so the name is found by comparing pointers
  // with each humanoid bone in turn.
  for (int i = 0; i < engine::kHumanoidBoneCount; ++i) {
    const auto bone = static_cast<engine::HumanoidBone>(i);
    if (animator->GetBoneTransform(bone) == source) return std::string(engine::HumanoidBoneName(bone));
  }
  return "no bone";
}

// A template, so that the local player's and the remote avatars' customize objects are described
// alike. TraceClothes compares this text to detect a change, so it must hold nothing that varies
// while the clothes stay the same; even a different order of items counts as a change.
template <class Customize>
std::string Clothes(const Customize& customize) {
  std::string text = "skin " + (customize.CurrentSkin().Address.empty() ? "none" : customize.CurrentSkin().Address);
  for (const std::string& item : customize.GetItemCustomizer().CurrentEquipItems()) {
    text += ", item " + item + " on " + BoneOf(customize.GetItemTransform(item), customize.Animator());
  }
  // A worn voxel character: its voxels on the bones.
  int voxels = 0;
  // A cube whose reference is empty is not counted, so the number is that of the voxels still
  // there.
  for (const auto& cube : customize.CubeObjects()) voxels += cube.Get() ? 1 : 0;
  if (voxels > 0) text += ", " + std::to_string(voxels) + " voxels";
  return text;
}

}  // namespace

// All or nothing: the first bad step sets the error and drops the steps read so far. For
// "forward:2,jump" the first comma is at 9, giving "forward" with 2; start becomes 10, the next
// step runs to the end at 14, and start 15 ends the loop.
std::optional<std::vector<WalkStep>> ParseWalkSteps(std::string_view text, std::string& error) {
  std::vector<WalkStep> steps;
  size_t start = 0;
  // With <= rather than <, an empty text or a trailing comma still yields one last empty step,
  // which is refused: "jump," is an error, not a single jump.
  while (start <= text.size()) {
    // min turns npos into the end of the text. Without it, comma + 1 would wrap round to 0 after
    // the last step and the loop would start over.
    const size_t comma = std::min(text.find(',', start), text.size());
    const std::string_view step = text.substr(start, comma - start);
    const size_t colon = step.find(':');
    // Without a colon this is npos, and substr then takes the whole step as the name.
    const std::string_view name = step.substr(0, colon);
    // NaN for none: it fails every range check below.
    double value = std::numeric_limits<double>::quiet_NaN();
    if (colon != std::string_view::npos) {
      if (const std::optional<double> number = ParseNumber(step.substr(colon + 1))) value = *number;
    }
    WalkStep parsed;
    // Steps without a value refuse even a bare colon, so "jump:" and "jump:1" are errors.
    if (name == "jump" && colon == std::string_view::npos) {
      parsed.kind = WalkStep::Kind::Jump;
    } else if (name == "attack" && colon == std::string_view::npos) {
      parsed.kind = WalkStep::Kind::Attack;
    } else if ((name == "forward" || name == "wait") && value >= 0 && value <= 60) {
      parsed.kind = name == "forward" ? WalkStep::Kind::Forward : WalkStep::Kind::Wait;
      parsed.value = value;
    } else if (name == "turn" && std::abs(value) <= 360) {
      parsed.kind = WalkStep::Kind::Turn;
      parsed.value = value;
    } else {
      error = "a walk step is forward:SECONDS, jump, attack, turn:DEGREES or wait:SECONDS (seconds 0 to 60, degrees -360 to "
              "360), not '" +
              std::string(step) + "'";
      return std::nullopt;
    }
    steps.push_back(parsed);
    start = comma + 1;
  }
  return steps;
}

/* SCRIPTED PLAYER */

void ScriptedPlayer::SetParts(AreaBuilderBase* builder, WSClient* presence, engine::OrbitRig* rig,
                               LocalPlayerCustomize* customize, engine::Transform* player) {
  builder_ = builder;
  presence_ = presence;
  rig_ = rig;
  customize_ = customize;
  player_ = player;
}

// The run is detached, as OnStart cannot wait for it; it stays tied to this component through the
// destroy token in its waits.
void ScriptedPlayer::OnStart() { RunAsync().Forget(); }

void ScriptedPlayer::OnDestroy() {
  // A walk cut short by the area's end must not keep walking the next one.
  if (holdingForward_) engine::Input::State().ReleaseKey(engine::Key::W);
}

engine::Task<void> ScriptedPlayer::RunAsync() {
  // A copy, so that changes to the service during the waits below do not alter a run under way.
  const AreaPlayerScript script = *script_;
  if (script.walk.empty() && script.wearSkin.empty() && script.wearItem.empty() && script.taps.empty() &&
      script.purchases.empty()) {
    co_return;
  }
  // The references are tested on each check, as a part may be absent or gone. The room name must
  // be non-empty too: a built area alone does not mean that the player is present in it.
  auto ready = engine::WaitUntil(
      [this] { return builder_ && builder_->IsComplete() && presence_ && !presence_->AnnouncedRoom().empty(); },
      DestroyToken());
  co_await ready;
  auto settle = engine::DelaySeconds(WSClient::StatusIntervalSeconds, DestroyToken());
  co_await settle;

  auto& input = engine::Input::State();
  // Each step is awaited to its end before the next begins, so waits and walks add up:
  // "forward:2,wait:1,forward:1" takes about 4 seconds.
  for (const WalkStep& step : script.walk) {
    switch (step.kind) {
      case WalkStep::Kind::Forward: {
        engine::Debug::Log("scripted walk: forward {} s from {}", step.value, Position(player_->position()));
        input.PressKey(engine::Key::W);
        // Set before the wait, because a wait cancelled by the area's end never reaches the
        // release below and OnDestroy then has to do it.
        holdingForward_ = true;
        auto walking = engine::DelaySeconds(step.value, DestroyToken());
        co_await walking;
        input.ReleaseKey(engine::Key::W);
        holdingForward_ = false;
        break;
      }
      case WalkStep::Kind::Jump: {
        engine::Debug::Log("scripted walk: jump at {}", Position(player_->position()));
        input.PressKey(engine::Key::Space);
        // Held for a few frames, as a key press is: one frame may pass without a step.
        for (int i = 0; i < 3; ++i) {
          auto frame = engine::NextFrame(DestroyToken());
          co_await frame;
        }
        input.ReleaseKey(engine::Key::Space);
        break;
      }
      case WalkStep::Kind::Attack: {
        // The raid's desktop attack key, down for one frame as a press is.
        engine::Debug::Log("scripted walk: attack at {}", Position(player_->position()));
        input.PressKey(engine::Key::F);
        // The frame between press and release lets the game's update see the key down; released at
        // once, the press could pass unseen.
        auto frame = engine::NextFrame(DestroyToken());
        co_await frame;
        input.ReleaseKey(engine::Key::F);
        break;
      }
      case WalkStep::Kind::Turn: {
        engine::Debug::Log("scripted walk: turn {} degrees", step.value);
        // The turn moves the camera rig's heading, not the player's transform, and takes no time.
        // Without a rig the step is logged but has no effect.
        if (auto* rig = rig_.Get()) {
          float heading = rig->xAxis.value + static_cast<float>(step.value);
          // Brings the heading into -180 to 180: 170 plus a turn of 90 is 260, which becomes -100.
          // Repeated turns therefore do not let the value grow.
          heading = std::remainder(heading, 360.f);
          rig->xAxis.value = heading;
        }
        break;
      }
      case WalkStep::Kind::Wait: {
        auto waiting = engine::DelaySeconds(step.value, DestroyToken());
        co_await waiting;
        break;
      }
    }
  }
  if (!script.walk.empty()) {
    // Standing still first: the position logged is where the character stops.
    auto stopping = engine::DelaySeconds(1.0, DestroyToken());
    co_await stopping;
    engine::Debug::Log("scripted walk: done at {}", Position(player_->position()));
  }

  // The skin is awaited before the item is requested, so the two changes do not overlap and the
  // item goes onto the new skin.
  if (!script.wearSkin.empty() && customize_) {
    auto dressing = customize_->RequestUpdateSkin(script.wearSkin, nullptr);
    co_await dressing;
  }
  if (!script.wearItem.empty() && customize_) {
    auto equipping = customize_->RequestEquipItem(script.wearItem, 0, DestroyToken());
    co_await equipping;
  }
  if (customize_ && (!script.wearSkin.empty() || !script.wearItem.empty())) {
    // Reads back what the character wears now rather than echoing the request, so a skin or item
    // that did not take shows in the log.
    engine::Debug::Log("scripted walk: dressed in {}", Clothes(*customize_));
  }
  // One at a time, since a tap may aim at an object that the one before it brings up.
  for (const std::string& name : script.taps) {
    auto tapping = TapAsync(name);
    co_await tapping;
  }
  for (const std::string& id : script.purchases) {
    auto purchasing = PurchaseAsync(id);
    co_await purchasing;
  }
}

// The id is taken by value because the coroutine still uses it after it has been suspended, when a
// caller's string could be gone.
engine::Task<void> ScriptedPlayer::PurchaseAsync(std::string itemId) {
  engine::Debug::Log("scripted purchase: sending {}", itemId);
  try {
    auto sending = shop_->PurchaseAsync(itemId, DestroyToken());
    const proto::ShopItemPurchaseResponse reply = co_await sending;
    // A refusal is a normal reply with success false and a note; the handlers below are for a call
    // that throws.
    if (reply.success()) {
      engine::Debug::Log("scripted purchase: {} bought, {} gems left", itemId, reply.remaininggem());
    } else {
      engine::Debug::Log("scripted purchase: {} refused: {}", itemId, reply.note());
    }
  } catch (const engine::OperationCanceledException&) {
    // Cancellation must pass through: swallowed here, it would let RunAsync go on to the next
    // purchase after the component's end. Other exceptions are logged and dropped, so the
    // remaining ids are still sent.
    throw;
  } catch (const std::exception& e) {
    engine::Debug::LogWarning("scripted purchase: {} failed: {}", itemId, e.what());
  }
}

// "key:A+B*N": the keys held together for N frames (1 without "*N"), as a user presses
// them; letters, digits, LeftShift, Tab, Space and Return. None when a name is unknown.
std::optional<std::pair<std::vector<engine::Key>, int>> ParseKeys(std::string_view text) {
  // For "LeftShift+A*3" the star at 11 gives 3 frames and cuts the text to "LeftShift+A", which
  // the loop splits at the plus into two keys. A fraction is cut off, so "*2.7" holds for 2
  // frames, and a count below 1 is refused.
  int frames = 1;
  if (const size_t star = text.find('*'); star != std::string_view::npos) {
    const auto n = ParseNumber(text.substr(star + 1));
    if (!n || *n < 1) return std::nullopt;
    frames = static_cast<int>(*n);
    text = text.substr(0, star);
  }
  std::vector<engine::Key> keys;
  // The text left after the last plus is empty, so "A+" reads as A alone, whereas "+A" starts with
  // an empty name and is refused.
  while (!text.empty()) {
    const size_t plus = text.find('+');
    const std::string_view k = text.substr(0, plus);
    text = plus == std::string_view::npos ? std::string_view() : text.substr(plus + 1);
    if (k.size() == 1 && k[0] >= 'A' && k[0] <= 'Z') {
      // Counts on the engine's key values running on without gaps from A to Z, as the digits do
      // from Alpha0. Lower-case letters are not accepted.
      keys.push_back(static_cast<engine::Key>(static_cast<int>(engine::Key::A) + (k[0] - 'A')));
    } else if (k.size() == 1 && k[0] >= '0' && k[0] <= '9') {
      keys.push_back(static_cast<engine::Key>(static_cast<int>(engine::Key::Alpha0) + (k[0] - '0')));
    } else if (k == "LeftShift") {
      keys.push_back(engine::Key::LeftShift);
    } else if (k == "Tab") {
      keys.push_back(engine::Key::Tab);
    } else if (k == "Space") {
      keys.push_back(engine::Key::Space);
    } else if (k == "Return") {
      keys.push_back(engine::Key::Return);
    } else {
      return std::nullopt;
    }
  }
  // Reached by "key:" and "key:*3", which name no key at all.
  if (keys.empty()) return std::nullopt;
  return std::make_pair(std::move(keys), frames);
}

// Handles both kinds of script entry: a name starting with "key:" presses keys, while other names
// are looked up as UI objects. Neither an unreadable entry nor a missing object throws; both are
// logged and the caller goes on.
engine::Task<void> ScriptedTapAsync(std::string name, engine::CancellationToken ct) {
  if (name.rfind("key:", 0) == 0) {
    const auto keys = ParseKeys(std::string_view(name).substr(4));
    if (!keys) {
      engine::Debug::LogWarning("scripted keys: cannot read {}", name);
      co_return;
    }
    engine::Debug::Log("scripted keys: {}", name);
    auto& input = engine::Input::State();
    // All keys go down before the wait and come up after it, so a combination such as LeftShift+A
    // is held together for the full count of frames.
    for (engine::Key k : keys->first) input.PressKey(k);
    auto held = engine::DelayFrames(keys->second, ct);
    co_await held;
    for (engine::Key k : keys->first) input.ReleaseKey(k);
    auto settling = engine::DelaySeconds(1.0, ct);
    co_await settling;
    co_return;
  }
  constexpr double kWaitSeconds = 15.0;
  // The deadline is part of the predicate below, as the wait itself ends only when that is true or
  // the token is cancelled.
  const double until = engine::Time::realtimeSinceStartup() + kWaitSeconds;
  engine::RectTransform* target = nullptr;
  auto shown = engine::WaitUntil(
      [&] {
        // Looked up afresh on each check, since the object may appear late. One without a
        // RectTransform counts as not shown, so a null target after the wait means that the time
        // ran out.
        auto* object = engine::SceneManager::Instance().FindObjectByName(name);
        target = object ? engine::RectTransform::Of(object) : nullptr;
        return target != nullptr || engine::Time::realtimeSinceStartup() > until;
      },
      ct);
  co_await shown;
  if (target == nullptr) {
    engine::Debug::LogWarning("scripted tap: no shown UI object named {} after {} s", name, kWaitSeconds);
    co_return;
  }
  // A finger on the object's centre, as a user taps: whatever is on top there gets it.
  const engine::Vector2 at = target->LocalPointToScreenPoint(target->rect().center());
  engine::Debug::Log("scripted tap: {} at ({:.0f}, {:.0f})", name, at.x, at.y);
  auto& input = engine::Input::State();
  // The touch lasts from one frame to the next, so that press and release are not seen in the same
  // frame. Its own finger number keeps it apart from a user's touch.
  input.BeginTouch(kScriptFinger, at);
  auto down = engine::NextFrame(ct);
  co_await down;
  input.EndTouch(kScriptFinger);
  // What the tap opens has its time to open before the next.
  auto opening = engine::DelaySeconds(1.0, ct);
  co_await opening;
}

engine::Task<void> ScriptedPlayer::TapAsync(std::string name) {
  // Ties the shared tap routine to this component's life.
  auto tapping = ScriptedTapAsync(std::move(name), DestroyToken());
  co_await tapping;
}

/* SCRIPTED MINIONS */

void ScriptedMinions::SetParts(AreaBuilderBase* builder, WSClient* presence, engine::Transform* player,
                               EnemyAIModeSelector* enemyAI) {
  builder_ = builder;
  presence_ = presence;
  player_ = player;
  enemyAI_ = enemyAI;
}

void ScriptedMinions::OnStart() {
  // Cleared on the service itself, not on a copy, so the next area's ScriptedMinions sees it too.
  // The return leaves this area without minions or battle; those start in the area entered next,
  // where the flag is down.
  if (script_->enterEnemyAI && enemyAI_) {
    // Once per run: the test scene's own area, and any area after it, stays.
    script_->enterEnemyAI = false;
    EnterEnemyAIAsync().Forget();
    return;
  }
  if (script_->summonMinions > 0 || script_->battleStage) RunAsync().Forget();
}

engine::Task<void> ScriptedMinions::EnterEnemyAIAsync() {
  auto built = engine::WaitUntil([this] { return builder_ && builder_->IsComplete(); }, DestroyToken());
  co_await built;
  EnemyAIModeSelector* selector = enemyAI_.Get();
  auto user = users_ ? users_->current : nullptr;
  const std::optional<Address> here = user ? user->CurrentAddress() : std::nullopt;
  // Nothing is loaded without a selector, a signed-in user's current address and an area name in
  // it; the player then simply stays.
  if (!selector || !here || !here->areaName) co_return;
  selector->SetAreaName(*here->areaName);
  engine::Debug::Log("raid script: leaving for the enemy-AI test scene over '{}'", selector->AreaName());
  auto leaving = selector->LoadEnemyAIScene();
  co_await leaving;
}

engine::Task<void> ScriptedMinions::RunAsync() {
  const AreaPlayerScript script = *script_;
  RaidBattleSummonHandler* handler = nullptr;
  // The handler is searched for on each check and kept through the captured reference. In an area
  // that never has one, this waits until the component is destroyed, and neither battle nor
  // minions start.
  auto ready = engine::WaitUntil(
      [this, &handler] {
        handler = engine::SceneManager::Instance().FindFirstObjectByType<RaidBattleSummonHandler>(true);
        return handler && builder_ && builder_->IsComplete() && presence_ && !presence_->AnnouncedRoom().empty();
      },
      DestroyToken());
  co_await ready;
  auto settle = engine::DelaySeconds(WSClient::StatusIntervalSeconds, DestroyToken());
  co_await settle;
  if (script.battleStage) {
    // What the battle page's DEFEND publishes.
    BattleActionMessage start;
    start.action = "start";
    start.stageGroupId = script.battleStage->first;
    start.stageId = script.battleStage->second;
    engine::Debug::Log("raid script: starting the battle of stage {}-{}", start.stageGroupId, start.stageId);
    // Published without waiting for an outcome: the summoning below follows at once.
    engine::Broker::Publish(start);
  }
  // Picked by i % 3, so minions 0, 1 and 2 differ and minion 3 starts again with the first.
  constexpr AttackType kAttacks[] = {AttackType::XiaolangBomb, AttackType::RirozazMeteor, AttackType::MetalRodAttack};
  // References rather than pointers, because a minion may be gone before its script life is over.
  std::vector<engine::Ref<RaidBattleMinion>> summoned;
  // Read once, so the fan keeps its shape if the player moves; the later strikes use this same
  // point.
  const engine::Vector3 centre = player_ ? player_->position() : engine::Vector3::Zero();
  for (int i = 0; i < script.summonMinions; ++i) {
    proto::Enemy enemy;
    enemy.set_enemyid("script-" + std::to_string(i));
    enemy.set_characterid("avatar-sample_lite");
    enemy.set_hp(60);
    enemy.set_attack(script.minionAttack);
    enemy.set_weaponid(std::string(kScriptedMinionWeaponId));
    enemy.set_avatarsize(1);
    enemy.set_canknockback(true);
    enemy.set_attackid(static_cast<int32_t>(kAttacks[i % 3]));
    enemy.set_attackinterval(4);
    enemy.set_movespeed(1);
    enemy.set_searchdistance(20);
    enemy.set_attackdistance(3);
    // A fan of 120 degrees ahead of the player, away from where worlds usually end.
    const float spread = script.summonMinions > 1 ? static_cast<float>(i) / static_cast<float>(script.summonMinions - 1) : 0.5f;
    // Maps the spread of 0 to 1 onto -60 to 60 degrees, in radians. Three minions get 0, 0.5 and
    // 1, so -60, 0 and 60: about (-7.8, -4.5), (0, -9) and (7.8, -4.5) in x and z from the player.
    // A single one gets 0.5, straight ahead, which also avoids dividing by zero.
    const float angle = (spread * 120.f - 60.f) * 3.14159265f / 180.f;
    const engine::Vector3 at = centre + engine::Vector3(std::sin(angle), 0, -std::cos(angle)) * 9.f +
                               engine::Vector3(0, 0.5f, 0);
    // A summon that returns null is neither logged nor kept for the strike.
    if (RaidBattleMinion* minion = handler->Summon(enemy, at, "EnemyAI", false)) {
      engine::Debug::Log("raid script: summoned minion uid {} at {}", minion->Uid(), Position(at));
      summoned.emplace_back(minion);
    }
  }
  if (script.minionLifeSeconds <= 0) co_return;
  auto life = engine::DelaySeconds(script.minionLifeSeconds, DestroyToken());
  co_await life;
  auto repository = users_->current;
  for (const auto& ref : summoned) {
    RaidBattleMinion* minion = ref.Get();
    // Passes over minions that were destroyed or have died during the delay.
    if (minion == nullptr || minion->Dead()) continue;
    engine::Debug::Log("raid script: struck minion uid {}", minion->Uid());
    // The damage equals the hit points left at this moment, so earlier wounds do not matter.
    minion->ReceiveDamage(minion->HP(), centre, 4.f, repository ? repository->UserData() : nullptr);
  }
}

/* TRACE */

void PlayerTraceLog::SetParts(engine::Transform* player, LocalPlayerCustomize* customize, OnlineUsersManager* users,
                               WSClientReceiver* receiver) {
  player_ = player;
  customize_ = customize;
  users_ = users;
  receiver_ = receiver;
}

void PlayerTraceLog::OnStart() {
  // Without the trace flag nothing is subscribed and no timer runs, so the component stays idle.
  if (!script_->trace) return;
  if (auto* users = users_.Get()) {
    users->OnJoinSomeoneObservable()
        .Subscribe([](OnlinePlayer* player) {
          if (player) engine::Debug::Log("player trace: uid {} joined", player->UserId());
        })
        .AddTo(this);
    users->OnLeaveSomeoneObservable()
        .Subscribe([this](OnlinePlayer* player) {
          if (!player) return;
          engine::Debug::Log("player trace: uid {} left", player->UserId());
          // Forgets the clothes so that a player who comes back is logged again even in the same
          // outfit. The key must match the one built in Trace.
          worn_.erase("uid " + std::to_string(player->UserId()));
        })
        .AddTo(this);
  }
  if (receiver_) {
    receiver_
        ->Subscribe(WSDataType::Jump,
                    [](const WSSyncDataWithRawData& record) {
                      const auto jump = ReadPlayerRecord<SyncPlayerJumpData>(record.GetRawData());
                      // A record that cannot be read, or one whose jump flag is false, leaves no
                      // line.
                      if (jump && jump->jump) engine::Debug::Log("player trace: uid {} jumps", record.uid);
                    })
        .AddTo(this);
    receiver_
        ->Subscribe(WSDataType::Animation,
                    [](const WSSyncDataWithRawData& record) {
                      const auto animation = ReadPlayerRecord<SyncPlayerAnimationData>(record.GetRawData());
                      if (!animation) return;
                      if (animation->type == PlayerAnimationType::Attack) {
                        engine::Debug::Log("player trace: uid {} attacks", record.uid);
                      } else if (animation->type == PlayerAnimationType::Dead) {
                        engine::Debug::Log("player trace: uid {} dies", record.uid);
                      }
                    })
        .AddTo(this);
    receiver_
        ->Subscribe(WSDataType::ThrowBomb,
                    [](const WSSyncDataWithRawData& record) {
                      engine::Debug::Log("player trace: uid {} throws", record.uid);
                    })
        .AddTo(this);
  }
  engine::Observables::Interval(IntervalSeconds).Subscribe([this](int64_t) { Trace(); }).AddTo(this);
}

void PlayerTraceLog::TraceClothes(const std::string& who, const std::string& clothes) {
  // A name not seen before gets an empty entry here. As the text from Clothes starts with "skin ",
  // it differs from that, and the first outfit is logged.
  auto& last = worn_[who];
  if (last == clothes) return;
  last = clothes;
  engine::Debug::Log("player trace: {} wears {}", who, clothes);
}

void PlayerTraceLog::Trace() {
  if (auto* player = player_.Get()) {
    engine::Debug::Log("player trace: local uid {} at {}", WSClientData::UIDValue(), Position(player->position()));
  }
  // Skipped while a skin loads, so that a half-changed outfit is not logged as a change; a later
  // tick picks up the result.
  if (auto* customize = customize_.Get(); customize && !customize->IsLoadingSkin()) {
    TraceClothes("local", Clothes(*customize));
  }
  if (auto* avatars = ServiceLocator::TryGet<AvatarRepository>()) {
    std::string wearable;
    for (const std::string& skin : avatars->UnlockedDefaultSkins().Avatars) wearable += (wearable.empty() ? "" : ", ") + skin;
    // The last text starts empty, so "none" is logged just when a list that had skins becomes
    // empty, not at the start.
    if (wearable != wearable_) {
      wearable_ = wearable;
      engine::Debug::Log("player trace: local may wear skins {}", wearable.empty() ? "none" : wearable);
    }
  }
  auto* users = users_.Get();
  if (!users) return;
  for (const auto& [uid, ref] : users->OnlinePlayers()) {
    OnlinePlayer* remote = ref.Get();
    // A listed player's object may already be gone; it is passed over and the others are still
    // traced.
    if (!remote) continue;
    engine::Debug::Log("player trace: uid {} at {}", uid, Position(remote->transform().position()));
    auto* avatar = remote->GetComponent<OnlinePlayerAvatar>();
    auto* customize = avatar ? avatar->Customize() : nullptr;
    if (customize && !customize->IsLoadingSkin()) TraceClothes("uid " + std::to_string(uid), Clothes(*customize));
  }
}

}  // namespace hv
