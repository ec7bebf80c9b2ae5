/*
 * Reads the pointer from the engine's input and, for the debug marker, converts it every frame
 * from screen pixels to the local space of the parent rectangle.
 */
#include "Core/Services/Shared/CursorService.h"

#include "engine/Input/Input.h"
#include "engine/UI/RectTransform.h"

namespace hv {

engine::Vector3 CursorService::GetMousePosition() const { return CursorPosition::GetRawMousePosition(); }

engine::Vector3 CursorPosition::GetRawMousePosition() {
  const engine::Vector2 at = engine::Input::mousePosition();
  return {at.x, at.y, 0.f};
}

void CursorPositionDebug::SetPosition(engine::Vector2 screenPosition) {
  engine::RectTransform* own = engine::RectTransform::Of(&object());
  // Without a parent rectangle there is no local space to convert into, so the marker stays put.
  if (own == nullptr || own->parent() == nullptr) return;
  auto* parent = dynamic_cast<engine::RectTransform*>(own->parent());
  if (parent == nullptr) return;
  engine::Vector2 local;
  // When the conversion fails, the marker keeps its last position.
  if (parent->ScreenPointToLocalPoint(screenPosition, targetCamera.Get(), local)) own->SetAnchoredPosition(local);
}

void CursorPositionDebug::OnUpdate() {
  const engine::Vector3 at = CursorPosition::GetRawMousePosition();
  SetPosition({at.x, at.y});
}

}  // namespace hv
