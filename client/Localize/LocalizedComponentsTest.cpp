/*
 * Checks the localised components against the bound services, with language tables read from
 * packaged files in the temporary directory. Install publishes a language through a finished load,
 * and Make builds an object holding a plain label and the injected component under test. Running
 * one frame lets OnStart run, which shows the first content and subscribes to language changes.
 * Tests that skip the frame call setters, updates or static functions directly.
 */
#include "Localize/LocalizeTestSupport.h"

#include "Base/TemplateLifetimeScope.h"

#include "Localize/LocalizedButtonImage.h"
#include "Localize/LocalizedImage.h"
#include "Localize/LocalizedRawText.h"
#include "Localize/LocalizedText.h"
#include "Localize/MiddleTruncate.h"

#include "engine/Scene/SceneObject.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"

#include <filesystem>
#include <fstream>

namespace hv::testing {
namespace {

using L = LanguageType;
using engine::testing::RunFrames;

std::shared_ptr<engine::Sprite> MakeSprite(const std::string& name) {
  return std::make_shared<engine::Sprite>(name, engine::Rect{0, 0, 4, 4});
}

class LocalizedComponentsTest : public LocalizeFixture {
 protected:
  // Installs a table through the packaged files, which load without the network.
  void Install(L lang, const std::string& entries) {
    const auto folder = dir.path() / "packaged" / "lang";
    std::filesystem::create_directories(folder);
    // A throwaway first line comes before the entries, as in the store's files.
    std::ofstream(folder / LanguageService::GetLanguageCode(lang)) << "// table\n" << entries;
    LocalizeSettings::SetPackagedDataPath(dir.path() / "packaged");
    auto load = Localization().LoadLocalizedTextAsync(lang);
    // The load has to be finished at this point, since no frame is run to wait for it.
    ASSERT_TRUE(load.IsCompleted());
    ASSERT_FALSE(load.IsFaulted());
  }
  template <class T>
  T* Make(engine::Label** label = nullptr) {
    auto* o = engine::SceneObject::Create<engine::RectTransform>("Widget");
    // The label must be there, and marked plain, before T is added: OnCreate looks for it, and
    // LocalizedText picks its slot by richText().
    auto* l = o->AddComponent<engine::Label>();
    l->SetRichText(false);
    if (label) *label = l;
    return TemplateLifetimeScope::Inject(o->AddComponent<T>());
  }
};

TEST_F(LocalizedComponentsTest, TextShowsTheKeysTextWithParametersAndFollowsEachInstalledLanguage) {
  Install(L::ENGLISH, "GEM=${count} of [maxCount] gems");
  engine::Label* label = nullptr;
  auto* text = Make<LocalizedText>(&label);
  text->SetKey("GEM");
  text->SetParams({{"count", "3"}, {"maxCount", "10"}});
  // OnStart subscribes to language changes, so without this frame the Korean install below would
  // not reach the label.
  RunFrames(1);
  EXPECT_EQ(label->text(), "3 of 10 gems");

  Install(L::KOREAN, "GEM=[count]/[maxCount]");
  EXPECT_EQ(label->text(), "3/10");
  text->SetKey("MISSING");
  EXPECT_EQ(label->text(), "MISSING") << "a missing key shows itself";
  // SetPrefix stores without a refresh; the SetKey after it brings the prefix to the label.
  text->SetPrefix("> ");
  text->SetKey("");
  EXPECT_EQ(label->text(), "> ") << "an empty key without an entry shows only the prefix";
}

TEST_F(LocalizedComponentsTest, EmptyParameterUpdatesChangeNothing) {
  engine::Label* label = nullptr;
  auto* text = Make<LocalizedText>(&label);
  text->SetKey("K");
  // Written past the component as a marker: a refresh would put the key's text back over it.
  label->SetText("kept");
  text->SetParams({});
  text->SetParam("", "x");
  EXPECT_EQ(label->text(), "kept");
  EXPECT_TRUE(text->Values().empty());
}

TEST_F(LocalizedComponentsTest, BracketParametersGoLongestNameFirst) {
  struct Case {
    std::string source;
    LocalizedText::Parameters parameters;
    std::string expected;
  };
  // A parameter without a matching bracket changes nothing. In the fourth case ab is tried before
  // the text holds [ab], so the [ab] that a brings in stays. A hyphen is not a word character, so
  // [a-b] alone does not open the bracket pass, but [c] beside it does, and the pass then replaces
  // both by plain search.
  const Case cases[] = {
      {"[count] ${count}", {{"count", "3"}}, "3 3"},
      {"[count] [other]", {{"maxCount", "1"}}, "[count] [other]"},
      {"[ab]", {{"ab", "[a]"}, {"a", "x"}}, "x"},  // ab first, then its [a] is filled
      {"[a]", {{"a", "[ab]"}, {"ab", "x"}}, "[ab]"},
      {"[a-b]", {{"a-b", "x"}}, "[a-b]"},           // no word-only bracket: left as written
      {"[a-b] [c]", {{"a-b", "x"}, {"c", "y"}}, "x y"},
      {"${a}", {{"a", ""}}, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LocalizedText::ReplacePlaceholders(c.source, c.parameters), c.expected) << c.source;
  }
}

TEST_F(LocalizedComponentsTest, TruncateTextKeepsHalfOfTheWalkedUnitsFromEachEnd) {
  struct Case {
    std::string text;
    int limit;
    std::string expected;
  };
  // Walking stops at the unit that passes the limit, and that unit counts. Twenty letters at limit
  // 10 walk 11 units, so 5 stay at each end. Six CJK characters have width 12, all 6 are walked
  // and 3 stay at each end, so none is lost. At limit 0 one unit is walked and its half rounds
  // down to 0, which leaves the symbol alone.
  const Case cases[] = {
      {"abcdefghijklmnopqrst", 10, "abcde...pqrst"},
      {"abcdefghij", 10, "abcdefghij"},
      {"abcdefghijk", 10, "abcde...ghijk"},  // longer than the input
      {"一二三四五六", 10, "一二三...四五六"},
      {"abc", 0, "..."},
      {std::string(300, 'x'), INT_MAX, std::string(300, 'x')},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MiddleTruncate::TruncateText(c.text, c.limit, "..."), c.expected) << c.text << " " << c.limit;
  }
}

TEST_F(LocalizedComponentsTest, APrefixIsShortenedInPlaceAtEveryRefresh) {
  engine::Label* label = nullptr;
  auto* text = Make<LocalizedText>(&label);
  text->SetPrefixLengthLimit(4);
  text->SetPrefix("abcdefgh");
  text->SetKey("K");
  // Five units are walked at limit 4, giving two from each end; the stored form ab...gh has seven
  // units and shortens to itself.
  EXPECT_EQ(text->GetPrefix(), "ab...gh");
  EXPECT_EQ(label->text(), "ab...ghK");
  text->Text(true);
  EXPECT_EQ(text->GetPrefix(), "ab...gh") << "shortened again from its shortened form";
}

TEST_F(LocalizedComponentsTest, AComponentStartedAfterTwoLoadsRunsForBothAndEndsInTheLater) {
  Install(L::ENGLISH, "A=en");
  Install(L::JAPANESE, "A=ja");
  std::vector<L> seen;
  // Subscribing after both loads still delivers both languages, in load order; the image below
  // relies on the same replay.
  Localization().OnLanguageChanged().Subscribe([&](L l) { seen.push_back(l); });
  EXPECT_EQ(seen, (std::vector<L>{L::ENGLISH, L::JAPANESE}));

  const auto en = MakeSprite("en");
  const auto fallback = MakeSprite("default");
  auto* o = engine::SceneObject::Create<engine::RectTransform>("Flag");
  auto* image = o->AddComponent<engine::Image>();
  auto* localized = TemplateLifetimeScope::Inject(o->AddComponent<LocalizedImage>());
  localized->SetDefaultSprite(fallback);
  localized->SetLocalizeDatas({{L::ENGLISH, en}, {L::JAPANESE, nullptr}});
  // OnStart's subscription replays English, which sets en, then Japanese, which has to put the
  // default back instead of leaving en.
  RunFrames(1);
  EXPECT_EQ(image->sprite(), fallback) << "the Japanese entry has no sprite";
  localized->UpdateImage(L::ENGLISH);
  EXPECT_EQ(image->sprite(), en);
}

TEST_F(LocalizedComponentsTest, ButtonImagesSwapWithTheirListOrTheirOwnSprites) {
  auto* o = engine::SceneObject::Create<engine::RectTransform>("Button");
  auto* image = o->AddComponent<engine::Image>();
  auto* button = o->AddComponent<engine::Button>();
  // Apply reaches the picture through button->image(), so the button needs its target.
  button->SetTargetGraphic(image);
  auto* localized = TemplateLifetimeScope::Inject(o->AddComponent<LocalizedButtonImage>());
  const auto ja = MakeSprite("ja");
  const auto jaPressed = MakeSprite("ja-pressed");
  // Values follow the declaration order: language, default, highlighted, pressed; the remaining
  // two sprites are null.
  localized->SetLocalizeDatas(std::vector<LocalizeButtonImageData>{{L::JAPANESE, ja, nullptr, jaPressed}});

  localized->UpdateButton(L::JAPANESE);
  EXPECT_EQ(image->sprite(), ja);
  EXPECT_EQ(button->spriteState().pressedSprite, jaPressed);
  localized->UpdateButton(L::KOREAN);
  EXPECT_EQ(image->sprite(), ja) << "no entry: the button keeps what it showed";

  const auto own = MakeSprite("own");
  localized->SetSprites({L::ENGLISH, own});
  // None is not the same as an empty list: with an empty list the button would stay on ja.
  localized->SetLocalizeDatas(std::nullopt);
  localized->UpdateButton(L::KOREAN);
  EXPECT_EQ(image->sprite(), own);
  EXPECT_EQ(button->spriteState().pressedSprite, nullptr);
}

TEST_F(LocalizedComponentsTest, RawTextPicksTheAppLanguagesEntryElseTheDefault) {
  engine::Label* label = nullptr;
  auto* raw = Make<LocalizedRawText>(&label);
  raw->SetDefaultText("Welcome");
  // The doubled backslash puts a backslash and the letter n into the text, which Text() turns into
  // a line break.
  raw->SetLocalizeDatas(std::vector<LocalizeTextData>{{L::JAPANESE, "よう\\nこそ"}, {L::KOREAN, ""}});
  // Sets the app language without loading a table, which is enough because the component reads its
  // own texts.
  Languages().SetLanguage(L::JAPANESE);
  RunFrames(1);
  EXPECT_EQ(label->text(), "よう\nこそ");
  EXPECT_EQ(raw->GetLocalizedText(L::KOREAN), "Welcome") << "an empty entry gives the default";
  raw->SetLocalizeDatas(std::nullopt);
  EXPECT_EQ(raw->GetLocalizedText(L::JAPANESE), "Welcome");
}

}  // namespace
}  // namespace hv::testing
