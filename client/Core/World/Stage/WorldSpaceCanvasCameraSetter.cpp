/*
 * On start, fills in a missing camera, leaving alone a canvas that is unset, not world-space or
 * already has one.
 */
#include "Core/World/Stage/WorldSpaceCanvasCameraSetter.h"

#include "engine/Render/Camera.h"

namespace hv {

void WorldSpaceCanvasCameraSetter::OnStart() {
  engine::Canvas* canvas = targetCanvas_.Get();
  if (!canvas || canvas->renderMode() != engine::RenderMode::WorldSpace || canvas->worldCamera()) return;
  if (engine::Camera* camera = engine::Camera::main()) canvas->SetWorldCamera(camera);
}

}  // namespace hv
