#pragma once
// ActionGimmickManager: the world action button's content and visibility, set by a
// gimmick that offers an action (a chair) and followed by the action-button view.
//
//   auto* actions = hv::ServiceLocator::Get<hv::ActionGimmickManager>();
//   actions->SetActionButtonEnabled(true);
//   actions->SetActionButtonData(std::make_shared<hv::ActionButtonData>("Sit", [this] { Sit(); }));
//
// Main thread only.

#include "Base/ServiceLocator.h"

#include "engine/Reactive/Observable.h"
#include "engine/Reactive/ReactiveProperty.h"

#include <functional>
#include <memory>
#include <string>

namespace hv {

struct ActionButtonData {
  ActionButtonData(std::string text, std::function<void()> action) : Text(std::move(text)), Action(std::move(action)) {}
  const std::string Text;
  // Run when the button is pressed; may be empty.
  const std::function<void()> Action;
};

class ActionGimmickManager : public Service<ActionGimmickManager> {
 public:
  using Data = std::shared_ptr<const ActionButtonData>;

  // Every assignment of another record (by identity) is delivered, none included.
  engine::Observable<Data> OnActionButtonDataChanged() const { return data_.AsReadOnly(); }
  engine::Observable<bool> OnActionButtonEnabledChanged() const { return enabled_.AsReadOnly(); }
  const Data& CurrentActionButtonData() const { return data_.Value(); }
  bool IsActionButtonEnabled() const { return enabled_.Value(); }

  void SetActionButtonData(Data data) { data_.SetValue(std::move(data)); }
  void SetActionButtonEnabled(bool isEnabled) { enabled_.SetValue(isEnabled); }

 private:
  engine::ReactiveProperty<Data> data_{std::make_shared<const hv::ActionButtonData>("", nullptr),
                                       [](const Data& a, const Data& b) { return a == b; }};
  engine::ReactiveProperty<bool> enabled_{false};
};

}  // namespace hv
