#pragma once
// ValueTween: a tween of one value (float, 2/3/4-vector, colour or rotation) read
// through a getter and written through a setter, from the value it reads when it
// starts to an end value. TweenTo makes one for any getter/setter pair;
// TweenProperty makes one on a property of an engine object, with the object as its
// target, and is how every shortcut is written.
//
//   float volume = 1;
//   engine::TweenTo([&] { return volume; }, [&](float v) { volume = v; }, 0.f, 2.f)
//       ->SetEase(engine::Ease::Linear).SetTarget(owner);   // volume must outlive it
//   engine::TweenProperty(transform, &engine::Transform::localScale,
//                         &engine::Transform::SetLocalScale, engine::Vector3::One(), 0.3f);
//
// Adding a shortcut (the pattern for other modules): one function next to the type,
// in the type's module, built on TweenProperty, so that the target, the safety check
// and kill-by-target come for free. For example, in a UI module:
//
//   inline std::shared_ptr<engine::Tween> TweenAlpha(CanvasGroup& group, float end, float duration) {
//     return engine::TweenProperty(group, &CanvasGroup::alpha, &CanvasGroup::SetAlpha, end, duration);
//   }
//   inline std::shared_ptr<engine::Tween> TweenAnchorPosY(RectTransform& rect, float end, float duration) {
//     return engine::TweenProperty(
//         rect, [](RectTransform& r) { return r.anchoredPosition().y; },
//         [](RectTransform& r, float y) { r.SetAnchoredPosition({r.anchoredPosition().x, y}); }, end, duration);
//   }
//
// Name shortcuts Tween<Property>; the getter and setter take the object by reference
// and may be member pointers or lambdas. A getter/setter that captures by reference
// (TweenTo) must outlive the tween, or the tween must have a target or link that dies
// with what it captures. Values are interpolated without clamping, so Back and
// Elastic overshoot; rotations take the shorter arc. Main thread only.

#include "engine/Math/Color.h"
#include "engine/Math/Quaternion.h"
#include "engine/Math/Vector2.h"
#include "engine/Math/Vector3.h"
#include "engine/Math/Vector4.h"
#include "engine/Tween/Tween.h"
#include "engine/Tween/TweenManager.h"

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

// How a value type is interpolated, and where loop k of an incremental tween starts.
template <class T>
struct TweenValueTraits;

template <class T>
struct LinearTweenValueTraits {
  static T Interpolate(T a, T b, float t) { return a + (b - a) * t; }
  // v moved on by `loops` times the change from start to end.
  static T Shift(T v, T start, T end, int loops) { return v + (end - start) * static_cast<float>(loops); }
};
template <>
struct TweenValueTraits<float> : LinearTweenValueTraits<float> {};
template <>
struct TweenValueTraits<Vector2> : LinearTweenValueTraits<Vector2> {};
template <>
struct TweenValueTraits<Vector3> : LinearTweenValueTraits<Vector3> {};
template <>
struct TweenValueTraits<Vector4> : LinearTweenValueTraits<Vector4> {};
template <>
struct TweenValueTraits<Color> : LinearTweenValueTraits<Color> {};
template <>
struct TweenValueTraits<Quaternion> {
  static Quaternion Interpolate(Quaternion a, Quaternion b, float t) { return Quaternion::SlerpUnclamped(a, b, t); }
  static Quaternion Shift(Quaternion v, Quaternion start, Quaternion end, int loops) {
    const Quaternion step = end * Quaternion::Inverse(start);
    for (int i = 0; i < loops; ++i) v = (step * v).normalized();
    return v;
  }
};

template <class T>
class ValueTween final : public Tween {
 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(T)>;

  // Use TweenTo: a tween made here directly is never run.
  ValueTween(Getter getter, Setter setter, T end, float duration, Ease ease)
      : Tween(duration, ease), getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}

  T StartValue() const { return start_; }
  T EndValue() const { return end_; }

 protected:
  void Begin() override {
    if (getter_) start_ = getter_();
  }
  void Render(int loop, double progress, bool) override {
    if (!setter_) return;
    T from = start_;
    T to = end_;
    if (GetLoopType() == LoopType::Incremental && loop > 0) {
      from = TweenValueTraits<T>::Shift(start_, start_, end_, loop);
      to = TweenValueTraits<T>::Shift(end_, start_, end_, loop);
    }
    setter_(TweenValueTraits<T>::Interpolate(from, to, EvaluateEase(ease_, static_cast<float>(progress))));
  }
  // Let go of whatever the getter and setter hold as soon as the tween dies.
  void OnKilled() override {
    getter_ = nullptr;
    setter_ = nullptr;
  }

 private:
  Getter getter_;
  Setter setter_;
  T start_{};
  T end_;
};

// A tween of the value behind getter/setter to `end` over `duration` seconds, with
// the default ease, playing.
template <class T>
std::shared_ptr<Tween> TweenTo(std::type_identity_t<std::function<T()>> getter,
                               std::type_identity_t<std::function<void(T)>> setter, T end, float duration) {
  auto tween = std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), end, duration,
                                               TweenManager::Current().DefaultEase());
  Tween::Register(tween);
  return tween;
}

// A tween of a property of `target` (getter(Obj&) -> T, setter(Obj&, T)), with
// `target` as the tween's target: it stops, untouched, once the object is destroyed.
template <class Obj, class Get, class Set, class T = std::decay_t<std::invoke_result_t<Get&, Obj&>>>
  requires std::derived_from<Obj, EngineObject>
std::shared_ptr<Tween> TweenProperty(Obj& target, Get getter, Set setter, std::type_identity_t<T> end,
                                     float duration) {
  Ref<Obj> ref(&target);
  auto tween = TweenTo<T>(
      [ref, getter]() -> T {
        if (Obj* o = ref.Get()) return static_cast<T>(std::invoke(getter, *o));
        return T{};
      },
      [ref, setter](T value) {
        if (Obj* o = ref.Get()) std::invoke(setter, *o, value);
      },
      end, duration);
  tween->SetTarget(&target);
  return tween;
}

}  // namespace engine
