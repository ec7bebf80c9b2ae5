/*
 * Builds two flat rings of dashes from line renderers under one parent object and turns that
 * parent about its vertical axis, so both rings move together. Showing and hiding switch the
 * parent, which carries the rings with it.
 */
#include "Core/QuarryKnights/Fortress/FacilityUpgradingEffect.h"

#include "engine/Core/FrameLoop.h"
#include "engine/Math/Quaternion.h"
#include "engine/Render/LineRenderer.h"
#include "engine/Scene/SceneObject.h"

#include <cmath>
#include <vector>

namespace hv {

FacilityUpgradingEffect* FacilityUpgradingEffect::Build(engine::Transform* facility, float radius) {
  auto* object = engine::SceneObject::Create("UpgradingEffect", facility ? &facility->object() : nullptr);
  // Two rings of dashes at different heights: builders' light, not a solid wall.
  for (const float height : {0.f, 0.6f}) {
    auto* ring = engine::SceneObject::Create(height == 0 ? "Ring" : "UpperRing", object);
    ring->transform().SetLocalPosition({0, height, 0});
    constexpr int kDashes = 12;
    for (int d = 0; d < kDashes; ++d) {
      auto* dash = engine::SceneObject::Create("Dash", ring)->AddComponent<engine::LineRenderer>();
      // The points are relative to the ring, so the dashes follow the facility and the turning.
      dash->SetUseWorldSpace(false);
      const float a0 = 6.2831853f * static_cast<float>(d) / kDashes;
      // Twelve dashes give 30 degrees each: 18 drawn, 12 left as a gap. Five points bend each dash
      // along the circle.
      const float a1 = a0 + 6.2831853f / kDashes * 0.6f;
      std::vector<engine::Vector3> points;
      for (int i = 0; i <= 4; ++i) {
        const float a = a0 + (a1 - a0) * static_cast<float>(i) / 4.f;
        points.emplace_back(std::cos(a) * radius, 0, std::sin(a) * radius);
      }
      dash->SetPositions(std::move(points));
      dash->SetWidths(0.12f, 0.12f);
      dash->SetColors({1.f, 0.82f, 0.3f, 0.95f}, {1.f, 0.62f, 0.15f, 0.95f});
    }
  }
  auto* effect = object->AddComponent<FacilityUpgradingEffect>();
  object->SetActive(false);
  return effect;
}

void FacilityUpgradingEffect::SetActive(bool isActive) { object().SetActive(isActive); }

bool FacilityUpgradingEffect::IsShown() const { return object().IsActiveSelf(); }

void FacilityUpgradingEffect::OnUpdate() {
  // Scaled by frame time, so a full turn takes 8 seconds at any frame rate; a frame of 0.02 s
  // turns it 0.9 degrees.
  const float step = TurnDegreesPerSecond * static_cast<float>(engine::Time::deltaTime());
  transform().SetLocalRotation(transform().localRotation() * engine::Quaternion::Euler(0, step, 0));
}

}  // namespace hv
