#pragma once
// ShopDialog: the avatar shop's dialog. For now the shell its tabs will fill: it opens
// on FirstTabType, which whoever opens it sets before showing it, shows which tab that
// is and closes with its close button.
//
//   auto opening = hv::QKShopDialog::OpenShopDialog(dialogs, "gem", ct);   // loads, sets the tab, shows
//
// Main thread only.

#include "View/UI/Dialog.h"

#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"
#include "engine/UI/Label.h"

#include <string>

namespace hv {

class ShopDialog : public Dialog {
 public:
  // The type of the tab to open first ("gem", "avatar", …); empty: the first tab.
  std::string FirstTabType;

  void Show() override;
  using Dialog::Show;
  // The tab shown.
  const std::string& CurrentTabType() const { return currentTabType_; }

  /* TEMPLATE PARTS */
  void SetParts(engine::Label* tabLabel, engine::Button* closeButton) {
    tabLabel_ = tabLabel;
    closeButton_ = closeButton;
  }

  static engine::SceneObject* BuildTemplate(engine::SceneObject* parent);

 protected:
  void OnStart() override;

 private:
  engine::Ref<engine::Label> tabLabel_;
  engine::Ref<engine::Button> closeButton_;
  std::string currentTabType_;
};

}  // namespace hv
