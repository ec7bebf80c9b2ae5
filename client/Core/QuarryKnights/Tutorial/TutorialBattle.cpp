/*
 * Runs one tutorial battle from the server's answer to the outcome. FightAsync requests the start,
 * creates the model and the HUD, then waits while OnUpdate advances the model each frame, moves
 * the slimes' bodies and refreshes the status line. The F key and the HUD button both lead to
 * Attack, which strikes through the model. A set model_ means that a battle is on, and bodies_
 * runs parallel to the model's enemies by index, so the two are set up together and EndBattle
 * clears both.
 */
#include "Core/QuarryKnights/Tutorial/TutorialBattle.h"

#include "Core/QuarryKnights/Widgets/QKWidgetTemplates.h"
#include "Core/Services/Network/ProtoAPIService.h"
#include "Localize/LocalizedText.h"
#include "View/UI/HudScale.h"
#include "View/UI/SortingOrders.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Debug.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Input/Input.h"
#include "engine/Math/Quaternion.h"
#include "engine/Scene/SceneObject.h"
#include "engine/Scene/Transform.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"
#include "engine/UI/Screen.h"

#include <cmath>
#include <cstdio>

namespace hv {

namespace {

// Edge of one voxel in world units. A slime five voxels wide and three high is thus 1.1 by 0.66.
constexpr float kVoxel = 0.22f;

// A slime of voxels, its face towards +z: a rounded body two layers high under a
// smaller top, with two dark eyes on the front.
std::vector<VoxelData> SlimeVoxels(const std::string& kind) {
  // Any kind other than "slime_blue" gets the green body.
  const engine::Color body = kind == "slime_blue" ? engine::Color(0.22f, 0.45f, 0.95f, 1.f)
                                                  : engine::Color(0.3f, 0.8f, 0.28f, 1.f);
  const engine::Color top = {body.r * 1.2f, body.g * 1.15f, body.b * 1.1f, 1.f};
  const engine::Color eye = {0.04f, 0.04f, 0.06f, 1.f};
  std::vector<VoxelData> voxels;
  auto add = [&](int x, int y, int z, engine::Color color) {
    VoxelData v;
    // x and z are centred on the origin, while half a voxel is added to y: the lowest layer has
    // its centre at 0.11 and its underside at 0, so the slime stands on its position and does not
    // sink into the ground.
    v.position = {static_cast<float>(x) * kVoxel, (static_cast<float>(y) + 0.5f) * kVoxel, static_cast<float>(z) * kVoxel};
    v.size = {kVoxel, kVoxel, kVoxel};
    v.color = color;
    voxels.push_back(v);
  };
  for (int y = 0; y < 2; ++y) {
    for (int x = -2; x <= 2; ++x) {
      for (int z = -2; z <= 2; ++z) {
        // Leaves 25 - 4 = 21 voxels in each body layer; with the 9 on top a slime has 51.
        if (std::abs(x) == 2 && std::abs(z) == 2) continue;  // rounded corners
        // The eyes are at x -1 and 1 in the upper body layer, on the +z side, which SyncBodies
        // turns towards the player.
        const bool eyeAt = y == 1 && z == 2 && std::abs(x) == 1;
        add(x, y, z, eyeAt ? eye : body);
      }
    }
  }
  for (int x = -1; x <= 1; ++x) {
    for (int z = -1; z <= 1; ++z) add(x, 2, z, top);
  }
  return voxels;
}

std::string Clock(float seconds) {
  // Rounded up, so "0:00" appears only when no time is left: 0.1 gives "0:01" and 59.2 gives
  // "1:00".
  const int whole = static_cast<int>(std::ceil(seconds));
  char text[16];
  std::snprintf(text, sizeof(text), "%d:%02d", whole / 60, whole % 60);
  return text;
}

}  // namespace

engine::Task<TutorialBattle::Outcome> TutorialBattle::FightAsync(std::int32_t stageGroupId, std::int32_t stageId,
                                                                std::string worldId, engine::CancellationToken ct) {
  // The linked token ends the request and the wait when the caller cancels or when this component
  // is destroyed, whichever comes first.
  auto linked = engine::CancellationTokenSource::CreateLinkedTokenSource(ct, DestroyToken());
  const engine::CancellationToken token = linked.Token();
  proto::BattleStartRequest request;
  request.set_stagegroupid(stageGroupId);
  request.set_stageid(stageId);
  request.set_worldid(std::move(worldId));
  auto starting = api_->RequestAsync<proto::BattleStartResponse>(request, token);
  const proto::BattleStartResponse started = co_await starting;
  // Nothing has been built yet, so this way out needs no EndBattle.
  if (!started.success()) co_return Outcome::NotStarted;

  // The groups come in ahead of the player, the first straight ahead, the others to
  // either side of it.
  engine::Vector3 origin;
  engine::Vector3 ahead = engine::Vector3::Forward();
  if (engine::Transform* player = player_.Get()) {
    origin = player->position();
    ahead = player->forward();
    ahead.y = 0;
    // A player facing almost straight up or down has next to no horizontal direction left to
    // normalize, so world forward stands in for it.
    ahead = ahead.magnitude() > 0.01f ? ahead.normalized() : engine::Vector3::Forward();
  }
  std::vector<engine::Vector3> points;
  for (float degrees : {0.f, 40.f, -40.f}) {
    points.push_back(origin + engine::Quaternion::Euler(0, degrees, 0) * ahead * kSpawnDistance);
  }
  model_.emplace(started.stageinfo(), std::move(points));
  // One empty slot per enemy; SyncBodies fills a slot when it first finds that enemy standing.
  // Attack and SyncBodies index it with the model's indices, so the sizes must match.
  bodies_.assign(model_->Enemies().size(), {});
  engine::Debug::Log("tutorial battle {}: stage {}/{} with {} enemies", started.battleid(), stageGroupId, stageId,
                     model_->Enemies().size());
  BuildHud(started.stageinfo().stagelabelkey());
  // The model is tested for null first because OnDestroy resets it while this wait may still be
  // pending.
  auto over = engine::WaitUntil([this] { return !model_ || model_->IsOver(); }, token);
  try {
    co_await over;
  } catch (...) {
    // Cancellation arrives here as an exception too: the slimes and the HUD are removed before it
    // goes on to the caller.
    EndBattle();
    throw;
  }
  // Has to be read before EndBattle, which resets the model. A model that is already gone counts
  // as time up.
  const Outcome outcome = model_ && model_->IsWon() ? Outcome::Won : Outcome::TimeUp;
  engine::Debug::Log("tutorial battle {}: {}", started.battleid(), outcome == Outcome::Won ? "won" : "time up");
  EndBattle();
  co_return outcome;
}

void TutorialBattle::Attack() {
  engine::Transform* player = player_.Get();
  if (!model_ || player == nullptr) return;
  for (std::size_t i : model_->Strike(player->position(), kReach, kPower)) {
    // Strike also returns enemies that were hit but still stand; only the fallen ones lose their
    // bodies.
    if (TutorialBattleModel::IsStanding(model_->Enemies()[i])) continue;
    if (NovimCraftCube* body = bodies_[i].Get()) body->PlayExplodeEffect();
    // Emptying the slot lets go of the exploding cube, so that EndBattle does not destroy it in
    // the middle of its effect. SyncBodies makes no new one, as the enemy no longer stands.
    bodies_[i] = nullptr;
  }
}

void TutorialBattle::OnUpdate() {
  if (!model_) return;
  // Attack runs before the model's update, so a strike counts before this frame's time is taken
  // off.
  if (engine::Input::GetKeyDown(engine::Key::F)) Attack();
  if (engine::Transform* player = player_.Get()) model_->Update(static_cast<float>(engine::Time::deltaTime()), player->position());
  SyncBodies();
  // The line changes once a second at most: it is formatted again only then.
  std::string left = std::to_string(model_->Remaining()), time = Clock(model_->TimeLeft());
  // A change in either the count or the clock sets the line again. BuildHud clears both texts, so
  // a new battle's first frame gets past this test.
  if (left == shownLeft_ && time == shownTime_) return;
  if (auto* status = status_.Get()) {
    if (auto* text = status->object().GetComponent<LocalizedText>()) text->SetParams({{"left", left}, {"time", time}});
  }
  shownLeft_ = std::move(left);
  shownTime_ = std::move(time);
}

void TutorialBattle::SyncBodies() {
  const engine::Transform* player = player_.Get();
  const auto& enemies = model_->Enemies();
  // The absolute sine keeps the hop between 0 and 0.25, with a landing about every 0.63 s (pi /
  // 5). It is worked out once per frame, so all slimes hop together.
  const float hop = std::fabs(std::sin(static_cast<float>(engine::Time::time()) * 5.f)) * 0.25f;
  for (std::size_t i = 0; i < enemies.size(); ++i) {
    const auto& enemy = enemies[i];
    if (!TutorialBattleModel::IsStanding(enemy)) continue;
    NovimCraftCube* body = bodies_[i].Get();
    if (body == nullptr) {
      auto* object = engine::SceneObject::Create("TutorialSlime " + enemy.data.enemyid(), &this->object());
      body = object->AddComponent<NovimCraftCube>();
      body->Initialize(SlimeVoxels(enemy.data.characterid()), -1);
      bodies_[i] = body;
    }
    // The hop is added to the body only; the enemy's position in the model stays as it was, so
    // hopping has no effect on strikes.
    body->transform().SetPosition(enemy.position + engine::Vector3(0, hop, 0));
    if (player != nullptr) {
      engine::Vector3 toward = player->position() - enemy.position;
      // Height is left out so that a slime turns but does not tilt. With the player right on top
      // of it there is no direction to face, and it keeps its last rotation.
      toward.y = 0;
      if (toward.magnitude() > 0.01f) body->transform().SetRotation(engine::Quaternion::LookRotation(toward));
    }
  }
}

void TutorialBattle::BuildHud(const std::string& titleKey) {
  using namespace dialog_templates;
  // A HUD still there from an earlier battle goes first, so that there are never two attack
  // buttons.
  if (auto* old = hud_.Get()) engine::Destroy(old);
  auto* canvas = MakeRect("TutorialBattleCanvas", &object());
  canvas->AddComponent<engine::Canvas>()->SetSortingOrder(sorting_order::kGameControls);
  canvas->AddComponent<engine::CanvasScaler>()->SetScaleWithScreenSize(kHudReferenceResolution, kHudMatchWidthOrHeight);
  canvas->AddComponent<engine::CanvasRaycaster>();
  // The stage's name and what is left, in a band at the top between the HUD's corners;
  // upright, where the HUD's top row spans the width, below its first rows.
  const bool upright = engine::Screen::width() < engine::Screen::height();
  // The screen's shape is read once, here: turning the device during a battle does not move the
  // band.
  auto* band = MakeRect("TutorialBattleBand", canvas);
  Rect(band).SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
  Rect(band).SetSizeDelta({440, 76});
  Rect(band).SetAnchoredPosition({0, upright ? -304.f : -66.f});
  auto* backing = band->AddComponent<engine::Image>();
  backing->SetColor({0.08f, 0.12f, 0.2f, 0.72f});
  // The band is for reading only, so it lets touches through to whatever is behind it.
  backing->SetRaycastTarget(false);
  auto* title = qk_widgets::MakeLocalizedLabel("TutorialBattleTitle", band, {0, 15}, {420, 36});
  title->SetKey(titleKey.empty() ? "TUTORIAL_BATTLE_TITLE" : titleKey);
  auto* status = qk_widgets::MakeLocalizedLabel("TutorialBattleStatus", band, {0, -19}, {420, 32});
  status->SetKey("TUTORIAL_BATTLE_STATUS");
  // Long translations shrink to fit, down to size 14; the title starts from 28 and the status from
  // 22.
  for (auto [text, size] : {std::pair{title, 28.f}, std::pair{status, 22.f}}) {
    if (auto* label = text->object().GetComponent<engine::Label>()) {
      label->SetColor(engine::Color::White());
      label->SetAutoSize(true, 14.f, size);
    }
  }
  status_ = status->object().GetComponent<engine::Label>();
  shownLeft_.clear();  // a new line has said nothing yet
  shownTime_.clear();
  // The attack, at the right, clear of the HUD's right column and its bottom row.
  auto* button = qk_widgets::MakeLocalizedButton(kAttackButtonName, canvas, {-210, 235}, "TUTORIAL_ATTACK");
  // Anchored to the bottom right corner, so the offset {-210, 235} given above counts leftwards
  // and upwards from there.
  Rect(&button->object()).SetAnchors({1.f, 0.f}, {1.f, 0.f});
  Rect(&button->object()).SetSizeDelta({170, 90});
  if (auto* image = button->object().GetComponent<engine::Image>()) image->SetColor({0.86f, 0.33f, 0.2f, 1.f});
  button->onClick.AddListener([this] { Attack(); }).AddTo(this);
  hud_ = canvas;
}

// Called on both the normal and the failing way out of a fight. Objects may already have gone with
// their parent, so each reference is checked before it is destroyed.
void TutorialBattle::EndBattle() {
  for (auto& body : bodies_) {
    if (NovimCraftCube* cube = body.Get()) engine::Destroy(&cube->object());
  }
  bodies_.clear();
  if (auto* hud = hud_.Get()) engine::Destroy(hud);
  hud_ = nullptr;
  status_ = nullptr;
  model_.reset();
}

// Resetting the model makes OnUpdate return early and satisfies the wait in FightAsync. The
// standing slimes and the HUD are children of this object.
void TutorialBattle::OnDestroy() { model_.reset(); }

}  // namespace hv
