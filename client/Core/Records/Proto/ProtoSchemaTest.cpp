// Checks that the schemas match the server's: each file's serialized descriptor has
// the server's size, each file has the server's number of header-carrying requests,
// and the wire quirks (declaration order against number order, proto3 presence,
// packed lists, negative varints, high field numbers) encode as the server expects.
#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/message.h>
#include <google/protobuf/text_format.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

namespace pb = google::protobuf;

// One expected schema file. The two markers for an unknown value differ: 0 skips the size check,
// whereas a header count of 0 is checked and only -1 skips it.
struct SchemaFile {
  const char* file;
  const char* package;
  size_t descriptorBytes;  // 0: the server publishes no size for this file
  int headerRequests;      // messages whose field 1 is `basic`; -1: not known
};

// Serialized the way the server's runtime embeds it: JSON names included, no source info.
size_t SerializedDescriptorSize(const pb::FileDescriptor& file) {
  pb::FileDescriptorProto proto;
  file.CopyTo(&proto);
  // CopyTo leaves the JSON names out, and CopyJsonNameTo fills them into fields that already
  // exist, so it has to come second. Without it the size would come out too small.
  file.CopyJsonNameTo(&proto);
  return proto.ByteSizeLong();
}

// Counts top-level messages only; nested ones are not visited. Field 1 must have both the name and
// the message type, so a scalar called `basic` does not count.
int CountHeaderRequests(const pb::FileDescriptor& file) {
  int n = 0;
  for (int i = 0; i < file.message_type_count(); ++i) {
    const pb::FieldDescriptor* f = file.message_type(i)->FindFieldByNumber(1);
    // message_type() is null for a scalar field, so it is tested before full_name() is asked for.
    if (f != nullptr && f->name() == "basic" && f->message_type() != nullptr &&
        f->message_type()->full_name() == "proto.BasicInfo") {
      ++n;
    }
  }
  return n;
}

// When a schema gains or loses a request that carries the header, its count here has to change
// too; where a size is given, any change to the descriptor's length, even a longer field name,
// shows up as well.
const SchemaFile kSchemaFiles[] = {
    {"qk-common.proto", "proto", 0, 0},
    {"qk-system.proto", "proto", 0, 1},
    {"qk-unread.proto", "proto", 0, 1},
    {"qk-wallet.proto", "proto", 0, 2},
    {"qk-unit.proto", "proto", 0, 11},
    {"qk-ad-reward.proto", "proto", 0, 5},
    {"qk-user-asset.proto", "proto", 0, 8},
    {"qk-user.proto", "proto", 0, 16},
    {"qk-friend.proto", "proto", 3140, 9},
    {"qk-message.proto", "proto", 4827, 12},
    {"qk-support.proto", "proto", 4967, 12},
    {"qk-clan.proto", "proto", 11909, 32},
    {"qk-world.proto", "proto", 0, 2},
    {"qk-user-facility.proto", "proto", 0, -1},
    {"qk-battle.proto", "proto", 0, -1},
    {"qk-master.proto", "proto", 0, 0},
    {"qk-tutorial.proto", "proto", 0, 5},
    {"novim-cube.proto", "proto", 0, 6},
    {"novim-character.proto", "proto", 0, 7},
    {"novim-place.proto", "proto", 0, 5},
    {"qk-gacha.proto", "proto", 0, 6},
    {"qk-present.proto", "proto", 0, 3},
    {"qk-shop-emote.proto", "proto", 0, 3},
    {"qk-shop-worker.proto", "proto", 0, 3},
    {"qk-login-bonus.proto", "proto", 0, 3},
    {"qk-notification.proto", "proto", 0, 4},
    {"qk-screenshot.proto", "proto", 0, 2},
    {"qk-campaign-twitter.proto", "proto", 0, 11},
    {"localize.proto", "proto", 0, 0},
    {"qk-admin.proto", "proto", 0, 12},
    {"qk-common-notification.proto", "socket", 0, 0},
    {"socket-message.proto", "socket", 0, 0},
    {"socket-common.proto", "socket", 0, 0},
};

TEST(ProtoSchema, FilesMatchTheServersDescriptorsAndHeaderCounts) {
  for (const auto& c : kSchemaFiles) {
    SCOPED_TRACE(c.file);
    // The generated pool knows only schemas whose generated code is linked into this test. A
    // missing one ends the whole test at the assertion, so later rows go unchecked, while the
    // mismatches below are reported and the loop goes on.
    const pb::FileDescriptor* file = pb::DescriptorPool::generated_pool()->FindFileByName(c.file);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->package(), c.package);
    EXPECT_EQ(file->syntax(), pb::FileDescriptor::SYNTAX_PROTO3);
    if (c.descriptorBytes != 0) {
      EXPECT_EQ(SerializedDescriptorSize(*file), c.descriptorBytes);
    }
    if (c.headerRequests >= 0) {
      EXPECT_EQ(CountHeaderRequests(*file), c.headerRequests);
    }
  }
}

// One message given both as text and as bytes. `wire` is compared as a string with ToHex's output,
// so it needs upper-case digits and single blanks. `input` is only parsed, never expected as
// output.
struct WireCase {
  const char* rule;
  const char* type;   // full message name
  const char* text;   // the message in text format
  const char* wire;   // its encoding, hex bytes separated by blanks
  const char* input;  // another accepted encoding of the same message, or nullptr
};

// To read a row, split each tag into field number * 8 + wire type: 28 is 40 = 5 * 8 + 0, field 5
// as a varint, and 22 is 34 = 4 * 8 + 2, field 4 with a length. Varints hold seven bits a byte,
// lowest first: AC 02 is 44 + 2 * 128 = 300. Tags from field 16 up therefore take two bytes: DA 02
// is 90 + 256 = 346 = 43 * 8 + 2, field 43. A negative number is extended to 64 bits first, hence
// ten bytes.
const WireCase kWireCases[] = {
    {"negative int32 takes ten varint bytes", "proto.FriendInvitationApproveRequest",
     "invitationId: -1", "10 FF FF FF FF FF FF FF FF FF 01", nullptr},
    {"optional scalar set to zero is written", "proto.MessageSendRequest", "replyToId: 0", "28 00",
     nullptr},
    {"unset optional scalar writes nothing", "proto.MessageSendRequest", "threadId: 3 content: \"x\"",
     "10 03 22 01 78", nullptr},
    {"optional bool set to false is written", "proto.ClanListRequest", "includeStats: false",
     "48 00", nullptr},
    {"optional text set to empty is written", "proto.UnitSet", "weaponId: \"\"", "2A 00", nullptr},
    {"optional field of a snake_case schema", "proto.TutorialProgressGetRequest",
     "tutorial_id: \"\"", "12 00", nullptr},
    {"present empty message is written", "proto.FriendInvitationWithUser", "sender {}", "12 00",
     nullptr},
    {"packed list, unpacked input accepted", "proto.MessageReactionSummary",
     "emoji: \"x\" userIds: [1, 2, 300]", "0A 01 78 12 04 01 02 AC 02",
     "0A 01 78 10 01 10 02 10 AC 02"},
    {"packed list, mixed input appends in order", "proto.ClanChatMessage",
     "mentionUserIds: [5, 300]", "42 03 05 AC 02", "40 05 40 AC 02"},
    {"fields declared out of number order are written by number", "proto.MessageThreadListItem",
     "lastReadMessageSequence: 7 unreadCount: 5", "10 05 18 07", "18 07 10 05"},
    {"repeated field declared last is written by number", "proto.PrizeBox",
     "startColor: \"a\" prizeItems { quantity: 1 }", "22 02 18 01 2A 01 61", nullptr},
    {"field declared before a lower number", "proto.UserUpdateRequest",
     "bio: \"b\" location: \"a\"", "1A 01 61 32 01 62", nullptr},
    {"enum declared after a lower number", "proto.AdRewardTypeStatus",
     "rewardType: \"a\" adRewardType: GEM_FREE remainingCount: 2", "0A 01 61 10 02 30 01",
     nullptr},
    {"int64 beyond int32 stays positive", "proto.MessageSendResponse", "messageId: 2147483648",
     "18 80 80 80 80 08", nullptr},
    {"negative int64", "proto.MessageSendResponse", "messageId: -1",
     "18 FF FF FF FF FF FF FF FF FF 01", nullptr},
    {"enum fields", "proto.SupportTicket",
     "ticketType: SUPPORT_TICKET_TYPE_BILLING status: SUPPORT_TICKET_STATUS_CLOSED", "18 04 20 04",
     nullptr},
    {"two-byte tag of a field declared first", "proto.DefenceStageData", "status: \"abcde\"",
     "DA 02 05 61 62 63 64 65", nullptr},
    {"interleaved level columns", "proto.EnemiesData", "hp_lv10: 1 attack_lv01: 1 hp_lv11: 1",
     "B8 01 01 C0 01 01 90 02 01", nullptr},
    {"flag numbered after the oneof", "socket.NotificationMessage",
     "isNotificationDisplay: true isChatDisplay: true isBadgeDisplay: true", "40 01 48 01 F8 02 01",
     nullptr},
    {"oneof member with a two-byte tag", "socket.NotificationMessage", "clanChatReply { chatId: 1 }",
     "92 02 02 28 01", nullptr},
    {"field declared after a higher number", "proto.CampaignTwitterApplication",
     "claimed: true adminNote: \"\"", "32 00 38 01", nullptr},
    {"optional message field behaves as a plain one", "proto.AdminUserFacilityUpdateRequest",
     "upgradeStartAt {}", "2A 00", nullptr},
};

std::string ToHex(const std::string& bytes) {
  std::string out;
  // Room for a blank, two digits and the terminator.
  char buf[4];
  // The bytes are taken as unsigned; a signed FF would reach the format as -1 and print as eight
  // digits.
  for (unsigned char b : bytes) {
    std::snprintf(buf, sizeof buf, out.empty() ? "%02X" : " %02X", b);
    out += buf;
  }
  return out;
}

// Steps three characters at a time, two digits and one blank, so any other spacing would misread
// the bytes. The result carries its length, so 00 bytes do not cut it short.
std::string FromHex(const std::string& hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 3) {
    out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  }
  return out;
}

// Each case is checked in both directions: the text form must serialize to exactly `wire`, and
// `wire` and, where given, `input` must parse back to an equal message.
TEST(ProtoSchema, WireQuirksEncodeAsTheServerExpects) {
  pb::MessageFactory* factory = pb::MessageFactory::generated_factory();
  for (const auto& c : kWireCases) {
    SCOPED_TRACE(c.rule);
    const pb::Descriptor* type = pb::DescriptorPool::generated_pool()->FindMessageTypeByName(c.type);
    ASSERT_NE(type, nullptr) << c.type;
    // New() returns a message the caller owns; the prototype itself belongs to the factory and
    // must not be changed.
    std::unique_ptr<pb::Message> expected(factory->GetPrototype(type)->New());
    // Parsing fails on a field name the schema lacks, so a renamed field stops the test here and
    // not at the byte comparison.
    ASSERT_TRUE(pb::TextFormat::ParseFromString(c.text, expected.get()));
    // Compared as hex so that a mismatch prints readable bytes.
    EXPECT_EQ(ToHex(expected->SerializeAsString()), c.wire);

    for (const char* encoding : {c.wire, c.input}) {
      // Rows without a second encoding hold a null pointer, which must not reach FromHex.
      if (encoding == nullptr) continue;
      std::unique_ptr<pb::Message> parsed(factory->GetPrototype(type)->New());
      ASSERT_TRUE(parsed->ParseFromString(FromHex(encoding))) << encoding;
      // Text format shows presence, so a lost optional or an emptied message shows here.
      EXPECT_EQ(parsed->ShortDebugString(), expected->ShortDebugString()) << encoding;
    }
  }
}

}  // namespace
