/*
 * Keeps a caret's rectangle matched to the field's text through a compare-then-copy step that runs
 * once the base field's late update is done, writing only when a value has drifted past a small
 * tolerance.
 */
#include "Core/UI/Chat/UnselectableInputField.h"

#include "engine/Math/Quaternion.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Label.h"

namespace hv {
namespace {

// Compares squared lengths, so 1e-10 means the two points lie less than 0.00001 apart.
bool Same(engine::Vector3 a, engine::Vector3 b) { return (a - b).squaredLength() < 1e-10f; }
bool Same(engine::Vector2 a, engine::Vector2 b) { return (a - b).squaredLength() < 1e-10f; }
// For unit quaternions the dot is the cosine of half the angle between them, so 0.999999 accepts
// about 0.16 degrees.
bool Same(engine::Quaternion a, engine::Quaternion b) { return engine::Quaternion::Dot(a, b) > 0.999999f; }

}  // namespace

void UnselectableInputField::OnLateUpdate() {
  InputFieldExtension::OnLateUpdate();
  // The search by name repeats each late update until it finds a caret; after that the held
  // reference is used.
  if (!caretRect_) {
    if (auto* caret = engine::SceneManager::Instance().FindObjectByName("Caret")) {
      caretRect_ = engine::RectTransform::Of(caret);
    }
  }
  engine::Label* text = textComponent();
  engine::RectTransform* caret = caretRect_.Get();
  engine::RectTransform* from = text ? engine::RectTransform::Of(&text->object()) : nullptr;
  if (!from || !caret) return;
  const bool same = Same(from->localPosition(), caret->localPosition()) &&
                    Same(from->localRotation(), caret->localRotation()) &&
                    Same(from->localScale(), caret->localScale()) && Same(from->anchorMin(), caret->anchorMin()) &&
                    Same(from->anchorMax(), caret->anchorMax()) &&
                    Same(from->anchoredPosition(), caret->anchoredPosition()) &&
                    Same(from->sizeDelta(), caret->sizeDelta()) && Same(from->pivot(), caret->pivot());
  if (same) return;
  caret->SetLocalPosition(from->localPosition());
  caret->SetLocalRotation(from->localRotation());
  caret->SetLocalScale(from->localScale());
  // Anchors go in before the anchored position and size, which are both relative to them.
  caret->SetAnchors(from->anchorMin(), from->anchorMax());
  caret->SetAnchoredPosition(from->anchoredPosition());
  caret->SetSizeDelta(from->sizeDelta());
  caret->SetPivot(from->pivot());
}

}  // namespace hv
