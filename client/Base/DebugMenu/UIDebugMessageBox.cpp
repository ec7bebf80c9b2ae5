/*
 * Builds a message panel with a title above a scroll view that holds the message text. OnCreate
 * fixes the panel's size and layout, and the builder then adds the children and derives the
 * message width from that size.
 */
#include "Base/DebugMenu/UIDebugMessageBox.h"

#include "Base/DebugMenu/UIDebugTextStyleExtensions.h"

namespace hv {

void UIDebugMessageBox::OnCreate() {
  UIDebugElement::OnCreate();
  auto* layout = object().AddComponent<engine::VerticalLayoutGroup>();
  auto* image = object().AddComponent<engine::Image>();
  rt->SetSizeDelta({900, 900});
  image->SetType(engine::Image::Type::Sliced);
  // The blank panel lets taps through to the veil, which closes the box.
  image->SetRaycastTarget(false);
  // Passes the current width setting back unchanged and turns off only the height control, so
  // children keep their own heights.
  layout->SetChildControlSize(layout->childControlWidth(), false);
  layout->SetChildAlignment(engine::Alignment::UpperCenter);
}

UIDebugMessageBox* UIDebugMessageBoxBuilder::Build(engine::Component* parent) {
  auto* box = AddUI<UIDebugMessageBox>("MessageBox", parent);
  box->TitleText = AddUI<UIDebugText>("Text", box);
  UIDebugTextStyleExtensions::ApplyMessageBoxTitleStyle(*box->TitleText);
  box->TitleText->SetText(title_);
  box->ScrollView = UIDebugScrollViewBuilder().Build(box);
  box->MessageText = AddUI<UIDebugText>("Message", box->ScrollView->Content);
  UIDebugTextStyleExtensions::ApplyMessageBoxMessageStyle(*box->MessageText);
  box->MessageText->SetText(message_);
  auto& messageObject = box->MessageText->object();
  auto* fitter = messageObject.AddComponent<engine::ContentSizeFitter>();
  fitter->SetHorizontalFit(engine::FitMode::PreferredSize);
  fitter->SetVerticalFit(engine::FitMode::PreferredSize);
  auto* element = messageObject.AddComponent<engine::LayoutElement>();
  // The panel is 900 wide after OnCreate, so this gives 900 * 0.9 = 810. It is worked out once and
  // does not follow a later resize.
  const float width = box->RectTransform().sizeDelta().x * 0.9f;
  element->SetMinWidth(width);
  element->SetPreferredWidth(width);
  return box;
}

}  // namespace hv
