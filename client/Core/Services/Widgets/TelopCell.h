#pragma once
// TelopCell: one caption of the caption strip: its title and message, a blinking
// triangle, and a tap action that runs at most once. Main thread only.

#include "engine/Async/Task.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/Label.h"
#include "engine/UI/RectTransform.h"

#include <functional>
#include <string>

namespace hv {

// What a caption shows, in the player's language.
struct TelopCaption {
  std::string Title;
  std::string Message;
  std::function<void()> OnClicked;  // run when the caption is tapped; may be empty
};

class TelopCell : public engine::Behaviour {
 public:
  // Seconds between switches of the triangle.
  static constexpr double BlinkInterval = 0.5;

  TelopCell() = default;
  TelopCell(const TelopCell& other) = default;
  HV_CLONEABLE(TelopCell)

  engine::Ref<engine::Label> titleText;
  engine::Ref<engine::Label> messageText;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Image> triangle;

  engine::Button* Button() const { return button.Get(); }
  engine::RectTransform& SelfRectTransform() const;

  // Fills the texts and makes the button's only handler the one-shot action.
  void Setup(const TelopCaption& caption);

 protected:
  // Starts the blinking, for the cell's lifetime.
  void OnStart() override;

 private:
  engine::Task<void> BlinkAsync();

  bool isClicked = false;
};

}  // namespace hv
