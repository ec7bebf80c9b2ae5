#include "Core/Service/Online/RoomChannelTestSupport.h"

#include <gtest/gtest.h>

namespace hv {
namespace {

class WSClientServiceTest : public testing::RoomChannelFixture {};

TEST_F(WSClientServiceTest, ConnectsToTheWorldsSocketAndKeepsTheEchoAlive) {
  ASSERT_TRUE(EnterWorld());
  WSClientService* ws = Channel();
  EXPECT_TRUE(ws->IsInitialized());
  EXPECT_EQ(ws->WebSocketUri(), Server().WebSocketUrl());
  // Replies keep it alive well past the 10-second window of the open.
  for (int i = 0; i < 15; ++i) {
    Advance(1.0);
    Pump(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(ws->IsAlive());
  EXPECT_EQ(ws->ReconnectCountProperty().Value(), 0);
}

}  // namespace
}  // namespace hv
