/*
 * Drives a rim glow on an avatar's skinned materials by animating shader floats on the materials
 * listed in materialList_. Init fills that list and the setters write to whatever it holds at that
 * moment, so a running sequence carries on over a skin changed midway. Damage and Die each build a
 * sequence from FloatTween pieces and keep it in tween_, which holds one at a time: starting
 * either kills the one before. isDead_ closes both until the death sequence completes.
 */
#include "Core/Players/Player/PlayerRimLight.h"

#include "AV/IVibrationService.h"
#include "AV/VibrationType.h"
#include "Core/Records/Extensions/TransformExtension.h"

#include "engine/Async/Waits.h"
#include "engine/Render/BuiltinShaders.h"
#include "engine/Render/Renderer.h"
#include "engine/Render/Shader.h"
#include "engine/Scene/SceneObject.h"
#include "engine/Tween/TweenSequence.h"
#include "engine/Tween/ValueTween.h"

#include <algorithm>

namespace hv {

namespace {

struct RimLightIds {
  int intensity = engine::Shader::PropertyToID(PlayerRimLight::IntensityProperty);
  int lightColor = engine::Shader::PropertyToID(PlayerRimLight::LightColorProperty);
  int attenuationRate = engine::Shader::PropertyToID(PlayerRimLight::AttenuationRateProperty);
};

const RimLightIds& Ids() {
  // A function-local static: the ids are looked up at the first call, not during static
  // initialisation.
  static const RimLightIds ids;
  return ids;
}

}  // namespace

// The list is left out because OnDestroy destroys what it holds: a copied list would take the
// template's materials with it. rimLightMaterial is shared by pointer, and vibration_ stays null
// until Construct is called on the copy.
PlayerRimLight::PlayerRimLight(const PlayerRimLight& other)
    : engine::Behaviour(other),
      rimLightMaterial(other.rimLightMaterial),
      damageDelay(other.damageDelay),
      enemyRimLightIntensity(other.enemyRimLightIntensity) {}

engine::Transform& PlayerRimLight::Pivot() const {
  if (engine::Transform* pivot = pivot_.Get()) return *pivot;
  engine::Transform* child = transform().Find("Pivot");
  return child ? *child : transform();
}

std::shared_ptr<engine::Material> PlayerRimLight::CreatePlayerRimLightMaterial() {
  engine::ToonRimShader::EnsureRegistered();
  auto material = std::make_shared<engine::Material>(engine::Shader::Find(engine::ToonRimShader::kName));
  material->SetName("PlayerRimLight");
  material->SetColor(Ids().lightColor, engine::Color::White());
  material->SetFloat(Ids().intensity, RestingIntensity);
  material->SetFloat(Ids().attenuationRate, DefaultAttenuationRate);
  return material;
}

void PlayerRimLight::SetUpPlayerTemplate() {
  rimLightMaterial = CreatePlayerRimLightMaterial();
  enemyRimLightIntensity = RestingIntensity;
}

void PlayerRimLight::Init() {
  engine::Material* rim = rimLightMaterial.get();
  // Inactive renderers are included, so a part that is hidden now already has the rim shader when
  // it is shown.
  for (auto* renderer : object().GetComponentsInChildren<engine::SkinnedModelRenderer>(true)) {
    for (const std::shared_ptr<engine::Material>& material : renderer->materials()) {
      // Listed already: a second entry would be set twice per step and destroyed twice.
      // A destroyed one (a skin's whose list was cleared) draws no more.
      if (!material || !material->IsAlive() ||
          std::find(materialList_.begin(), materialList_.end(), material) != materialList_.end())
        continue;
      // Without a rim material the skin keeps its own shaders, but its materials are still listed
      // and so destroyed with the component.
      if (rim) {
        material->SetShader(engine::ToonRimShader::VariantFor(material->shader(), rim->shader()));
        material->SetColor(Ids().lightColor, rim->GetColor(Ids().lightColor));
        material->SetFloat(Ids().intensity, rim->GetFloat(Ids().intensity));
        material->SetFloat(Ids().attenuationRate, rim->GetFloat(Ids().attenuationRate));
      }
      materialList_.push_back(material);
    }
  }
  spine_ = engine::Ref<engine::Transform>(TransformExtension::FindDeepChild(Pivot(), {SpineName}));
}

void PlayerRimLight::ClearMaterialList() {
  // Destroy kills the material even while a renderer still points to it; Init's IsAlive check then
  // passes over it.
  for (const std::shared_ptr<engine::Material>& material : materialList_) material->Destroy();
  materialList_.clear();
}

void PlayerRimLight::OnDestroy() {
  // The sequence goes first, so that no step writes to the materials destroyed next.
  KillSequence();
  ClearMaterialList();
}

void PlayerRimLight::SetIntensity(float intensity) {
  for (const auto& material : materialList_) material->SetFloat(Ids().intensity, intensity);
}

void PlayerRimLight::SetAttenuationRate(float rate) {
  for (const auto& material : materialList_) material->SetFloat(Ids().attenuationRate, rate);
}

// The bend is taken from the rotation the spine has now, so it counts on the animation writing the
// bone afresh each frame. On a bone nothing animates, the steps add up.
void PlayerRimLight::SetKnockBack(float value) {
  if (!spine_) spine_ = engine::Ref<engine::Transform>(TransformExtension::FindDeepChild(Pivot(), {SpineName}));
  engine::Transform* spine = spine_.Get();
  if (!spine) return;
  engine::Vector3 euler = spine->localRotation().eulerDegrees();
  euler.x -= value;
  spine->SetLocalEulerDegrees(euler);
}

// The start is the fixed `from`, not the material's present value, so a restarted flash begins at
// its own first value. The setter goes through a Ref, as the tween may outlast the component.
std::shared_ptr<engine::Tween> PlayerRimLight::FloatTween(float from, float to, float duration,
                                                          void (PlayerRimLight::*setter)(float)) {
  engine::Ref<PlayerRimLight> self(this);
  auto tween = engine::TweenTo<float>(
      [from] { return from; },
      [self, setter](float v) {
        if (PlayerRimLight* rim = self.Get()) (rim->*setter)(v);
      },
      to, duration);
  tween->SetEase(engine::Ease::Linear);
  return tween;
}

void PlayerRimLight::KillSequence() {
  if (tween_) tween_->Kill(false);
  tween_.reset();
}

// With the default delay of 0.2 s the rim rises from 0.2 to 0.3 s and falls from 0.3 to 0.4 s,
// while the bend eases from 10 degrees to 0. The vibration is a task of its own, so a restarted
// flash does not cancel an earlier hit's.
void PlayerRimLight::Damage(bool isVibrate) {
  if (isDead_) return;
  KillSequence();
  auto sequence = engine::TweenSequence::Create();
  sequence->AppendInterval(damageDelay)
      .Append(FloatTween(enemyRimLightIntensity, 1.f, FlashSeconds, &PlayerRimLight::SetIntensity))
      .Append(FloatTween(1.f, enemyRimLightIntensity, FlashSeconds, &PlayerRimLight::SetIntensity))
      .Join(FloatTween(KnockBackDegrees, 0.f, FlashSeconds, &PlayerRimLight::SetKnockBack));
  sequence->SetUpdate(engine::TweenUpdate::LateUpdate).SetLink(&object());
  tween_ = sequence;
  if (isVibrate) VibrateAfterDelayAsync(damageDelay).Forget();
}

engine::Task<void> PlayerRimLight::VibrateAfterDelayAsync(float seconds) {
  auto delay = engine::DelaySeconds(seconds, engine::DelayType::Unscaled, DestroyToken());
  co_await delay;
  if (vibration_) vibration_->Vibrate(VibrationType::ImpactLight);
}

// With a delay of 0.2 s the glow starts at 4.2 s, peaks at 7.2 s and is back at 7.3 s. The
// attenuation rate runs opposite to the intensity: 0.5 to 0, then back to 0.5.
void PlayerRimLight::Die() {
  if (isDead_) return;
  KillSequence();
  isDead_ = true;
  auto sequence = engine::TweenSequence::Create();
  sequence->AppendInterval(damageDelay)
      .AppendInterval(DeathWaitSeconds)
      .Append(FloatTween(enemyRimLightIntensity, 1.f, DeathGlowSeconds, &PlayerRimLight::SetIntensity))
      .Join(FloatTween(DeathAttenuationRate, 0.f, DeathGlowSeconds, &PlayerRimLight::SetAttenuationRate))
      .Append(FloatTween(1.f, enemyRimLightIntensity, FlashSeconds, &PlayerRimLight::SetIntensity))
      .Join(FloatTween(0.f, DeathAttenuationRate, FlashSeconds, &PlayerRimLight::SetAttenuationRate));
  engine::Ref<PlayerRimLight> self(this);
  sequence->SetUpdate(engine::TweenUpdate::LateUpdate).SetLink(&object());
  // Completion is what reopens Damage and Die, so the flag spans the whole sequence, the opening
  // waits included.
  sequence->OnComplete([self] {
    if (PlayerRimLight* rim = self.Get()) rim->isDead_ = false;
  });
  tween_ = sequence;
}

}  // namespace hv
