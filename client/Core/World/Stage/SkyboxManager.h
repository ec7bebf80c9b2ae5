#pragma once
// SkyboxManager: the area scene's render settings. Its operations are static, so the
// stage environment and the games change the skybox, background and fog, and fade fog
// and sky colours, without holding the component. Creating the component backs up the
// scene's render settings; destroying it (the area scene ends) puts them back.
//
//   root->AddComponent<hv::SkyboxManager>();                 // backs up
//   auto set = hv::SkyboxManager::SetSkybox(skyboxes, 30.f, 1.2f, "sky-day", true, ct);
//   co_await set;
//   auto fade = hv::SkyboxManager::TweenEnvironmentColorAndDensity(white, 0.07f, 2.f, engine::Ease::OutQuad, owner);
//   co_await fade;
//
// The backup and the colours saved by a fade are app state (SkyboxSettingsStore), so
// the newest component's backup is the one restored. Main thread only.

#include "Base/ServiceLocator.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Math/Color.h"
#include "engine/Render/Light.h"
#include "engine/Render/RenderSettings.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Tween/Ease.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {
class Camera;
}

namespace hv {

class SkyBoxService;

class SkyboxManager : public engine::Behaviour {
 public:
  // The scene's render settings as they were when the component was made.
  struct RenderSettingsBackup {
    bool fog = false;
    float fogStartDistance = 0.f;
    float fogEndDistance = 0.f;
    engine::FogMode fogMode = engine::FogMode::ExponentialSquared;
    engine::Color fogColor;
    float fogDensity = 0.f;
    engine::AmbientMode ambientMode = engine::AmbientMode::Skybox;
    engine::Color ambientSkyColor;
    engine::Color ambientEquatorColor;
    engine::Color ambientGroundColor;
    float ambientIntensity = 1.f;
    engine::Color ambientLight;
    engine::SphericalHarmonicsL2 ambientProbe;
    engine::Color subtractiveShadowColor;
    std::shared_ptr<engine::Material> skybox;
    // A copy of `skybox` taken with the backup, so the values changed on the shared
    // material can be put back.
    std::shared_ptr<engine::Material> backupSkyboxCopy;
    engine::Ref<engine::Light> sun;
    std::shared_ptr<engine::Texture> customReflectionTexture;
    float reflectionIntensity = 1.f;
    int reflectionBounces = 1;
    engine::DefaultReflectionMode defaultReflectionMode = engine::DefaultReflectionMode::Skybox;
    int defaultReflectionResolution = 128;
    float haloStrength = 0.f;
    float flareStrength = 0.f;
    float flareFadeSpeed = 0.f;

    static RenderSettingsBackup Take(const engine::RenderSettings& settings);
    void Restore(engine::RenderSettings& settings) const;
  };

  static constexpr const char* ShaderPropertyID_Rotation = "_Rotation";
  static constexpr const char* ShaderPropertyID_Exposure = "_Exposure";
  static constexpr const char* Tint = "_Tint";
  static constexpr const char* TintInfluence = "_TintInfluence";
  static constexpr float kMaxExposure = 2.f;

  // The scene's sun light; set in the scene, read by nothing here.
  void SetDirectionalLight(engine::Light* light) { directionalLight_ = engine::Ref<engine::Light>(light); }

  /* STATIC OPERATIONS on the current render settings and main camera */
  // Looks the material up even when `enable` is false; shows it only when enabled and
  // found. Without a main camera nothing happens. Exposure above 2 is lowered to 2; a
  // non-finite rotation or exposure leaves the material's own value.
  // The material comes from `skyboxes`, the app's skybox service.
  static engine::Task<void> SetSkybox(SkyBoxService* skyboxes, float rotation, float exposure, std::string path,
                                      bool enable, engine::CancellationToken ct = {});
  static void SetBackGround(engine::Color color);
  // `fogMode` is the fog mode number (linear 1, exponential 2, exponential squared 3).
  static void SetFog(engine::Color color, int fogMode, float density, bool enable);
  // Fades fog colour (over half the duration), fog density and the sky's tint to the
  // target, saving the values it starts from. Ends when done or when `linker` goes.
  static engine::Task<void> TweenEnvironmentColorAndDensity(engine::Color targetColor, float targetDensity,
                                                            float duration, engine::Ease ease,
                                                            engine::SceneObject* linker);
  // Fades back to the values the last fade saved (fog density over half the duration).
  static engine::Task<void> TweenResetEnvironment(float duration, engine::Ease ease, engine::SceneObject* linker);
  static void RestoreRenderSettings();

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::Light> directionalLight_;
};

// What SkyboxManager keeps between its static calls.
class SkyboxSettingsStore : public Service<SkyboxSettingsStore> {
 public:
  engine::Ref<engine::Camera> mainCamera;
  std::optional<SkyboxManager::RenderSettingsBackup> renderSettingsBackup;
  engine::Color originalFogColor;
  float originalFogDensity = 0.f;
  engine::Color originalSkyboxTintColor;
  float originalSkyboxTintInfluence = 0.f;
};

}  // namespace hv
