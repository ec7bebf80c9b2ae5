/*
 * Covers two separate widgets: the choice between sprite markup and plain characters in
 * SpriteText, and the line that GuidArrowView draws towards a target. Both tests set up their
 * objects inside a test loop and read the result back from the label or the line renderer.
 */
#include "Core/Services/Widgets/SpriteText.h"

#include "Core/Services/Widgets/GuidArrowView.h"

#include "engine/Core/Testing.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

namespace {

// Builds the markup expected for one character, written out here rather than taken from
// SpriteText::Format, so a change to that format fails the test.
std::string S(const char* c) { return std::string("<sprite name=\"") + c + "\" tint=1>"; }

TEST(SpriteTextTest, MixedModeDrawsOnlyDigitsAndSymbolsOutsideTags) {
  engine::testing::TestLoop loop;
  auto* obj = engine::SceneObject::Create("Price");
  auto* label = obj->AddComponent<engine::Label>();
  auto* text = obj->AddComponent<hv::SpriteText>();
  text->SetText("A1");
  EXPECT_EQ(label->text(), "A1") << "without an atlas the font draws the characters";
  std::vector<std::shared_ptr<engine::Sprite>> glyphs;
  // A and B have glyphs too, so a letter left plain in mixed mode is due to the mode and not to a
  // missing picture.
  for (const char* name : {"0", "1", "2", "3", "5", ".", "%", "-", "\u00D7", "A", "B"}) {
    glyphs.push_back(std::make_shared<engine::Sprite>(name, engine::Rect(0, 0, 1, 1)));
  }
  label->SetSpriteAtlas(std::make_shared<engine::SpriteAtlas>("Digits", glyphs));
  struct Case {
    const char* in;
    std::string out;
  };
  // The cases cover a plain letter before digits, tags around digits, a symbol between letters,
  // and digits inside a tag, which must stay as they are.
  for (const Case& c : {Case{"x1.5", "x" + S("1") + S(".") + S("5")},
                        Case{"<b>10%</b>", "<b>" + S("1") + S("0") + S("%") + "</b>"},
                        Case{"A-B", "A" + S("-") + "B"}, Case{"<color=#12>2\u00D73", "<color=#12>" + S("2") +
                                                                                       S("\u00D7") + S("3")}}) {
    text->SetMixedText(c.in);
    EXPECT_EQ(label->text(), c.out) << c.in;
  }
  // With mixed mode off, letters become sprites as well.
  text->SetText("AB");
  EXPECT_EQ(label->text(), S("A") + S("B"));
  text->isMixedText = true;
  text->SetText("A1");
  EXPECT_EQ(label->text(), "A" + S("1"));
  EXPECT_EQ(text->text(), "A1");
}

TEST(GuidArrowViewTest, PointsTheLineAtTheTargetAndHidesItWhenTooClose) {
  engine::testing::TestLoop loop;
  auto* player = engine::SceneObject::Create("Player");
  player->transform().SetPosition({1, 0, 1});
  auto* arrowObject = engine::SceneObject::Create("Arrow", player);
  auto* line = arrowObject->AddComponent<engine::LineRenderer>();
  auto* arrow = arrowObject->AddComponent<hv::GuidArrowView>();
  arrow->lineRenderer = line;
  engine::testing::RunFrames(1);
  ASSERT_EQ(line->positionCount(), 2);

  auto* target = engine::SceneObject::Create("Target");
  target->transform().SetPosition({4, 0, 5});  // 3, 4 away: distance 5
  // SetPositions is expected to switch the line back on without another SetEnable call.
  arrow->SetEnable(false);
  arrow->SetPositions(&player->transform(), &target->transform());
  EXPECT_TRUE(line->enabled());
  EXPECT_EQ(line->GetPosition(1), engine::Vector3(0, 0.1f, 5));
  // The offset (3, 0, 4) divided by its length 5 gives the direction (0.6, 0, 0.8).
  const engine::Vector3 forward = arrowObject->transform().rotation() * engine::Vector3::Forward();
  EXPECT_NEAR(forward.x, 0.6f, 1e-4);
  EXPECT_NEAR(forward.z, 0.8f, 1e-4);

  // Only 0.00005 from the player along x, near enough for the line to be hidden.
  target->transform().SetPosition({1.00005f, 0, 1});
  arrow->SetPositions(&player->transform(), &target->transform());
  EXPECT_FALSE(line->enabled());
  // A null target must leave the line hidden.
  arrow->SetPositions(&player->transform(), nullptr);
  EXPECT_FALSE(line->enabled());
}

}  // namespace
