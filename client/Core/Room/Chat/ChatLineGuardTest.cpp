#include "Core/Room/Chat/ChatLineGuard.h"

#include <gtest/gtest.h>

namespace hv::chat {
namespace {

TEST(ChatLineGuardTest, IconsComeOnlyOverHttpsFromTheResourceStorageHost) {
  const std::string storage = "https://res.example.test/storage";
  struct Case {
    const char* url;
    bool fetched;
  };
  const Case cases[] = {
      {"https://res.example.test/icons/1.png", true},
      {"https://RES.example.test/icons/1.png", true},  // host names compare as normalised
      {"http://res.example.test/icons/1.png", false},
      {"https://evil.example.test/icons/1.png", false},
      {"https://res.example.test.evil.example/1.png", false},
      {"https://res.example.test@evil.example.test/1.png", false},
      {"file:///etc/passwd", false},
      {"//res.example.test/1.png", false},
      {"", false},
      {"not an address", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsFetchableIconAddress(c.url, storage), c.fetched) << c.url;
  EXPECT_FALSE(IsFetchableIconAddress("https://res.example.test/1.png", ""));  // no storage known yet
}

TEST(ChatLineGuardTest, OperatorLinesSpeakForNoPlayerAndNoReceivedLineIsASystemLine) {
  TextChatData line{555, "Admin", "hello", "", "", true};
  WSSyncDataWithRawData record;
  record.fromOperator = true;
  record.senderUserId = 0;
  const TextChatData op = BindToSender(line, record, nullptr);
  EXPECT_EQ(op.userID, 0);
  EXPECT_EQ(op.name, "Admin");
  EXPECT_FALSE(op.isQKSystemChat);

  record.fromOperator = false;
  record.senderUserId = int64_t{1} << 40;  // no 32-bit account: nobody's
  EXPECT_EQ(BindToSender(line, record, nullptr).userID, 0);
}

TEST(ChatLineGuardTest, APeersNameOfAnyLengthIsShownWithinTheNameRule) {
  TextChatData line{7, std::string(1'000'000, 'n'), "hello", "", "", false};
  WSSyncDataWithRawData record;
  record.uid = 7;
  record.senderUserId = 7;
  EXPECT_EQ(BindToSender(line, record, nullptr).name, std::string(16, 'n'));
}

// A peer's chat line of 700 KB held the viewer's frame for seconds: it is cut to a
// bound far past what the chat input takes, at a whole character.
TEST(ChatLineGuardTest, APeersTextIsCutToItsBoundAtAWholeCharacter) {
  WSSyncDataWithRawData record;
  record.uid = 7;
  record.senderUserId = 7;
  const std::string smile = "\xF0\x9F\x98\x80";  // two units in four bytes
  std::string smiles;  // exactly the bound in units, twice it in bytes
  for (std::size_t i = 0; i < kMaxPeerTextUnits / 2; ++i) smiles += smile;
  const std::string bound(kMaxPeerTextUnits, 'a');
  struct Case {
    std::string msg;
    std::string shown;
  };
  const Case cases[] = {
      {"hello", "hello"},
      {bound, bound},
      {smiles, smiles},
      {std::string(700 * 1024, 'a'), bound},
      {smiles + "b", smiles},
      // The pair that would straddle the bound goes whole.
      {bound.substr(1) + smile + "b", bound.substr(1)},
  };
  for (const Case& c : cases) {
    TextChatData line{7, "n", c.msg, "", "", false};
    EXPECT_EQ(BindToSender(line, record, nullptr).msg, c.shown) << c.msg.size();
  }
}

}  // namespace
}  // namespace hv::chat
