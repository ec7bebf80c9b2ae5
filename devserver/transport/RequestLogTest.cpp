/*
 * Checks the log from two sides: through a running server, where a large upload must be cut while
 * its full size is kept, and directly, where more bodies are added than the total allows.
 */
#include "devserver/transport/RequestLog.h"

#include "devserver/testing/DevServerFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace hv::devserver {
namespace {


class DevServerRequestLogTest : public testing::DevServerFixture {};

// Every upload was kept whole, up to 256 MB of them.
TEST_F(DevServerRequestLogTest, KeepsTheHeadOfALargeBodyAndItsFullSize) {
  const std::string address = Server().CreateUploadAddress();
  const std::string image = testing::TestPng(1024, 1024);
  ASSERT_EQ(Http("PUT", address, image).Status(), 200u);
  ASSERT_EQ(PostApi(R"({"command": "NoSuchRequest", "data": {}})").Status(), 200u);

  const auto entries = Server().Requests().Entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].target, address);
  // Holds only while the image is larger than 64 KiB, as a smaller one would be kept whole.
  EXPECT_EQ(entries[0].body.size(), RequestLog::kMaxKeptBodyBytes);
  EXPECT_EQ(entries[0].bodySize, image.size());
  EXPECT_TRUE(entries[0].Truncated());
  EXPECT_EQ(entries[1].body, R"({"command": "NoSuchRequest", "data": {}})");
  EXPECT_FALSE(entries[1].Truncated());
}

TEST(DevServerRequestLog, DropsTheOldestBodiesPastTheTotal) {
  RequestLog log;
  // 8 MiB / 64 KiB is 128, so these 138 requests are ten more than fit.
  const std::size_t count = RequestLog::kMaxTotalBodyBytes / RequestLog::kMaxKeptBodyBytes + 10;
  for (std::size_t i = 0; i < count; ++i) {
    log.Add("PUT", "/upload/" + std::to_string(i), std::string(RequestLog::kMaxKeptBodyBytes * 2, 'b'));
  }
  const auto entries = log.Entries();
  std::size_t kept = 0;
  for (const auto& entry : entries) kept += entry.body.size();
  // Sent at 128 KiB but counted at 64 KiB each, 128 bodies remain, /upload/10 to /upload/137.
  EXPECT_LE(kept, RequestLog::kMaxTotalBodyBytes);
  EXPECT_LT(entries.size(), count);
  ASSERT_FALSE(entries.empty());
  EXPECT_EQ(entries.back().target, "/upload/" + std::to_string(count - 1));
}

}  // namespace
}  // namespace hv::devserver
