#include "Core/Gimmick/Launch/RotateGimmick.h"

namespace hv {

RotateGimmick::RotateGimmick(const RotateGimmick& other)
    : engine::Behaviour(other), axis_(other.axis_), loop_(other.loop_), onTouch_(other.onTouch_) {}

void RotateGimmick::Init(engine::ReadOnlyReactiveProperty<bool>) {}

}  // namespace hv
