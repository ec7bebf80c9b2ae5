#pragma once
// ItemCustomizeView: the item tab's tool bar: four tool toggles (bone, position,
// rotation, scale; normally one toggle group) and the reset button. It reports the
// chosen tool; with the toggles in one group, switching reports the old tool off
// (None) before the new one on, so the last value is the new tool.

#include "Core/Services/Widgets/EasyFadeUIView.h"

#include "engine/Reactive/ReactiveProperty.h"
#include "engine/Reactive/Subject.h"
#include "engine/Reactive/Unit.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"
#include "engine/UI/Toggle.h"

#include <cstdint>
#include <optional>

namespace hv {

class ItemCustomizeView : public engine::Behaviour {
 public:
  enum class ToggleType : int32_t { None = 0, Bone = 1, Position = 2, Rotation = 3, Scale = 4 };

  struct Parts {
    EasyFadeUIView* toolBarUIView = nullptr;
    engine::Toggle* boneToggle = nullptr;
    engine::Toggle* positionToggle = nullptr;
    engine::Toggle* rotationToggle = nullptr;
    engine::Toggle* scaleToggle = nullptr;
    engine::Button* resetButton = nullptr;
  };
  explicit ItemCustomizeView(Parts parts);

  engine::ReadOnlyReactiveProperty<ToggleType> OnToggleChanged() const { return onToggleChanged_.AsReadOnly(); }
  engine::Observable<engine::Unit> OnResetButtonClicked() const { return onResetButtonClicked_.AsObservable(); }
  void SetToolBarVisible(bool isVisible);

 protected:
  void OnStart() override;

 private:
  void Listen(engine::Toggle* toggle, ToggleType onType);

  engine::Ref<EasyFadeUIView> toolBarUIView_;
  engine::Ref<engine::Toggle> boneToggle_, positionToggle_, rotationToggle_, scaleToggle_;
  engine::Ref<engine::Button> resetButton_;
  engine::ReactiveProperty<ToggleType> onToggleChanged_{ToggleType::Bone};
  engine::Subject<engine::Unit> onResetButtonClicked_;
  std::optional<bool> toolBarVisible_;
};

}  // namespace hv
