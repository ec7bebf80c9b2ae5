#include "Core/UI/Customize/ItemCustomizeView.h"

#include <utility>

namespace hv {

ItemCustomizeView::ItemCustomizeView(Parts parts)
    : toolBarUIView_(parts.toolBarUIView),
      boneToggle_(parts.boneToggle),
      positionToggle_(parts.positionToggle),
      rotationToggle_(parts.rotationToggle),
      scaleToggle_(parts.scaleToggle),
      resetButton_(parts.resetButton) {}

void ItemCustomizeView::OnStart() {
  // A template that wakes sets its faders up after the tab's scope has started: what
  // was asked for before then is applied again.
  if (toolBarVisible_) SetToolBarVisible(*toolBarVisible_);
  // The tool that is on now; a toggle that is off must not hide the one that is on, as
  // reporting each toggle's state in turn would.
  ToggleType initial = ToggleType::None;
  for (auto [toggle, type] : {std::pair{boneToggle_.Get(), ToggleType::Bone},
                              std::pair{positionToggle_.Get(), ToggleType::Position},
                              std::pair{rotationToggle_.Get(), ToggleType::Rotation},
                              std::pair{scaleToggle_.Get(), ToggleType::Scale}}) {
    if (toggle && toggle->isOn() && initial == ToggleType::None) initial = type;
  }
  onToggleChanged_.SetValue(initial);
  Listen(boneToggle_.Get(), ToggleType::Bone);
  Listen(positionToggle_.Get(), ToggleType::Position);
  Listen(rotationToggle_.Get(), ToggleType::Rotation);
  Listen(scaleToggle_.Get(), ToggleType::Scale);
  if (auto* reset = resetButton_.Get()) {
    reset->onClick.AddListener([this] { onResetButtonClicked_.OnNext(engine::Unit{}); }).AddTo(this);
  }
}

void ItemCustomizeView::Listen(engine::Toggle* toggle, ToggleType onType) {
  if (!toggle) return;
  toggle->onValueChanged
      .AddListener([this, onType](bool on) { onToggleChanged_.SetValue(on ? onType : ToggleType::None); })
      .AddTo(this);
}

void ItemCustomizeView::SetToolBarVisible(bool isVisible) {
  toolBarVisible_ = isVisible;
  if (auto* bar = toolBarUIView_.Get()) bar->PlayFade(isVisible, 0);
}

}  // namespace hv
