#pragma once
// ITweenAnimationFactory: makes one show, hide or fade motion of a dialog's body or
// background, created paused and linked to an object so that it dies with it.

#include "engine/Scene/Ref.h"
#include "engine/Tween/Tween.h"

#include <memory>

namespace engine {
class Canvas;
}

namespace hv {

template <class T>
class ITweenAnimationFactory {
 public:
  virtual ~ITweenAnimationFactory() = default;
  virtual std::shared_ptr<engine::Tween> CreateTween(engine::Canvas* canvas, T& target, float duration,
                                                     engine::EngineObject* linkedObject) = 0;
};

}  // namespace hv
