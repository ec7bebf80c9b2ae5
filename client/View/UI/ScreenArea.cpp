#include "View/UI/ScreenArea.h"

#include "engine/UI/Canvas.h"
#include "engine/UI/Screen.h"

namespace hv {

void ScreenArea::ApplyArea() {
  const engine::Rect whole(0.f, 0.f, static_cast<float>(engine::Screen::width()),
                           static_cast<float>(engine::Screen::height()));
  ApplyRect(rectTransform(), *canvas(), whole);
}

}  // namespace hv
