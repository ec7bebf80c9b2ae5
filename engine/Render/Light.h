#pragma once
// Light: a light source as data (kind, colour, intensity, range, spot angle,
// shadows, the layers it lights).
//
//   auto* sun = obj->AddComponent<engine::Light>();
//   sun->SetType(engine::LightType::Directional);
//   sun->SetColor(engine::Color(1.f, 0.95f, 0.9f));
//   sun->SetIntensity(1.2f);
//
// A behaviour, so it can be enabled and disabled. Main thread only.

#include "engine/Math/Color.h"
#include "engine/Scene/Component.h"

#include <cstdint>

namespace engine {

enum class LightType { Directional, Point, Spot };
enum class LightShadows { None, Hard, Soft };

class Light : public Behaviour {
 public:
  HV_CLONEABLE(Light)
  LightType type() const { return type_; }
  void SetType(LightType t) { type_ = t; }
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  float intensity() const { return intensity_; }
  void SetIntensity(float v) { intensity_ = v; }
  float range() const { return range_; }
  void SetRange(float v) { range_ = v; }
  float spotAngle() const { return spotAngle_; }
  void SetSpotAngle(float degrees) { spotAngle_ = degrees; }
  LightShadows shadows() const { return shadows_; }
  void SetShadows(LightShadows s) { shadows_ = s; }
  int32_t cullingMask() const { return cullingMask_; }
  void SetCullingMask(int32_t mask) { cullingMask_ = mask; }

 private:
  LightType type_ = LightType::Point;
  Color color_ = Color::White();
  float intensity_ = 1.f;
  float range_ = 10.f;
  float spotAngle_ = 30.f;
  LightShadows shadows_ = LightShadows::None;
  int32_t cullingMask_ = -1;
};

}  // namespace engine
