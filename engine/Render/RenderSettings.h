#pragma once
// RenderSettings: the scene-wide look (fog, ambient light, skybox material), one
// set per frame loop.
//
//   auto& rs = engine::RenderSettings::Current();
//   rs.fog = true;
//   rs.fogColor = engine::Color(0.7f, 0.8f, 0.9f);
//   rs.skybox = skyMaterial;
//   skyMaterial->SetFloat("_Rotation", 90.f);
//
// Plain fields: what the app sets is what a backend will draw. UpdateEnvironment()
// says the environment lighting must be recomputed from these settings; a renderer
// compares EnvironmentVersion() with the one it last baked. Main thread only.

#include "engine/Core/FrameLoop.h"
#include "engine/Math/Color.h"
#include "engine/Render/Light.h"
#include "engine/Render/Material.h"
#include "engine/Render/Texture.h"
#include "engine/Scene/Ref.h"

#include <array>
#include <cstdint>
#include <memory>

namespace engine {

enum class FogMode { Linear, Exponential, ExponentialSquared };
enum class AmbientMode { Skybox, Trilight, Flat };
enum class DefaultReflectionMode { Skybox, Custom };

// Third-order spherical harmonics of the ambient light: 9 coefficients per colour
// channel (red, green, blue).
struct SphericalHarmonicsL2 {
  std::array<float, 27> coefficients{};
  bool operator==(const SphericalHarmonicsL2&) const = default;
};

struct RenderSettings {
  explicit RenderSettings(FrameLoop&) {}
  static RenderSettings& Current() { return FrameLoop::Current().Service<RenderSettings>(); }

  bool fog = false;
  FogMode fogMode = FogMode::ExponentialSquared;
  Color fogColor = Color(0.5f, 0.5f, 0.5f, 1.f);
  float fogDensity = 0.01f;
  float fogStartDistance = 0.f;
  float fogEndDistance = 300.f;

  AmbientMode ambientMode = AmbientMode::Skybox;
  Color ambientLight = Color(0.212f, 0.227f, 0.259f, 1.f);
  Color ambientSkyColor = Color(0.212f, 0.227f, 0.259f, 1.f);
  Color ambientEquatorColor = Color(0.114f, 0.125f, 0.133f, 1.f);
  Color ambientGroundColor = Color(0.047f, 0.043f, 0.035f, 1.f);
  float ambientIntensity = 1.f;

  SphericalHarmonicsL2 ambientProbe;
  Color subtractiveShadowColor = Color(0.42f, 0.478f, 0.627f, 1.f);

  std::shared_ptr<Material> skybox;
  Ref<Light> sun;

  std::shared_ptr<Texture> customReflectionTexture;
  float reflectionIntensity = 1.f;
  int reflectionBounces = 1;
  DefaultReflectionMode defaultReflectionMode = DefaultReflectionMode::Skybox;
  int defaultReflectionResolution = 128;

  float haloStrength = 0.5f;
  float flareStrength = 1.f;
  float flareFadeSpeed = 3.f;

  void UpdateEnvironment() { ++environmentVersion_; }
  uint64_t EnvironmentVersion() const { return environmentVersion_; }

 private:
  uint64_t environmentVersion_ = 0;
};

}  // namespace engine
