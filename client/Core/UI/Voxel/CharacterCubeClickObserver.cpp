#include "Core/UI/Voxel/CharacterCubeClickObserver.h"

#include "Core/Players/Voxel/CharacterCube.h"

#include "engine/Physics/Collider.h"
#include "engine/Physics/Physics.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Screen.h"

namespace {
// A ray cast without a length limit (a non-finite length is none).
constexpr float kUnlimited = 1e9f;
}  // namespace

namespace hv {

void CharacterCubeClickObserver::SetParts(engine::Camera* viewerCamera, engine::RectTransform* viewerTransform,
                                          int32_t layerMask) {
  viewerCamera_ = viewerCamera;
  viewerTransform_ = viewerTransform;
  layerMask_ = layerMask;
}

void CharacterCubeClickObserver::OnStart() { canvas_ = object().GetComponentInParent<engine::Canvas>(true); }

std::optional<engine::Ray> CharacterCubeClickObserver::PreviewRay(engine::Vector2 pointer) const {
  engine::Canvas* canvas = canvas_.Get();
  engine::RectTransform* viewer = viewerTransform_.Get();
  engine::Camera* camera = viewerCamera_.Get();
  if (!canvas || !viewer || !camera) return std::nullopt;
  // An overlay canvas is seen without a camera: its world is the screen.
  engine::Camera* canvasCamera =
      canvas->renderMode() == engine::RenderMode::ScreenSpaceOverlay ? nullptr : canvas->worldCamera();
  const float W = static_cast<float>(engine::Screen::width()), H = static_cast<float>(engine::Screen::height());
  const float s = canvas->scaleFactor() == 0 ? 1.f : canvas->scaleFactor();
  const engine::Vector2 size = viewer->size();
  if (size.x <= 0 || size.y <= 0) return std::nullopt;
  const engine::Vector2 v = viewer->LocalPointToScreenPoint({0, 0}, canvasCamera);
  // The tap in the picture's own units, from its lower left corner.
  const float x = (pointer.x - W / 2) / s + size.x / 2 - (v.x - W / 2) / s;
  const float y = (pointer.y - H / 2) / s + size.y / 2 - (v.y - H / 2) / s;
  return camera->ViewportPointToRay({x / size.x, y / size.y, 0});
}

engine::Transform* CharacterCubeClickObserver::Pick(engine::Vector2 screenPoint) const {
  const std::optional<engine::Ray> ray = PreviewRay(screenPoint);
  if (!ray) return nullptr;
  engine::Physics::SyncTransforms();  // the voxels ride on bones that moved since the step
  engine::RayHit hit;
  if (!engine::Physics::CastRay(*ray, kUnlimited, &hit, layerMask_,
                                engine::QueryTriggers::Collide) ||
      !hit.collider) {
    return nullptr;
  }
  engine::SceneObject& object = hit.collider->object();
  return object.GetComponent<CharacterCube>() ? &object.transform() : nullptr;
}

void CharacterCubeClickObserver::OnPointerClick(engine::PointerEventData& e) {
  if (e.dragging) return;
  if (engine::Transform* cube = Pick(e.position)) onClickCharacterCube_.OnNext(cube);
}

}  // namespace hv
