#pragma once
// RaidBattleView: the raid's on-screen and in-world side for the local player. It
// starts the local player's attacks (melee, throws, meteors), shows the selected
// weapon and the throw arc, hands the held item to the bomb handler, plays the damage
// feedback and the local death, and keeps the raid HUD (jump counter, attack icons) in
// step. It decides no rules and calls no service: the presenter calls it with what
// the model decided, hands it the local user, the room's clock and the selected weapon
// as sources, and answers its events (an attack's motion) with the feedback.
//
//   view->Constructor(actor, brain, bombs, melee, meteors, numbers, customize, sender, sources);
//   view->Setup(param);
//   view->Attack(AttackType::ContinuousSword, WeaponAttribute::None, phase, power);
//   co_await view->OnDead();            // ends with the view
//
// Main thread only.

#include "Core/Records/Constants/SEID.h"
#include "Core/Games/Host/CustomGameBase.h"
#include "Core/Records/Action/ThrowData.h"
#include "Core/Games/Raid/AttackAndEmoteListController.h"
#include "Core/Games/Raid/RaidBattleDamageValueEffectHandler.h"
#include "Core/Games/Raid/RaidBattleMeleeHandler.h"
#include "Core/UI/Hud/InGameUIController.h"
#include "Core/Players/Avatar/Customize/LocalPlayerCustomize.h"
#include "Core/Players/Player/CharacterBrain.h"
#include "Core/Players/Character/CharacterStateController.h"
#include "Core/Services/Widgets/EasyFadeUIView.h"
#include "Core/Room/Socket/WSClientSender.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/CameraRig/CameraImpulse.h"
#include "engine/Physics/CharacterActor.h"
#include "engine/Reactive/Subject.h"
#include "engine/Render/LineRenderer.h"
#include "engine/Tween/Tween.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Image.h"
#include "engine/UI/Label.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

class RespawnAvailability;

// What the view asks of the projectile side: the local throw lock, each projectile
// kind's throw settings, the throws themselves and the local player's hits.
class IRaidBattleBombs {
 public:
  virtual ~IRaidBattleBombs() = default;
  virtual bool IsThrowing() const = 0;
  virtual float ThrowDelay(AttackType type) const = 0;
  virtual engine::Vector3 Gravity(AttackType type) const = 0;
  virtual engine::Vector3 ThrowOffset(AttackType type) const = 0;
  virtual float Lifetime(AttackType type) const = 0;
  virtual void Throw(std::shared_ptr<const IReaderUserData> owner, ThrowData throwData,
                     engine::CancellationToken ct) = 0;
  virtual void SetGrabbedItem(engine::SceneObject* item) = 0;
  virtual engine::Observable<RaidLocalHit> OnLocalPlayerHit() const = 0;
};

// What the view asks of the meteor side: one attack run, seeded, and the local hits.
class IRaidBattleMeteors {
 public:
  virtual ~IRaidBattleMeteors() = default;
  virtual void Attack(AttackType type, std::shared_ptr<const IReaderUserData> owner, const engine::Transform& attacker,
                      int32_t power, int32_t seed, engine::CancellationToken ct) = 0;
  virtual engine::Observable<RaidLocalHit> OnLocalPlayerHit() const = 0;
};

class RaidBattleView : public engine::Behaviour {
 public:
  struct AttackIconData {
    std::vector<AttackType> attackType;
    engine::Ref<engine::SceneObject> icon;
  };

  static constexpr const char* BombItemAddress = "common::item::Item::weapon-bomb_grenade_default";
  static constexpr const char* Bomb2ItemAddress = "common::item::Item::item-cn_bomb";
  static constexpr const char* KunaiItemAddress = "common::item::Item::item-kunai";
  static constexpr const char* ShurikenItemAddress = "common::item::Item::item-cn_shuriken";
  static constexpr const char* WaterBombItemAddress = "common::item::Item::item-waterballoon_yellow";
  static constexpr float kCameraOffsetSeconds = 0.3f;
  static constexpr int kNotBossDeathPauseMs = 500;
  static constexpr int32_t kDamageSoundId = SEID::SeExplosionV2;
  // The event slot of what a raid hands the avatar to hold; it goes when the raid ends.
  static constexpr int kRaidEventItemSlot = -1;
  static constexpr const char* kJumpCountKey = "K-O90K";

  /* TEMPLATE PARTS */
  engine::Ref<engine::SceneObject> canvas;
  engine::Ref<engine::LineRenderer> lineRenderer;
  engine::Ref<engine::Image> damageImage;
  engine::Ref<engine::CameraImpulseSource> impulseSource;  // the damage's camera shake
  engine::Ref<engine::Label> jumpCountText;
  // The word that the local player was defeated and comes back, shown while dead.
  engine::Ref<engine::SceneObject> defeatNotice;
  engine::Ref<engine::SceneObject> baseCanvasGroup;
  std::vector<AttackIconData> attackIcons;
  engine::Vector3 adsCameraOffset{1, 0, 0};
  engine::Vector3 bossCameraOffset{0, 0, -20};
  engine::Ref<AttackAndEmoteListController> attackListController;
  engine::Ref<AttackAndEmoteListController> emoteListController;
  engine::Ref<engine::SceneObject> changeWeaponButton;
  engine::Ref<engine::Button> attackAndEmoteListButton;
  engine::Ref<EasyFadeUIView> attackAndEmoteScrollerUIView;
  engine::Ref<EasyFadeUIView> attackAndEmoteUIView;

  // What the view reads at an attack's moments, from the presenter.
  struct Sources {
    std::function<std::shared_ptr<const IReaderUserData>()> localUser;
    std::function<int64_t()> serverNowMs;
    // The selected unit's weapon, when one is selected.
    std::function<std::optional<std::string>()> selectedWeapon;
  };

  void Constructor(engine::CharacterActor* localCharacterActor, CharacterBrain* characterBrain,
                   std::shared_ptr<IRaidBattleBombs> bombHandler, RaidBattleMeleeHandler* meleeHandler,
                   std::shared_ptr<IRaidBattleMeteors> meteorHandler,
                   RaidBattleDamageValueEffectHandler* damageValueEffectHandler,
                   LocalPlayerCustomize* localPlayerCustomize, WSClientSender* wsClientSender,
                   Sources sources);
  void Setup(const std::shared_ptr<CustomGameBase::Param>& param);

  /* ATTACKS */
  void Attack(AttackType type, WeaponAttribute attribute, int32_t phase, int32_t power);
  void SwordAttack(AttackType type, WeaponAttribute attribute, int32_t phase, int32_t power);
  void MeteorAttack(AttackType type, int32_t power);
  engine::Task<void> BulletAttack(AttackType type, int32_t power);
  engine::Vector3 GetThrowVelocity(AttackType type) const;
  static void ThrowSpeedAndAngle(AttackType type, float& speed, float& angleDegrees);
  void OnlinePlayerBulletAttack(std::shared_ptr<const IReaderUserData> userData, ThrowData throwData);
  bool IsBombThrowing() const;
  RaidBattleMeleeHandler* MeleeHandler() const { return meleeHandler_.Get(); }
  bool IsDying() const { return isDying_; }
  // The phase a combo counter plays for an attack of `phases` steps.
  static int32_t PhaseOf(int32_t phase, int32_t phases) { return phases > 0 ? phase % phases : 0; }

  /* SELECTION AND HUD */
  void ChangeWeapon(AttackType type);
  void ShowArc(AttackType type);
  void HideArc();
  void SetGrabbedItem(AttackType type);
  void ChangeBodySize(engine::Vector2 size);
  void ChangeUIVisible(InGameUIController::State state);
  // The first list feeds the attack list, the second the emote list.
  void UpdateAttackAndEmoteList(const std::vector<std::vector<AttackAndEmoteListController::AttackData>>& lists);
  static void ChangeRespawnAvailable(RespawnAvailability& respawn, bool isAvailable);
  void UpdateJumpCount(const std::string& text);
  void SetVisibleJumpCount(bool isVisible);
  void SetDefeatNoticeVisible(bool isVisible);
  bool IsDefeatNoticeVisible() const;
  void PlayDamageEffect();
  // Leaving the raid takes off the avatar's raid item (`eventItemAddress`, none: "").
  void OnGameActiveChanged(bool isActive, const std::string& eventItemAddress);
  void ShowDamageValueEffect(engine::Vector3 worldPosition, int32_t power, bool isCritical);
  engine::Vector3 CameraOffset() const { return cameraOffset_; }
  int DamageEffectPlays() const { return damageEffectPlays_; }

  /* DEATH */
  // The local death on screen; true when it played out, false when cut off (or when
  // one plays already).
  engine::Task<bool> OnDead();

  /* STREAMS */
  engine::Observable<RaidLocalHit> OnLocalPlayerHit() const { return onLocalPlayerHit_.AsObservable(); }
  engine::Observable<AttackType> OnSelectAttack() const { return onSelectAttack_.AsObservable(); }
  // A swing starts or a projectile leaves the hand.
  engine::Observable<engine::Unit> OnAttackMotion() const { return onAttackMotion_.AsObservable(); }

 protected:
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void StartAttackAnimation(AttackType type, WeaponAttribute attribute, int32_t phase, int32_t power, int32_t seed);
  void NewAttackToken();
  void TweenCameraOffset(engine::Vector3 target);
  void RemoveEventItem(const std::string& address);
  engine::Task<void> ShowArcLater(AttackType type);
  engine::Task<void> HideArcLater();
  engine::Task<void> WaitForWeaponItem(std::string address, engine::CancellationToken ct);
  engine::Task<void> PlayDamageSequence(engine::CancellationToken ct);
  std::shared_ptr<const IReaderUserData> LocalUser() const;
  std::optional<std::string> SelectedWeapon() const;
  engine::Transform* Pivot() const;

  engine::Ref<engine::CharacterActor> actor_;
  engine::Ref<CharacterBrain> brain_;
  std::shared_ptr<IRaidBattleBombs> bombHandler_;
  engine::Ref<RaidBattleMeleeHandler> meleeHandler_;
  std::shared_ptr<IRaidBattleMeteors> meteorHandler_;
  engine::Ref<RaidBattleDamageValueEffectHandler> damageValueEffectHandler_;
  engine::Ref<LocalPlayerCustomize> localPlayerCustomize_;
  WSClientSender* wsClientSender_ = nullptr;
  Sources sources_;
  engine::Ref<CharacterStateController> stateController_;
  engine::Ref<engine::OrbitRig> freeLook_;
  std::optional<engine::CancellationTokenSource> attackCTS_;
  std::optional<engine::CancellationTokenSource> grabCTS_;
  std::optional<engine::CancellationTokenSource> damageCTS_;
  std::shared_ptr<engine::Tween> cameraTween_;
  engine::Vector3 cameraOffset_{0, 0, 0};
  int damageEffectPlays_ = 0;
  bool isDying_ = false;
  engine::Subject<RaidLocalHit> onLocalPlayerHit_;
  engine::Subject<AttackType> onSelectAttack_;
  engine::Subject<engine::Unit> onAttackMotion_;
  engine::CompositeDisposable disposables_;
};

}  // namespace hv
