#include "View/UI/TweenAnimationFactories.h"

#include "engine/Tween/ValueTween.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Screen.h"

namespace hv {

using engine::RectTransform;
using engine::Vector2;

Vector2 DialogScreenPoints::ToLocal(const RectTransform& rt, const engine::Canvas* canvas, Vector2 screenPoint) {
  const engine::Camera* camera = nullptr;
  if (canvas && canvas->renderMode() != engine::RenderMode::ScreenSpaceOverlay) camera = canvas->worldCamera();
  const RectTransform* parent = rt.parentRect();
  Vector2 local;
  if (!parent || !parent->ScreenPointToLocalPoint(screenPoint, camera, local)) return Vector2();
  return local;
}

namespace {
float HalfWidth() { return static_cast<float>(engine::Screen::width() / 2); }
float HalfHeight() { return static_cast<float>(engine::Screen::height() / 2); }
}  // namespace

Vector2 DialogScreenPoints::MiddleCenter(const RectTransform& rt, const engine::Canvas* canvas) {
  return ToLocal(rt, canvas, {HalfWidth(), HalfHeight()});
}
Vector2 DialogScreenPoints::BottomCenter(const RectTransform& rt, const engine::Canvas* canvas) {
  return ToLocal(rt, canvas, {HalfWidth(), 0.f});
}
Vector2 DialogScreenPoints::TopCenter(const RectTransform& rt, const engine::Canvas* canvas) {
  return ToLocal(rt, canvas, {HalfWidth(), static_cast<float>(engine::Screen::height())});
}
Vector2 DialogScreenPoints::MiddleLeft(const RectTransform& rt, const engine::Canvas* canvas) {
  return ToLocal(rt, canvas, {0.f, HalfHeight()});
}
Vector2 DialogScreenPoints::MiddleRight(const RectTransform& rt, const engine::Canvas* canvas) {
  return ToLocal(rt, canvas, {static_cast<float>(engine::Screen::width()), HalfHeight()});
}

namespace {

std::shared_ptr<engine::Tween> MoveTween(RectTransform& target, Vector2 to, float duration,
                                         engine::EngineObject* linkedObject) {
  auto tween = engine::TweenProperty(target, &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition, to,
                                     duration);
  tween->SetEase(engine::Ease::OutCubic);
  if (linkedObject) tween->SetLink(linkedObject);
  tween->Pause();
  return tween;
}

std::shared_ptr<engine::Tween> ToCenter(RectTransform& target, const engine::Canvas* canvas, Vector2 from,
                                        float duration, engine::EngineObject* linkedObject) {
  target.SetAnchoredPosition(from);
  return MoveTween(target, DialogScreenPoints::MiddleCenter(target, canvas), duration, linkedObject);
}

}  // namespace

std::shared_ptr<engine::Tween> FromBottomToCenterTweenFactory::CreateTween(engine::Canvas* canvas,
                                                                           RectTransform& target, float duration,
                                                                           engine::EngineObject* linkedObject) {
  const Vector2 c = DialogScreenPoints::MiddleCenter(target, canvas);
  const float y = DialogScreenPoints::BottomCenter(target, canvas).y - target.rect().height * (1.f - target.pivot().y);
  return ToCenter(target, canvas, {c.x, y}, duration, linkedObject);
}

std::shared_ptr<engine::Tween> FromTopToCenterTweenFactory::CreateTween(engine::Canvas* canvas, RectTransform& target,
                                                                        float duration,
                                                                        engine::EngineObject* linkedObject) {
  const Vector2 c = DialogScreenPoints::MiddleCenter(target, canvas);
  const float y = DialogScreenPoints::TopCenter(target, canvas).y + target.rect().height * target.pivot().y;
  return ToCenter(target, canvas, {c.x, y}, duration, linkedObject);
}

std::shared_ptr<engine::Tween> FromLeftToCenterTweenFactory::CreateTween(engine::Canvas* canvas, RectTransform& target,
                                                                         float duration,
                                                                         engine::EngineObject* linkedObject) {
  const Vector2 c = DialogScreenPoints::MiddleCenter(target, canvas);
  const float x = DialogScreenPoints::MiddleLeft(target, canvas).x - target.rect().width * (1.f - target.pivot().x);
  return ToCenter(target, canvas, {x, c.y}, duration, linkedObject);
}

std::shared_ptr<engine::Tween> FromRightToCenterTweenFactory::CreateTween(engine::Canvas* canvas,
                                                                          RectTransform& target, float duration,
                                                                          engine::EngineObject* linkedObject) {
  const Vector2 c = DialogScreenPoints::MiddleCenter(target, canvas);
  const float x = DialogScreenPoints::MiddleRight(target, canvas).x + target.rect().width * target.pivot().x;
  return ToCenter(target, canvas, {x, c.y}, duration, linkedObject);
}

std::shared_ptr<engine::Tween> FromCurrentToBottomTweenFactory::CreateTween(engine::Canvas* canvas,
                                                                            RectTransform& target, float duration,
                                                                            engine::EngineObject* linkedObject) {
  const float y = DialogScreenPoints::BottomCenter(target, canvas).y - target.rect().height * (1.f - target.pivot().y);
  return MoveTween(target, {target.anchoredPosition().x, y}, duration, linkedObject);
}

std::shared_ptr<engine::Tween> FromCurrentToTopTweenFactory::CreateTween(engine::Canvas* canvas, RectTransform& target,
                                                                         float duration,
                                                                         engine::EngineObject* linkedObject) {
  const float y = DialogScreenPoints::TopCenter(target, canvas).y + target.rect().height * target.pivot().y;
  return MoveTween(target, {target.anchoredPosition().x, y}, duration, linkedObject);
}

std::shared_ptr<engine::Tween> FromCurrentToLeftTweenFactory::CreateTween(engine::Canvas* canvas,
                                                                          RectTransform& target, float duration,
                                                                          engine::EngineObject* linkedObject) {
  const float x = DialogScreenPoints::MiddleLeft(target, canvas).x - target.rect().width * (1.f - target.pivot().x);
  return MoveTween(target, {x, target.anchoredPosition().y}, duration, linkedObject);
}

std::shared_ptr<engine::Tween> FromCurrentToRightTweenFactory::CreateTween(engine::Canvas* canvas,
                                                                           RectTransform& target, float duration,
                                                                           engine::EngineObject* linkedObject) {
  const float x = DialogScreenPoints::MiddleRight(target, canvas).x + target.rect().width * target.pivot().x;
  return MoveTween(target, {x, target.anchoredPosition().y}, duration, linkedObject);
}

std::shared_ptr<engine::Tween> FadeTweenFactory::CreateTween(engine::Canvas*, engine::Graphic& target, float duration,
                                                             engine::EngineObject* linkedObject) {
  auto tween = engine::TweenProperty(
      target, [](engine::Graphic& g) { return g.color().a; },
      [](engine::Graphic& g, float a) {
        auto c = g.color();
        c.a = a;
        g.SetColor(c);
      },
      toAlpha_, duration);
  if (linkedObject) tween->SetLink(linkedObject);
  tween->Pause();
  return tween;
}

}  // namespace hv
