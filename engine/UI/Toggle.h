#pragma once
// Toggle and ToggleGroup: an on/off control, and a set of toggles of which at most
// one is on (exactly one unless switching off is allowed).
//
//   auto* toggle = obj->AddComponent<engine::Toggle>();
//   toggle->onValueChanged.AddListener([](bool on) { Apply(on); });
//   toggle->SetIsOn(true);                 // notifies
//   toggle->SetIsOnWithoutNotify(false);   // does not
//   toggle->SetGroup(group);               // turning it on turns the others off
//
// onValueChanged fires only on a real change, after the state (and the check
// graphic, shown only while on) is updated. Main thread only.

#include "engine/Reactive/Callbacks.h"
#include "engine/UI/Selectable.h"

#include <vector>

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public PointerClickReceiver {
 public:
  Toggle() = default;
  Toggle(const Toggle& other);
  HV_CLONEABLE(Toggle)
  ~Toggle() override;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }
  // The check mark or fill shown while on.
  Graphic* graphic() const { return graphic_.Get(); }
  void SetGraphic(Graphic* g);
  ToggleGroup* group() const { return group_; }
  void SetGroup(ToggleGroup* group);

  Callbacks<bool> onValueChanged;
  void OnPointerClick(PointerEventData& e) override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void ShowGraphic();
  bool isOn_ = false;
  Ref<Graphic> graphic_;
  ToggleGroup* group_ = nullptr;  // the group unregisters its toggles when it goes
};

class ToggleGroup : public Behaviour {
 public:
  ToggleGroup() = default;
  ToggleGroup(const ToggleGroup&) : Behaviour() {}
  HV_CLONEABLE(ToggleGroup)
  ~ToggleGroup() override;

  bool allowSwitchOff() const { return allowSwitchOff_; }
  void SetAllowSwitchOff(bool on) { allowSwitchOff_ = on; }
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  const std::vector<Toggle*>& toggles() const { return toggles_; }
  void SetAllTogglesOff(bool notify = true);

 private:
  friend class Toggle;
  void Register(Toggle* t);
  void Unregister(Toggle* t);
  void TurnedOn(Toggle* t, bool notify);
  std::vector<Toggle*> toggles_;
  bool allowSwitchOff_ = false;
};

}  // namespace engine
