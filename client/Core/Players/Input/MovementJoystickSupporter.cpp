/*
 * Moves the joystick on the edges of a held request, with isSupported_ remembering which side it
 * is on. SetParts records the layout, OnUpdate compares the request with the flag, Support places
 * the joystick under a touch, and Restore writes the recorded layout back. While the request stays
 * held after a successful move, the joystick stays put and does not follow the finger.
 */
#include "Core/Players/Input/MovementJoystickSupporter.h"

#include "engine/Input/Input.h"

#include <limits>

namespace hv {

namespace {

bool IsMobile(const InputSettingsRepository& input) {
  return input.CurrentInputHandlerType() == InputHandlerType::Mobile;
}

}  // namespace

void MovementJoystickSupporter::SetParts(engine::RectTransform* movementJoystickRect,
                                         engine::RectTransform* parentRect, engine::Camera* mainCamera) {
  movementJoystickRect_ = engine::Ref<engine::RectTransform>(movementJoystickRect);
  parentRect_ = engine::Ref<engine::RectTransform>(parentRect);
  mainCamera_ = engine::Ref<engine::Camera>(mainCamera);
  // Call this while the joystick is in its layout place, because whatever it holds now is what
  // Restore puts back.
  if (movementJoystickRect) {
    initialAnchoredPosition_ = movementJoystickRect->anchoredPosition();
    initialAnchorMin_ = movementJoystickRect->anchorMin();
    initialAnchorMax_ = movementJoystickRect->anchorMax();
  }
}

void MovementJoystickSupporter::OnUpdate() {
  if (!IsMobile(*input_)) return;
  auto* handler = inputHandlerSettings.InputHandler();
  // A missing handler counts as a released request, so a moved joystick is restored.
  const bool request = handler && handler->GetBool(actionName);
  if (request && !isSupported_) {
    // Support leaves the flag false when a part or touch is lacking or the point cannot be
    // converted, so it is tried again on the next update while the request is held.
    Support();
  } else if (!request && isSupported_) {
    Restore();
  }
}

void MovementJoystickSupporter::Support() {
  if (!movementJoystickRect_ || !parentRect_) return;
  const auto& touches = engine::Input::touches();
  if (touches.empty()) return;
  const engine::Vector2 joystick = movementJoystickRect_->LocalPointToScreenPoint({}, mainCamera_.Get());
  const engine::Touch* nearest = nullptr;
  float best = std::numeric_limits<float>::infinity();
  for (const auto& t : touches) {
    // Squared distances order the touches the same way as real ones. With the joystick at (100,
    // 100), a touch at (130, 140) gives 2500 and beats one at (100, 160) with 3600.
    const float d = (t.position - joystick).squaredLength();
    if (d < best) {  // strictly nearer: the earlier touch wins a tie
      best = d;
      nearest = &t;
    }
  }
  engine::Vector2 local;
  if (!parentRect_->ScreenPointToLocalPoint(nearest->position, mainCamera_.Get(), local)) return;
  // The position is measured from the anchors, so both are set together; Restore likewise puts
  // back the pair.
  movementJoystickRect_->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  movementJoystickRect_->SetAnchoredPosition(local);
  isSupported_ = true;
}

void MovementJoystickSupporter::Restore() {
  if (movementJoystickRect_) {
    movementJoystickRect_->SetAnchors(initialAnchorMin_, initialAnchorMax_);
    movementJoystickRect_->SetAnchoredPosition(initialAnchoredPosition_);
  }
  isSupported_ = false;
}

void MobileUIDisabler::OnStart() {
  if (mobileUIObject_) mobileUIObject_->SetActive(IsMobile(*input_));
}

}  // namespace hv
