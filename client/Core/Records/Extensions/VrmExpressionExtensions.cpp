/*
 * Drives an avatar's expression weights, either gradually through a tween that the caller can
 * await or at once for the vowel group.
 */
#include "Core/Records/Extensions/VrmExpressionExtensions.h"

#include "engine/Tween/ValueTween.h"

namespace hv {

engine::Task<void> VrmExpressionExtensions::SetWightToAsync(std::shared_ptr<IVrmExpressionSet> self,
                                                            ExpressionPreset key, float value, float duration) {
  // Both lambdas hold their own shared pointer, so the expression set stays alive for as long as
  // the tween keeps them.
  auto tween = engine::TweenTo<float>([self, key] { return self->GetWeight(key); },
                                      [self, key](float w) { self->SetWeight(key, w); }, value, duration);
  // Awaiting completion alone would hang when the tween is killed first.
  auto done = tween->AwaitCompletion();
  co_await done;
}

// Expressions outside the vowels keep their weights, and `value` is passed on without clamping.
void VrmExpressionExtensions::SetLipsyncVowelWeight(IVrmExpressionSet& self, float value) {
  for (auto key : {ExpressionPreset::aa, ExpressionPreset::ih, ExpressionPreset::ou, ExpressionPreset::ee,
                   ExpressionPreset::oh}) {
    self.SetWeight(key, value);
  }
}

}  // namespace hv
