/*
 * Turns the loudness of a voice into the weight of one mouth expression: Tick reads the level,
 * WeightOf scales it, and weight_ keeps the last result so that only changes reach the VRM
 * instance.
 */
#include "Core/Players/Face/Lipsync.h"

#include "engine/Math/Scalar.h"

#include <cmath>

namespace hv {

namespace {
const std::string kDefaultExpression = "aa";
}

LipsyncPresenter::LipsyncPresenter() { SetEnabled(false); }

// The avatar instance and the current weight are not copied: a clone starts at weight 0 and needs
// its own SetVrm10Instance.
LipsyncPresenter::LipsyncPresenter(const LipsyncPresenter& other)
    : engine::Behaviour(other),
      phonemeBlendShapeInfos(other.phonemeBlendShapeInfos),
      minVolume(other.minVolume),
      maxVolume(other.maxVolume),
      levelSource_(other.levelSource_) {}

float LipsyncPresenter::WeightOf(float rmsLevel) const {
  // The negated tests also give 0 for a NaN level, and equal bounds never reach the division
  // below.
  if (!(rmsLevel > 0) || !(maxVolume > minVolume)) return 0;
  const float volume = std::log10(rmsLevel);
  // With the default bounds -2.5 and -1.5, a level of 0.01 has the volume -2 and gives 0.5.
  return engine::math::Clamp01((volume - minVolume) / (maxVolume - minVolume));
}

const std::string& LipsyncPresenter::Expression() const {
  return phonemeBlendShapeInfos.empty() ? kDefaultExpression : phonemeBlendShapeInfos.front().Expression;
}

void LipsyncPresenter::Tick() {
  const float weight = levelSource_ ? WeightOf(levelSource_->RmsLevel()) : 0.f;
  if (weight == weight_) return;
  weight_ = weight;
  if (auto* vrm = vrm_.Get()) vrm->SetExpressionWeight(Expression(), weight_);
}

void LipsyncPresenter::OnDisable() {
  // A switched-off presenter leaves the mouth closed, not where the last word left it.
  if (weight_ != 0) {
    weight_ = 0;
    if (auto* vrm = vrm_.Get()) vrm->SetExpressionWeight(Expression(), 0);
  }
}

}  // namespace hv
