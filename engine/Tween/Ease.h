#pragma once
// Ease: the standard easing curves that shape a tween's progress. Each maps the
// linear progress t (0..1) to an eased progress that starts at 0 and ends at 1;
// Back and Elastic overshoot on the way, so values built from them must not clamp.
//
//   float e = engine::EvaluateEase(engine::Ease::OutCubic, 0.5f);   // 0.875
//   tween->SetEase(engine::Ease::InOutSine);
//   engine::TweenManager::Current().SetDefaultEase(engine::Ease::Linear);
//
// Pure functions, safe on any thread.

#include <string_view>

namespace engine {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

// The eased progress at t; t outside 0..1 is clamped, so every curve starts at
// exactly 0 and ends at exactly 1.
float EvaluateEase(Ease ease, float t);

// "OutCubic" and the like; for logs and test names.
std::string_view EaseName(Ease ease);

}  // namespace engine
