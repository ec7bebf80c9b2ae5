/*
 * Checks parsing, placeholder filling and loading of language texts. The parser and placeholder
 * tests call the static functions directly with tables of cases. The load tests put answers on a
 * local store or files in a temporary folder, start a load, run it to its end with Finish, and
 * then look at the table, the published languages and the requests the store saw. ScriptedStore
 * serves the cases where two requests for one file must get different answers.
 */
#include "Localize/LocalizeTestSupport.h"

#include "Localize/HVLocalizationException.h"
#include "Localize/StandInLocalizationService.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace hv::testing {
namespace {

using L = LanguageType;
using Table = LocalizationService::Table;

class LocalizationServiceTest : public LocalizeFixture {};

// A language store that gives its scripted answers in turn, the last one again after.
class ScriptedStore {
 public:
  struct Answer {
    unsigned status;
    std::string body;
  };
  // Needs at least one answer: Serve takes the size less one as its last index, which would wrap
  // round for an empty list.
  explicit ScriptedStore(std::vector<Answer> answers)
      : answers_(std::move(answers)),
        server_([this](engine::nettest::PeerSocket& s, const std::atomic<bool>&) { Serve(s); }) {}
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(server_.Port()) + "/"; }
  std::vector<std::string> Targets() const {
    std::lock_guard lock(mutex_);
    return targets_;
  }

 private:
  void Serve(engine::nettest::PeerSocket& socket) {
    engine::nettest::HttpConnection connection(socket);
    // One connection may carry several requests; the loop ends when no further request comes, a
    // reply fails or the client does not keep the connection alive.
    while (auto req = connection.Read()) {
      Answer answer;
      {
        std::lock_guard lock(mutex_);
        // The number of requests already noted is the index, so the target is added afterwards.
        // With two answers, requests one, two and three get answers 0, 1 and 1.
        answer = answers_[std::min(targets_.size(), answers_.size() - 1)];
        targets_.push_back(req->target);
      }
      if (!connection.Reply(answer.status, answer.body, req->keepAlive) || !req->keepAlive) return;
    }
  }

  std::vector<Answer> answers_;
  // Guards targets_, which Serve extends while the test may be reading it through Targets.
  mutable std::mutex mutex_;
  std::vector<std::string> targets_;
  // Declared last so that it is built after the members Serve uses and destroyed before them.
  engine::nettest::LoopbackServer server_;
};

TEST_F(LocalizationServiceTest, ParsesEntriesByTheLineRules) {
  struct Case {
    std::string name;
    std::string text;
    Table expected;
  };
  // The leading "x" fills the first line, which is dropped. " //D=2" counts as an entry because
  // its first character is a space, and "  " is skipped for lacking "=", not for being blank. The
  // expected " a " has ordinary spaces, so this test relies on an app language that is not CJK.
  const Case cases[] = {
      {"first line is never an entry", "A=1", {}},
      {"later key wins, later equals belong to the value", "x\nA=1\nA=2\nB=x=y", {{"A", "2"}, {"B", "x=y"}}},
      {"empty key", "x\n=z", {{"", "z"}}},
      {"comment only at the very start", "x\n//C=1\n //D=2", {{"//D", "2"}}},
      {"blank and equals-less lines skipped", "x\n\nplain\n  \nE=5", {{"E", "5"}}},
      {"unicode white space and CR trimmed", "x\n\u3000K\u00A0 = v \r", {{"K", "v"}}},
      {"quotes keep inner spaces, all end quotes go", "x\nQ=\" a \"\nR=\"\"b\"c\"\"", {{"Q", " a "}, {"R", "b\"c"}}},
      {"only backslash n is an escape", "x\nN=a\\nb\\tc", {{"N", "a\nb\\tc"}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LocalizationService::ParseText(c.text), c.expected) << c.name;
  }
}

TEST_F(LocalizationServiceTest, SpacesBecomeNoBreakSpacesOnlyForCjkAppLanguages) {
  // The language is read anew by each ParseText, so one text gives two results. Looking up "a b"
  // both times also shows that keys keep their ordinary space.
  Languages().SetLanguage(L::KOREAN);
  EXPECT_EQ(LocalizationService::ParseText("x\na b=c d").at("a b"), "c\u00A0d");
  Languages().SetLanguage(L::ENGLISH);
  EXPECT_EQ(LocalizationService::ParseText("x\na b=c d").at("a b"), "c d");
}

TEST_F(LocalizationServiceTest, PlaceholdersAreFilledInOnePass) {
  struct Case {
    std::string source;
    engine::FormatParameters parameters;
    std::string expected;
  };
  // "a-b" is in the map yet stays as written, so a hyphen does not belong to a placeholder name;
  // "${Gem}" stays because names are case-sensitive. An absent value leaves both spaces around it:
  // "get  gems".
  const Case cases[] = {
      {"get ${gem} gems", {{"gem", 1500}}, "get 1500 gems"},
      {"get ${gem} gems", {{"other", 1}}, "get ${gem} gems"},
      {"get ${gem} gems", {{"gem", engine::FormatArg()}}, "get  gems"},
      {"${a-b} ${Gem}", {{"a-b", 1}, {"gem", 2}}, "${a-b} ${Gem}"},
      {"${a}${b}", {{"a", "${b}"}, {"b", "x"}}, "${b}x"},  // inserted texts are not searched again
      {"${n}", {{"n", 1234567}}, "1234567"},
      {"", {{"a", 1}}, ""},
      {"${a}", {}, "${a}"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LocalizationService::ReplacePlaceholders(c.source, c.parameters), c.expected) << c.source;
  }
}

TEST_F(LocalizationServiceTest, LoadsTheLanguageFromTheStoreAndAnswersThroughTheInterface) {
  Serve("ja", "K-E7IE = ${gem} ジェム\nWORLD = ワールド");
  // Set before the load because InitializeAsync asks for the app language at its start. Japanese
  // is also why the space before the unit turns into a no-break space below.
  SetDeviceLanguage("ja");
  // The callback shares ownership of the list, so it stays valid for as long as the subscription
  // may live.
  auto published = std::make_shared<std::vector<L>>();
  Localization().OnLanguageChanged().Subscribe([published](L l) { published->push_back(l); });
  EXPECT_EQ(ServiceLocator::Get<ILocalizationService>()->GetLocalizedValue("WORLD"), "WORLD") << "no table yet";

  auto load = Localization().InitializeAsync();
  Finish(load);
  EXPECT_FALSE(load.IsFaulted());
  EXPECT_EQ(store.Targets(), (std::vector<std::string>{"/lms/ja", "/lms/ja"}));
  EXPECT_EQ(*published, std::vector<L>{L::JAPANESE});
  auto& current = *ServiceLocator::Get<ILocalizationService>();
  // The cast gives the address of the interface part, which can differ from that of the whole
  // object.
  EXPECT_EQ(&current, static_cast<ILocalizationService*>(&Localization()));
  EXPECT_EQ(current.GetLocalizedValue("K-E7IE", {{"gem", 1500}}), "1500\u00A0ジェム");
  EXPECT_EQ(current.GetLocalizedValue("Missing ${n}", {{"n", 3}}), "Missing 3") << "a missing key is its own text";

  // A fake registered under the interface wins over the app's service.
  auto* fake = new StandInLocalizationService();
  fake->SetTable({{"WORLD", "fake"}});
  ServiceLocator::Add<ILocalizationService>(fake);
  EXPECT_EQ(ServiceLocator::Get<ILocalizationService>()->GetLocalizedValue("WORLD"), "fake");
}

TEST_F(LocalizationServiceTest, TheSecondRequestMakesUpForAFailedFirstAndWinsOnSharedKeys) {
  struct Case {
    std::string name;
    std::vector<ScriptedStore::Answer> answers;
    std::optional<Table> expected;
  };
  const Case cases[] = {
      {"first fails", {{404, ""}, {200, "x\nA=2"}}, Table{{"A", "2"}}},
      {"both answer", {{200, "x\nA=1\nB=1"}, {200, "x\nA=2"}}, Table{{"A", "2"}, {"B", "1"}}},
      {"second fails", {{200, "x\nA=1"}, {500, ""}}, Table{{"A", "1"}}},
      {"both fail", {{404, ""}, {404, ""}}, std::nullopt},
  };
  for (const Case& c : cases) {
    // A new store for each case starts again at answer 0 with an empty list of targets. Two
    // targets are expected even where the first request succeeds, since the second is always made.
    ScriptedStore scripted(c.answers);
    LocalizeSettings::SetLanguageStoreUrl(scripted.Url());
    auto load = LocalizationService::LoadLangFromLMSAsync(L::JAPANESE);
    Finish(load);
    EXPECT_EQ(load.Result(), c.expected) << c.name;
    EXPECT_EQ(scripted.Targets(), (std::vector<std::string>{"/lms/ja", "/lms/ja"})) << c.name;
  }
}

TEST_F(LocalizationServiceTest, AFailedDownloadKeepsTheTableInUseAndReportsInsteadOfPublishing) {
  Serve("en", "TITLE=Quit");
  auto first = Localization().LoadLocalizedTextFromLMSAsync(L::ENGLISH);
  Finish(first);
  ASSERT_FALSE(first.IsFaulted());

  // Japanese was never served, and with English gone too no request can succeed, so "Quit" below
  // can come only from the table already installed.
  store.Remove("/lms/en");
  auto failed = Localization().LoadLocalizedTextFromLMSAsync(L::JAPANESE);
  Finish(failed);
  ASSERT_TRUE(failed.IsFaulted());
  EXPECT_THROW(std::rethrow_exception(failed.Exception()), HVLocalizationException);
  EXPECT_EQ(Localization().GetLocalizedValue("TITLE"), "Quit");
  // Subscribing after the failure is enough: the stream replays its history, so a published
  // Japanese would show up here.
  std::vector<L> published;
  Localization().OnLanguageChanged().Subscribe([&](L l) { published.push_back(l); });
  EXPECT_EQ(published, std::vector<L>{L::ENGLISH}) << "the failed language was never published";
}

TEST_F(LocalizationServiceTest, AStartUpWithoutTheLanguageStoreGoesOnWithTheTableInUseAndSaysWhy) {
  SetDeviceLanguage("ja");
  std::vector<std::string> errors;
  const int sink = engine::Debug::AddSink([&](engine::LogLevel level, const std::string& line) {
    if (level == engine::LogLevel::Error) errors.push_back(line);
  });
  auto published = std::make_shared<std::vector<L>>();
  Localization().OnLanguageChanged().Subscribe([published](L l) { published->push_back(l); });
  auto load = Localization().InitializeAsync();  // nothing is served
  Finish(load);
  // The sink writes to the local errors list by reference and must be gone before that list is.
  engine::Debug::RemoveSink(sink);
  EXPECT_FALSE(load.IsFaulted());
  // Unlike LoadLocalizedTextFromLMSAsync, the start-up publishes the language although its
  // download failed.
  EXPECT_EQ(*published, std::vector<L>{L::JAPANESE});
  EXPECT_TRUE(Localization().LocalizedText().empty());
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.front().find("could not be downloaded"), std::string::npos) << errors.front();
}

TEST_F(LocalizationServiceTest, ALateSubscriberHearsEveryLoadInOrderAndEachLoadReplacesTheWholeTable) {
  Serve("en", "A=1\nB=2");
  Serve("ko", "A=3");
  for (L lang : {L::ENGLISH, L::KOREAN}) {
    auto load = Localization().LoadLocalizedTextFromLMSAsync(lang);
    Finish(load);
  }
  // B came from the English table alone; its absence shows that tables are replaced, not merged.
  EXPECT_EQ(Localization().LocalizedText(), (Table{{"A", "3"}}));
  std::vector<L> published;
  Localization().OnLanguageChanged().Subscribe([&](L l) { published.push_back(l); });
  EXPECT_EQ(published, (std::vector<L>{L::ENGLISH, L::KOREAN}));
}

TEST_F(LocalizationServiceTest, PackagedFilesFallBackToEnglishAndNoFileKeepsTheTable) {
  const auto lang = dir.path() / "packaged" / "lang";
  std::filesystem::create_directories(lang);
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // load reads it.
  std::ofstream(lang / "en") << "// en\nA=packaged";
  LocalizeSettings::SetPackagedDataPath(dir.path() / "packaged");

  // The folder has no file for Simplified Chinese, so the English one is read. Once that is
  // removed as well, the load fails and the text stays.
  auto load = Localization().LoadLocalizedTextAsync(L::ZH_HANS);
  Finish(load);
  ASSERT_FALSE(load.IsFaulted());
  EXPECT_EQ(Localization().GetLocalizedValue("A"), "packaged");

  std::filesystem::remove(lang / "en");
  auto none = Localization().LoadLocalizedTextAsync(L::ZH_HANS);
  Finish(none);
  EXPECT_TRUE(none.IsFaulted());
  EXPECT_EQ(Localization().GetLocalizedValue("A"), "packaged");
}

}  // namespace
}  // namespace hv::testing
