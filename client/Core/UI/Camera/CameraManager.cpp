/*
 * Keeps the default picture on a free pointer: OnUpdate asks for it every frame, and
 * ChangeCursorTexture remembers the last texture so that repeated requests end there. The queries
 * stand apart from that path and read the mouse, screen and dialogs afresh at each call. Only
 * CheckTap carries something from frame to frame, the time the button has been held.
 */
#include "Core/UI/Camera/CameraManager.h"

#include "View/UI/DefaultDialogLoader.h"
#include "View/UI/DialogService.h"

#include "engine/Core/FrameLoop.h"
#include "engine/Input/CursorImage.h"
#include "engine/Input/Input.h"
#include "engine/Physics/Physics.h"
#include "engine/Render/Camera.h"
#include "engine/Scene/Layers.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Screen.h"
#include "engine/UI/UIEvents.h"

#include <algorithm>

namespace hv {

void CameraManager::OnStart() {
  engine::Input::SetCursorVisible(true);
  engine::Input::SetCursorLockState(engine::CursorLockMode::None);
  layerMask_ = engine::Layers::GetMask({NFTLayerName});
  isOwner_ = false;
}

void CameraManager::OnUpdate() {
  if (!engine::Input::cursorVisible() || engine::Input::cursorLockState() != engine::CursorLockMode::None) return;
  if (!isOwner_) ChangeDefaultCursor();
}

void CameraManager::ChangeCursorTexture(const std::shared_ptr<engine::Texture2D>& texture) {
  // The flag covers the first call: currentTexture_ starts out null, so a null texture would
  // otherwise look already set and never reach the platform.
  if (anyTextureSet_ && texture == currentTexture_) return;
  anyTextureSet_ = true;
  currentTexture_ = texture;
  engine::CursorImage::Set(texture, {0.f, 0.f}, engine::CursorMode::Auto);
}

bool CameraManager::IsMouseOverUI() const {
  if (graphicRaycasterArray_.empty()) return false;
  const auto hits = engine::UIEvents::Current().RaycastAll(engine::Input::mousePosition());
  for (const auto& raycaster : graphicRaycasterArray_) {
    if (!raycaster) continue;
    const engine::Transform* canvas = &raycaster->object().transform();
    for (const engine::RaycastResult& hit : hits) {
      // A hit on some other canvas does not count; it must lie on or below the object of a
      // registered raycaster.
      if (hit.object && (hit.object->transform().IsChildOf(canvas) || &hit.object->transform() == canvas)) return true;
    }
  }
  return false;
}

bool CameraManager::ThrowRayToTouchPosition(std::uint32_t layerMask) const {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return false;
  engine::Vector2 at = engine::Input::mousePosition();
  // A pointer outside the window casts from the nearest edge: at a width of 1920, x = -15 becomes
  // 0 and x = 2000 becomes 1920.
  at.x = std::clamp(at.x, 0.f, static_cast<float>(engine::Screen::width()));
  at.y = std::clamp(at.y, 0.f, static_cast<float>(engine::Screen::height()));
  const engine::Ray ray = camera->ScreenPointToRay({at.x, at.y, 0.f});
  // "No limit" as a finite length: the physics backend builds the ray's far end from it.
  constexpr float kUnlimited = 1.0e5f;
  return engine::Physics::CastRay(ray, kUnlimited, nullptr, static_cast<int>(layerMask));
}

bool CameraManager::CheckTap() {
  if (engine::Input::GetMouseButtonDown(0)) {
    clickTimer_ = 0.f;
    return false;
  }
  if (engine::Input::GetMouseButton(0)) {
    // The press and release frames add nothing. With 0.05 s frames, three held frames give 0.15 s
    // and a tap, five give 0.25 s and none.
    clickTimer_ += static_cast<float>(engine::Time::deltaTime());
    return false;
  }
  if (engine::Input::GetMouseButtonUp(0)) return clickTimer_ <= TapSeconds;
  return false;
}

bool CameraManager::CanShowDialog() const {
  if (isShownDialog_) return false;
  auto* loader = dialogs_->DialogLoaderAsDefault();
  return !loader || loader->CurrentDisplayedDialogList().empty();
}

bool CameraManager::IsCursorInWindow() const {
  const engine::Vector2 at = engine::Input::mousePosition();
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  // The border itself counts as outside: 800 pixels of width accept x above 0 and below 799.
  return 0.f < at.x && at.x < w - 1.f && 0.f < at.y && at.y < h - 1.f;
}

}  // namespace hv
