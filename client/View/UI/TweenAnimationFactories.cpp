/*
 * Builds paused tweens that slide a rectangle between the middle of the screen and just outside
 * one edge, or change a graphic's alpha. The slide factories get their screen points through At,
 * which picks the canvas with MotionCanvas, then shift the edge point by part of the target's size
 * so that the target touches the edge from outside. Motions toward the middle go through ToCenter,
 * which moves the target at once; the others go straight to MoveTween and start wherever the
 * target stands. The caller has to play the returned tween.
 */
#include "View/UI/TweenAnimationFactories.h"

#include "Base/RectTransformExtensions.h"

#include "engine/Scene/SceneObject.h"
#include "engine/Tween/ValueTween.h"
#include "engine/UI/Canvas.h"

namespace hv {

using engine::RectTransform;
using engine::Vector2;

const engine::Canvas* MotionCanvas(const RectTransform& target, const engine::Canvas* canvas) {
  // A given canvas wins without a search. A target with no owner has no scene object to search
  // from, so null goes back and object() is not called.
  if (canvas || !target.owner()) return canvas;
  return target.object().GetComponentInParent<engine::Canvas>(true);
}

namespace {

// The screen points of the motions, in the target's parent space.
using Points = RectTransformExtensions;
using PointFn = Vector2 (*)(const RectTransform&, const engine::Canvas&);

Vector2 At(PointFn point, const RectTransform& target, const engine::Canvas* canvas) {
  const engine::Canvas* through = MotionCanvas(target, canvas);
  // The converters take the canvas by reference, so they are called only with a real one. With the
  // fallback (0, 0) the callers still add their size offset: a target 200 high with pivot y 0.5
  // then enters from the bottom at y -100 and ends at 0.
  return through ? point(target, *through) : Vector2();
}
Vector2 MiddleCenter(const RectTransform& t, const engine::Canvas* c) { return At(&Points::GetLocalPointScreenMiddleCenter, t, c); }
Vector2 BottomCenter(const RectTransform& t, const engine::Canvas* c) { return At(&Points::GetLocalPointScreenBottomCenter, t, c); }
Vector2 TopCenter(const RectTransform& t, const engine::Canvas* c) { return At(&Points::GetLocalPointScreenTopCenter, t, c); }
Vector2 MiddleLeft(const RectTransform& t, const engine::Canvas* c) { return At(&Points::GetLocalPointScreenMiddleLeft, t, c); }
Vector2 MiddleRight(const RectTransform& t, const engine::Canvas* c) { return At(&Points::GetLocalPointScreenMiddleRight, t, c); }

std::shared_ptr<engine::Tween> MoveTween(RectTransform& target, Vector2 to, float duration,
                                         engine::EngineObject* linkedObject) {
  auto tween = engine::TweenProperty(target, &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition, to,
                                     duration);
  tween->SetEase(engine::Ease::OutCubic);
  if (linkedObject) tween->SetLink(linkedObject);
  // Until the caller plays it, the target stays where it is.
  tween->Pause();
  return tween;
}

std::shared_ptr<engine::Tween> ToCenter(RectTransform& target, const engine::Canvas* canvas, Vector2 from,
                                        float duration, engine::EngineObject* linkedObject) {
  // Set before the tween is built, so the motion starts from this point and the target does not
  // wait at its old place while the tween is paused.
  target.SetAnchoredPosition(from);
  return MoveTween(target, MiddleCenter(target, canvas), duration, linkedObject);
}

}  // namespace

std::shared_ptr<engine::Tween> FromBottomToCenterTweenFactory::CreateTween(engine::Canvas* canvas,
                                                                           RectTransform& target, float duration,
                                                                           engine::EngineObject* linkedObject) {
  const Vector2 c = MiddleCenter(target, canvas);
  // The part above the pivot is height * (1 - pivot.y); lowering the pivot by that much puts the
  // top side on the screen's bottom edge. Edge -540, height 200 and pivot 0.25 give -540 - 150 =
  // -690.
  const float y = BottomCenter(target, canvas).y - target.rect().height * (1.f - target.pivot().y);
  return ToCenter(target, canvas, {c.x, y}, duration, linkedObject);
}

std::shared_ptr<engine::Tween> FromTopToCenterTweenFactory::CreateTween(engine::Canvas* canvas, RectTransform& target,
                                                                        float duration,
                                                                        engine::EngineObject* linkedObject) {
  const Vector2 c = MiddleCenter(target, canvas);
  // Here the part below the pivot counts: edge 540, height 200 and pivot 0.25 give 540 + 50 = 590,
  // with the bottom side on the edge.
  const float y = TopCenter(target, canvas).y + target.rect().height * target.pivot().y;
  return ToCenter(target, canvas, {c.x, y}, duration, linkedObject);
}

std::shared_ptr<engine::Tween> FromLeftToCenterTweenFactory::CreateTween(engine::Canvas* canvas, RectTransform& target,
                                                                         float duration,
                                                                         engine::EngineObject* linkedObject) {
  const Vector2 c = MiddleCenter(target, canvas);
  // The offset is the width to the right of the pivot: edge -960, width 300 and pivot 0.5 give
  // -1110. y is the middle's from the start, so the motion is purely horizontal.
  const float x = MiddleLeft(target, canvas).x - target.rect().width * (1.f - target.pivot().x);
  return ToCenter(target, canvas, {x, c.y}, duration, linkedObject);
}

std::shared_ptr<engine::Tween> FromRightToCenterTweenFactory::CreateTween(engine::Canvas* canvas,
                                                                          RectTransform& target, float duration,
                                                                          engine::EngineObject* linkedObject) {
  const Vector2 c = MiddleCenter(target, canvas);
  // With pivot x 0 the offset is zero, as the pivot is then the left side itself.
  const float x = MiddleRight(target, canvas).x + target.rect().width * target.pivot().x;
  return ToCenter(target, canvas, {x, c.y}, duration, linkedObject);
}

std::shared_ptr<engine::Tween> FromCurrentToBottomTweenFactory::CreateTween(engine::Canvas* canvas,
                                                                            RectTransform& target, float duration,
                                                                            engine::EngineObject* linkedObject) {
  // The same height at which FromBottomToCenterTweenFactory starts, so the two motions mirror each
  // other.
  const float y = BottomCenter(target, canvas).y - target.rect().height * (1.f - target.pivot().y);
  // x is read now, not when the tween is played; a sideways move made in between does not change
  // the end point.
  return MoveTween(target, {target.anchoredPosition().x, y}, duration, linkedObject);
}

std::shared_ptr<engine::Tween> FromCurrentToTopTweenFactory::CreateTween(engine::Canvas* canvas, RectTransform& target,
                                                                         float duration,
                                                                         engine::EngineObject* linkedObject) {
  const float y = TopCenter(target, canvas).y + target.rect().height * target.pivot().y;
  return MoveTween(target, {target.anchoredPosition().x, y}, duration, linkedObject);
}

std::shared_ptr<engine::Tween> FromCurrentToLeftTweenFactory::CreateTween(engine::Canvas* canvas,
                                                                          RectTransform& target, float duration,
                                                                          engine::EngineObject* linkedObject) {
  const float x = MiddleLeft(target, canvas).x - target.rect().width * (1.f - target.pivot().x);
  return MoveTween(target, {x, target.anchoredPosition().y}, duration, linkedObject);
}

std::shared_ptr<engine::Tween> FromCurrentToRightTweenFactory::CreateTween(engine::Canvas* canvas,
                                                                           RectTransform& target, float duration,
                                                                           engine::EngineObject* linkedObject) {
  // The left side ends on the screen's right edge: edge 960, width 300 and pivot 0.5 give 1110.
  const float x = MiddleRight(target, canvas).x + target.rect().width * target.pivot().x;
  return MoveTween(target, {x, target.anchoredPosition().y}, duration, linkedObject);
}

std::shared_ptr<engine::Tween> FadeTweenFactory::CreateTween(engine::Canvas*, engine::Graphic& target, float duration,
                                                             engine::EngineObject* linkedObject) {
  auto tween = engine::TweenProperty(
      target, [](engine::Graphic& g) { return g.color().a; },
      [](engine::Graphic& g, float a) {
        // The whole colour is read again at each step and only alpha replaced, so a change of red,
        // green or blue made during the fade is kept.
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
