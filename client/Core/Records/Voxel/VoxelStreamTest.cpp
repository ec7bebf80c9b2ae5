/*
 * Exercises the code that carries AI voxel data: the stream reader that cuts buffers into chunk
 * texts, the request body with its number formatting, and the readers of voxel records from peers.
 * The stream tests feed one reader several buffers in turn, because what it keeps between calls is
 * what they examine. The record tests wrap a payload in a common envelope and check whether the
 * reader accepts it.
 */
#include "Core/Records/Voxel/SendAIData.h"
#include "Core/Records/Voxel/VoxelRecords.h"
#include "Core/Records/Voxel/VoxelStreamReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hv {
namespace {

using Chunks = std::vector<std::string>;

// Every way of cutting the text into two buffers yields the same chunks; the event
// stream's other fields and comments yield none, a bare object line yields itself.
TEST(VoxelStreamReader, AnyCutBetweenBuffersYieldsTheSameChunks) {
  // Mixes CR LF with plain LF and holds characters of two and three UTF-8 bytes, so some cuts fall
  // inside a line break or a character. "[1]" is valid JSON but no object, so it must yield
  // nothing.
  const std::string text =
      ": comment\r\nevent: voxel\r\ndata: {\"type\":\"cube\",\"url\":\"h\xC3\xA9llo \xE2\x82\xAC\"}\r\n\r\n"
      "data:{\"type\":\"complete\"}\nid: 7\nretry: 10\n  {\"type\":\"url\"}\n[1]\n";
  // The bare object line keeps its two leading blanks; only text after "data:" is trimmed.
  const Chunks expected = {"{\"type\":\"cube\",\"url\":\"h\xC3\xA9llo \xE2\x82\xAC\"}", "{\"type\":\"complete\"}",
                           "  {\"type\":\"url\"}"};
  // Both ends are included, so an empty buffer before or after the whole text must change nothing.
  for (std::size_t cut = 0; cut <= text.size(); ++cut) {
    VoxelStreamReader reader;
    Chunks got = reader.Feed(std::string_view(text).substr(0, cut));
    for (std::string& c : reader.Feed(std::string_view(text).substr(cut))) got.push_back(std::move(c));
    EXPECT_EQ(got, expected) << "cut at " << cut;
    // The text ends with a line feed, so no cut may leave bytes waiting.
    EXPECT_EQ(reader.Pending(), 0u);
  }
}

TEST(VoxelStreamReader, KeptLineWithoutBreakIsDroppedAtTheEnd) {
  VoxelStreamReader reader;
  EXPECT_TRUE(reader.Feed("data: {\"type\":\"cu").empty());
  // Without this call the cut line would join the next buffer, and its "data:" would yield both
  // objects run together as one chunk.
  reader.End();
  EXPECT_EQ(reader.Feed("{\"type\":\"url\"}\n"), (Chunks{"{\"type\":\"url\"}"}));
}

TEST(VoxelStreamReader, OverlongLineIsDroppedUpToItsBreak) {
  VoxelStreamReader reader;
  const std::string big(VoxelStreamReader::kMaxLineBytes + 10, 'x');
  // These 106 bytes are under the limit and are kept; the 65546 that follow push the same line
  // past 65536.
  EXPECT_TRUE(reader.Feed("data: " + big.substr(0, 100)).empty());
  EXPECT_TRUE(reader.Feed(big).empty());
  EXPECT_LE(reader.Pending(), VoxelStreamReader::kMaxLineBytes);
  // "tail" still belongs to the dropped line; its line feed ends the dropping, so the next line is
  // read normally.
  EXPECT_EQ(reader.Feed("tail\ndata: next\n"), (Chunks{"next"}));
}

TEST(SendAIData, TwoDecimalsRoundHalfAwayFromZeroWithAPoint) {
  // 0.125 is an exact tie, which rounding half to even would turn into 0.12. The float nearest to
  // 1.005 lies just below it, yet must give 1.01. Trailing zeros go, and -0.001 must not become
  // "-0".
  const std::pair<float, const char*> cases[] = {
      {1.f, "1"},         {0.5f, "0.5"},     {0.125f, "0.13"},  {12.3456f, "12.35"}, {-3.14159f, "-3.14"},
      {89.99999f, "90"},  {3.2f, "3.2"},     {-6.03f, "-6.03"}, {-0.001f, "0"},      {0.f, "0"},
      {1.005f, "1.01"},   {-0.125f, "-0.13"}, {99.995f, "100"}, {1e7f, "10000000"}};
  for (auto [value, text] : cases) EXPECT_EQ(SendAIData::TwoDecimals(value), text) << value;
}

TEST(SendAIData, BodyIsCompactWithKeysInFieldOrder) {
  SendAIData body{"!novim-cube-create", 42, {"", "red \"house\"", "novim-craft", {3.2f, 0, -6.03f}, {0, 90, 0}, 1}};
  // Compares the text itself, so key order, missing blanks, the escaped quotes and whole numbers
  // without a decimal part all count.
  EXPECT_EQ(body.ToJson(),
            "{\"command\":\"!novim-cube-create\",\"userId\":42,\"options\":{\"novimType\":\"\",\"message\":"
            "\"red \\\"house\\\"\",\"worldId\":\"novim-craft\",\"position\":{\"x\":3.2,\"y\":0,\"z\":-6.03},"
            "\"rotation\":{\"x\":0,\"y\":90,\"z\":0},\"scale\":1}}");
  // Angles wrap into 0 up to but not including 360: -90 gains a full turn, and 360 becomes 0.
  EXPECT_EQ(SendAIData::WrapDegrees(-90.f), 270.f);
  EXPECT_EQ(SendAIData::WrapDegrees(360.f), 0.f);
  EXPECT_EQ(SendAIData::WrapDegrees(180.f), 180.f);
}

// Puts the payload into the envelope as raw JSON, not as a quoted string, so the argument must
// itself be valid JSON.
std::string Record(const std::string& data) { return "{\"ua\":701,\"uid\":5,\"time\":0,\"data\":" + data + "}"; }

TEST(VoxelRecords, PeersRecordsOutOfRangeAreRefused) {
  const std::string id = "\"StreamId\":\"0f8fad5b-d9cb-469f-a165-70867728950e\"";
  const std::string voxel = "\"data\":[0,0,0,1,1,1,1,0,0,1]";
  struct Case {
    std::string data;
    bool accepted;
  };
  // The first case is the accepted pattern; the refused objects each spoil either the voxel
  // numbers or the StreamId, so a wrong result points at one check.
  const Case creates[] = {
      {"{\"Data\":{\"type\":\"cube\"," + voxel + "}," + id + "}", true},
      {"{\"Data\":{\"type\":\"cube\",\"data\":[0,0,0,1,1,1,1,0,0]}," + id + "}", false},       // 9 numbers
      {"{\"Data\":{\"type\":\"cube\",\"data\":[0,0,0,1e30,1,1,1,0,0,1]}," + id + "}", false},  // huge voxel
      {"{\"Data\":{\"type\":\"cube\",\"data\":[0,\"x\",0,1,1,1,1,0,0,1]}," + id + "}", false},  // not a number
      {"{\"Data\":{\"type\":\"cube\"," + voxel + "},\"StreamId\":\"../x\"}", false},
      {"{\"Data\":{\"type\":\"cube\"," + voxel + "},\"StreamId\":\"\"}", false},
      {"[1,2]", false},
  };
  for (const Case& c : creates) EXPECT_EQ(ReadCreateVoxelData(Record(c.data)).has_value(), c.accepted) << c.data;

  // The refused setups have a position far out of range and a quaternion of length zero, which
  // describes no rotation.
  const Case setups[] = {
      {"{" + id + ",\"Position\":{\"x\":1,\"y\":2,\"z\":3},\"Rotation\":{\"x\":0,\"y\":0,\"z\":0,\"w\":1}}", true},
      {"{" + id + ",\"Position\":{\"x\":1e9,\"y\":2,\"z\":3},\"Rotation\":{\"x\":0,\"y\":0,\"z\":0,\"w\":1}}", false},
      {"{" + id + ",\"Position\":{\"x\":1,\"y\":2,\"z\":3},\"Rotation\":{\"x\":0,\"y\":0,\"z\":0,\"w\":0}}", false},
  };
  for (const Case& c : setups) EXPECT_EQ(ReadCreateVoxelStart(Record(c.data)).has_value(), c.accepted) << c.data;

  std::string many = "{\"position\":{\"x\":0,\"y\":0,\"z\":0},\"rotation\":{\"x\":0,\"y\":0,\"z\":0,\"w\":1},\"voxels\":[";
  const std::string one = "{\"position\":{\"x\":0,\"y\":0,\"z\":0},\"rotation\":{\"x\":0,\"y\":0,\"z\":0},"
                          "\"size\":{\"x\":1,\"y\":1,\"z\":1},\"color\":{\"r\":1,\"g\":0,\"b\":0,\"a\":1},\"bone\":0}";
  // The inclusive bound writes one entry more than kMaxVoxelsPerCreation.
  for (std::size_t i = 0; i <= kMaxVoxelsPerCreation; ++i) many += i ? ",{}" : "{}";
  many += "],\"placeId\":3}";
  EXPECT_FALSE(ReadPlaceCube(Record(many)).has_value());
  auto placed = ReadPlaceCube(Record("{\"position\":{\"x\":0,\"y\":0,\"z\":0},\"rotation\":{\"x\":0,\"y\":0,\"z\":0,"
                                     "\"w\":1},\"voxels\":[" + one + "],\"placeId\":3}"));
  // Stops the test here on failure, since the lines below dereference the optional.
  ASSERT_TRUE(placed.has_value());
  EXPECT_EQ(placed->voxels.at(0).color, engine::Color(1, 0, 0, 1));
  EXPECT_EQ(placed->placeId, 3);
}

}  // namespace
}  // namespace hv
