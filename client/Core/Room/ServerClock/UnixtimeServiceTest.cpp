/*
 * Checks the parsing and arithmetic on plain values, then the reading object, and last the service
 * itself under the room channel's fixture. The service test passes reply texts straight to
 * OnReceivedTimeMessage, so it depends on no request being sent. Its steps build on one another:
 * each expected offset assumes the replies handled before it.
 */
#include "Core/Room/ServerClock/UnixtimeService.h"
#include "Core/Room/ServerClock/ServerClockMath.h"

#include "Core/Room/Online/RoomChannelTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace hv {
namespace {

// The ends of the 64-bit range, where an unchecked sum or difference would overflow.
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

TEST(UnixtimeServiceTest, RepliesOfThreePartsOfAKnownKindAreRead) {
  struct Case {
    std::string text;
    bool read;
    bool isDebug;
  };
  const Case cases[] = {
      {"diff,1000,5000", true, false},
      {"diff_debug,-5,9223372036854775807", true, true},
      {"diff,1000,5000,", false, false},  // four parts
      {"diff,1000", false, false},
      {"time,1000,5000", false, false},
      {"diff,1000,", false, false},        // the request's own form
      {"diff,10x,5000", false, false},
      {"diff,1000,99999999999999999999", false, false},
      {"", false, false},
  };
  for (const Case& c : cases) {
    auto reply = ServerClockMath::ParseTimeReply(c.text);
    EXPECT_EQ(reply.has_value(), c.read) << c.text;
    // The kind is compared only for replies that were read; in the refused rows the isDebug column
    // has no effect.
    if (reply) {
      EXPECT_EQ(reply->isDebug, c.isDebug) << c.text;
    }
  }
}

TEST(UnixtimeServiceTest, TheOffsetTakesTheReplysShareOfTheRoundTripWithoutOverflowing) {
  EXPECT_EQ(ServerClockMath::ComputeOffset(1000, 5000, 1500), 3800);   // lead 200
  EXPECT_EQ(ServerClockMath::ComputeOffset(1000, 1000, 1007), -2);     // 2.8 truncated
  EXPECT_EQ(ServerClockMath::ComputeOffset(1000, 0, 1000), -1000);
  // Here now − client overflows. In the next two cases that difference fits (0 and kMax) and it is
  // server − client that does not, so both checks are reached.
  EXPECT_EQ(ServerClockMath::ComputeOffset(kMin, 0, kMax), std::nullopt);
  EXPECT_EQ(ServerClockMath::ComputeOffset(-1, kMax, -1), std::nullopt);
  EXPECT_EQ(ServerClockMath::ComputeOffset(kMin + 1, kMax, 0), std::nullopt);
}

TEST(UnixtimeServiceTest, TheDebugMedianIsTheMiddleOrTheTruncatedMeanOfTheTwoMiddles) {
  EXPECT_EQ(ServerClockMath::Median({10, 30, 20}), 20);
  EXPECT_EQ(ServerClockMath::Median({10, 20, 30, 40}), 25);
  // The sum −3 halves to −1, not −2: the mean is cut toward zero.
  EXPECT_EQ(ServerClockMath::Median({-3, 0}), -1);
  // The sum of these two overflows, which sends Median through its halving branch.
  EXPECT_EQ(ServerClockMath::Median({kMax, kMax - 1}), kMax - 1);
  EXPECT_EQ(ServerClockMath::Median({}), 0);
}

TEST(UnixtimeServiceTest, ServerSecondsAddTheOffsetsWholeSecondsToTheLocalSeconds) {
  ServerTimeReading reading;
  reading.SetLocal(100'200);
  reading.SetDiff(-2'500);
  // Whole seconds are taken from each part before adding: 100 + (−2) = 98. The millisecond sum is
  // 97,700, hence 97 on the next line; the two may differ by one second.
  EXPECT_EQ(reading.UnixtimeSecOnServer(), 98);
  EXPECT_EQ(reading.UnixtimeMsecOnServer() / 1000, 97);
  // An offset a forged reply leaves next to the limits saturates instead of wrapping.
  reading.SetDiff(kMax - 10);
  EXPECT_EQ(reading.UnixtimeMsecOnServer(), kMax);
  reading.SetLocal(-100'200);
  reading.SetDiff(kMin + 10);
  EXPECT_EQ(reading.UnixtimeMsecOnServer(), kMin);
}

// A suite name of its own, because GoogleTest does not allow TEST and TEST_F to share one.
class UnixtimeServiceReplyTest : public testing::RoomChannelFixture {};

TEST_F(UnixtimeServiceReplyTest, DiffRepliesSetTheOffsetAndDebugRepliesOnlyTheMedianOfTheLastFifteen) {
  auto* clock = ServiceLocator::Get<UnixtimeService>();
  const int64_t now = clock->Reading()->UnixtimeMsecOnLocal();
  // Within one frame the reading stays the same.
  EXPECT_EQ(clock->UnixtimeMsecOnServer(), clock->UnixtimeMsecOnServer());

  for (int64_t i = 1; i <= 16; ++i) {
    // No frame runs inside the loop, so each reply seems to arrive at the moment it was sent and
    // its offset is exactly i × 100.
    clock->OnReceivedTimeMessage("diff_debug," + std::to_string(now) + "," + std::to_string(now + i * 100));
  }
  // The eighth of the fifteen kept values: 200 + 7 × 100.
  EXPECT_EQ(clock->DiffServerTimeMsecForDebug(), 900);  // 200..1600: the first fell out
  EXPECT_EQ(clock->DiffServerTimeMsec(), 0);

  clock->OnReceivedTimeMessage("diff," + std::to_string(now) + "," + std::to_string(now + 3800));
  EXPECT_EQ(clock->DiffServerTimeMsec(), 3800);
  // Neither reply may disturb the 3800: this one has four parts, and the next is so old that now −
  // client overflows.
  clock->OnReceivedTimeMessage("diff,1,2,3");
  clock->OnReceivedTimeMessage("diff," + std::to_string(kMin) + ",0");
  EXPECT_EQ(clock->DiffServerTimeMsec(), 3800);

  // The handler reads the local time again: a frame later the reply is 33 ms old.
  engine::testing::RunFrames(1);
  clock->OnReceivedTimeMessage("diff," + std::to_string(now) + "," + std::to_string(now + 1000));
  // The lead is 33 × 0.4 = 13.2, cut to 13, so the offset is 987. Without the fresh local reading
  // it would be 1000.
  EXPECT_EQ(clock->DiffServerTimeMsec(), 1000 - static_cast<int64_t>(33.0f * 0.4f));
  EXPECT_EQ(clock->LastRoundTripMsec(), 33);
}

}  // namespace
}  // namespace hv
