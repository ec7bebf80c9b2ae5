// The creative world's side of the development server: the AI creation stream, read by
// a reader that follows the event-stream standard, and the voxel records it issues.
#include "devserver/NovimCreations.h"
#include "devserver/testing/DevServerFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hv::devserver {
namespace {

struct Event {
  std::string type;
  std::string data;
};

// The standard's parsing of an event stream: lines end at CR LF, LF or CR; a line
// beginning with ":" is a comment; "field: value" (one leading space dropped) sets the
// field; "data" lines join with LF; a blank line dispatches the event.
std::vector<Event> ParseEventStream(const std::string& text) {
  std::vector<Event> events;
  std::string type, data;
  bool hasData = false;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t end = text.find_first_of("\r\n", i);
    if (end == std::string::npos) break;  // an unfinished line is not part of the stream
    const std::string line = text.substr(i, end - i);
    i = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    if (line.empty()) {
      if (hasData) events.push_back({type.empty() ? "message" : type, data});
      type.clear();
      data.clear();
      hasData = false;
      continue;
    }
    if (line[0] == ':') continue;
    const std::size_t colon = line.find(':');
    const std::string field = line.substr(0, colon);
    std::string value = colon == std::string::npos ? "" : line.substr(colon + 1);
    if (!value.empty() && value[0] == ' ') value.erase(0, 1);
    if (field == "data") {
      data += (hasData ? "\n" : "") + value;
      hasData = true;
    } else if (field == "event") {
      type = value;
    }
  }
  return events;
}

class NovimCreationsTest : public testing::DevServerFixture {
 protected:
  Json Call(const std::string& command, Json data, const std::string& atoken) {
    data["basic"] = {{"atoken", atoken}, {"bundleId", "app.id"}, {"platform", "android"}, {"version", "1.0.0"}};
    auto reply = PostApi(Json{{"command", command}, {"data", data}}.dump());
    EXPECT_EQ(reply.Status(), 200u);
    return Json::parse(reply.Body());
  }
  testing::HttpReply Stream(const std::string& command, const std::string& message, const std::string& atoken,
                            int bodyUserId = 1) {
    const Json body = {{"command", command},
                       {"userId", bodyUserId},
                       {"options",
                        {{"novimType", ""},
                         {"message", message},
                         {"worldId", "novim-craft"},
                         {"position", {{"x", 0}, {"y", 0}, {"z", 2}}},
                         {"rotation", {{"x", 0}, {"y", 0}, {"z", 0}}},
                         {"scale", 1}}}};
    testing::HeaderList headers = {{"Content-Type", "application/json"}, {"Accept", "text/event-stream"}};
    if (!atoken.empty()) headers.emplace_back("Authorization", "Bearer " + atoken);
    return Http("POST", "/api/stream", body.dump(), headers);
  }
  std::vector<Json> Chunks(const testing::HttpReply& reply) {
    std::vector<Json> chunks;
    for (const Event& e : ParseEventStream(reply.Body())) {
      Json chunk = Json::parse(e.data);
      EXPECT_EQ(e.type, chunk["type"]);
      chunks.push_back(std::move(chunk));
    }
    return chunks;
  }
};

TEST_F(NovimCreationsTest, TheStreamIsAStandardEventStreamOfTheRequestsVoxels) {
  const std::string token = SignUpTestUser("Mia");
  auto reply = Stream("!novim-cube-create", "red house", token);
  ASSERT_EQ(reply.Status(), 200u);
  EXPECT_EQ(reply.Header("Content-Type"), "text/event-stream");
  std::vector<Json> chunks = Chunks(reply);
  ASSERT_GT(chunks.size(), 100u);
  EXPECT_EQ(chunks.front()["type"], "url");
  EXPECT_EQ(chunks.back()["type"], "complete");
  const int requestId = chunks.back()["novimRequestId"];
  EXPECT_GT(requestId, 0);
  for (std::size_t i = 1; i + 1 < chunks.size(); ++i) {
    const Json& c = chunks[i];
    ASSERT_EQ(c["type"], "cube");
    EXPECT_EQ(c["index"], i - 1);
    ASSERT_TRUE(c["data"].size() == 10 || c["data"].size() == 14) << c.dump();
    // Red walls: the colour word steers the voxels.
    if (i == 1) {
      EXPECT_GT(c["data"][c["data"].size() - 4].get<double>(), 0.5);
    }
  }
  // The same text builds the same creation.
  std::vector<Json> again = Chunks(Stream("!novim-cube-create", "red house", token));
  ASSERT_EQ(again.size(), chunks.size());
  EXPECT_EQ(again[5]["data"], chunks[5]["data"]);
  // A character streams one voxel per bone, each with its bone number.
  std::vector<Json> character = Chunks(Stream("!novim-character-create", "knight", token));
  ASSERT_EQ(character.size(), 12u);
  EXPECT_EQ(character[1]["type"], "character");
  EXPECT_EQ(character[1]["data"].size(), 14u);
}

TEST_F(NovimCreationsTest, PiecesAreCutAnywhereAndRejoinToTheWholeStream) {
  const std::string text = NovimCreations::EventStreamText(NovimCreations::Chunks("!novim-cube-create", "tree", 9));
  const auto pieces = NovimCreations::Split(text, NovimCreations::Seed("tree"));
  std::string joined;
  int midLine = 0;
  for (const std::string& piece : pieces) {
    joined += piece;
    if (joined.back() != '\n') ++midLine;
  }
  EXPECT_EQ(joined, text);
  EXPECT_GT(midLine, static_cast<int>(pieces.size()) / 2);
  EXPECT_EQ(pieces, NovimCreations::Split(text, NovimCreations::Seed("tree")));
}

TEST_F(NovimCreationsTest, TheStreamTakesItsUserFromTheAccessTokenOnly) {
  const std::string mia = SignUpTestUser("Mia");
  const std::string ren = SignUpTestUser("Ren");
  EXPECT_EQ(Stream("!novim-cube-create", "tower", "").Status(), 401u);
  EXPECT_EQ(Stream("!novim-cube-create", "tower", "not-a-token").Status(), 401u);
  EXPECT_EQ(Http("POST", "/api/stream", "{\"command\":\"!rm -rf\",\"options\":{}}",
                 {{"Authorization", "Bearer " + mia}, {"Content-Type", "application/json"}})
                .Status(),
            400u);
  // Ren's token with Mia's id in the body: the record is Ren's.
  auto chunks = Chunks(Stream("!novim-cube-create", "tower", ren, 1));
  const int requestId = chunks.back()["novimRequestId"];
  auto idsOf = [&](const std::string& token) {
    std::vector<int> ids;
    const Json answer = Call("NovimCubeGetListRequest", Json::object(), token);
    for (const Json& cube : answer["novimCubes"]) ids.push_back(cube["cubeId"]);
    return ids;
  };
  EXPECT_EQ(idsOf(ren), std::vector<int>{requestId});
  EXPECT_TRUE(idsOf(mia).empty());
}

TEST_F(NovimCreationsTest, OnlyTheOwnerFillsPlacesAndReadsItsRecords) {
  const std::string mia = SignUpTestUser("Mia");
  const std::string ren = SignUpTestUser("Ren");
  const int cubeId = Chunks(Stream("!novim-cube-create", "red house", mia)).back()["novimRequestId"];
  const Json document = {{"voxels", Json::array({Json::array({0, 0, 0.5, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 1})})}};
  EXPECT_FALSE(Call("NovimCubeUpdateRequest", {{"cubeId", cubeId}, {"data", document}}, ren)["success"]);
  EXPECT_FALSE(Call("NovimCubeGetRequest", {{"cubeId", cubeId}}, ren)["success"]);
  EXPECT_FALSE(Call("NovimCubeUpdateRequest", {{"cubeId", cubeId}, {"data", {{"voxels", "x"}}}}, mia)["success"]);
  // Placed by its owner only; a creation places its cube while it stores the voxels, so
  // a placement reads the cube's voxels as they are then.
  const Json place = {{"worldId", "novim-craft"}, {"type", "cube"}, {"objectId", cubeId},
                      {"metadata", {{"position", {{"x", 1}, {"y", 0}, {"z", 2}}}, {"scale", 1}}}};
  EXPECT_FALSE(Call("NovimPlaceCreateRequest", place, ren)["success"]);
  const Json placed = Call("NovimPlaceCreateRequest", place, mia);
  ASSERT_TRUE(placed["success"]);
  EXPECT_EQ(placed["novimPlace"]["cubeData"], Json::object());
  EXPECT_TRUE(Call("NovimCubeUpdateRequest", {{"cubeId", cubeId}, {"data", document}}, mia)["success"]);
  const int placeId = placed["novimPlace"]["placeId"];
  const Json list = Call("NovimPlaceGetListRequest", {{"worldId", "novim-craft"}, {"limit", 1000}}, ren);
  ASSERT_EQ(list["novimPlaces"].size(), 1u);
  EXPECT_EQ(list["novimPlaces"][0]["cubeData"], document);
  EXPECT_EQ(list["novimPlaces"][0]["metadata"]["position"]["x"], 1);
  // A bomb of anybody in the world blows a placed cube up.
  EXPECT_TRUE(Call("NovimPlaceDeleteRequest", {{"placeId", placeId}}, ren)["success"]);
  EXPECT_TRUE(Call("NovimPlaceGetListRequest", {{"worldId", "novim-craft"}}, mia)["novimPlaces"].empty());
}

TEST_F(NovimCreationsTest, AFailingStreamAnswersAnErrorOrIsCutOff) {
  const std::string token = SignUpTestUser("Mia");
  EXPECT_EQ(Stream("!novim-cube-create", "house #fail", token).Status(), 503u);
  auto cut = Stream("!novim-cube-create", "house #drop", token);
  // Whatever arrived before the cut holds no "complete" chunk.
  std::vector<Event> events = ParseEventStream(cut.Body());
  EXPECT_TRUE(cut.error || events.empty() || Json::parse(events.back().data)["type"] != "complete");
}

}  // namespace
}  // namespace hv::devserver
