#pragma once
// UIDebugMessageBox: a title over a scrolling text, shown in a debug popup.

#include "Base/DebugMenu/UIDebugBuilder.h"

#include <string>

namespace hv {

class UIDebugMessageBox : public UIDebugElement {
 public:
  UIDebugText* TitleText = nullptr;
  UIDebugScrollView* ScrollView = nullptr;
  UIDebugText* MessageText = nullptr;

 protected:
  void OnCreate() override;
};

class UIDebugMessageBoxBuilder : public UIDebugBuilder<UIDebugMessageBox> {
 public:
  UIDebugMessageBoxBuilder(std::string title, std::string message)
      : title_(std::move(title)), message_(std::move(message)) {}
  using UIDebugBuilder::Build;
  UIDebugMessageBox* Build(engine::Component* parent) override;

 private:
  std::string title_;
  std::string message_;
};

}  // namespace hv
