/*
 * Keeps the effect's scale finite: a number that AcceptFinite refuses leaves the previous scale in
 * place.
 */
#include "Core/Gimmick/Effect/EffectWhereTouchedPointGimmick.h"

#include "Core/Gimmick/GimmickSettings.h"

namespace hv {

void EffectWhereTouchedPointGimmick::SetScale(float scale) {
  if (gimmick::AcceptFinite("EffectWhereTouchedPointGimmick", *this, scale, "scale")) scale_ = scale;
}

void EffectWhereTouchedPointGimmick::Init() {}

}  // namespace hv
