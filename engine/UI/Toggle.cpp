/*
 * Keeps a toggle's state, its check graphic and its group in step. Clicks and setters pass through
 * Set, which updates the toggle, lets the group switch the others off, and then notifies. Toggle
 * and group hold raw pointers to each other, so each destructor clears the other side's link.
 */
#include "engine/UI/Toggle.h"

#include <algorithm>

namespace engine {

// The copy starts outside any group, because the group's list does not hold it.
Toggle::Toggle(const Toggle& other) : Selectable(other), isOn_(other.isOn_) {}

Toggle::~Toggle() {
  if (group_) group_->Unregister(this);
}

void Toggle::SetGraphic(Graphic* g) {
  graphic_ = g;
  ShowGraphic();
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic_.Get()) g->SetEnabled(isOn_);
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (group_ == group) return;
  if (group_) group_->Unregister(this);
  group_ = group;
  if (group_) {
    group_->Register(this);
    // Joining while on makes the newcomer win: if A is on and B joins on, A goes off and its
    // listeners are told.
    if (isOn_) group_->TurnedOn(this, true);
  }
}

void Toggle::Set(bool on, bool notify) {
  if (on == isOn_) return;
  // A group that must keep one toggle on refuses to switch off its last one.
  if (!on && group_ && !group_->allowSwitchOff() && notify) {
    const auto active = group_->ActiveToggles();
    // Only notifying changes, clicks among them, are refused here.
    if (active.size() == 1 && active[0] == this) return;
  }
  isOn_ = on;
  ShowGraphic();
  // The others go off and notify first, so their listeners already see this toggle on.
  if (on && group_) group_->TurnedOn(this, notify);
  if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

ToggleGroup::~ToggleGroup() {
  for (auto* t : toggles_) t->group_ = nullptr;
}

void ToggleGroup::Register(Toggle* t) {
  if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.push_back(t);
}
void ToggleGroup::Unregister(Toggle* t) { std::erase(toggles_, t); }

void ToggleGroup::TurnedOn(Toggle* on, bool notify) {
  // Works on a copy, since a listener may change the group's membership during the loop.
  for (auto* t : std::vector<Toggle*>(toggles_)) {
    if (t != on && t->isOn_) {
      // Written directly rather than through Set, whose last-toggle check and group call are not
      // wanted here.
      t->isOn_ = false;
      t->ShowGraphic();
      if (notify) t->onValueChanged.Invoke(false);
    }
  }
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(), [](Toggle* t) { return t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (auto* t : toggles_) {
    if (t->isOn()) out.push_back(t);
  }
  return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  for (auto* t : std::vector<Toggle*>(toggles_)) {
    if (!t->isOn_) continue;
    // Bypasses Set, so this empties the group even when allowSwitchOff is false.
    t->isOn_ = false;
    t->ShowGraphic();
    if (notify) t->onValueChanged.Invoke(false);
  }
}

}  // namespace engine
