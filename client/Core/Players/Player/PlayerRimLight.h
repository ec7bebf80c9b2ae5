#pragma once
// PlayerRimLight: the hit and death flash of a player's avatar. Init switches the
// avatar's skinned materials to the rim-light shader (engine::ToonRimShader; the lit or
// unlit variant for imported lit or unlit materials); Damage flashes the rim and bends
// the spine back, Die glows slowly for a death and ignores further calls until its
// sequence ends (7.1 s after damageDelay). Both run after each frame's animation.
//
//   rim->SetUpPlayerTemplate();   rim->SetPivot(&pivot);   // template set-up
//   rim->Init();                  // once the avatar's skin is in place
//   rim->ClearMaterialList();     // the skin changed: the old skin's materials go,
//   rim->Init();                  // the new one's are listed
//   rim->Damage(true);            // a hit, with a light vibration
//
// Init lists each material once, however often it runs over the same skin. The
// listed materials are this component's (the renderers' own copies): destroyed with
// it. Main thread only.

#include "AV/IVibrationService.h"
#include "Base/AppService.h"

#include "engine/Async/Task.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Render/Material.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/Transform.h"

#include <memory>
#include <vector>

namespace engine {
class Tween;
}

namespace hv {

class PlayerRimLight : public engine::Behaviour, public engine::Injectable {
 public:
  // A hit's vibration (the local player's scope hands it in; a remote player's light has none).
  HV_INJECT(AppService<IVibrationService>)
  void Construct(IVibrationService* vibration) { vibration_ = vibration; }
  static constexpr const char* IntensityProperty = "_Intensity";
  static constexpr const char* LightColorProperty = "_LightColor";
  static constexpr const char* AttenuationRateProperty = "_AttenuationRate";
  static constexpr const char* SpineName = "spine";
  static constexpr float FlashSeconds = 0.1f;
  static constexpr float KnockBackDegrees = 10.f;
  static constexpr float DeathWaitSeconds = 4.f;
  static constexpr float DeathGlowSeconds = 3.f;
  static constexpr float DeathAttenuationRate = 0.5f;
  // The players' rim material: white, at rest unlit, and with the rate a death's glow
  // returns to, so that a death leaves the rim as it found it.
  static constexpr float RestingIntensity = 0.f;
  static constexpr float DefaultAttenuationRate = DeathAttenuationRate;
  static std::shared_ptr<engine::Material> CreatePlayerRimLightMaterial();

  PlayerRimLight() = default;
  // A copy (a template's instance) lists no materials and runs no sequence.
  PlayerRimLight(const PlayerRimLight& other);
  HV_CLONEABLE(PlayerRimLight)

  /* TEMPLATE SET-UP */
  std::shared_ptr<engine::Material> rimLightMaterial;
  // None: the child "Pivot", else this object (a template's copy finds its own).
  void SetPivot(engine::Transform* pivot) { pivot_ = engine::Ref<engine::Transform>(pivot); }
  engine::Transform& Pivot() const;
  float damageDelay = 0.2f;
  float enemyRimLightIntensity = 0.4f;
  // A player template's set-up: the players' rim material, and flashes that start from
  // and return to its resting intensity (a hit avatar does not keep a glow the others lack).
  void SetUpPlayerTemplate();

  void Init();
  void ClearMaterialList();
  const std::vector<std::shared_ptr<engine::Material>>& MaterialList() const { return materialList_; }

  void Damage(bool isVibrate);
  void Die();
  bool IsDead() const { return isDead_; }

  /* TWEEN SETTERS */
  void SetIntensity(float intensity);
  void SetAttenuationRate(float rate);
  // Bends the spine back: its euler x angle less `value` degrees.
  void SetKnockBack(float value);

 protected:
  void OnDestroy() override;

 private:
  IVibrationService* vibration_ = nullptr;
  engine::Task<void> VibrateAfterDelayAsync(float seconds);
  std::shared_ptr<engine::Tween> FloatTween(float from, float to, float duration, void (PlayerRimLight::*setter)(float));
  void KillSequence();

  engine::Ref<engine::Transform> pivot_;
  std::vector<std::shared_ptr<engine::Material>> materialList_;
  engine::Ref<engine::Transform> spine_;
  std::shared_ptr<engine::Tween> tween_;
  bool isDead_ = false;
};

}  // namespace hv
