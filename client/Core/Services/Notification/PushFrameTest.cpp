/*
 * Checks that one well-formed frame is accepted with both its entries, and that a table of frames,
 * broken in one way or another, gives nullopt.
 */
#include "Core/Services/Notification/PushFrame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hv {
namespace {

TEST(PushFrameTest, OnlyAFlatMapOfTextsForThisDeviceIsAMessage) {
  const std::string mine = R"({"action":"push","deviceToken":"t","data":{"b":"2","a":"1"}})";
  auto message = PushFrame::Parse(mine, "t");
  ASSERT_TRUE(message);
  ASSERT_EQ(message->data.size(), 2u);
  // The required members are all valid here, so the 100000 nested arrays under x are the sole
  // reason to refuse it.
  std::string deep = R"({"action":"push","deviceToken":"t","data":{"a":"1"},"x":)";
  for (int i = 0; i < 100000; ++i) deep += "[";
  for (int i = 0; i < 100000; ++i) deep += "]";
  deep += "}";
  // The object value is only three levels deep, within the nesting limit, so it is refused for not
  // being a text.
  const std::vector<std::pair<const char*, std::string>> refused = {
      {"another device", R"({"action":"push","deviceToken":"u","data":{"a":"1"}})"},
      {"no token", R"({"action":"push","data":{"a":"1"}})"},
      {"another action", R"({"action":"notification","deviceToken":"t","data":{"a":"1"}})"},
      {"a value that is no text", R"({"action":"push","deviceToken":"t","data":{"a":{"b":"1"}}})"},
      {"data that is no object", R"({"action":"push","deviceToken":"t","data":["a"]})"},
      {"not JSON", R"({"action":"push",)"},
      {"nested far too deep", deep},
  };
  for (const auto& [what, text] : refused) EXPECT_FALSE(PushFrame::Parse(text, "t")) << what;
}

}  // namespace
}  // namespace hv
