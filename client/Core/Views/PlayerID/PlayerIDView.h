#pragma once
// PlayerIDView: the name plate of a player's label. Hidden, it turns invisible at
// once (alpha 0, not interactable) and keeps its place in the label's layout; the
// canvas group on its own object is used when none was given.
//
//   view->SetUsername("Rin");
//   view->SetVisible(false);    // applied in the next frame's update
//
// Main thread only.

#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <string>

namespace engine {
class CanvasGroup;
class Label;
}  // namespace engine

namespace hv {

class PlayerIDView : public engine::Behaviour {
 public:
  HV_CLONEABLE(PlayerIDView)

  /* TEMPLATE SET-UP */
  void SetCanvasGroup(engine::CanvasGroup* group);
  void SetIdText(engine::Label* label);

  void SetUsername(const std::string& name);
  const std::string& Username() const { return username_; }
  void SetVisible(bool visible) { visible_ = visible; }
  bool IsVisible() const { return visible_; }

 protected:
  void OnUpdate() override;

 private:
  engine::Ref<engine::CanvasGroup> canvasGroup_;
  engine::Ref<engine::Label> idText_;
  std::string username_;
  bool visible_ = true;
};

}  // namespace hv
