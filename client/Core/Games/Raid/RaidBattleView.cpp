/*
 * Carries out the local player's raid attacks and shows their results on the HUD, the camera and
 * the character. Attack routes each type to the melee, meteor or bomb handler, while
 * StartAttackAnimation hands the same data to the character's attack state. Hits from the three
 * handlers come back merged into one stream, and taps on either list into another. Timed work such
 * as the bomb throw, the arc, the red wash and the death runs as coroutines that end with the
 * view's DestroyToken. Constructor supplies the handlers and Setup the free-look rig; most methods
 * quietly skip whatever part is absent.
 */
#include "Core/Games/Raid/RaidBattleView.h"

#include "Core/Players/Character/Attack.h"
#include "Core/Players/Character/Dead.h"
#include "Core/Players/Character/NormalMovement.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Debug.h"
#include "engine/Input/Input.h"
#include "engine/Render/Camera.h"
#include "engine/Scene/SceneObject.h"
#include "engine/Tween/ValueTween.h"

#include <chrono>
#include <cmath>

namespace hv {

namespace {

// 100-nanosecond ticks of the local clock since the start of year 1, as the meteor
// seed counts them.
int64_t LocalTicks() {
  // Ticks from the start of year 1 to the Unix epoch. One tick is 100 ns, hence the division
  // below: one second past the epoch is 1,000,000,000 ns, which adds 10,000,000 ticks.
  constexpr int64_t kUnixEpochTicks = 621355968000000000LL;
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return kUnixEpochTicks + std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100;
}

}  // namespace

void RaidBattleView::Constructor(engine::CharacterActor* localCharacterActor, CharacterBrain* characterBrain,
                                 std::shared_ptr<IRaidBattleBombs> bombHandler, RaidBattleMeleeHandler* meleeHandler,
                                 std::shared_ptr<IRaidBattleMeteors> meteorHandler,
                                 RaidBattleDamageValueEffectHandler* damageValueEffectHandler,
                                 LocalPlayerCustomize* localPlayerCustomize, WSClientSender* wsClientSender,
                                 Sources sources) {
  // The functions in here are optional: LocalUser, SelectedWeapon and the throw's start time each
  // test theirs before calling it.
  sources_ = std::move(sources);
  actor_ = engine::Ref<engine::CharacterActor>(localCharacterActor);
  brain_ = engine::Ref<CharacterBrain>(characterBrain);
  bombHandler_ = std::move(bombHandler);
  meleeHandler_ = engine::Ref<RaidBattleMeleeHandler>(meleeHandler);
  meteorHandler_ = std::move(meteorHandler);
  damageValueEffectHandler_ = engine::Ref<RaidBattleDamageValueEffectHandler>(damageValueEffectHandler);
  localPlayerCustomize_ = engine::Ref<LocalPlayerCustomize>(localPlayerCustomize);
  // A plain pointer, unlike the Refs around it, tested only for null before a send. Whoever passes
  // it must keep it alive as long as this view can throw.
  wsClientSender_ = wsClientSender;
  if (localCharacterActor) {
    stateController_ = engine::Ref<CharacterStateController>(
        localCharacterActor->object().GetComponentInChildren<CharacterStateController>(true));
  }
  // One stream of the local player's hits, whatever hit it.
  if (meleeHandler) {
    // The hit arrives by value, so its source can be overwritten here before it is passed on;
    // subscribers tell the three origins apart by that field alone. The lambda holds this, so the
    // subscription must go into disposables_, which OnDestroy empties.
    disposables_.Add(meleeHandler->OnLocalPlayerHit().Subscribe([this](RaidLocalHit h) {
      h.source = RaidLocalHit::Source::Melee;
      onLocalPlayerHit_.OnNext(h);
    }));
  }
  if (bombHandler_) {
    disposables_.Add(bombHandler_->OnLocalPlayerHit().Subscribe([this](RaidLocalHit h) {
      h.source = RaidLocalHit::Source::Bomb;
      onLocalPlayerHit_.OnNext(h);
    }));
  }
  if (meteorHandler_) {
    disposables_.Add(meteorHandler_->OnLocalPlayerHit().Subscribe([this](RaidLocalHit h) {
      h.source = RaidLocalHit::Source::Meteor;
      onLocalPlayerHit_.OnNext(h);
    }));
  }
}

void RaidBattleView::OnStart() {
  // The list button opens and closes the list panel.
  if (auto* button = attackAndEmoteListButton.Get()) {
    disposables_.Add(button->onClick.AddListener([this] {
      auto* panel = attackAndEmoteScrollerUIView.Get();
      if (!panel) return;
      auto* group = panel->canvasGroup();
      // The panel's alpha is its open state; no separate flag is kept. At alpha 1 closed is false
      // and the tap fades it out, at 0 it fades in. A panel without a group counts as closed.
      const bool closed = !group || group->alpha() <= 0.5f;
      panel->PlayFade(closed, 0.f);
    }));
  }
  // One stream of picks, whichever list was tapped.
  for (const auto& list : {attackListController, emoteListController}) {
    if (auto* controller = list.Get()) {
      disposables_.Add(controller->OnCellSelected().Subscribe([this](AttackType type) { onSelectAttack_.OnNext(type); }));
    }
  }
}

void RaidBattleView::OnDestroy() { disposables_.Dispose(); }

void RaidBattleView::Setup(const std::shared_ptr<CustomGameBase::Param>& param) {
  // A null param keeps the rig from an earlier call. Until a rig is set, the arc uses a yaw of 0,
  // throws do not turn the character, and camera offsets are tracked but not displayed.
  if (param) freeLook_ = param->BaseFreeLook;
  if (auto* line = lineRenderer.Get()) line->SetEnabled(false);
}

void RaidBattleView::OnUpdate() {
  // R drops an attack input that is still held.
  if (engine::Input::GetKeyDown(engine::Key::R)) {
    if (auto* brain = brain_.Get()) {
      // Read, change one field, write back: the other inputs held at this moment must survive.
      CharacterActions actions = brain->GetCharacterActions();
      actions.attack.value = false;
      brain->SetAction(actions);
    }
  }
}

std::shared_ptr<const IReaderUserData> RaidBattleView::LocalUser() const {
  return sources_.localUser ? sources_.localUser() : nullptr;
}

std::optional<std::string> RaidBattleView::SelectedWeapon() const {
  return sources_.selectedWeapon ? sources_.selectedWeapon() : std::nullopt;
}

// The avatar's own pivot is preferred; the actor's transform stands in while the avatar has none.
// Null only when both are absent.
engine::Transform* RaidBattleView::Pivot() const {
  if (auto* customize = localPlayerCustomize_.Get()) {
    if (auto* pivot = customize->PlayerPivotTransform()) return pivot;
  }
  auto* actor = actor_.Get();
  return actor ? &actor->transform() : nullptr;
}

// Gives the coming attack a cancellation source of its own. It is linked to DestroyToken, so the
// attack ends with the view as well as when OnDead cancels the source.
void RaidBattleView::NewAttackToken() {
  attackCTS_.emplace(engine::CancellationTokenSource::CreateLinkedTokenSource(std::vector<engine::CancellationToken>{DestroyToken()}));
}

/* ATTACKS */

void RaidBattleView::Attack(AttackType type, WeaponAttribute attribute, int32_t phase, int32_t power) {
  // Attribute and phase matter only to the sword branch; bombs and meteors animate with None and
  // phase 0. The bomb branch is a coroutine that returns here at its first wait, so the throw
  // itself comes later.
  if (AttackTypeExtension::IsBomb(type)) {
    BulletAttack(type, power).Forget();
  } else if (AttackTypeExtension::IsMeteor(type)) {
    MeteorAttack(type, power);
  } else {
    SwordAttack(type, attribute, phase, power);
  }
}

void RaidBattleView::StartAttackAnimation(AttackType type, WeaponAttribute attribute, int32_t phase, int32_t power,
                                          int32_t seed) {
  auto* actor = actor_.Get();
  auto* controller = stateController_.Get();
  auto* brain = brain_.Get();
  // Without all three parts nothing is animated and onAttackMotion_ stays silent too.
  if (!actor || !controller || !brain) return;
  if (auto* attack = controller->GetState<hv::Attack>()) {
    // The data goes into the state before the attack input is raised below, so that the state
    // already has this attack's type, phase and seed when it reacts to the input.
    attack->SetAttackData(AttackData(actor->rotation(), type, attribute, phase, power, seed));
  }
  CharacterActions actions = brain->GetCharacterActions();
  actions.attack.value = true;
  brain->SetAction(actions);
  onAttackMotion_.OnNext(engine::Unit{});
}

void RaidBattleView::SwordAttack(AttackType type, WeaponAttribute attribute, int32_t phase, int32_t power) {
  NewAttackToken();
  auto* melee = meleeHandler_.Get();
  const AttackInfo* info = melee ? melee->GetAttackInfo(type, attribute) : nullptr;
  // A type and attribute missing from the attack table end here: no melee hit and no animation.
  if (!info) return;
  // The phase is fitted to the number of phases this attack has, and the handler and the animation
  // both get the fitted value, so the hit and the motion stay on the same swing.
  const int32_t played = PhaseOf(phase, static_cast<int32_t>(info->continuousAttackPhases.size()));
  melee->Attack(LocalUser(), Pivot(), type, attribute, played, power, attackCTS_->Token());
  StartAttackAnimation(type, attribute, played, power, 0);
}

void RaidBattleView::MeteorAttack(AttackType type, int32_t power) {
  NewAttackToken();
  // The low 32 bits of the tick count, so the seed may be negative. The handler and the animation
  // data get the same value; drawing a second one for either would make them disagree.
  const auto seed = static_cast<int32_t>(static_cast<uint32_t>(LocalTicks() & 0xFFFFFFFF));
  auto* actor = actor_.Get();
  if (meteorHandler_ && actor) meteorHandler_->Attack(type, LocalUser(), actor->transform(), power, seed, attackCTS_->Token());
  StartAttackAnimation(type, WeaponAttribute::None, 0, power, seed);
}

engine::Task<void> RaidBattleView::BulletAttack(AttackType type, int32_t power) {
  // A copy of the shared pointer keeps the handler alive across the wait below.
  std::shared_ptr<IRaidBattleBombs> bombs = bombHandler_;
  // A throw already under way swallows the new one before any animation starts.
  if (!bombs || bombs->IsThrowing()) co_return;
  StartAttackAnimation(type, WeaponAttribute::None, 0, power, 0);
  // The animation is already playing; the bomb leaves the hand only after this delay, which
  // depends on the type. Aim, position and start time are read after it, so they are those of the
  // release and not of the button press.
  const float delay = bombs->ThrowDelay(type);
  try {
    auto wait = engine::DelaySeconds(delay, DestroyToken());
    co_await wait;
  } catch (const engine::OperationCanceledException&) {
    co_return;
  }
  // Looked up only now, since the actor may have gone during the wait.
  auto* actor = actor_.Get();
  if (!actor) co_return;
  // Turns the character to the camera's yaw before its rotation is copied into the throw data; the
  // other way round, the data would carry the old facing.
  if (auto* rig = freeLook_.Get()) actor->transform().SetRotation(engine::Quaternion::Euler(0, rig->xAxis.value, 0));
  ThrowData throwData;
  throwData.attackType = type;
  throwData.throwVelocity = GetThrowVelocity(type);
  throwData.playerPosition = actor->position();
  throwData.playerRotation = actor->rotation();
  if (sources_.serverNowMs) throwData.startMsec = sources_.serverNowMs();
  if (auto weapon = SelectedWeapon()) throwData.weaponAddress = std::move(*weapon);
  throwData.power = power;
  NewAttackToken();
  bombs->Throw(LocalUser(), throwData, attackCTS_->Token());
  // Sends the very data thrown locally, so the receivers get the same velocity, pose, start time
  // and power.
  if (wsClientSender_) wsClientSender_->Send(WSDataType::ThrowBomb, throwData);
  // The second signal of one bomb attack: StartAttackAnimation gave the first at the wind-up, this
  // one marks the release. Subscribers must expect both.
  onAttackMotion_.OnNext(engine::Unit{});
}

// Launch speed and the angle in degrees above the camera's forward direction. Types not named get
// 20 and 20.
void RaidBattleView::ThrowSpeedAndAngle(AttackType type, float& speed, float& angleDegrees) {
  switch (type) {
    case AttackType::NemuBrushBomb:
    case AttackType::FireMagicAttack:
    case AttackType::GunAttack:
    case AttackType::MachineGunAttack: speed = 20, angleDegrees = 0; return;
    case AttackType::SakuyaShuriken: speed = 20, angleDegrees = 10; return;
    case AttackType::WaterBullet: speed = 24, angleDegrees = 10; return;
    case AttackType::WaterBomb: speed = 14, angleDegrees = 20; return;
    default: speed = 20, angleDegrees = 20; return;
  }
}

engine::Vector3 RaidBattleView::GetThrowVelocity(AttackType type) const {
  float speed = 0, angle = 0;
  ThrowSpeedAndAngle(type, speed, angle);
  engine::Camera* camera = engine::Camera::main();
  const engine::Vector3 forward = camera ? camera->transform().forward() : engine::Vector3::Forward();
  const engine::Vector3 up = camera ? camera->transform().up() : engine::Vector3::Up();
  const float rad = angle * 3.14159265358979f / 180.f;
  // Forward and up are perpendicular unit vectors, so the result keeps the length of speed. For
  // WaterBomb, 14 at 20 degrees gives about 13.2 along forward and 4.8 along up. The angle is
  // relative to the camera, so looking up raises the throw further.
  return (forward * std::cos(rad) + up * std::sin(rad)) * speed;
}

void RaidBattleView::OnlinePlayerBulletAttack(std::shared_ptr<const IReaderUserData> userData, ThrowData throwData) {
  // Another player's throw gets an empty token instead of attackCTS_, so the local player's death
  // does not cancel it. Nothing is sent from here, which keeps a received throw from being echoed.
  if (bombHandler_) bombHandler_->Throw(std::move(userData), std::move(throwData), {});
}

bool RaidBattleView::IsBombThrowing() const {
  return bombHandler_ && bombHandler_->IsThrowing();
}

/* SELECTION AND HUD */

void RaidBattleView::TweenCameraOffset(engine::Vector3 target) {
  // Only one tween may write cameraOffset_; an older one left running would pull it towards its
  // former target.
  if (cameraTween_) cameraTween_->Kill();
  // The callbacks hold a Ref and not this, so a step that runs after the view is gone does
  // nothing.
  engine::Ref<RaidBattleView> self(this);
  // From wherever the offset stands, so that quick weapon changes blend.
  cameraTween_ = engine::TweenTo<engine::Vector3>(
      [self]() { return self ? self->cameraOffset_ : engine::Vector3::Zero(); },
      [self](engine::Vector3 v) {
        auto* view = self.Get();
        if (!view) return;
        view->cameraOffset_ = v;
        // The host's free-look rig shows it: an aim over the shoulder, a step back for the boss.
        if (auto* rig = view->freeLook_.Get()) rig->cameraOffset = v;
      },
      target, kCameraOffsetSeconds);
  cameraTween_->SetLink(this);
}

void RaidBattleView::ChangeWeapon(AttackType type) {
  // The order decides: a type that is both a bomb and a boss attack gets the aiming offset.
  if (AttackTypeExtension::IsBomb(type)) {
    TweenCameraOffset(adsCameraOffset);
  } else if (AttackTypeExtension::IsBossAttack(type)) {
    TweenCameraOffset(bossCameraOffset);
  } else {
    TweenCameraOffset(engine::Vector3::Zero());
  }
  for (const AttackIconData& icon : attackIcons) {
    // Each icon lists the types it stands for, so a type in no list hides them all.
    const bool shown = std::find(icon.attackType.begin(), icon.attackType.end(), type) != icon.attackType.end();
    if (auto* o = icon.icon.Get()) o->SetActive(shown);
  }
  for (const auto& list : {attackListController, emoteListController}) {
    if (auto* controller = list.Get()) controller->SetAttackType(type);
  }
  SetGrabbedItem(type);
  // Bombs leave the arc as it is; showing it is a separate call to ShowArc.
  if (!AttackTypeExtension::IsBomb(type)) HideArc();
}

void RaidBattleView::ShowArc(AttackType type) { ShowArcLater(type).Forget(); }
void RaidBattleView::HideArc() { HideArcLater().Forget(); }

engine::Task<void> RaidBattleView::ShowArcLater(AttackType type) {
  try {
    // Waits until the frame's late updates are done, so that the arc is drawn from where the
    // character and camera ended up.
    auto late = engine::Yield(engine::Phase::AfterLateUpdate, DestroyToken());
    co_await late;
  } catch (const engine::OperationCanceledException&) {
    co_return;
  }
  auto* line = lineRenderer.Get();
  IRaidBattleBombs* bombs = bombHandler_.get();
  auto* actor = actor_.Get();
  if (!line || !bombs || !actor) co_return;
  const float yaw = freeLook_ ? freeLook_->xAxis.value : 0.f;
  // The start point turns with the camera's yaw and not with the character's facing, because
  // BulletAttack turns the character to that yaw on release.
  const engine::Vector3 p0 =
      actor->position() + engine::Quaternion::AngleAxis(yaw, engine::Vector3::Up()) * bombs->ThrowOffset(type);
  const engine::Vector3 v = GetThrowVelocity(type);
  const engine::Vector3 g = bombs->Gravity(type);
  const float lifetime = bombs->Lifetime(type);
  std::vector<engine::Vector3> points;
  // One point per 0.1 s of flight, by p0 + v t + g t²/2. A lifetime of 0.45 s gives t = 0 to 0.4,
  // five points. The cap of 1000 bounds the work for very long lifetimes.
  for (int i = 0; i * 0.1f <= lifetime && i < 1000; ++i) {
    const float t = i * 0.1f;
    points.push_back(p0 + v * t + g * (0.5f * t * t));
  }
  line->SetEnabled(true);
  line->SetPositions(std::move(points));
}

engine::Task<void> RaidBattleView::HideArcLater() {
  try {
    // Waits for the same phase as ShowArcLater. Hiding at once would let a show requested earlier
    // in the frame switch the line back on afterwards.
    auto late = engine::Yield(engine::Phase::AfterLateUpdate, DestroyToken());
    co_await late;
  } catch (const engine::OperationCanceledException&) {
    co_return;
  }
  if (auto* line = lineRenderer.Get()) line->SetEnabled(false);
}

void RaidBattleView::SetGrabbedItem(AttackType type) {
  const char* address = nullptr;
  switch (type) {
    case AttackType::DozerozBomb: address = BombItemAddress; break;
    case AttackType::SakuyaKunai: address = KunaiItemAddress; break;
    case AttackType::XiaolangBomb: address = Bomb2ItemAddress; break;
    case AttackType::SakuyaShuriken: address = ShurikenItemAddress; break;
    case AttackType::WaterBomb: address = WaterBombItemAddress; break;
    case AttackType::BombGrenadeAttack: {
      auto weapon = SelectedWeapon();
      if (!weapon) return;
      // A wait for an earlier weapon must end first, or its model could turn up later and replace
      // the newer choice.
      if (grabCTS_) grabCTS_->Cancel();
      grabCTS_.emplace(engine::CancellationTokenSource::CreateLinkedTokenSource(std::vector<engine::CancellationToken>{DestroyToken()}));
      WaitForWeaponItem(std::move(*weapon), grabCTS_->Token()).Forget();
      return;
    }
    // Types without a held item leave the handler's current one in place.
    default: return;
  }
  IRaidBattleBombs* bombs = bombHandler_.get();
  auto* customize = localPlayerCustomize_.Get();
  if (!bombs || !customize) return;
  engine::Transform* item = customize->GetItemTransform(address);
  // Null is passed on purpose when the avatar does not wear the item, so the handler does not keep
  // the previous one.
  bombs->SetGrabbedItem(item ? &item->object() : nullptr);
}

engine::Task<void> RaidBattleView::WaitForWeaponItem(std::string address, engine::CancellationToken ct) {
  try {
    // The weapon model may still be loading: look once a frame until the avatar wears it.
    auto worn = engine::WaitUntil(
        [this, address] {
          auto* customize = localPlayerCustomize_.Get();
          // A missing avatar also ends the wait, so it cannot poll forever; the checks after the
          // wait sort out which case it was. The lambda uses this, so ct must be linked to
          // DestroyToken, as SetGrabbedItem makes it.
          return !customize || customize->GetItemTransform(address) != nullptr;
        },
        ct);
    co_await worn;
    auto next = engine::NextFrame(ct);
    co_await next;
  } catch (const engine::OperationCanceledException&) {
    co_return;
  }
  // Fetched afresh, because the avatar or the item may have gone in the extra frame.
  auto* customize = localPlayerCustomize_.Get();
  IRaidBattleBombs* bombs = bombHandler_.get();
  if (!customize || !bombs) co_return;
  if (engine::Transform* item = customize->GetItemTransform(address)) bombs->SetGrabbedItem(&item->object());
}

void RaidBattleView::ChangeBodySize(engine::Vector2 size) {
  if (auto* actor = actor_.Get()) actor->SetBodySize(size);
}

void RaidBattleView::ChangeUIVisible(InGameUIController::State state) {
  auto* group = baseCanvasGroup.Get();
  if (!group) return;
  auto* canvasGroup = group->GetComponent<engine::CanvasGroup>();
  if (!canvasGroup) canvasGroup = group->AddComponent<engine::CanvasGroup>();
  // Hides by alpha only: the HUD's objects stay active and keep their state through a screenshot.
  canvasGroup->SetAlpha(state == InGameUIController::State::ScreenShot ? 0.f : 1.f);
}

void RaidBattleView::ChangeRespawnAvailable(RespawnAvailability& respawn, bool isAvailable) {
  respawn.SetRespawnAvailable(isAvailable, NormalMovement::RespawnAvailableFilters::DozerozRaid);
}

void RaidBattleView::UpdateAttackAndEmoteList(
    const std::vector<std::vector<AttackAndEmoteListController::AttackData>>& lists) {
  // The first list holds attacks, the second emotes; a missing one is treated as empty.
  const size_t attacks = lists.empty() ? 0 : lists[0].size();
  if (auto* list = attackListController.Get()) list->UpdateScroller(lists.empty() ? std::vector<AttackAndEmoteListController::AttackData>{} : lists[0]);
  if (auto* list = emoteListController.Get()) {
    list->UpdateScroller(lists.size() >= 2 ? lists[1] : std::vector<AttackAndEmoteListController::AttackData>{});
    list->SetVisible(lists.size() >= 2);
  }
  // The attack count picks the control: three or more show the panel, exactly two show the change
  // button, and none or one show neither.
  if (auto* panel = attackAndEmoteUIView.Get()) panel->PlayFade(attacks > 2, 0.f);
  if (auto* button = changeWeaponButton.Get()) button->SetActive(attacks == 2);
}

void RaidBattleView::UpdateJumpCount(const std::string& text) {
  if (auto* label = jumpCountText.Get()) label->SetText(text);
}

void RaidBattleView::SetVisibleJumpCount(bool isVisible) {
  if (auto* label = jumpCountText.Get()) label->object().SetActive(isVisible);
}

void RaidBattleView::SetDefeatNoticeVisible(bool isVisible) {
  if (auto* notice = defeatNotice.Get()) notice->SetActive(isVisible);
}

bool RaidBattleView::IsDefeatNoticeVisible() const {
  auto* notice = defeatNotice.Get();
  return notice && notice->IsActiveSelf();
}

void RaidBattleView::PlayDamageEffect() {
  ++damageEffectPlays_;
  if (auto* shake = impulseSource.Get()) shake->GenerateImpulse();
  // Stops the sequence of the previous hit, so that its fade-out does not run against the new
  // fade-in.
  if (damageCTS_) damageCTS_->Cancel();
  damageCTS_.emplace(engine::CancellationTokenSource::CreateLinkedTokenSource(std::vector<engine::CancellationToken>{DestroyToken()}));
  PlayDamageSequence(damageCTS_->Token()).Forget();
}

engine::Task<void> RaidBattleView::PlayDamageSequence(engine::CancellationToken ct) {
  engine::Ref<engine::Image> image = damageImage;
  auto setAlpha = [image](float a) {
    if (auto* i = image.Get()) {
      engine::Color c = i->color();
      c.a = a;
      i->SetColor(c);
    }
  };
  auto alpha = [image]() { return image ? image->color().a : 0.f; };
  try {
    // The wash rises to 0.3 in 0.4 s, holds 1.5 s and fades in 0.6 s, 2.5 s in all. The start
    // value is read from the image, so a hit during the hold stays at 0.3 and begins a fresh hold
    // without a flash.
    auto in = engine::TweenTo<float>(alpha, setAlpha, 0.3f, 0.4f);
    in->SetLink(this);
    auto shown = in->AwaitCompletion(ct);
    co_await shown;
    auto hold = engine::DelaySeconds(1.5, ct);
    co_await hold;
    auto out = engine::TweenTo<float>(alpha, setAlpha, 0.f, 0.6f);
    out->SetLink(this);
    auto gone = out->AwaitCompletion(ct);
    co_await gone;
  } catch (const engine::OperationCanceledException&) {
    // A newer hit restarts the sequence from where this one stands.
  }
}

void RaidBattleView::OnGameActiveChanged(bool isActive, const std::string& eventItemAddress) {
  if (auto* c = canvas.Get()) c->SetActive(isActive);
  // Only deactivation cleans up: the arc, the event item and the camera offset lie outside the HUD
  // canvas, so switching that off does not reset them.
  if (isActive) return;
  HideArc();
  RemoveEventItem(eventItemAddress);
  TweenCameraOffset(engine::Vector3::Zero());
}

void RaidBattleView::RemoveEventItem(const std::string& address) {
  auto* customize = localPlayerCustomize_.Get();
  // An empty address or an item the avatar does not wear needs no removal request.
  if (address.empty() || !customize || !customize->GetItemTransform(address)) return;
  customize->RequestRemoveItem(address, true).Forget();
}

void RaidBattleView::ShowDamageValueEffect(engine::Vector3 worldPosition, int32_t power, bool isCritical) {
  if (auto* handler = damageValueEffectHandler_.Get()) handler->Show(worldPosition, power, isCritical);
}

/* DEATH */

engine::Task<bool> RaidBattleView::OnDead() {
  // One death at a time: a second 0 while dying changes nothing.
  if (isDying_) co_return false;
  // Set before the first wait, so a second call meets the guard above. Every way out below clears
  // it again, or later deaths would be ignored.
  isDying_ = true;
  if (attackCTS_) attackCTS_->Cancel();
  auto user = LocalUser();
  const bool isBoss = user && user->IsBoss();
  engine::CancellationToken ct = DestroyToken();
  try {
    if (!isBoss) {
      // Only players who are not the boss get this pause; the boss goes straight to the landing
      // check.
      auto pause = engine::Delay(kNotBossDeathPauseMs, ct);
      co_await pause;
    }
    auto grounded = engine::WaitUntil(
        [this] {
          // The death motion starts on the ground. A vanished actor also ends the wait.
          auto* actor = actor_.Get();
          return !actor || actor->isGrounded();
        },
        ct);
    co_await grounded;
    auto* controller = stateController_.Get();
    auto* brain = brain_.Get();
    auto* dead = controller ? controller->GetState<Dead>() : nullptr;
    // Without a dead state or a brain the motion is skipped and the result is still true, so the
    // caller can carry on.
    if (dead && brain) {
      // Set before the dead input is raised, so the state knows which death to play when it is
      // entered.
      dead->DeathType = isBoss ? DeathType::Rirozaz : DeathType::QKPlayer;
      CharacterActions actions = brain->GetCharacterActions();
      actions.dead.value = true;
      brain->SetAction(actions);
      // The state changes some time after the input. Without waiting for the entry first, the wait
      // for leaving would find another state and finish at once, before the death had played.
      auto entered = engine::WaitUntil(
          [this] {
            auto* c = stateController_.Get();
            return !c || (c->CurrentState() && c->CurrentState()->GetStateType() == hv::StateType::Dead);
          },
          ct);
      co_await entered;
      auto left = engine::WaitWhile(
          [this] {
            auto* c = stateController_.Get();
            return c && c->CurrentState() && c->CurrentState()->GetStateType() == hv::StateType::Dead;
          },
          ct);
      co_await left;
    }
  } catch (const engine::OperationCanceledException&) {
    isDying_ = false;
    // False means that no death was completed here: either one was already running or the view was
    // destroyed during the waits.
    co_return false;
  }
  isDying_ = false;
  co_return true;
}

}  // namespace hv
