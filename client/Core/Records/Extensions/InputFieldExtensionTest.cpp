#include "Core/Records/Extensions/InputFieldExtension.h"

#include "engine/Core/Testing.h"
#include "engine/Input/Input.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"
#include "engine/UI/UiTestDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::InputField;
using hv::InputFieldExtension;

class InputFieldExtensionTest : public ::testing::Test {
 protected:
  void TearDown() override { engine::Input::State().SetCompositionString(""); }

  InputFieldExtension* Make(InputField::LineType lineType) {
    auto* o = engine::SceneObject::Create<engine::RectTransform>("Field", canvas);
    engine::RectTransform::Of(o)->SetSizeDelta({400, 100});
    o->AddComponent<engine::Image>();
    auto* field = o->AddComponent<InputFieldExtension>();
    label = engine::SceneObject::Create<engine::RectTransform>("Text", o)->AddComponent<engine::Label>();
    label->SetHorizontalOverflow(engine::Label::HorizontalOverflow::Overflow);
    field->SetTextComponent(label);
    field->SetLineType(lineType);
    field->onSubmit.AddListener([this](const std::string& text) { submitted.push_back(text); });
    return field;
  }

  engine::testing::TestLoop loop;
  engine::UiTestDriver ui;
  engine::SceneObject* canvas = [] {
    auto* o = engine::SceneObject::Create<engine::RectTransform>("Canvas");
    o->AddComponent<engine::Canvas>();
    o->AddComponent<engine::CanvasRaycaster>();
    return o;
  }();
  engine::Label* label = nullptr;
  std::vector<std::string> submitted;
};

TEST_F(InputFieldExtensionTest, SubmitsOnlyOutsideNewlineFieldsAndWithNoCompositionOpen) {
  struct Case {
    InputField::LineType lineType;
    const char* composition;
    bool submits;
  };
  const Case cases[] = {
      {InputField::LineType::SingleLine, "", true},
      {InputField::LineType::MultiLineSubmit, "", true},
      {InputField::LineType::SingleLine, "にほ", false},
      {InputField::LineType::MultiLineSubmit, "にほ", false},
      {InputField::LineType::MultiLineNewline, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.lineType) << " '" << c.composition << "'");
    submitted.clear();
    auto* field = Make(c.lineType);
    ui.Type(&field->object(), "hi");
    engine::Input::State().SetCompositionString(c.composition);
    engine::testing::RunFrames(1);
    ui.PressReturn();
    field->OnSubmit();  // the submit event itself, as the event system sends it
    EXPECT_EQ(submitted.empty(), !c.submits);
    EXPECT_EQ(field->isFocused(), !c.submits) << "an ignored submit keeps the field editing";
    engine::Input::State().SetCompositionString("");
    engine::Destroy(&field->object());
    engine::testing::RunFrames(1);
  }
}

TEST_F(InputFieldExtensionTest, AClosedCompositionLetsTheNextReturnSubmit) {
  auto* field = Make(InputField::LineType::SingleLine);
  ui.Type(&field->object(), "hi");
  engine::Input::State().SetCompositionString("か");
  engine::testing::RunFrames(1);
  ui.PressReturn();
  EXPECT_TRUE(submitted.empty());
  engine::Input::State().SetCompositionString("");
  engine::testing::RunFrames(1);
  ui.PressReturn();
  EXPECT_EQ(submitted, std::vector<std::string>{"hi"});
}

TEST_F(InputFieldExtensionTest, APointerDownDoesNotPressYetAClickStillStartsEditing) {
  auto* field = Make(InputField::LineType::SingleLine);
  auto& in = engine::Input::State();
  in.BeginTouch(0, ui.ScreenCenter(&field->object()));
  engine::testing::RunFrames(1);
  EXPECT_FALSE(field->IsPressed());
  in.EndTouch(0);
  engine::testing::RunFrames(2);
  EXPECT_TRUE(field->isFocused());
}

TEST_F(InputFieldExtensionTest, MultiLineFieldsWrapTheirTextAndSingleLineOnesAreLeftAlone) {
  Make(InputField::LineType::SingleLine);
  engine::Label* single = label;
  Make(InputField::LineType::MultiLineNewline);
  engine::Label* multi = label;
  engine::testing::RunFrames(1);
  EXPECT_EQ(single->horizontalOverflow(), engine::Label::HorizontalOverflow::Overflow);
  EXPECT_EQ(multi->horizontalOverflow(), engine::Label::HorizontalOverflow::Wrap);
}

}  // namespace
