#pragma once
// The raid's damage numbers: RaidBattleDamageValueEffect floats one number up over a
// unit the local player has hurt and fades it; RaidBattleDamageValueEffectHandler, a
// pool of them on the raid HUD, places each at the screen point of the hurt unit with a
// little random scatter.
//
//   handler->SetCanvas(canvas);
//   handler->SetTemplate(effectTemplate);
//   handler->Show(minionPosition, 120, /*isCritical=*/true);   // "120", large, ~0.1 s later
//
// Main thread only.

#include "Core/Games/Host/ObjectPoolHandler.h"
#include "Core/Games/Host/PooledObject.h"
#include "Core/Services/Widgets/EasyFadeUIView.h"

#include "engine/Async/Task.h"
#include "engine/Math/Vector2.h"
#include "engine/Math/Vector3.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Label.h"

#include <cstdint>
#include <functional>

namespace hv {

class RaidBattleDamageValueEffect : public PooledObject {
 public:
  static constexpr float kShowDelaySeconds = 0.1f;
  static constexpr float kMoveSeconds = 0.5f;
  static constexpr float kFadeOutSeconds = 0.5f;
  static constexpr float kCriticalFontSize = 75;
  static constexpr float kNormalFontSize = 60;

  RaidBattleDamageValueEffect() = default;
  RaidBattleDamageValueEffect(const RaidBattleDamageValueEffect& other)
      : PooledObject(other), moveDistance(other.moveDistance) {}
  HV_CLONEABLE(RaidBattleDamageValueEffect)

  float moveDistance = 60;
  void SetParts(EasyFadeUIView* uiView, engine::Label* scoreText);
  // The parts; a copy finds its own (the fader on its object, the label below it).
  engine::Label* ScoreText() const;
  EasyFadeUIView* UIView() const;

  engine::Task<void> Show(engine::Vector2 localPosition, int32_t damage, bool isCritical);

 private:
  engine::Ref<EasyFadeUIView> uiView_;
  engine::Ref<engine::Label> scoreText_;
};

class RaidBattleDamageValueEffectHandler : public ObjectPoolHandler<RaidBattleDamageValueEffect> {
 public:
  // Scatter radius around the projected point, in the canvas's local units.
  float randomRange = 40;

  void SetCanvas(engine::Canvas* canvas) { canvas_ = engine::Ref<engine::Canvas>(canvas); }
  // A uniform point in the unit disc; a test may fix it.
  void SetScatter(std::function<engine::Vector2()> scatter) { scatter_ = std::move(scatter); }

  void Show(engine::Vector3 worldPosition, int32_t damage, bool isCritical);
  engine::Vector2 WorldToUILocalPosition(engine::Vector3 worldPosition) const;

 protected:
  void OnInstantiate(RaidBattleDamageValueEffect* effect) override;

 private:
  engine::Ref<engine::Canvas> canvas_;
  std::function<engine::Vector2()> scatter_;
};

}  // namespace hv
