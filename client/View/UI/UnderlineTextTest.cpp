/*
 * Checks UnderlineText in a small scene, with a label and an image under one parent. The single
 * test runs in order, each step building on the last: activation, placement, a longer text, an
 * inactive label, and no underline.
 */
#include "View/UI/UnderlineText.h"

#include "engine/Core/Testing.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"

#include <gtest/gtest.h>

namespace {

TEST(UnderlineTextTest, UnderlineSpansTheTextUnderItsBottomEdgeInTheLabelsColour) {
  engine::testing::TestLoop loop;
  auto* parent = engine::SceneObject::Create<engine::RectTransform>("Parent");
  auto* lineObject = engine::SceneObject::Create<engine::RectTransform>("Line", parent);
  auto* line = lineObject->AddComponent<engine::Image>();
  // The width of 10 is to be overwritten by the text's, while the height of 3 must survive.
  engine::RectTransform::Of(lineObject)->SetSizeDelta({10, 3});

  auto* labelObject = engine::SceneObject::Create<engine::RectTransform>("Link", parent);
  // Inactive before the component is added, so that the link style is applied only at the
  // activation below.
  labelObject->SetActive(false);
  auto* label = labelObject->AddComponent<hv::UnderlineText>();
  label->SetColor(engine::Color::Red());
  label->SetFontSize(12);
  label->underlineGraphic = line;
  label->underlineSpace = 4;
  labelObject->SetActive(true);  // comes to life: the link style replaces what was set
  EXPECT_EQ(label->color(), engine::Color::Blue());
  EXPECT_EQ(label->fontSize(), 32.f);
  EXPECT_NE(labelObject->GetComponent<engine::ContentSizeFitter>(), nullptr);

  auto& rt = *engine::RectTransform::Of(labelObject);
  // Set before the text, because the text change is what places the underline from the label's
  // position.
  rt.SetAnchoredPosition({20, 30});
  label->SetText("Terms");
  const float w = label->preferredWidth();
  const float h = label->preferredHeight();
  ASSERT_GT(w, 0.f);
  auto& lineRect = *engine::RectTransform::Of(lineObject);
  EXPECT_FLOAT_EQ(lineRect.sizeDelta().x, w);
  EXPECT_FLOAT_EQ(label->UnderlineSize(), 3.f);
  // Half of h is the distance from the centred pivot to the bottom edge; 4 is underlineSpace.
  EXPECT_FLOAT_EQ(lineRect.localPosition().y, 30.f - 0.5f * h - 4.f);
  EXPECT_FLOAT_EQ(lineRect.localPosition().x, 20.f);
  EXPECT_EQ(line->color(), engine::Color::Blue());

  label->SetText("Terms of use");
  EXPECT_FLOAT_EQ(lineRect.sizeDelta().x, label->preferredWidth());
  EXPECT_GT(label->preferredWidth(), w);

  labelObject->SetActive(false);
  label->SetText("x");
  EXPECT_NE(lineRect.sizeDelta().x, label->preferredWidth());  // inactive: left as it was

  label->underlineGraphic = nullptr;
  EXPECT_EQ(label->UnderlineSize(), 0.f);
}

}  // namespace
