// The page bridge's vocabulary: how a page's text reads as a command, the records the
// app answers with, the safe-area fractions and the battle page's JSON.

#include "Core/Records/Server/ApiParameter.h"
#include "Core/Services/WebView/BattleActionMessage.h"
#include "Core/Services/WebView/WebViewCommandLine.h"
#include "Core/Services/WebView/WebViewRecords.h"

#include "Base/ServiceLocatorTestScope.h"

#include <gtest/gtest.h>

#include <string>

namespace hv {
namespace {

using T = WebViewReceiveCommandType;

// The marks around a segment, two characters each. They have to match SegmentOpen and SegmentClose
// of WebViewCommandLine, or the segment cases below would read as plain text.
const std::string kOpen = "\u2308\uFE38";
const std::string kClose = "\uFE37\u230B";

// Blanks outside a segment only separate pieces, so "prize   gold  100" gives "gold 100", while
// blanks inside a segment are kept as they are.
TEST(WebViewCommandLineTest, ReadsWordsSegmentsAndBlanksAsThePageMeantThem) {
  struct Case {
    std::string text;
    std::optional<T> type;  // none: the text is ignored
    std::string argument;
  };
  // In the case with a typed placeholder and a segment "x y", the typed one takes the segment; the
  // one standing for the real segment then finds none left, and the joining blank remains, hence
  // "x y " with a blank at its end. Only a blank separates pieces: a tab stays in the argument,
  // and a line feed stays in the word, which makes "request-env\n" unknown.
  const Case cases[] = {
      {"prize   gold  100", T::Prize, "gold 100"},
      {"  get-basic-info  ", T::GetBasicInfo, ""},
      {"get-basic-info and more words", T::GetBasicInfo, "and more words"},
      {"change-area " + kOpen + "two  blanks" + kClose, T::ChangeArea, "two  blanks"},
      {"battle-action {\"a\":  \"x  y\"}", T::BattleAction, "{\"a\": \"x y\"}"},
      {"battle-action " + kOpen + "{\"a\":  \"x  y\"}" + kClose, T::BattleAction, "{\"a\":  \"x  y\"}"},
      {"change-area " + kOpen + kClose, T::ChangeArea, ""},
      {"prize " + kOpen + "a b" + kClose + " " + kOpen + "c  d" + kClose, T::Prize, "a b c  d"},
      // The placeholder typed by the page takes the next segment, or nothing.
      {"prize !!ovra_regax_replace", T::Prize, ""},
      {"prize !!ovra_regax_replace " + kOpen + "x y" + kClose, T::Prize, "x y "},
      // A segment never spans a line feed; an opening without a close is plain text.
      {"prize " + kOpen + "a\nb" + kClose, T::Prize, kOpen + "a\nb" + kClose},
      {"prize " + kOpen + "a b", T::Prize, kOpen + "a b"},
      {"prize a\tb", T::Prize, "a\tb"},
      {"request-env\n", T::None, ""},
      {"Request-Env", T::None, ""},
      {"open-new-webview", T::OpenNewWebView, ""},
      {"", std::nullopt, ""},
      {"     ", std::nullopt, ""},
  };
  for (const Case& c : cases) {
    auto line = WebViewCommandLine::Read(c.text);
    // ASSERT, not EXPECT: the lines below read *c.type, which must hold a value whenever a line
    // was read.
    ASSERT_EQ(line.has_value(), c.type.has_value()) << c.text;
    if (!line) continue;
    EXPECT_EQ(line->type, *c.type) << c.text;
    EXPECT_EQ(line->argument, c.argument) << c.text;
  }
}

// Pins the number behind each command word, so reordering the enum fails here. Unknown words give
// -1, and "prizes" shows that a word must match whole, not just by its beginning.
TEST(WebViewCommandLineTest, EveryCommandWordHasItsValueAndNothingElseMatches) {
  const std::pair<std::string_view, int> words[] = {
      {"open-dorovare-dialog", 0}, {"play-tap-sound", 1},  {"get-ads-status", 2},   {"play-ad", 3},
      {"display-ui", 4},           {"open-new-webview", 6}, {"close-new-webview", 7}, {"request-safe-area", 8},
      {"request-env", 9},          {"clicked-link", 10},    {"get-basic-info", 11},   {"change-area", 12},
      {"battle-action", 13},       {"initialized-webpage", 14}, {"prize", 15}, {"show-prize-display-response", 16},
      {"reload-cube-list", 17},    {"prizes", -1},          {"", -1},
  };
  for (const auto& [word, value] : words) {
    EXPECT_EQ(static_cast<int>(WebViewReceiveCommand::GetType(word)), value) << word;
  }
  // A JSON report counts as console output even when its data looks like a command; the bare word
  // logType does not.
  EXPECT_TRUE(WebViewCommandLine::IsConsoleReport(R"({"logType":"console.log","data":"change-area x"})"));
  EXPECT_FALSE(WebViewCommandLine::IsConsoleReport("logType change-area"));
}

// The answers are compared as whole texts, so the order of the keys counts as much as their
// values. The empty answer has to be checked before the SetValue calls fill the parameters.
TEST(WebViewRecordsTest, AnswersAreTypeThenDataWithTheirKeysInOrder) {
  testing::ServiceLocatorTestScope services;
  EXPECT_EQ(WebViewBasicInfoData::GetBasicInfoData().ToJson(),
            R"({"type":"basic-info","data":{"atoken":"","bundleId":"","platform":"","version":""}})")
      << "no token yet: the empty text";
  // The quote inside the token checks that values are escaped in the JSON.
  ApiParameter::SetValue(ApiParameter::AtokenKey, "tok\"en");
  ApiParameter::SetValue(ApiParameter::BundleIdKey, "app.id");
  ApiParameter::SetValue(ApiParameter::PlatformKey, "linux");
  ApiParameter::SetValue(ApiParameter::VersionKey, "1.2.3");
  const SendBasicInfoData info = WebViewBasicInfoData::GetBasicInfoData();
  EXPECT_EQ(info.ToJson(),
            R"({"type":"basic-info","data":{"atoken":"tok\"en","bundleId":"app.id","platform":"linux","version":"1.2.3"}})");
  EXPECT_EQ(info.ToJsonWithoutToken(),
            R"({"type":"basic-info","data":{"bundleId":"app.id","platform":"linux","version":"1.2.3"}})");
  // The extra parentheses keep the macro from splitting its arguments at the commas inside the
  // braces.
  EXPECT_EQ((CommonSendData{"env", "dev"}.ToJson()), R"({"type":"env","data":"dev"})");
  // 0.25, 0.5 and 0.125 are exact in binary, so they print without rounding digits and can be
  // compared as text.
  EXPECT_EQ((SendSafeAreaData{{0.25f, 0.5f, 0, 0.125f}}.ToJson()),
            R"({"type":"safe-area","data":{"left":0.25,"right":0.5,"top":0.0,"bottom":0.125}})");
}

TEST(WebViewRecordsTest, SafeAreaIsTheInsetsAsFractionsOfTheScreen) {
  struct Case {
    float x, y, w, h, screenW, screenH;
    SafeAreaData expected;
  };
  // In the third case the area starts at 40 and is 600 high on a screen of 700, which leaves 40
  // below and 700 - 640 = 60 above. The last case has a screen of size zero, which must give zeros
  // rather than a division by zero.
  const Case cases[] = {
      {0, 0, 1280, 720, 1280, 720, {0, 0, 0, 0}},
      {100, 0, 1080, 720, 1280, 720, {100.f / 1280, 100.f / 1280, 0, 0}},
      {0, 40, 1000, 600, 1000, 700, {0, 0, 60.f / 700, 40.f / 700}},
      {0, 0, 0, 0, 0, 0, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const SafeAreaData d = WebViewSafeAreaModel::Measure(c.x, c.y, c.w, c.h, c.screenW, c.screenH);
    EXPECT_FLOAT_EQ(d.left, c.expected.left);
    EXPECT_FLOAT_EQ(d.right, c.expected.right);
    EXPECT_FLOAT_EQ(d.top, c.expected.top);
    EXPECT_FLOAT_EQ(d.bottom, c.expected.bottom);
  }
}

// An empty text is accepted and gives a message with defaults, while a text that is not the
// expected JSON gives none.
TEST(BattleActionMessageTest, KeysLeftOutKeepTheirDefaultsAndWrongJsonGivesNone) {
  auto full = BattleActionMessage::FromJson(R"({"action":"start","stageGroupId":4,"stageId":9,"playBGM":false})");
  ASSERT_TRUE(full);
  EXPECT_EQ(full->action, "start");
  EXPECT_EQ(full->stageGroupId, 4);
  EXPECT_EQ(full->stageId, 9);
  EXPECT_FALSE(full->playBGM);
  auto partial = BattleActionMessage::FromJson(R"({"action":"retreat"})");
  ASSERT_TRUE(partial);
  EXPECT_TRUE(partial->playBGM);
  EXPECT_EQ(partial->stageId, 0);
  auto empty = BattleActionMessage::FromJson("");
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->action, "");
  // In turn: no JSON, an array instead of an object, a number written as text, a number beyond the
  // 32-bit range, and a number where a boolean belongs.
  for (const char* bad : {"not json", "[1]", R"({"stageId":"3"})", R"({"stageId":99999999999})", R"({"playBGM":1})"}) {
    EXPECT_FALSE(BattleActionMessage::FromJson(bad)) << bad;
  }
}

}  // namespace
}  // namespace hv
