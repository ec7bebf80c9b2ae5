/*
 * Changes the sky, background and fog of the current render settings and puts them back when the
 * area goes. OnCreate stores the main camera and a backup of the settings in SkyboxSettingsStore,
 * and OnDestroy restores from there. That store comes from the service locator, so its contents
 * are shared between components, and it also holds the fog and tint values that
 * TweenEnvironmentColorAndDensity records for TweenResetEnvironment. Direct changes and restores
 * end with UpdateEnvironment, while the tweens write fog and sky properties without calling it.
 */
#include "Core/World/Stage/SkyboxManager.h"

#include "Base/ServiceLocator.h"
#include "Core/World/Stage/SkyBoxService.h"

#include "engine/Core/Debug.h"
#include "engine/Render/Camera.h"
#include "engine/Tween/TweenSequence.h"
#include "engine/Tween/ValueTween.h"

#include <cmath>

namespace hv {
namespace {

// Dereferences the service without a check, so it must be registered; OnDestroy tests for that
// before it gets here.
SkyboxSettingsStore& Store() { return *ServiceLocator::Get<SkyboxSettingsStore>(); }

// The camera taken when the area's component was made, else the current main camera.
engine::Camera* MainCamera() {
  if (engine::Camera* taken = Store().mainCamera.Get()) return taken;
  return engine::Camera::main();
}

// 2 and 3 pick the exponential modes; every other number, including 0 and negative ones, means
// linear fog.
engine::FogMode FogModeOf(int mode) {
  switch (mode) {
    case 2:
      return engine::FogMode::Exponential;
    case 3:
      return engine::FogMode::ExponentialSquared;
    default:
      return engine::FogMode::Linear;
  }
}

}  // namespace

// Take and Restore must list the same fields: a setting added to just one of them is either never
// put back or overwritten with a default.
SkyboxManager::RenderSettingsBackup SkyboxManager::RenderSettingsBackup::Take(const engine::RenderSettings& rs) {
  RenderSettingsBackup b;
  b.fog = rs.fog;
  b.fogStartDistance = rs.fogStartDistance;
  b.fogEndDistance = rs.fogEndDistance;
  b.fogMode = rs.fogMode;
  b.fogColor = rs.fogColor;
  b.fogDensity = rs.fogDensity;
  b.ambientMode = rs.ambientMode;
  b.ambientSkyColor = rs.ambientSkyColor;
  b.ambientEquatorColor = rs.ambientEquatorColor;
  b.ambientGroundColor = rs.ambientGroundColor;
  b.ambientIntensity = rs.ambientIntensity;
  b.ambientLight = rs.ambientLight;
  b.ambientProbe = rs.ambientProbe;
  b.subtractiveShadowColor = rs.subtractiveShadowColor;
  b.skybox = rs.skybox;
  // The pointer saved above follows later changes to the shared material, so its present property
  // values are kept in a separate copy. Without a skybox there is no copy, and Restore skips that
  // step.
  if (rs.skybox) b.backupSkyboxCopy = std::make_shared<engine::Material>(*rs.skybox);
  b.sun = rs.sun;
  b.customReflectionTexture = rs.customReflectionTexture;
  b.reflectionIntensity = rs.reflectionIntensity;
  b.reflectionBounces = rs.reflectionBounces;
  b.defaultReflectionMode = rs.defaultReflectionMode;
  b.defaultReflectionResolution = rs.defaultReflectionResolution;
  b.haloStrength = rs.haloStrength;
  b.flareStrength = rs.flareStrength;
  b.flareFadeSpeed = rs.flareFadeSpeed;
  return b;
}

void SkyboxManager::RenderSettingsBackup::Restore(engine::RenderSettings& rs) const {
  rs.fog = fog;
  rs.fogStartDistance = fogStartDistance;
  rs.fogEndDistance = fogEndDistance;
  rs.fogMode = fogMode;
  rs.fogColor = fogColor;
  rs.fogDensity = fogDensity;
  rs.ambientMode = ambientMode;
  rs.ambientSkyColor = ambientSkyColor;
  rs.ambientEquatorColor = ambientEquatorColor;
  rs.ambientGroundColor = ambientGroundColor;
  rs.ambientIntensity = ambientIntensity;
  rs.ambientLight = ambientLight;
  rs.ambientProbe = ambientProbe;
  rs.subtractiveShadowColor = subtractiveShadowColor;
  rs.skybox = skybox;
  // The skybox is shared with the catalog: undo rotation, exposure and tint on it.
  if (skybox && backupSkyboxCopy) skybox->CopyPropertiesFrom(*backupSkyboxCopy);
  rs.sun = sun;
  rs.customReflectionTexture = customReflectionTexture;
  rs.reflectionIntensity = reflectionIntensity;
  rs.reflectionBounces = reflectionBounces;
  rs.defaultReflectionMode = defaultReflectionMode;
  rs.defaultReflectionResolution = defaultReflectionResolution;
  rs.haloStrength = haloStrength;
  rs.flareStrength = flareStrength;
  rs.flareFadeSpeed = flareFadeSpeed;
}

void SkyboxManager::OnCreate() {
  auto& store = Store();
  store.mainCamera = engine::Ref<engine::Camera>(engine::Camera::main());
  // A newer area's backup replaces the older one (its copy goes with it).
  store.renderSettingsBackup = RenderSettingsBackup::Take(engine::RenderSettings::Current());
}

void SkyboxManager::OnDestroy() {
  // When the whole loop ends, its render settings and the app's services go first:
  // there is nothing left to put back.
  if (!ServiceLocator::TryGet<SkyboxSettingsStore>() ||
      !engine::FrameLoop::Current().FindService<engine::RenderSettings>()) {
    // Going on would dereference the missing store in Store() or use render settings that are
    // already gone.
    return;
  }
  RestoreRenderSettings();
}

void SkyboxManager::RestoreRenderSettings() {
  auto& store = Store();
  auto& rs = engine::RenderSettings::Current();
  if (store.renderSettingsBackup) store.renderSettingsBackup->Restore(rs);
  // The clear flags are not part of the backup; the camera goes back to showing the sky even if
  // SetSkybox had switched it to a plain colour.
  if (engine::Camera* camera = MainCamera()) camera->SetClearFlags(engine::CameraClearFlags::Skybox);
  // Comes last, so that the environment is updated from the restored values.
  rs.UpdateEnvironment();
}

engine::Task<void> SkyboxManager::SetSkybox(SkyBoxService* skyboxes, float rotation, float exposure, std::string path,
                                            bool enable, engine::CancellationToken ct) {
  // Without a camera nothing could show the sky, so no lookup or catalog download is started.
  if (!MainCamera()) co_return;
  if (path == "ovra-sky") path = "skybox-virtual";
  auto find = skyboxes->GetSkyboxMaterial(path, ct);
  std::shared_ptr<engine::Material> material = co_await find;
  // The camera may have gone while the material was looked up.
  engine::Camera* camera = MainCamera();
  // Asking MainCamera again, instead of keeping a pointer across the wait, avoids using a
  // destroyed camera.
  if (!camera) co_return;
  if (!material) engine::Debug::LogWarning("skybox '{}' was not found; the camera clears to its colour", path);
  // Disabling the sky and not finding it lead to the same result: the camera clears to its colour
  // and the render settings keep their previous skybox.
  const bool show = enable && material;
  camera->SetClearFlags(show ? engine::CameraClearFlags::Skybox : engine::CameraClearFlags::SolidColor);
  if (!show) co_return;
  auto& rs = engine::RenderSettings::Current();
  rs.skybox = material;
  // An entry without a number keeps what the material says.
  if (std::isfinite(rotation)) {
    material->SetFloat(ShaderPropertyID_Rotation, rotation);
  } else {
    engine::Debug::LogWarning("skybox '{}': no rotation given; the material's own is kept", path);
  }
  if (std::isfinite(exposure)) {
    // Only the upper end is limited: an exposure above kMaxExposure is cut to it, and a lower one
    // passes unchanged.
    material->SetFloat(ShaderPropertyID_Exposure, exposure > kMaxExposure ? kMaxExposure : exposure);
  } else {
    engine::Debug::LogWarning("skybox '{}': no exposure given; the material's own is kept", path);
  }
  rs.UpdateEnvironment();
}

// Leaves the clear flags alone, so the colour is seen as the background only while the camera
// clears to a solid colour, which SetSkybox decides.
void SkyboxManager::SetBackGround(engine::Color color) {
  engine::Camera* camera = MainCamera();
  if (!camera) return;
  camera->SetBackgroundColor(color);
  engine::RenderSettings::Current().UpdateEnvironment();
}

void SkyboxManager::SetFog(engine::Color color, int fogMode, float density, bool enable) {
  auto& rs = engine::RenderSettings::Current();
  rs.fog = enable;
  rs.fogColor = color;
  rs.fogMode = FogModeOf(fogMode);
  // Rejects NaN and both infinities. The colour, mode and on/off state set above still apply when
  // the density is kept.
  if (std::isfinite(density)) {
    rs.fogDensity = density;
  } else {
    engine::Debug::LogWarning("fog: no density given; {} is kept", rs.fogDensity);
  }
  rs.UpdateEnvironment();
}

namespace {

// The getter and setter look up the current render settings at each call instead of capturing a
// reference, so the tween holds no pointer into them.
std::shared_ptr<engine::Tween> FogColorTo(engine::Color end, float duration, engine::Ease ease) {
  auto tween = engine::TweenTo<engine::Color>([] { return engine::RenderSettings::Current().fogColor; },
                                              [](engine::Color c) { engine::RenderSettings::Current().fogColor = c; },
                                              end, duration);
  tween->SetEase(ease);
  return tween;
}

std::shared_ptr<engine::Tween> FogDensityTo(float end, float duration, engine::Ease ease) {
  auto tween = engine::TweenTo<float>([] { return engine::RenderSettings::Current().fogDensity; },
                                      [](float d) { engine::RenderSettings::Current().fogDensity = d; }, end, duration);
  tween->SetEase(ease);
  return tween;
}

// The material is held by the tween, so a skybox replaced meanwhile is still safe.
std::shared_ptr<engine::Tween> SkyColorTo(std::shared_ptr<engine::Material> sky, engine::Color end, float duration,
                                          engine::Ease ease) {
  auto tween = engine::TweenTo<engine::Color>([sky] { return sky->GetColor(SkyboxManager::Tint); },
                                              [sky](engine::Color c) { sky->SetColor(SkyboxManager::Tint, c); }, end,
                                              duration);
  tween->SetEase(ease);
  return tween;
}

// Both lambdas share ownership of the material, as in SkyColorTo, and keep writing to it even if
// the scene shows another skybox by then.
std::shared_ptr<engine::Tween> SkyInfluenceTo(std::shared_ptr<engine::Material> sky, float end, float duration,
                                              engine::Ease ease) {
  auto tween = engine::TweenTo<float>([sky] { return sky->GetFloat(SkyboxManager::TintInfluence); },
                                      [sky](float v) { sky->SetFloat(SkyboxManager::TintInfluence, v); }, end,
                                      duration);
  tween->SetEase(ease);
  return tween;
}

engine::Task<void> RunLinked(std::shared_ptr<engine::TweenSequence> sequence, engine::SceneObject* linker) {
  // The link is optional; with a null linker the sequence is not tied to any scene object. It is
  // set before the wait, so that it covers the whole run.
  if (linker) sequence->SetLink(linker);
  auto done = sequence->AwaitCompletion();
  co_await done;
}

}  // namespace

engine::Task<void> SkyboxManager::TweenEnvironmentColorAndDensity(engine::Color targetColor, float targetDensity,
                                                                  float duration, engine::Ease ease,
                                                                  engine::SceneObject* linker) {
  auto& store = Store();
  auto& rs = engine::RenderSettings::Current();
  // Recorded anew by each call, before any tween starts. TweenResetEnvironment therefore returns
  // to the values found by the latest call; a second call made while the first is still blending
  // records the half-blended ones.
  store.originalFogColor = rs.fogColor;
  store.originalFogDensity = rs.fogDensity;
  // Held for the whole run, so the values saved and the material tinted belong to the same skybox.
  // Without one, only the fog is tweened.
  std::shared_ptr<engine::Material> sky = rs.skybox;
  if (sky) {
    store.originalSkyboxTintColor = sky->GetColor(Tint);
    store.originalSkyboxTintInfluence = sky->GetFloat(TintInfluence);
  }
  auto sequence = engine::TweenSequence::Create();
  // The fog colour takes half the time and the rest all of it: with a duration of 2, the colour
  // tween lasts 1 while density, tint and influence last 2.
  sequence->Append(FogColorTo(targetColor, duration * 0.5f, ease));
  sequence->Join(FogDensityTo(targetDensity, duration, ease));
  if (sky) {
    sequence->Join(SkyColorTo(sky, targetColor, duration, ease));
    // The influence goes to 1 along with the tint; its earlier value was saved above for the way
    // back.
    sequence->Join(SkyInfluenceTo(sky, 1.f, duration, ease));
  }
  auto run = RunLinked(sequence, linker);
  co_await run;
}

// Expects an earlier TweenEnvironmentColorAndDensity to have filled the stored originals. They are
// read and not cleared, so a repeated reset aims at the same values.
engine::Task<void> SkyboxManager::TweenResetEnvironment(float duration, engine::Ease ease,
                                                        engine::SceneObject* linker) {
  auto& store = Store();
  std::shared_ptr<engine::Material> sky = engine::RenderSettings::Current().skybox;
  auto sequence = engine::TweenSequence::Create();
  sequence->Append(FogColorTo(store.originalFogColor, duration, ease));
  // The timing is mirrored on the way back: here the density takes half the time and the fog
  // colour all of it, so a duration of 2 gives 1 for density and 2 for colour.
  sequence->Join(FogDensityTo(store.originalFogDensity, duration * 0.5f, ease));
  if (sky) {
    sequence->Join(SkyColorTo(sky, store.originalSkyboxTintColor, duration, ease));
    sequence->Join(SkyInfluenceTo(sky, store.originalSkyboxTintInfluence, duration, ease));
  }
  auto run = RunLinked(sequence, linker);
  co_await run;
}

}  // namespace hv
