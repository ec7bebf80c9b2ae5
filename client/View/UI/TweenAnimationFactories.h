#pragma once
// The dialog motions: bodies sliding between the screen's centre and one of its edges
// (out-cubic, on the anchored position), and fades of a graphic's alpha. Screen points
// are converted into the local space of the target's parent rectangle through the
// given canvas; the to-centre motions place the target on their start point at once.

#include "View/UI/ITweenAnimationFactory.h"

#include "engine/Math/Vector2.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/RectTransform.h"

namespace hv {

// The canvas a motion converts its screen points through: the given one, else the one
// the target lies under. None when there is neither; the points then read as the
// parent's origin, as a failed conversion does.
const engine::Canvas* MotionCanvas(const engine::RectTransform& target, const engine::Canvas* canvas);

using RectTweenFactory = ITweenAnimationFactory<engine::RectTransform>;
using GraphicTweenFactory = ITweenAnimationFactory<engine::Graphic>;

#define HV_RECT_TWEEN_FACTORY(Name)                                                                   \
  class Name : public RectTweenFactory {                                                              \
   public:                                                                                            \
    std::shared_ptr<engine::Tween> CreateTween(engine::Canvas* canvas, engine::RectTransform& target, \
                                               float duration, engine::EngineObject* linkedObject) override; \
  };

HV_RECT_TWEEN_FACTORY(FromBottomToCenterTweenFactory)
HV_RECT_TWEEN_FACTORY(FromTopToCenterTweenFactory)
HV_RECT_TWEEN_FACTORY(FromLeftToCenterTweenFactory)
HV_RECT_TWEEN_FACTORY(FromRightToCenterTweenFactory)
HV_RECT_TWEEN_FACTORY(FromCurrentToBottomTweenFactory)
HV_RECT_TWEEN_FACTORY(FromCurrentToTopTweenFactory)
HV_RECT_TWEEN_FACTORY(FromCurrentToLeftTweenFactory)
HV_RECT_TWEEN_FACTORY(FromCurrentToRightTweenFactory)

#undef HV_RECT_TWEEN_FACTORY

class FadeTweenFactory : public GraphicTweenFactory {
 public:
  explicit FadeTweenFactory(float toAlpha) : toAlpha_(toAlpha) {}
  std::shared_ptr<engine::Tween> CreateTween(engine::Canvas* canvas, engine::Graphic& target, float duration,
                                             engine::EngineObject* linkedObject) override;
  float ToAlpha() const { return toAlpha_; }

 private:
  float toAlpha_;
};

}  // namespace hv
