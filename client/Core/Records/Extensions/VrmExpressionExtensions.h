#pragma once
// VrmExpressionExtensions: weight animation and lip-sync vowels on an avatar's
// expression set. IVrmExpressionSet is what the avatar's VRM runtime offers for it.
// Main thread only.

#include "engine/Async/Task.h"

#include <memory>

namespace hv {

// The preset expressions of VRM 1.0.
enum class ExpressionPreset {
  happy, angry, sad, relaxed, surprised,
  aa, ih, ou, ee, oh,
  blink, blinkLeft, blinkRight,
  lookUp, lookDown, lookLeft, lookRight,
  neutral,
};

// The expression weights of one avatar (0..1 each).
class IVrmExpressionSet {
 public:
  virtual ~IVrmExpressionSet() = default;
  virtual float GetWeight(ExpressionPreset key) const = 0;
  virtual void SetWeight(ExpressionPreset key, float weight) = 0;
};

class VrmExpressionExtensions {
 public:
  // Tweens the weight of `key` from its current value to `value` over `duration`
  // seconds with the default ease. Ends when the tween completes, or when it is
  // killed (by its owner, or with the frame loop), keeping the weight reached.
  static engine::Task<void> SetWightToAsync(std::shared_ptr<IVrmExpressionSet> self, ExpressionPreset key,
                                            float value, float duration);
  // The same weight on the five vowels: aa, ih, ou, ee, oh.
  static void SetLipsyncVowelWeight(IVrmExpressionSet& self, float value);
};

}  // namespace hv
