/*
 * Checks text measuring, wrapping, automatic sizing, link lookup, sprites and markup parsing
 * against the real default font. The fixture owns a canvas and hangs labels below it. Expected
 * widths are worked out from the font file by FreeTypeWidth, so a label's answer is compared with
 * a second path from string to width and not with fixed numbers. The parser tests need no scene:
 * they turn a string into runs, then compare the visible text, the number of runs and the style of
 * single runs.
 */
#include "engine/UI/Canvas.h"
#include "engine/UI/Label.h"
#include "engine/UI/RichText.h"

#include "engine/Core/Debug.h"
#include "engine/Core/Testing.h"
#include "engine/Scene/SceneObject.h"
#include "engine/Text/Unicode.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

class LabelTest : public ::testing::Test {
 protected:
  // Members are initialised in the order they are declared, so the loop must stay above the
  // canvas, whose initialiser already creates scene objects.
  engine::testing::TestLoop loop;
  SceneObject* canvas = [] {
    auto* o = SceneObject::Create<RectTransform>("Canvas");
    o->AddComponent<Canvas>();
    return o;
  }();

  Label* MakeLabel(std::string text, Vector2 size = {1000, 200}, float fontSize = 32) {
    auto* o = SceneObject::Create<RectTransform>("Label", canvas);
    RectTransform::Of(o)->SetSizeDelta(size);
    auto* l = o->AddComponent<Label>();
    l->SetFontSize(fontSize);
    l->SetText(std::move(text));
    return l;
  }
};

// Advances read straight from FreeType, independently of Font.
float FreeTypeWidth(const std::string& utf8, float size) {
  auto font = Font::Default();
  FT_Library lib;
  EXPECT_EQ(FT_Init_FreeType(&lib), 0);
  FT_Face face;
  EXPECT_EQ(FT_New_Face(lib, font->path().c_str(), font->faceIndex(), &face), 0);
  // The sum stays in whole font units and is scaled once at the end, so no rounding builds up from
  // character to character.
  long units = 0;
  for (char32_t c : Unicode::ToCodePoints(utf8)) {
    // FT_LOAD_NO_SCALE gives advances in font units, which is why no pixel size is set on the face
    // first. Kerning is not added.
    EXPECT_EQ(FT_Load_Char(face, c, FT_LOAD_NO_SCALE), 0);
    units += face->glyph->advance.x;
  }
  // An advance of 1000 units in a face of 1000 units per em comes to 32 at size 32.
  const float width = static_cast<float>(units) * size / static_cast<float>(face->units_per_EM);
  // The face goes before the library, because FT_Done_FreeType also destroys the faces that are
  // still open in it.
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  return width;
}

TEST_F(LabelTest, WidthsComeFromTheFontsRealAdvances) {
  EXPECT_LT(MakeLabel("iiii")->preferredWidth(), MakeLabel("WWWW")->preferredWidth() / 2);
  // Bold text is measured from the bold face, which is wider.
  EXPECT_GT(MakeLabel("<b>WWWW</b>")->preferredWidth(), MakeLabel("WWWW")->preferredWidth());
  EXPECT_EQ(Font::DefaultBold()->styleName(), "Bold");
  const std::string text = "Hello, world";
  // Size 40 differs from the helper's default of 32, so this also covers scaling with the font
  // size.
  EXPECT_NEAR(MakeLabel(text, {1000, 200}, 40)->preferredWidth(), FreeTypeWidth(text, 40), 1e-3);
}

TEST_F(LabelTest, KanjiIsMeasuredFromTheCjkFontNotAsAMissingGlyph) {
  auto font = Font::Default();
  EXPECT_EQ(font->familyName(), "Noto Sans CJK JP");
  EXPECT_TRUE(font->HasGlyph(U'漢'));
  EXPECT_TRUE(font->HasGlyph(U'あ'));
  EXPECT_FALSE(font->HasGlyph(U'\U000F0000'));  // private use: the font has no glyph
  // Full-width ideographs advance one em.
  EXPECT_NEAR(MakeLabel("漢字")->preferredWidth(), 64, 1e-3);
  EXPECT_NEAR(MakeLabel("漢字")->preferredWidth(), FreeTypeWidth("漢字", 32), 1e-3);
}

TEST_F(LabelTest, LongLinesWrapAtTheWidthIntoTheExpectedLineCount) {
  // Two "WWWW" words and the space between fit; a third does not.
  const float word = FreeTypeWidth("WWWW", 32), space = FreeTypeWidth(" ", 32);
  // The extra unit of width keeps rounding from pushing the second word down. Five words then fall
  // as 2 + 2 + 1, which is three lines.
  auto* latin = MakeLabel("WWWW WWWW WWWW WWWW WWWW", {2 * word + space + 1, 500});
  EXPECT_EQ(latin->lineCount(), 3);
  // The space at which the line breaks does not count towards its width: two words and the one
  // space between them remain.
  EXPECT_NEAR(latin->layout().lines[0].width, 2 * word + space, 1e-3);
  EXPECT_NEAR(latin->preferredHeight(), 3 * Font::Default()->LineHeight(32), 1e-3);

  // CJK text breaks between any two characters: 25 ideographs at 10 a line.
  std::string kanji;
  for (int i = 0; i < 25; ++i) kanji += "漢";
  // An ideograph is 32 wide at size 32, so 320.5 holds ten with half a unit to spare, and 25 of
  // them fall as 10 + 10 + 5.
  EXPECT_EQ(MakeLabel(kanji, {320.5f, 500})->lineCount(), 3);

  // A word wider than the line breaks inside; newlines always break; no wrap: one line.
  EXPECT_EQ(MakeLabel("WWWWWWWWWW", {word + 1, 500})->lineCount(), 3);
  // The empty line between the two newlines counts too: "a", "b", "" and "c".
  EXPECT_EQ(MakeLabel("a\nb\n\nc")->lineCount(), 4);
  auto* nowrap = MakeLabel("WWWW WWWW WWWW", {word, 500});
  nowrap->SetWordWrap(false);
  EXPECT_EQ(nowrap->lineCount(), 1);
}

TEST_F(LabelTest, AutoSizePicksTheLargestWholeSizeThatFits) {
  // The box is half a unit wider than the text at size 50. Size 51 would add a fiftieth of the
  // text's width, which is more than that.
  auto* l = MakeLabel("WWWW", {FreeTypeWidth("WWWW", 50) + 0.5f, 200});
  // With wrapping on, the word could break inside, and a larger size might then fit the height.
  l->SetWordWrap(false);
  l->SetAutoSize(true, 10, 80);
  EXPECT_EQ(l->fontSizeUsed(), 50);
  l->SetAutoSize(true, 60, 80);  // nothing fits: the minimum
  EXPECT_EQ(l->fontSizeUsed(), 60);
}

TEST_F(LabelTest, EmptyAndEnormousTextsMeasureWithoutTrouble) {
  auto* empty = MakeLabel("");
  EXPECT_EQ(empty->lineCount(), 0);
  EXPECT_EQ(empty->preferredWidth(), 0);
  std::string huge(200000, 'a');
  // Puts a space after every hundred letters, so there are places to wrap.
  for (size_t i = 100; i < huge.size(); i += 101) huge[i] = ' ';
  // Ends in a bold tag that is never closed and a colour tag without its bracket, so the parser
  // meets the end of the text inside a tag.
  huge += "<b><color=#zz";
  auto* big = MakeLabel(huge, {500, 100});
  EXPECT_GT(big->lineCount(), 100);
  // The preferred width is not limited by the label's own width of 500.
  EXPECT_GT(big->preferredWidth(), 500);
}

// One markup string with the text it should show and the number of runs it should split into. A
// change of style starts a new run, and a sprite is a run of its own.
struct RichCase {
  const char* text;
  const char* visible;
  size_t runs;
};

TEST(RichTextTest, TagsApplyAndUnknownOrUnbalancedTagsShowAsText) {
  const RichCase cases[] = {
      {"plain", "plain", 1},
      {"a<b>bold</b>c", "aboldc", 3},
      {"<color=#FF0000>red</color>", "red", 1},
      {"<size=50%>half</size><size=40>big</size>", "halfbig", 2},
      {"<unknown>x</unknown>", "<unknown>x</unknown>", 1},
      {"</b>x", "</b>x", 1},
      {"<b>never closed", "never closed", 1},
      {"x\n<size=80%><color=#FF6362>+15 bonus", "x\n+15 bonus", 2},
      {"<b><color=red>x</b></color>", "x</b>", 1},
      {"<color=#nothex>x</color>", "<color=#nothex>x</color>", 1},
      {"1 < 2 and 3 > 2", "1 < 2 and 3 > 2", 1},
      {"a <sprite name=coin> b", "a \xEF\xBF\xBC b", 3},
      {"<", "<", 1},
  };
  // In the wrongly nested case, the bold end tag does not match the innermost open tag, colour, so
  // it stays as text while the colour end tag still applies.
  for (const auto& c : cases) {
    auto runs = RichText::Parse(c.text);
    EXPECT_EQ(RichText::VisibleText(runs), c.visible) << c.text;
    EXPECT_EQ(runs.size(), c.runs) << c.text;
  }
  auto runs = RichText::Parse("<link=\"help\"><color=#4CBEE680><b>x</b></color></link><size=20>y</size>");
  // Stops the test here on a wrong count, since the lines below index both runs.
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].link, "help");
  EXPECT_TRUE(runs[0].bold);
  EXPECT_TRUE(runs[0].hasColor);
  // The colour is read as pairs of hex digits with alpha last: 4C is 76, BE is 190, E6 is 230 and
  // 80 is 128.
  EXPECT_EQ(runs[0].color.ToColor8(), Color8(76, 190, 230, 128));
  EXPECT_EQ(runs[1].size, 20);
  EXPECT_TRUE(runs[1].link.empty());
  // The name of a sprite ends at its quote, not at the tag's end, when attributes follow.
  for (const char* tag : {"<sprite name=\"7\" tint=1>", "<sprite name='7' tint=1>", "<sprite name=7 tint=1>"}) {
    auto sprite = RichText::Parse(tag);
    ASSERT_EQ(sprite.size(), 1u) << tag;
    EXPECT_EQ(sprite[0].sprite, "7") << tag;
  }
  // A quote that is never closed makes the whole tag plain text.
  EXPECT_EQ(RichText::VisibleText(RichText::Parse("<sprite name=\"7>")), "<sprite name=\"7>");
}

TEST(RichTextTest, EscapedTextShowsExactlyAsGivenInsideMarkup) {
  for (const char* given : {"<color=red>x</color>", "<b>hi</b> <sprite name=coin>", "<lt>", "a<", "plain"}) {
    const std::string escaped = RichText::Escape(given);
    EXPECT_EQ(RichText::VisibleText(RichText::Parse(escaped)), given) << escaped;
    // Wrapping the escaped text also tests its end: after "a<", the closing colour tag must still
    // be recognised.
    auto runs = RichText::Parse("<color=#00FF00>" + escaped + "</color>");
    ASSERT_EQ(runs.size(), 1u) << escaped;  // one coloured run: nothing of the peer's text became a tag
    EXPECT_TRUE(runs[0].hasColor);
    EXPECT_EQ(RichText::VisibleText(runs), given);
  }
}

TEST_F(LabelTest, TheLinkUnderAScreenPointIsFound) {
  // Canvas centred on the 1080 x 1920 screen; the label's rect is 1000 x 200 around it.
  auto* l = MakeLabel("go <link=\"terms\">WWWW</link> end");
  l->SetAlignment(Alignment::UpperLeft);
  // Screen y grows upwards, so the label's top edge is at 1060 and its left edge at 40.
  // Subtracting from top moves down into the text.
  const float left = 540 - 500, top = 960 + 100;
  const float go = FreeTypeWidth("go ", 32), w = FreeTypeWidth("WWWW", 32);
  EXPECT_EQ(l->GetLinkAt({left + go + w / 2, top - 10}), "terms");
  EXPECT_EQ(l->GetLinkAt({left + go / 2, top - 10}), "");
  EXPECT_EQ(l->GetLinkAt({left + go + w / 2, top - 150}), "");  // below the only line
  l->SetAlignment(Alignment::MiddleCenter);
  const float lineH = Font::Default()->LineHeight(32);
  const float x0 = 540 - l->preferredWidth() / 2;
  // Centred, the line's top lies half a line height above 960, and the point is one unit below it.
  EXPECT_EQ(l->GetLinkAt({x0 + go + w / 2, 960 + lineH / 2 - 1}), "terms");
}

TEST_F(LabelTest, MissingSpriteIsReportedOnceAndShownEmpty) {
  int warnings = 0;
  // Counts just the warnings that name the missing sprite in quotes, so other messages cannot
  // disturb the result.
  const int sink = Debug::AddSink([&](LogLevel level, const std::string& message) {
    if (level == LogLevel::Warning && message.find("\"nope\"") != std::string::npos) ++warnings;
  });
  auto atlas = std::make_shared<SpriteAtlas>(
      "Emoji", std::vector<std::shared_ptr<Sprite>>{std::make_shared<Sprite>("coin", Rect(0, 0, 64, 32))});
  auto* l = MakeLabel("");
  l->SetSpriteAtlas(atlas);
  l->SetText("a<sprite name=nope>b");
  l->SetText("<sprite name=nope> again");
  MakeLabel("")->SetSpriteAtlas(atlas);
  // The sink holds a reference to the local counter, so it has to be removed before the test
  // returns.
  Debug::RemoveSink(sink);
  EXPECT_EQ(warnings, 1);
  l->SetText("a<sprite name=nope>b");
  EXPECT_NEAR(l->preferredWidth(), FreeTypeWidth("ab", 32), 1e-3);
  l->SetText("a<sprite name=coin>b");  // a 2:1 sprite at the line's size
  // The sprite is 64 x 32. Scaled to a height of 32 it adds 64 to the width of the two letters.
  EXPECT_NEAR(l->preferredWidth(), FreeTypeWidth("ab", 32) + 64, 1e-3);
}

}  // namespace
