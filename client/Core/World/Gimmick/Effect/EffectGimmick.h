#pragma once
// EffectGimmick: plays a particle effect of the effect table on a world node: once,
// in a loop that every client keeps in step by the wall clock (plays at the UTC
// seconds of the year that are multiples of Cycle, shifted by Delay), on a switch, or
// when the stage environment starts its remote-controlled group. With the additional
// effect "bounce" each looped play also pushes nearby characters away for 0.5 s.
//
// Made by the stage importer, which fills it from the node's options and calls Init.
// Main thread only.

#include "AV/ISoundEffectService.h"
#include "Core/Records/Area/ExtraOptions.h"
#include "Core/Records/MasterAssets/EffectMasterData.h"
#include "Core/World/Gimmick/Door/BounceGimmick.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Physics/Collider.h"
#include "engine/Reactive/Disposable.h"
#include "engine/Reactive/ReactiveProperty.h"
#include "engine/Render/ParticleRenderer.h"
#include "engine/Scene/Ref.h"

#include <memory>
#include <string>
#include <vector>

namespace hv {

class EffectGimmick : public BounceGimmick {
 public:
  static constexpr float kBounceRadiusFactor = 2.5f;
  static constexpr float kTriggerRadiusFactor = 0.9f;
  static constexpr double kBouncePulseSeconds = 0.5;

  EffectGimmick() = default;
  EffectGimmick(const EffectGimmick& other);
  ~EffectGimmick() override;
  HV_CLONEABLE(EffectGimmick)

  // From the stage importer's scope.
  HV_INJECT(AppService<SwitchGimmickManager>, AppService<GimmickWallClock>, AppService<GimmickService>,
            AppService<VerticalMovementParameters>, AppService<ISoundEffectService>)
  void Construct(SwitchGimmickManager* switches, GimmickWallClock* clock, GimmickService* gimmicks,
                 VerticalMovementParameters* vertical, ISoundEffectService* sound) {
    BounceGimmick::Construct(switches, clock, gimmicks, vertical);
    sound_ = sound;
  }

  /* SETTINGS (the stage importer's; non-finite numbers are refused with a log line) */
  void SetEffectType(std::string type) { effectType_ = std::move(type); }
  const std::string& EffectType() const { return effectType_; }
  void SetAdditionalEffect(std::string_view text) { additionalEffectType_ = ExtraOptions::AdditionalEffect::ToEnum(text); }
  ExtraOptions::AdditionalEffect::AdditionalEffectType AdditionalEffectType() const { return additionalEffectType_; }
  const std::shared_ptr<const EffectMasterData>& effectMasterData() const { return effectMasterData_; }
  void SetEffectMasterData(std::shared_ptr<const EffectMasterData> data) { effectMasterData_ = std::move(data); }
  float Scale() const { return scale_; }
  void SetScale(float scale);
  // Empty: no per-axis scale (Scale applies). Fewer than three values: refused.
  const std::vector<float>& XYZ_Scale() const { return xyzScale_; }
  void SetXYZ_Scale(std::vector<float> scale);
  bool Loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  float Cycle() const { return cycle_; }
  void SetCycle(float seconds);
  float ColliderSize() const { return colliderSize_; }
  void SetColliderSize(float size);
  bool IsRemoteControl() const { return isRemoteControl_; }
  void SetIsRemoteControl(bool on) { isRemoteControl_ = on; }
  engine::ParticleRenderer* SelfEffect() const { return selfEffect_.Get(); }
  void SetSelfEffect(engine::ParticleRenderer* effect) { selfEffect_ = effect; }

  /* LIFECYCLE */
  void Init(engine::ReadOnlyReactiveProperty<bool> isAreaImportCompleted);
  // Plays the effect with its children and its sound.
  void PlayEffect();
  void SetupEffect();
  void SetupAdditionalEffect();
  void SetupBounceEffect();
  // The number of plays so far (the first looped play included).
  int PlayCount() const { return playCount_; }
  engine::SphereCollider* BounceCollider() const { return bounceCollider_.Get(); }
  engine::SphereCollider* BounceTrigger() const { return bounceTrigger_.Get(); }

 protected:
  void SetupAnimation() override;
  void SetupOffAnimation() override;
  engine::Task<void> SynchroMove(float duration) override;
  void OnDestroy() override;

 private:
  engine::Task<void> SetUp(engine::ReadOnlyReactiveProperty<bool> isComplete);
  engine::Task<void> RunLoop(float duration, engine::CancellationToken ct);
  engine::Task<void> Pulse();
  std::vector<engine::ParticleRenderer*> Systems() const;
  bool IsEffectAlive() const;

  std::string effectType_;
  ExtraOptions::AdditionalEffect::AdditionalEffectType additionalEffectType_ =
      ExtraOptions::AdditionalEffect::AdditionalEffectType::None;
  std::shared_ptr<const EffectMasterData> effectMasterData_;
  float scale_ = 1.f;
  std::vector<float> xyzScale_;
  bool loop_ = false;
  float cycle_ = 0.f;
  float colliderSize_ = 1.f;
  bool isRemoteControl_ = false;
  ISoundEffectService* sound_ = nullptr;
  engine::Ref<engine::ParticleRenderer> selfEffect_;
  engine::ReactiveProperty<bool> isStartPlayEffect_{false};
  std::unique_ptr<engine::CancellationTokenSource> cts_ = std::make_unique<engine::CancellationTokenSource>();
  engine::Ref<engine::SphereCollider> bounceCollider_;
  engine::Ref<engine::SphereCollider> bounceTrigger_;
  int playCount_ = 0;
};

}  // namespace hv
