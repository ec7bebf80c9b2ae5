#pragma once
// DebugDropdown: a pressable caption that opens a list of text options and reports
// the chosen position. The platform's toolkit has no dropdown, so the debug kit
// carries this small one: on a tap it lays out "Dropdown List" (a canvas of its own
// under the dropdown, shaped like the template) and a full-screen "Blocker" under
// the root canvas that closes the list on a tap outside it.
//
//   dropdown->SetOptions({"A", "B"});
//   dropdown->onValueChanged.AddListener([](int index) { Show(index); });
//
// Main thread only.

#include "engine/Reactive/Callbacks.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Label.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Selectable.h"

#include <string>
#include <vector>

namespace hv {

class DebugDropdown : public engine::Selectable, public engine::PointerClickReceiver {
 public:
  const std::vector<std::string>& options() const { return options_; }
  void ClearOptions();
  void SetOptions(std::vector<std::string> options);

  int value() const { return value_; }
  // Clamped to the options; notifies only on a change.
  void SetValue(int index);

  engine::RectTransform* templateRect() const { return template_.Get(); }
  void SetTemplate(engine::RectTransform* rt) { template_ = rt; }
  engine::Label* captionText() const { return caption_.Get(); }
  void SetCaptionText(engine::Label* label);
  engine::Label* itemText() const { return itemText_.Get(); }
  void SetItemText(engine::Label* label) { itemText_ = label; }

  bool IsExpanded() const { return list_.Get() != nullptr; }
  void Show();
  void Hide();

  engine::Callbacks<int> onValueChanged;
  // After a tap has opened the list.
  engine::Callbacks<> onClicked;

  void OnPointerClick(engine::PointerEventData& e) override;

 protected:
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void RefreshCaption();

  std::vector<std::string> options_;
  int value_ = 0;
  engine::Ref<engine::RectTransform> template_;
  engine::Ref<engine::Label> caption_;
  engine::Ref<engine::Label> itemText_;
  engine::Ref<engine::SceneObject> list_;
  engine::Ref<engine::SceneObject> blocker_;
};

}  // namespace hv
