#pragma once
// HomeMenuButtons: the column of tabs of the home panel (Home, AI, Craft). A tap
// selects its tab, a second tap on the selected tab selects None; the selected tab's
// highlight is lit and the selection is published.
//
// ChangeTabMessage: on the global broker, tells the creative world's home content
// which tab to show.

#include "engine/Reactive/Subject.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"

#include <cstdint>
#include <vector>

namespace hv {

class HomeMenuButtons : public engine::Behaviour {
 public:
  enum class TabType : std::int32_t { None = 0, Home = 1, AI = 2, Craft = 3 };
  struct TabData {
    TabType tabType = TabType::None;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Image> image;  // the tab's highlight
  };

  HomeMenuButtons() = default;
  HomeMenuButtons(const HomeMenuButtons& other) : engine::Behaviour(other), tabs_(other.tabs_) {}
  HV_CLONEABLE(HomeMenuButtons)

  void AddTab(TabType type, engine::Button* button, engine::Image* highlight) { tabs_.push_back({type, button, highlight}); }

  engine::Observable<TabType> OnTabSelected() const { return onTabSelected_.AsObservable(); }
  TabType CurrentTabType() const { return currentTabType_; }

 protected:
  void OnStart() override;

 private:
  void Select(TabType tab);
  void Light(TabType tab);

  std::vector<TabData> tabs_;
  TabType currentTabType_ = TabType::None;
  engine::Subject<TabType> onTabSelected_;
};

struct ChangeTabMessage {
  HomeMenuButtons::TabType tabType = HomeMenuButtons::TabType::None;
};

}  // namespace hv
