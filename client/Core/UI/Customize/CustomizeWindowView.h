#pragma once
// CustomizeWindowView: the customise window's three fading panels — the whole window
// and the skin and item tabs. It only switches what shows; the presenter decides.
//
//   view->SetWindow({hv::AvatarType::None, hv::AvatarType::Item});   // item tab in, skin tab out
//
// Main thread only.

#include "Core/Records/Avatar/PlayerAvatarAddress.h"
#include "Core/Services/Widgets/EasyFadeUIView.h"

#include "engine/Reactive/Observable.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

namespace hv {

class CustomizeWindowView : public engine::Behaviour {
 public:
  CustomizeWindowView() = default;
  CustomizeWindowView(const CustomizeWindowView& other)
      : engine::Behaviour(other), root_(other.root_), skinTab_(other.skinTab_), itemTab_(other.itemTab_) {}
  HV_CLONEABLE(CustomizeWindowView)

  // Fades each tab in when it is the current one and out otherwise, at once; an
  // unchanged pair fades nothing.
  void SetWindow(const engine::ValuePair<AvatarType>& previousAndCurrent);
  void SetRootActive(bool active);

  /* TEMPLATE PARTS */
  void SetPanels(EasyFadeUIView* root, EasyFadeUIView* skinTab, EasyFadeUIView* itemTab) {
    root_ = root;
    skinTab_ = skinTab;
    itemTab_ = itemTab;
  }
  EasyFadeUIView* skinTab() const { return skinTab_.Get(); }
  EasyFadeUIView* itemTab() const { return itemTab_.Get(); }

 private:
  engine::Ref<EasyFadeUIView> root_;
  engine::Ref<EasyFadeUIView> skinTab_;
  engine::Ref<EasyFadeUIView> itemTab_;
};

}  // namespace hv
