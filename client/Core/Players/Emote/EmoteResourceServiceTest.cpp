/*
 * Runs the service against a test content server and counts the requests for the list file to
 * prove when it is read and when the cached copy is used. The cases cover shared reads, the sample
 * content, unknown ids, cancelled tokens and broken list files. Await takes a task's result and
 * FailureOf its exception, so each test can state either outcome.
 */
#include "Core/Players/Emote/EmoteResourceService.h"

#include "Core/Players/Emote/AnimationContentTestSupport.h"

#include "engine/Core/Exception.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hv {
namespace {

constexpr const char* kList = "/animation/emote/emote.json";

class EmoteResourceServiceTest : public testing::AnimationContentFixture {
 protected:
  // Base classes are built before members, so the content fixture's constructor has finished when
  // the service is looked up here.
  EmoteResourceService* emotes_ = ServiceLocator::Get<EmoteResourceService>();
};

// Both reads are started before either is awaited, so the second finds the first one under way.
TEST_F(EmoteResourceServiceTest, ReadsStartedInOneFrameShareOneRequestAndTheListIsKeptForTheRun) {
  auto first = emotes_->DownloadEmoteIdListAsync();
  auto second = emotes_->DownloadEmoteIdListAsync();
  EmoteResourceService::IdList a = Await(std::move(first));
  EmoteResourceService::IdList b = Await(std::move(second));
  ASSERT_TRUE(a);
  // Compares the shared pointers, so it passes only if both callers got the very same list object,
  // not two equal ones.
  EXPECT_EQ(a, b);
  EXPECT_EQ(*a, (std::vector<std::string>{"wave", "bow", "clap", "dance"}));
  EXPECT_TRUE(Await(emotes_->IsExistsAsync("clap")));
  EXPECT_FALSE(Await(emotes_->IsExistsAsync("ghost")));
  // Two list reads and two existence checks together cost a single request.
  EXPECT_EQ(RequestsOf(kList), 1);
  EXPECT_NE(Server().Requests().Entries().back().target.find("timestamp=1700000000"), std::string::npos);
}

// Walks through each kind of content with the sample list, using one emote for each variation:
// "wave" has no intro, "bow" has one, "clap" has a sound and a two-part effect id, "dance" an
// effect without a comma.
TEST_F(EmoteResourceServiceTest, TheSampleEmotesLoadTheirContentByAddress) {
  EXPECT_FALSE(emotes_->GetEmoteMasterData("bow")) << "the cache only, before any read";

  auto [waveClip, waveIntro] = Await(emotes_->DownloadAnimationClipAsync("wave"));
  ASSERT_TRUE(waveClip);
  EXPECT_FALSE(waveIntro) << "an emote without an intro";
  auto [bowClip, bowIntro] = Await(emotes_->DownloadAnimationClipAsync("bow"));
  ASSERT_TRUE(bowClip && bowIntro);
  EXPECT_EQ(bowIntro->name(), "BowIntro");
  // The entry that was absent at the start of the test is there now, as a side effect of the clip
  // downloads reading the list.
  ASSERT_TRUE(emotes_->GetEmoteMasterData("bow"));
  EXPECT_EQ(emotes_->GetEmoteMasterData("bow")->aas_clip_intro, "Emote/Bow/Intro");

  EXPECT_EQ(Await(emotes_->DownloadDisplayNameAsync("clap")).en, "Clap");
  EXPECT_EQ(Await(emotes_->DownloadDisplayNameAsync("clap")).ja, "拍手");
  // The empty braces pass a default token, which nobody cancels.
  EXPECT_TRUE(Await(emotes_->DownloadSoundAsync("clap", {})));
  EXPECT_FALSE(Await(emotes_->DownloadSoundAsync("wave", {})));
  // Every emote of the list has its picture, large enough for the palette and the shop's cells.
  EmoteResourceService::IdList ids = Await(emotes_->DownloadEmoteIdListAsync());
  ASSERT_TRUE(ids);
  for (const std::string& id : *ids) {
    std::shared_ptr<engine::Sprite> thumbnail = Await(emotes_->DownloadThumbnailAsync(id, {}));
    ASSERT_TRUE(thumbnail) << id;
    EXPECT_GE(thumbnail->rect().width, 96.f) << id;
  }

  std::optional<Effect> hands = Await(emotes_->DownloadEffectAsync("clap,hands"));
  ASSERT_TRUE(hands);
  EXPECT_EQ(hands->id, "clap,hands");
  EXPECT_TRUE(hands->se);
  ASSERT_EQ(hands->expressions.size(), 2u);
  EXPECT_EQ(hands->expressions[1].id, 3);
  EXPECT_FLOAT_EQ(hands->expressions[1].value, 0.25f);
  // Without a comma the whole id names the emote.
  std::optional<Effect> beat = Await(emotes_->DownloadEffectAsync("dance"));
  ASSERT_TRUE(beat);
  EXPECT_EQ(beat->id, "dance");
  // Two ways to miss an effect of a known emote: a second part that is not listed, and the bare
  // emote id, which works for "dance" only because that emote lists an effect under its own id.
  EXPECT_FALSE(Await(emotes_->DownloadEffectAsync("clap,missing")));
  EXPECT_FALSE(Await(emotes_->DownloadEffectAsync("clap")));
  // All the calls above, the thumbnail loop included, still needed just one list request.
  EXPECT_EQ(RequestsOf(kList), 1);
}

// The list itself loads here; only the id is missing from it. That is why these calls answer
// instead of throwing, unlike in the test where no list can be read.
TEST_F(EmoteResourceServiceTest, UnknownIdsGetNeutralAnswers) {
  const Name name = Await(emotes_->DownloadDisplayNameAsync("ghost"));
  EXPECT_EQ(name.ja, "[ghost] 存在しないエモート");
  EXPECT_EQ(name.en, "[ghost] Not Found Emote");
  EXPECT_FALSE(Await(emotes_->DownloadSoundAsync("ghost", {})));
  auto [clip, intro] = Await(emotes_->DownloadAnimationClipAsync("ghost"));
  // False only when both pointers are null.
  EXPECT_FALSE(clip || intro);
  EXPECT_FALSE(Await(emotes_->DownloadThumbnailAsync("ghost", {})));
  // The part before the comma decides: "ghost" is unknown, so it does not help that "wave" is a
  // real emote.
  EXPECT_FALSE(Await(emotes_->DownloadEffectAsync("ghost,wave")));
  EXPECT_FALSE(emotes_->GetEmoteMasterData("ghost"));
}

// Covers the two calls that accept a caller's token. The zero request count at the end shows that
// they test it before touching the list.
TEST_F(EmoteResourceServiceTest, ACancelledTokenFailsBeforeAnyRequest) {
  engine::CancellationTokenSource cancelled;
  cancelled.Cancel();
  std::exception_ptr sound = FailureOf(emotes_->DownloadSoundAsync("clap", cancelled.Token()));
  std::exception_ptr thumbnail = FailureOf(emotes_->DownloadThumbnailAsync("clap", cancelled.Token()));
  for (const std::exception_ptr& error : {sound, thumbnail}) {
    EXPECT_THROW(std::rethrow_exception(error), engine::OperationCanceledException);
  }
  EXPECT_EQ(RequestsOf(kList), 0);
}

// One service instance goes through four bad files in turn, then a good one, which shows that no
// failure is cached and that the "reading" flag is released each time.
TEST_F(EmoteResourceServiceTest, AReadThatGivesNoListIsNotKeptAndCallsOnItFail) {
  struct Case {
    const char* what;
    std::optional<std::string> file;  // none: not on the server
    bool fails;                       // the read itself fails, rather than giving none
  };
  // Running total over all cases: every case makes two calls and each must send its own request,
  // so the count goes 2, 4, 6, 8.
  int reads = 0;
  // "{}" is valid JSON without the list and gives none. "emotes" without quotes is not JSON, and
  // the numeric id 3 does not fit the record's string, so both of these make the read throw.
  for (const Case& c : {Case{"a missing file", std::nullopt, false}, Case{"a file without a list", "{}", false},
                        Case{"a file that is not JSON", "emotes", true},
                        Case{"an entry of the wrong shape", R"({"emotes":[{"id":3}]})", true}}) {
    // Removed first so that no file from an earlier case is served, which the missing-file case
    // depends on.
    std::filesystem::remove(ContentDir() / "animation/emote/emote.json");
    if (c.file) WriteContent("animation/emote/emote.json", *c.file);
    if (c.fails) {
      EXPECT_TRUE(FailureOf(emotes_->DownloadEmoteIdListAsync())) << c.what;
    } else {
      EXPECT_FALSE(Await(emotes_->DownloadEmoteIdListAsync())) << c.what;
    }
    // Built on the list, existence fails too: with the read's own error, or as unavailable.
    std::exception_ptr error = FailureOf(emotes_->IsExistsAsync("wave"));
    if (c.fails) {
      EXPECT_THROW(std::rethrow_exception(error), std::exception) << c.what;
    } else {
      EXPECT_THROW(std::rethrow_exception(error), engine::InvalidOperationException) << c.what;
    }
    reads += 2;
    EXPECT_EQ(RequestsOf(kList), reads) << c.what << ": each call reads again";
  }
  // A valid file heals the service with no restart: the ninth request succeeds. The undeclared key
  // "extra" is ignored, and the fields the entry leaves out do not make it fail.
  WriteContent("animation/emote/emote.json", R"({"emotes":[{"id":"wave","extra":true}]})");
  EXPECT_TRUE(Await(emotes_->IsExistsAsync("wave")));
  EXPECT_EQ(RequestsOf(kList), reads + 1);
}

}  // namespace
}  // namespace hv
