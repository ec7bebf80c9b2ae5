/*
 * Tests the present box through the JSON requests a client sends, over a real database file in a
 * directory of the test's own. Open builds a box and a dispatcher on that directory, and List and
 * Claim send requests through the dispatcher. Tests of a restart let one box go out of scope,
 * which writes out its queue, and then call Open again on the same files.
 */
#include "devserver/api/presents/PresentBox.h"
#include "devserver/testing/TestAccounts.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace hv::devserver {
namespace {

namespace fs = std::filesystem;

// Each test gets a fresh directory, so the ids start at 1 and the account that asks first gets 1
// to 3.
class PresentBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in this string itself, so dir_ can only be taken from it
    // afterwards.
    std::string pattern = (fs::temp_directory_path() / "hv-presents-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A box on the test's data directory, signing in the accounts "a" (1001) and "b" (1002).
  std::unique_ptr<PresentBox> Open() {
    auto box = std::make_unique<PresentBox>(dir_);
    // A new dispatcher with each box: handlers keep a pointer to the box they were registered by,
    // and after a restart that box is gone.
    api_ = std::make_unique<ApiDispatcher>();
    api_->SetAccountOfToken(TestAccounts());
    box->Register(*api_);
    return box;
  }
  // Adds the basic block with the token, sends the command as text and parses the body of the
  // answer, so a refusal comes back as JSON with success false.
  Json Call(const char* command, const std::string& token, Json data = Json::object()) {
    data["basic"] = {{"atoken", token}, {"platform", "android"}, {"version", "1.0.0"}};
    return Json::parse(api_->Dispatch(Json{{"command", command}, {"data", data}}.dump()).body);
  }
  Json List(const std::string& token) { return Call("PresentListRequest", token); }
  // The id is Json and not int, so that tests can also send it as a string, "one" included.
  Json Claim(const std::string& token, Json presentId) {
    return Call("PresentClaimRequest", token, {{"presentId", std::move(presentId)}});
  }

  fs::path dir_;
  std::unique_ptr<ApiDispatcher> api_;
};

// Covers listing, claiming and the refusals. A's presents are listed first and get ids 1 to 3, so
// b's first present has id 4, a real id that must still read as unknown to a.
TEST_F(PresentBoxTest, ANewAccountClaimsEachOfItsWelcomePresentsOnceAndNoOneElses) {
  auto box = Open();
  box->SetContentBaseUrl([] { return std::string("http://127.0.0.1:9"); });
  const Json listed = List("a");
  ASSERT_TRUE(listed["success"]) << listed;
  ASSERT_EQ(listed["presents"].size(), 3u);
  for (const Json& present : listed["presents"]) {
    EXPECT_FALSE(present["received"]);
    EXPECT_FALSE(present["title"].get<std::string>().empty());
    EXPECT_FALSE(present["expireAt"].get<std::string>().empty());
    // Its picture, of the generated content, by the kind it gives.
    EXPECT_EQ(present["imageUrl"], "http://127.0.0.1:9/content/shop/art/" + present["key"].get<std::string>() + ".png");
  }
  const int first = listed["presents"][0]["id"];
  const int othersPresent = List("b")["presents"][0]["id"];

  const Json claimed = Claim("a", first);
  ASSERT_TRUE(claimed["success"]) << claimed;
  EXPECT_FALSE(claimed["prizeBox"]["prizeBoxId"].get<std::string>().empty());
  ASSERT_EQ(claimed["prizeBox"]["prizeItems"].size(), 1u);
  // The first welcome present is the coins, so the claimed box holds 500.
  EXPECT_EQ(claimed["prizeBox"]["prizeItems"][0]["quantity"], 500);
  EXPECT_TRUE(List("a")["presents"][0]["received"]);

  struct Refused {
    std::string token;
    Json presentId;
    std::string note;
  };
  // A claimed present, another account's present, an id never given, an empty token and an unknown
  // token.
  for (const Refused& r : {Refused{"a", first, "this present has already been received"},
                           Refused{"a", othersPresent, "no such present"}, Refused{"a", 99999, "no such present"},
                           Refused{"", first, "not signed in"}, Refused{"stranger", first, "not signed in"}}) {
    const Json answer = Claim(r.token, r.presentId);
    EXPECT_FALSE(answer["success"]) << r.presentId;
    EXPECT_EQ(answer["note"], r.note) << r.presentId;
    EXPECT_FALSE(answer.contains("prizeBox"));
  }
  // Strictly parsed, as the game server does, in either form of the JSON mapping.
  EXPECT_FALSE(Claim("a", "one")["success"]);
  // The JSON mapping of protobuf allows an int32 as a decimal string, so "2" claims the second
  // present, while "one" above is refused.
  const int second = listed["presents"][1]["id"];
  EXPECT_TRUE(Claim("a", std::to_string(second))["success"]);
  // The refused claim by a has not marked b's present.
  EXPECT_FALSE(List("b")["presents"][0]["received"]);
}

// Counts what the grant is asked to pay: once for each welcome present, nothing for a repeated
// claim, and again after a payment that threw.
TEST_F(PresentBoxTest, AClaimGivesEveryPrizeOfItsBoxOnce) {
  auto box = Open();
  std::map<std::string, int> paid;
  box->SetPrizeGrant([&](std::int32_t userId, const std::string& type, const std::string& id, std::int32_t amount) {
    EXPECT_EQ(userId, 1001);
    paid[type + ":" + id] += amount;
    return true;
  });
  const Json listed = List("a");
  ASSERT_EQ(listed["presents"].size(), 3u);
  for (const Json& present : listed["presents"]) ASSERT_TRUE(Claim("a", present["id"])["success"]);
  EXPECT_EQ(paid, (std::map<std::string, int>{{"currency:gem", 50}, {"currency:gold", 500}, {"emote:bow", 1}}));
  // Refused on the received mark before the grant is reached, so the sum stays at 500.
  EXPECT_FALSE(Claim("a", listed["presents"][0]["id"])["success"]);
  EXPECT_EQ(paid["currency:gold"], 500) << "paid once";

  // A payment that fails leaves the present unclaimed, to claim again.
  const Json coins = {{"prizeType", "currency"}, {"prizeId", "gold"}, {"quantity", 7}};
  // Without an expireAt this present never expires, so only the payment decides the claim.
  const int later =
      box->Add(1001, {{"title", "More coins"}, {"type", "currency"}}, {{"prizeItems", Json::array({coins})}});
  // The exception leaves Claim before the present is marked, which is why the same id succeeds
  // with the next grant.
  box->SetPrizeGrant([](std::int32_t, const std::string&, const std::string&, std::int32_t) -> bool {
    throw std::runtime_error("wallet unavailable");
  });
  EXPECT_FALSE(Claim("a", later)["success"]);
  box->SetPrizeGrant([&](std::int32_t, const std::string& type, const std::string& id, std::int32_t amount) {
    paid[type + ":" + id] += amount;
    return true;
  });
  EXPECT_TRUE(Claim("a", later)["success"]);
  // 500 from the welcome coins and 7 from this present.
  EXPECT_EQ(paid["currency:gold"], 507);
}

// Claims one present, adds an expired one and reopens the box, which then knows both from the file
// alone.
TEST_F(PresentBoxTest, ClaimsOutliveARestartAndExpiredPresentsStayUnclaimed) {
  std::int32_t first = 0;
  std::int32_t expired = 0;
  {
    auto box = Open();
    first = List("a")["presents"][0]["id"];
    ASSERT_TRUE(Claim("a", first)["success"]);
    // 2001-01-01 is 978307200 in seconds, long past. Add accepts it all the same; expiry is
    // checked on claiming only.
    const Json old = {{"title", "Old"}, {"type", "currency"}, {"key", "gold"}, {"value", "1"},
                      {"expireAt", "2001-01-01T00:00:00Z"}};
    expired = box->Add(1001, old, {{"prizeBoxId", "old"}});
  }
  auto box = Open();
  EXPECT_EQ(Claim("a", first)["note"], "this present has already been received");
  const Json listed = List("a");
  // Three welcome presents and the old one. Without the stored seeded mark there would be seven.
  ASSERT_EQ(listed["presents"].size(), 4u) << "seeded once, not again after the restart";
  EXPECT_TRUE(listed["presents"][0]["received"]);
  // The expiry read back from the expire_at column decides here.
  EXPECT_EQ(Claim("a", expired)["note"], "this present has expired");
  // Read and write for the owner and nothing for others, mode 0600.
  EXPECT_EQ(fs::status(dir_ / "presents.db").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

// Another holder of the file keeps its write lock, as a slow disk would keep a write:
// the box answers from memory meanwhile (a second claim still refused), and what it
// queued is on disk once the lock goes.
TEST_F(PresentBoxTest, AWriteThatWaitsHoldsNoRequestAndLandsAfterwards) {
  std::int32_t first = 0;
  {
    auto box = Open();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir_ / "presents.db").c_str(), &other), SQLITE_OK);
    // Takes the write lock without writing, so the box's writer waits at its own BEGIN IMMEDIATE.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const auto before = std::chrono::steady_clock::now();
    const Json listed = List("a");  // the welcome presents: a write
    ASSERT_TRUE(listed["success"]) << listed;
    ASSERT_EQ(listed["presents"].size(), 3u);
    first = listed["presents"][0]["id"];
    EXPECT_TRUE(Claim("a", first)["success"]);
    EXPECT_EQ(Claim("a", first)["note"], "this present has already been received");
    EXPECT_TRUE(List("a")["presents"][0]["received"]);
    EXPECT_EQ(List("b")["presents"].size(), 3u);
    // Well below the 30 seconds the writer may wait for the lock, so a request that waited for the
    // disk would fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5));
    // None of it has reached the file yet.
    sqlite3_stmt* count = nullptr;
    // Read through the connection that holds the lock, which still finds the table empty.
    ASSERT_EQ(sqlite3_prepare_v2(other, "SELECT COUNT(*) FROM presents", -1, &count, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(count, 0), 0);
    sqlite3_finalize(count);
    // Frees the lock, so the waiting writer goes on. Flush below returns once its writes are
    // through.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    box->Flush();
  }
  auto box = Open();
  const Json listed = List("a");
  ASSERT_EQ(listed["presents"].size(), 3u);
  EXPECT_EQ(listed["presents"][0]["id"], first);
  EXPECT_TRUE(listed["presents"][0]["received"]);
  // A holds ids 1 to 3 and b 4 to 6, all from the file, so the present added next gets 7.
  EXPECT_EQ(List("b")["presents"].size(), 3u);
  // Ids go on after the last written one.
  EXPECT_GT(box->Add(1001, {{"title", "Later"}}, Json::object()), listed["presents"][2]["id"].get<int>());
}

// The file has no SQLite header, so the first statement run on it fails as Damaged and the store
// starts again on a new file.
TEST_F(PresentBoxTest, AnUnreadableDatabaseIsKeptAsideAndTheBoxStartsEmpty) {
  {
    // The stream is a temporary, closed at the end of this statement, so the bytes are in the file
    // before the box opens it.
    std::ofstream(dir_ / "presents.db", std::ios::binary) << std::string(4096, 'x');
  }
  auto box = Open();
  EXPECT_TRUE(fs::exists(dir_ / "presents.db.damaged"));
  // The seeded marks went aside with the old file, so the account gets its welcome presents as a
  // new one does.
  EXPECT_EQ(List("a")["presents"].size(), 3u);
}

}  // namespace
}  // namespace hv::devserver
