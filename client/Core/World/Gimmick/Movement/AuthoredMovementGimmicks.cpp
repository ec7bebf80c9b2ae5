/*
 * Drives scene objects from their own transform and name. The ladder measures its trigger once at
 * start and leaves two child transforms and a step count to be read later. The seat reacts to
 * enter and stay, the scroll to enter, and the scaling node polls the clock each frame until its
 * loop begins. Scroll and scaling node act only if their object name holds a keyword.
 */
#include "Core/World/Gimmick/Movement/AuthoredMovementGimmicks.h"

#include "Core/World/Gimmick/Shared/GimmickWallClock.h"

#include "Base/ServiceLocator.h"

#include "engine/Scene/SceneManager.h"
#include "engine/Scene/SceneObject.h"
#include "engine/Tween/TransformTweens.h"
#include "engine/Tween/TweenSequence.h"

#include <cmath>

namespace hv {

/* LADDER */

double LadderStart::ClimbingAnimationsFor(float a) {
  // A tie goes to the even neighbour, so 2.5 counts as 2 and gives 13, while 3.5 counts as 4 and
  // gives 26.
  const double n = std::nearbyint(static_cast<double>(a));  // the default rounding: halves to even
  double f = 1.0;
  // The bands test the unrounded height and exclude their lower bound, so exactly 10 still takes
  // the factor of the 7.1 band.
  if (a > 15.f) {
    f = 1.254999945871532;
  } else if (a > 10.f) {
    f = 1.1899999380111694;
  } else if (a > 7.1f) {
    f = 1.1749999475479127;
  }
  return n * 6.5 * f;
}

void LadderStart::OnStart() {
  engine::Transform& trigger = transform();
  const float a = trigger.localScale().y;
  const engine::Vector3 p = trigger.position();
  auto* top = engine::SceneObject::Create("TopReference");
  top->transform().SetPosition({p.x, p.y + a, p.z});
  top->transform().SetParent(&trigger, true);
  auto* bottom = engine::SceneObject::Create("BottomReference");
  bottom->transform().SetPosition({p.x, p.y - a, p.z + 0.2f});
  bottom->transform().SetParent(&trigger, true);
  topReference_ = engine::Ref<engine::Transform>(&top->transform());
  bottomReference_ = engine::Ref<engine::Transform>(&bottom->transform());
  // Both references are children by now, so this shift carries them along: with the trigger at z 2
  // the bottom one ends at 2 + 0.2 + 0.12 = 2.32.
  trigger.SetPosition({p.x, p.y, p.z + 0.12f});
  climbingAnimations_ = ClimbingAnimationsFor(a);
}

engine::Vector3 LadderStart::FacingDirectionVector() const {
  const engine::Transform& t = transform();
  switch (facingDirection_) {
    case Direction::Right: return t.right();
    case Direction::Left: return t.right() * -1.f;
    case Direction::Up: return t.up();
    case Direction::Down: return t.up() * -1.f;
    case Direction::Forward: return t.forward();
    case Direction::Back: return t.forward() * -1.f;
  }
  return t.forward();
}

/* CROSS-LEGGED SEAT */

void SitCrossGimmick::SitDown() {
  if (!emoteController_) {
    if (auto* actions = engine::SceneManager::Instance().FindWithTag("Actions")) {
      emoteController_ = ComponentRef<IEmotePlayer>(actions->GetComponentInChildren<IEmotePlayer>(true));
    }
  }
  if (!emoteController_) return;
  // Stay calls come here too, so the id check keeps a running emote from being started over.
  if (emoteController_->CurrentEmoteId() != EmoteId) emoteController_->Play(EmoteId, true);
}

/* HANGING SCROLL */

void HangingScrollGimmick::ProcessEnterAction(ICharacterActor& /*actor*/) {
  if (isShrinking_ || object().name().find(HangingScrollKeyword) == std::string::npos) return;
  isShrinking_ = true;
  engine::Transform& t = transform();
  engine::Vector3 rolled = t.localScale();
  rolled.y = originalScaleY_ * 0.3f;
  auto up = engine::TweenScale(t, rolled, scrollAnimationDuration);
  up->OnComplete([this] {
    engine::Vector3 hanging = transform().localScale();
    hanging.y = originalScaleY_;
    auto down = engine::TweenScale(transform(), hanging, scrollAnimationDuration);
    down->SetDelay(pauseDuration);
    // The flag falls after roll, pause and unroll, 1 + 3 + 1 = 5 seconds with the defaults, and
    // touches until then are ignored.
    down->OnComplete([this] { isShrinking_ = false; });
  });
}

/* SCALING CYCLE */

void ScalableGimmick::OnUpdate() {
  time_ = clock_->LocalSecond();
  if (time_ % 10 != 0 || onLoop10_) return;
  ScaleLoop(ScaleAllLoopKeyword, {4, 4, 4}, 2.5f);
  onLoop10_ = true;
}

void ScalableGimmick::ScaleLoop(const std::string& key, engine::Vector3 offset, float duration) {
  if (object().name().find(key) == std::string::npos) return;
  if (scaleTween_) scaleTween_->Kill(true);
  const engine::Vector3 rest = transform().localScale();
  auto seq = engine::TweenSequence::Create();
  // One round lasts 2.5 + 2 + 2.5 + 3 = 10 seconds, which keeps the endless loop in step with the
  // tens of the clock.
  seq->Append(engine::TweenScale(transform(), rest + offset, duration))
      .AppendInterval(2.f)
      .Append(engine::TweenScale(transform(), rest, duration))
      .AppendInterval(3.f);
  seq->SetEase(engine::Ease::Linear).SetLoops(-1, engine::LoopType::Restart).SetLink(&object());
  scaleTween_ = seq;
}

void ScalableGimmick::OnDestroy() {
  if (scaleTween_) scaleTween_->Kill();
}

}  // namespace hv
