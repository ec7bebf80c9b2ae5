#pragma once
// ShopDescriptionDialog: an item's description — a title, a scrolling description whose
// area grows with its text up to a cap, and, for an item sold in a package, the package
// group whose button decides true (to the package) and closes. The close button only
// closes.
//
//   description->OnDecidedAsObservable().Subscribe([](bool) { OpenPackage(); });
//   description->Show(title, text, item.includes_size() > 0);
//
// Main thread only.

#include "View/UI/DecisionDialog.h"
#include "View/UI/ScrollableMessage.h"

#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"
#include "engine/UI/Label.h"

#include <string>

namespace hv {

class ShopDescriptionDialog : public DecisionDialog {
 public:
  // How much the description area may grow beyond its authored height before it scrolls.
  static constexpr float DescriptionGrowth = 200.f;

  void Show(const std::string& title, const std::string& description, bool showPackage);
  using DecisionDialog::Show;

  /* TEMPLATE PARTS */
  void SetParts(engine::Label* title, ScrollableMessage* description, engine::SceneObject* packageGroup,
                engine::Button* packageButton) {
    title_ = title;
    description_ = description;
    packageGroup_ = packageGroup;
    packageButton_ = packageButton;
  }
  engine::Label* TitleLabel() const { return title_.Get(); }
  ScrollableMessage* Description() const { return description_.Get(); }
  engine::SceneObject* PackageGroup() const { return packageGroup_.Get(); }

  static engine::SceneObject* BuildTemplate(engine::SceneObject* parent);

 protected:
  void OnStart() override;

 private:
  engine::Ref<engine::Label> title_;
  engine::Ref<ScrollableMessage> description_;
  engine::Ref<engine::SceneObject> packageGroup_;
  engine::Ref<engine::Button> packageButton_;
};

}  // namespace hv
