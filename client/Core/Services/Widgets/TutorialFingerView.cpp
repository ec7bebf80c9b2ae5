/*
 * Builds one looping tween sequence that swaps two finger objects and animates two ripple circles.
 * OnStart creates it and links it to the scene object; OnEnable and OnDisable then only restart or
 * complete it. The callbacks hold scene references and check them, since the sequence may outlast
 * what they point to.
 */
#include "Core/Services/Widgets/TutorialFingerView.h"

#include "engine/Tween/TransformTweens.h"
#include "engine/Tween/ValueTween.h"

namespace hv {

namespace {

std::shared_ptr<engine::Tween> TweenAlpha(engine::Graphic& graphic, float alpha, float duration) {
  return engine::TweenProperty(
      graphic, [](engine::Graphic& g) { return g.color().a; },
      [](engine::Graphic& g, float a) {
        auto c = g.color();
        c.a = a;
        g.SetColor(c);
      },
      alpha, duration);
}

}  // namespace

void TutorialFingerView::SetPressed(bool pressed) {
  if (beforeFinger) beforeFinger->SetActive(!pressed);
  if (afterFinger) afterFinger->SetActive(pressed);
}

void TutorialFingerView::OnStart() {
  // Without both circles there is no sequence at all: tapAnimationTween stays null and the enable
  // and disable handlers do nothing.
  if (!tapCircleImage01 || !tapCircleImage02) return;
  auto& circle1 = *tapCircleImage01;
  auto& circle2 = *tapCircleImage02;
  engine::Ref<TutorialFingerView> self(this);
  // One loop: finger lifted at 0 s, pressed at 1.0, circles at scale 2 and alpha 0.9 by 1.1,
  // lifted again at 1.2, both circles faded out by 1.7.
  auto seq = engine::TweenSequence::Create();
  seq->AppendCallback([self] {
       if (self) self->SetPressed(false);
     })
      .AppendInterval(1.f)
      .AppendCallback([self] {
        if (self) self->SetPressed(true);
      });
  auto spread1 = engine::TweenScale(circle1.transform(), 2.f, SpreadDuration);
  auto spread2 = engine::TweenScale(circle2.transform(), 2.f, SpreadDuration);
  auto show1 = TweenAlpha(circle1, 0.9f, SpreadDuration);
  auto show2 = TweenAlpha(circle2, 0.9f, SpreadDuration);
  for (auto* t : {spread1.get(), spread2.get(), show1.get(), show2.get()}) t->SetEase(engine::Ease::OutCubic);
  // Append starts a new step and Join runs alongside it, so the four tweens together take 0.1 s.
  seq->Append(spread1).Join(spread2).Join(show1).Join(show2).AppendInterval(0.1f).AppendCallback([self] {
    if (self) self->SetPressed(false);
  });
  auto grow1 = engine::TweenScale(circle1.transform(), 1.5f, 0.25f);
  grow1->SetEase(engine::Ease::InCubic);
  auto fade1 = TweenAlpha(circle1, 0.f, FadeDuration);
  fade1->SetEase(engine::Ease::Linear);
  auto fade2 = TweenAlpha(circle2, 0.f, 0.25f);
  fade2->SetEase(engine::Ease::Linear);
  engine::Ref<engine::Image> ref1 = tapCircleImage01;
  engine::Ref<engine::Image> ref2 = tapCircleImage02;
  // The step lasts as long as its longest tween, the 0.5 s fade of the first circle. Both circles
  // are transparent by the time the callback resets their scale, so the jump is not seen.
  seq->Append(grow1).Join(fade1).Join(fade2).AppendCallback([ref1, ref2] {
    if (ref1) ref1->transform().SetLocalScale(engine::Vector3::One());
    if (ref2) ref2->transform().SetLocalScale(engine::Vector3::One());
  });
  seq->SetLoops(-1, engine::LoopType::Restart).SetLink(&object());
  tapAnimationTween = seq;
}

void TutorialFingerView::OnEnable() {
  // Null when the view is enabled before OnStart has built the sequence.
  if (tapAnimationTween && tapAnimationTween->IsActive()) tapAnimationTween->Restart();
}

void TutorialFingerView::OnDisable() {
  // An endless sequence cannot complete; it is restarted when shown again.
  if (tapAnimationTween) tapAnimationTween->Complete();
}

}  // namespace hv
