// The creative world's side of the development server: the AI creation stream, read by
// a reader that follows the event-stream standard, and the voxel records it issues.
#include "devserver/api/creations/NovimCreations.h"
#include "devserver/testing/DevServerFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace hv::devserver {
namespace {

// One dispatched event: the name to handle it by and its "data" lines already joined into one
// text.
struct Event {
  std::string type;
  std::string data;
};

// The standard's parsing of an event stream: lines end at CR LF, LF or CR; a line
// beginning with ":" is a comment; "field: value" (one leading space dropped) sets the
// field; "data" lines join with LF; a blank line dispatches the event.
std::vector<Event> ParseEventStream(const std::string& text) {
  // Walks the text line by line, gathering fields until a blank line closes the event. Whatever
  // was gathered after the last blank line is dropped on return, so a connection cut in the middle
  // of an event never yields half a JSON document.
  std::vector<Event> events;
  std::string type, data;
  bool hasData = false;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t end = text.find_first_of("\r\n", i);
    if (end == std::string::npos) break;  // an unfinished line is not part of the stream
    const std::string line = text.substr(i, end - i);
    // CR LF has to count as one line end. Stepping over the CR alone would leave the LF to be read
    // as a blank line, and "data: a", CR LF, "data: b" would come out as two events instead of one
    // holding both lines.
    i = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    if (line.empty()) {
      // The flag, not the text, tells whether there is an event: a lone "data:" dispatches one
      // with empty data, while an "event:" line without data dispatches nothing. The type is reset
      // in both cases, so it can't leak into the next event.
      if (hasData) events.push_back({type.empty() ? "message" : type, data});
      type.clear();
      data.clear();
      hasData = false;
      continue;
    }
    if (line[0] == ':') continue;
    const std::size_t colon = line.find(':');
    // Without a colon the whole line is the field name and the value is empty, because substr with
    // npos as its length runs to the end.
    const std::string field = line.substr(0, colon);
    std::string value = colon == std::string::npos ? "" : line.substr(colon + 1);
    if (!value.empty() && value[0] == ' ') value.erase(0, 1);
    if (field == "data") {
      // The separator goes before each data line but the first, so an empty first line still
      // counts: "data:" followed by "data: x" gives LF and then "x".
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
  // Takes the data by value, since it adds the "basic" block with the token that names the caller.
  // Tests may therefore send the same request again for another account.
  Json Call(const std::string& command, Json data, const std::string& atoken) {
    data["basic"] = {{"atoken", atoken}, {"bundleId", "app.id"}, {"platform", "android"}, {"version", "1.0.0"}};
    auto reply = PostApi(Json{{"command", command}, {"data", data}}.dump());
    // A refused command is still a 200 reply here; the refusal is read from "success" in the body.
    EXPECT_EQ(reply.Status(), 200u);
    return Json::parse(reply.Body());
  }
  // The user id in the body is there to be ignored: tests set it to differ from the token's
  // account and check whose record results.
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
    // An empty token leaves the header out altogether, which is a different case from sending a
    // token the server doesn't know.
    if (!atoken.empty()) headers.emplace_back("Authorization", "Bearer " + atoken);
    return Http("POST", "/api/stream", body.dump(), headers);
  }
  // Each event names its type twice, in its "event:" line and inside its JSON, and the two must
  // agree. A mismatch is recorded but doesn't stop the reading.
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
  // Stops the test here if the stream is short, since front, back and the fixed indexes below need
  // chunks to exist.
  ASSERT_GT(chunks.size(), 100u);
  EXPECT_EQ(chunks.front()["type"], "url");
  EXPECT_EQ(chunks.back()["type"], "complete");
  const int requestId = chunks.back()["novimRequestId"];
  EXPECT_GT(requestId, 0);
  // Skips the "url" chunk at the front and "complete" at the back. The first cube is therefore
  // chunk 1 with index 0.
  for (std::size_t i = 1; i + 1 < chunks.size(); ++i) {
    const Json& c = chunks[i];
    ASSERT_EQ(c["type"], "cube");
    EXPECT_EQ(c["index"], i - 1);
    ASSERT_TRUE(c["data"].size() == 10 || c["data"].size() == 14) << c.dump();
    // Red walls: the colour word steers the voxels.
    if (i == 1) {
      // Counting back from the end finds the red value in both layouts, as the colour is the last
      // four numbers: place 6 of 10, or place 10 of 14.
      EXPECT_GT(c["data"][c["data"].size() - 4].get<double>(), 0.5);
    }
  }
  // The same text builds the same creation.
  std::vector<Json> again = Chunks(Stream("!novim-cube-create", "red house", token));
  // Only the count and a sample voxel are compared, because the closing chunk carries an id
  // reserved for that one stream.
  ASSERT_EQ(again.size(), chunks.size());
  EXPECT_EQ(again[5]["data"], chunks[5]["data"]);
  // A character streams one voxel per bone, each with its bone number.
  std::vector<Json> character = Chunks(Stream("!novim-character-create", "knight", token));
  // One "url", fifteen bones and one "complete" make 17.
  ASSERT_EQ(character.size(), 17u);
  EXPECT_EQ(character[1]["type"], "character");
  EXPECT_EQ(character[1]["data"].size(), 14u);
  std::set<int> bones;
  for (const Json& chunk : character) {
    if (chunk["type"] == "character") bones.insert(chunk["data"][0].get<int>());
  }
  // The set drops repeats, so fifteen entries from fifteen voxels mean that no bone number came
  // twice.
  EXPECT_EQ(bones.size(), 15u);
}

TEST_F(NovimCreationsTest, PiecesAreCutAnywhereAndRejoinToTheWholeStream) {
  const std::string text = NovimCreations::EventStreamText(NovimCreations::Chunks("!novim-cube-create", "tree", 9));
  const auto pieces = NovimCreations::Split(text, NovimCreations::Seed("tree"));
  std::string joined;
  int midLine = 0;
  for (const std::string& piece : pieces) {
    joined += piece;
    // Looks at the end of what has arrived so far: anything but a line end means this cut fell
    // inside a line, which a client's reader must be able to resume from.
    if (joined.back() != '\n') ++midLine;
  }
  EXPECT_EQ(joined, text);
  // More than half of the pieces must end inside a line, or the stream would hardly exercise a
  // reader that wrongly treats each piece as whole lines.
  EXPECT_GT(midLine, static_cast<int>(pieces.size()) / 2);
  EXPECT_EQ(pieces, NovimCreations::Split(text, NovimCreations::Seed("tree")));
}

TEST_F(NovimCreationsTest, TheStreamTakesItsUserFromTheAccessTokenOnly) {
  const std::string mia = SignUpTestUser("Mia");
  const std::string ren = SignUpTestUser("Ren");
  EXPECT_EQ(Stream("!novim-cube-create", "tower", "").Status(), 401u);
  EXPECT_EQ(Stream("!novim-cube-create", "tower", "not-a-token").Status(), 401u);
  // The token is good here, so the 400 comes from the unknown command and not from the caller's
  // identity.
  EXPECT_EQ(Http("POST", "/api/stream", "{\"command\":\"!rm -rf\",\"options\":{}}",
                 {{"Authorization", "Bearer " + mia}, {"Content-Type", "application/json"}})
                .Status(),
            400u);
  // Ren's token with Mia's id in the body: the id is Ren's to save.
  auto chunks = Chunks(Stream("!novim-cube-create", "tower", ren, 1));
  const int requestId = chunks.back()["novimRequestId"];
  auto idsOf = [&](const std::string& token) {
    std::vector<int> ids;
    // The answer is kept in a local because the loop runs over a part of it; looping over a part
    // of the temporary directly would leave a dangling reference before C++23.
    const Json answer = Call("NovimCubeGetListRequest", Json::object(), token);
    for (const Json& cube : answer["novimCubes"]) ids.push_back(cube["cubeId"]);
    return ids;
  };
  // Every stream left an empty record behind: now only a save makes one.
  EXPECT_TRUE(idsOf(ren).empty());
  const Json document = {{"voxels", Json::array({Json::array({0, 0, 0.5, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 1})})}};
  // Mia tries before Ren has saved, so what refuses her is Ren's reservation of the id and not yet
  // a stored record with an owner.
  EXPECT_FALSE(Call("NovimCubeUpdateRequest", {{"cubeId", requestId}, {"data", document}}, mia)["success"]);
  EXPECT_TRUE(Call("NovimCubeUpdateRequest", {{"cubeId", requestId}, {"data", document}}, ren)["success"]);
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
  // Voxels must be a list, and a string is refused. The refusal doesn't use up the reserved id, as
  // the owner's placement below still succeeds with it.
  EXPECT_FALSE(Call("NovimCubeUpdateRequest", {{"cubeId", cubeId}, {"data", {{"voxels", "x"}}}}, mia)["success"]);
  // Placed by its owner only; a creation places its cube while it stores the voxels, so
  // a placement reads the cube's voxels as they are then.
  const Json place = {{"worldId", "novim-craft"}, {"type", "cube"}, {"objectId", cubeId},
                      {"metadata", {{"position", {{"x", 1}, {"y", 0}, {"z", 2}}}, {"scale", 1}}}};
  EXPECT_FALSE(Call("NovimPlaceCreateRequest", place, ren)["success"]);
  const Json placed = Call("NovimPlaceCreateRequest", place, mia);
  ASSERT_TRUE(placed["success"]);
  // Placing the reserved id made the record before any voxels were saved, so its document is an
  // empty object for now.
  EXPECT_EQ(placed["novimPlace"]["cubeData"], Json::object());
  EXPECT_TRUE(Call("NovimCubeUpdateRequest", {{"cubeId", cubeId}, {"data", document}}, mia)["success"]);
  const int placeId = placed["novimPlace"]["placeId"];
  // Read with Ren's token: the list of a world's placements is open to other accounts, unlike the
  // cube record itself.
  const Json list = Call("NovimPlaceGetListRequest", {{"worldId", "novim-craft"}, {"limit", 1000}}, ren);
  ASSERT_EQ(list["novimPlaces"].size(), 1u);
  // The voxels saved after the placement show up in it, so a placement refers to its cube and
  // holds no copy from the time it was placed.
  EXPECT_EQ(list["novimPlaces"][0]["cubeData"], document);
  EXPECT_EQ(list["novimPlaces"][0]["metadata"]["position"]["x"], 1);
  // Anybody deleted anybody's placement by id: now only its owner, or a member of its
  // world's room (where a bomb blows anybody's cube up).
  EXPECT_FALSE(Call("NovimPlaceDeleteRequest", {{"placeId", placeId}}, ren)["success"]);
  EXPECT_TRUE(Call("NovimPlaceDeleteRequest", {{"placeId", placeId}}, mia)["success"]);
  EXPECT_TRUE(Call("NovimPlaceGetListRequest", {{"worldId", "novim-craft"}}, mia)["novimPlaces"].empty());
}

// One account made each create take 0.6 to 1.6 s with 40 cubes of 992 KB, and a list of
// 100 placements answered 85 MB.
class NovimQuotasTest : public ::testing::Test {
 protected:
  // Works on the dispatcher directly, without a server or sign-up: two fixed tokens stand for
  // accounts 1 and 2. The room check reads inWorld_ anew at each call, so a test moves a player
  // just by assigning to it.
  void SetUp() override {
    api_.SetAccountOfToken([](std::string_view token) -> std::optional<std::int32_t> {
      if (token == "mia") return 1;
      if (token == "ren") return 2;
      return std::nullopt;
    });
    creations_.Register(
        api_,
        [this](std::int32_t userId, const std::string& worldId) { return userId == inWorld_.first && worldId == inWorld_.second; });
  }
  Json Call(const std::string& command, Json data, const std::string& token) {
    data["basic"] = {{"atoken", token}, {"platform", "android"}, {"version", "1.0.0"}};
    return Json::parse(api_.Dispatch(Json{{"command", command}, {"data", data}}.dump()).body);
  }
  // Builds a document of identical ten-number voxels, so its size follows from the count: each
  // takes 45 bytes of JSON plus a comma, and 20000 of them with the wrapping make 920012 bytes.
  static Json Voxels(std::size_t count) {
    Json list = Json::array();
    for (std::size_t i = 0; i < count; ++i) list.push_back(Json::array({0.125, 0.25, 0.5, 0.25, 0.25, 0.25, 0.9, 0.1, 0.1, 1}));
    return {{"voxels", std::move(list)}};
  }
  Json Create(const std::string& token, std::size_t voxels) {
    return Call("NovimCubeCreateRequest", {{"data", Voxels(voxels)}}, token);
  }

  ApiDispatcher api_;
  // A few whole-size cubes fill it: each costs seconds in a sanitizer build.
  static constexpr std::uint64_t kQuota = 4ull << 20;
  NovimCreations creations_{std::filesystem::path(), kQuota};
  // The one account and world that count as present. Account 0 matches neither token, so nobody is
  // in a room at the start.
  std::pair<std::int32_t, std::string> inWorld_{0, ""};
};

TEST_F(NovimQuotasTest, AnAccountsCreationsAreBoundInBytesAndCount) {
  // About 1 MiB a cube: the byte quota ends it well before the count.
  const Json big = Voxels(NovimCreations::kMaxVoxels);
  const std::uint64_t bytes = big.dump().size();
  // Counts successful creates; the refused one ends the loop uncounted. The limit of 100 ends the
  // test if the quota never refuses.
  std::size_t made = 0;
  while (Create("mia", NovimCreations::kMaxVoxels).value("success", false)) ASSERT_LT(++made, 100u);
  // Whole cubes only: 4194304 / 920012 is about 4.56, so four fit and the fifth is refused.
  EXPECT_EQ(made, kQuota / bytes);
  EXPECT_EQ(Create("mia", NovimCreations::kMaxVoxels)["note"], "this account's creations take all the room it has");
  EXPECT_TRUE(Create("ren", 1)["success"]) << "another account has its own room";
  // Deleting gives room back.
  const int first = Call("NovimCubeGetListRequest", Json::object(), "mia")["novimCubes"][0]["cubeId"];
  EXPECT_TRUE(Call("NovimCubeDeleteRequest", {{"cubeId", first}}, "mia")["success"]);
  EXPECT_TRUE(Create("mia", NovimCreations::kMaxVoxels)["success"]);

  // Starts at 1 because Ren already holds a cube from above; 199 more reach the limit of 200. At
  // 58 bytes a document they stay far below the byte quota, so the next refusal can only be about
  // the count.
  for (std::size_t i = 1; i < NovimCreations::kMaxCreationsPerAccount; ++i) ASSERT_TRUE(Create("ren", 1)["success"]) << i;
  EXPECT_EQ(Create("ren", 1)["note"], "this account holds as many creations as it may");
}

TEST_F(NovimQuotasTest, PlacementPagesAreBoundInBytesAndOnlyTheOwnerOrTheWorldDeletes) {
  const int cube = Create("mia", NovimCreations::kMaxVoxels)["novimCube"]["cubeId"];
  const Json place = {{"worldId", "novim-craft"}, {"type", "cube"}, {"objectId", cube}, {"metadata", Json::object()}};
  std::vector<int> placeIds;
  // All ten placements share one cube, yet each carries the cube's voxels in a list, so the page
  // size grows with placements and not with distinct cubes.
  for (int i = 0; i < 10; ++i) placeIds.push_back(Call("NovimPlaceCreateRequest", place, "mia")["novimPlace"]["placeId"]);
  std::size_t seen = 0;
  std::int32_t pages = 0;
  while (seen < placeIds.size()) {
    // The offset is the number of placements received so far, as a page's length depends on bytes
    // and can't be known beforehand.
    const Json page = Call("NovimPlaceGetListRequest", {{"worldId", "novim-craft"}, {"offset", seen}}, "ren");
    EXPECT_EQ(page["totalCount"], 10);
    // The 1024 bytes leave room for the answer around the placements. Five cubes would need
    // 4600060 bytes, so a page holds at most four and the ten take at least three pages.
    EXPECT_LE(page.dump().size(), NovimCreations::kMaxPlacePageBytes + 1024);
    // An empty page would leave the offset where it is and the loop would ask for the same page
    // again.
    ASSERT_FALSE(page["novimPlaces"].empty());
    seen += page["novimPlaces"].size();
    // Pages hold at least one placement each, so ten is the most there can be.
    ASSERT_LT(++pages, 11);
  }
  EXPECT_GT(pages, 1) << "ten placements of a 1 MiB cube do not fit one page";

  EXPECT_FALSE(Call("NovimPlaceDeleteRequest", {{"placeId", placeIds[0]}}, "ren")["success"]);
  // Being in some room isn't enough: it must be the room of the placement's own world.
  inWorld_ = {2, "other-world"};
  EXPECT_FALSE(Call("NovimPlaceDeleteRequest", {{"placeId", placeIds[0]}}, "ren")["success"]);
  inWorld_ = {2, "novim-craft"};
  EXPECT_TRUE(Call("NovimPlaceDeleteRequest", {{"placeId", placeIds[0]}}, "ren")["success"]);
  // The owner deletes from outside, since only Ren is in the room at this point.
  EXPECT_TRUE(Call("NovimPlaceDeleteRequest", {{"placeId", placeIds[1]}}, "mia")["success"]);
}

// Every change re-saved the whole state on the network thread.
TEST(NovimStore, ChangesAreWrittenRowByRowAndSurviveARestart) {
  // The process id keeps test runs at the same time out of each other's database.
  const auto dir = std::filesystem::temp_directory_path() / ("hv-novim-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // One dispatcher serves both instances in turn, so no command may be sent between the end of the
  // first and the second's Register.
  ApiDispatcher api;
  api.SetAccountOfToken([](std::string_view token) -> std::optional<std::int32_t> {
    return token == "mia" ? std::optional<std::int32_t>(1) : std::nullopt;
  });
  auto call = [&](const std::string& command, Json data) {
    data["basic"] = {{"atoken", "mia"}, {"platform", "android"}, {"version", "1.0.0"}};
    return Json::parse(api.Dispatch(Json{{"command", command}, {"data", data}}.dump()).body);
  };
  int kept = 0;
  {
    NovimCreations creations(dir);
    creations.Register(api);
    const Json document = {{"voxels", Json::array({Json::array({0, 0, 0, 1, 1, 1, 1, 0, 0, 1})})}};
    kept = call("NovimCubeCreateRequest", {{"data", document}})["novimCube"]["cubeId"];
    // This cube exists only to be deleted, so that the highest id handed out has no row left when
    // the state is read back.
    const int gone = call("NovimCubeCreateRequest", {{"data", document}})["novimCube"]["cubeId"];
    ASSERT_TRUE(call("NovimCubeDeleteRequest", {{"cubeId", gone}})["success"]);
    // Changes are written on another thread; waiting here makes sure the second instance reads all
    // of them.
    creations.Flush();
  }
  {
    NovimCreations creations(dir);
    creations.Register(api);
    const Json list = call("NovimCubeGetListRequest", Json::object());
    ASSERT_EQ(list["novimCubes"].size(), 1u);
    EXPECT_EQ(list["novimCubes"][0]["cubeId"], kept);
    // If the kept cube is 1 and the deleted one was 2, the new one must be at least 3. Counting on
    // from the highest surviving row would hand out 2 again, so the counter itself has to survive.
    EXPECT_GT(call("NovimCubeCreateRequest", {{"data", {{"voxels", Json::array()}}}})["novimCube"]["cubeId"], kept + 1)
        << "ids are not handed out twice";
  }
  // Runs after the inner block, when the second instance has let go of its database.
  std::filesystem::remove_all(dir);
}

TEST_F(NovimCreationsTest, AFailingStreamAnswersAnErrorOrIsCutOff) {
  const std::string token = SignUpTestUser("Mia");
  EXPECT_EQ(Stream("!novim-cube-create", "house #fail", token).Status(), 503u);
  auto cut = Stream("!novim-cube-create", "house #drop", token);
  // Whatever arrived before the cut holds no "complete" chunk.
  std::vector<Event> events = ParseEventStream(cut.Body());
  // A cut may show as a transport error, as no whole event at all, or as a last event other than
  // "complete". The empty check has to come before back().
  EXPECT_TRUE(cut.error || events.empty() || Json::parse(events.back().data)["type"] != "complete");
}

}  // namespace
}  // namespace hv::devserver
