/*
 * Shows damage as floating numbers drawn from a pool. The handler takes an effect, projects the
 * world position into its own rect, adds scatter and starts the effect's coroutine without waiting
 * for it, so several numbers can be in flight at once. Each effect waits, fills in its label,
 * rises, and then puts itself back in the pool.
 */
#include "Core/Games/Raid/RaidBattleDamageValueEffectHandler.h"

#include "engine/Async/Waits.h"
#include "engine/Math/Random.h"
#include "engine/Render/Camera.h"
#include "engine/Scene/SceneObject.h"
#include "engine/Tween/Ease.h"
#include "engine/Tween/TransformTweens.h"
#include "engine/Tween/Tween.h"
#include "engine/UI/RectTransform.h"

#include <string>

namespace hv {

void RaidBattleDamageValueEffect::SetParts(EasyFadeUIView* uiView, engine::Label* scoreText) {
  uiView_ = engine::Ref<EasyFadeUIView>(uiView);
  scoreText_ = engine::Ref<engine::Label>(scoreText);
}

// The copy constructor leaves both refs empty, so a clone takes the search below. The child test
// also rejects a label that sits under another effect.
engine::Label* RaidBattleDamageValueEffect::ScoreText() const {
  if (auto* label = scoreText_.Get(); label && label->transform().IsChildOf(&transform())) return label;
  return object().GetComponentInChildren<engine::Label>(true);
}

EasyFadeUIView* RaidBattleDamageValueEffect::UIView() const {
  if (auto* view = uiView_.Get(); view && &view->object() == &object()) return view;
  return object().GetComponent<EasyFadeUIView>();
}

// About 0.6 s pass before the return to the pool: 0.1 s of delay, then 0.5 s of movement.
// Cancelling either wait through the destroy token ends the coroutine without touching the fader
// or the pool.
engine::Task<void> RaidBattleDamageValueEffect::Show(engine::Vector2 localPosition, int32_t damage, bool isCritical) {
  try {
    auto pause = engine::DelaySeconds(kShowDelaySeconds, DestroyToken());
    co_await pause;
    object().SetActive(true);
    transform().SetLocalPosition({localPosition.x, localPosition.y, 0});
    if (auto* label = ScoreText()) {
      label->SetText(std::to_string(damage));
      label->SetFontSize(isCritical ? kCriticalFontSize : kNormalFontSize);
    }
    if (auto* view = UIView()) view->PlayFadeIn(0);
    // Measured from the position just set: with the default distance, a number placed at y = 10
    // rises to y = 70.
    const engine::Vector3 to = transform().localPosition() + engine::Vector3(0, moveDistance, 0);
    auto move = engine::TweenLocalMove(transform(), to, kMoveSeconds);
    move->SetEase(engine::Ease::OutQuart);
    auto moved = move->AwaitCompletion(DestroyToken());
    co_await moved;
  } catch (const engine::OperationCanceledException&) {
    co_return;
  }
  // The fade finishes while the number is back in the pool.
  if (auto* view = UIView()) view->PlayFadeOut(kFadeOutSeconds);
  ReturnToPool();
}

void RaidBattleDamageValueEffectHandler::OnInstantiate(RaidBattleDamageValueEffect* effect) {
  effect->transform().SetParent(&transform(), false);
  effect->transform().SetLocalScale(engine::Vector3::One());
}

engine::Vector2 RaidBattleDamageValueEffectHandler::WorldToUILocalPosition(engine::Vector3 worldPosition) const {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return engine::Vector2::Zero();
  const engine::Vector3 screen = camera->WorldToScreenPoint(worldPosition);
  auto* rect = object().GetComponent<engine::RectTransform>();
  // Without a RectTransform these raw screen coordinates are the result.
  engine::Vector2 local{screen.x, screen.y};
  if (rect) {
    engine::Canvas* canvas = canvas_.Get();
    rect->ScreenPointToLocalPoint({screen.x, screen.y}, canvas ? canvas->worldCamera() : nullptr, local);
  }
  return local;
}

void RaidBattleDamageValueEffectHandler::Show(engine::Vector3 worldPosition, int32_t damage, bool isCritical) {
  RaidBattleDamageValueEffect* effect = GetObject();
  if (!effect) return;
  const engine::Vector2 scatter = scatter_ ? scatter_() : engine::Random::insideUnitCircle();
  // With the default range, a scatter of (0.6, -0.8) shifts the number by (24, -32).
  const engine::Vector2 at = WorldToUILocalPosition(worldPosition) + scatter * randomRange;
  effect->Show(at, damage, isCritical).Forget();
}

}  // namespace hv
