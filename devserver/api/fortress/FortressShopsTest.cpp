/*
 * Drives the shops of FortressEconomy through the dispatcher, as a client's commands would reach
 * them, and checks both the answers and what the account holds afterwards. Each test starts with
 * an empty temporary directory, so its accounts are new and have 100 gems, from which the expected
 * balances are counted down. Token "a" is the usual account and "b" a second one that shows
 * purchases are kept apart. The steps inside a test build on each other's balance, so their order
 * matters.
 */
#include "devserver/api/fortress/FortressEconomy.h"
#include "devserver/testing/TestAccounts.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace hv::devserver {
namespace {

namespace fs = std::filesystem;

class FortressShopsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so the path is built in a string of its own and
    // read back after the call.
    std::string pattern = (fs::temp_directory_path() / "hv-shops-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    Open();
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Called again in the middle of a test, this acts as a server restart: a new economy reads the
  // same directory. The dispatcher is made anew with it, so that commands reach the new object.
  void Open() {
    economy_.reset();  // the last one writes what it queued before this one reads
    economy_ = std::make_unique<FortressEconomy>(dir_);
    api_ = std::make_unique<ApiDispatcher>();
    api_->SetAccountOfToken(TestAccounts());
    economy_->Register(*api_);
  }
  Json Call(const char* command, Json data = Json::object(), const std::string& token = "a") {
    // Adds the token that names the account. `data` may be null, as when a caller passes {},
    // because indexing turns a null value into an object.
    data["basic"] = {{"atoken", token}};
    return Json::parse(api_->Dispatch(Json{{"command", command}, {"data", data}}.dump()).body);
  }
  int Gems(const std::string& token = "a") { return Call("WalletBalanceGetRequest", {}, token)["wallet"]["gem"]; }
  Json Buy(const std::string& id, const std::string& token = "a") {
    return Call("ShopItemPurchaseRequest", {{"itemId", id}}, token);
  }
  // The ids as a set, so the comparisons do not depend on the order of the catalogue.
  std::set<std::string> Locked(const std::string& token = "a") {
    std::set<std::string> ids;
    // The answer is kept in a variable because a loop over a member of a temporary would read it
    // after its destruction.
    const Json lineup = Call("ShopLineupRequest", {}, token);
    for (const Json& id : lineup["lockedAvatarIds"]) ids.insert(id.get<std::string>());
    return ids;
  }

  fs::path dir_;
  std::unique_ptr<FortressEconomy> economy_;
  std::unique_ptr<ApiDispatcher> api_;
};

TEST_F(FortressShopsTest, TheCatalogueHasEveryListStyleAndLocksWhatTheAccountHasNotBought) {
  const Json lineup = Call("ShopLineupRequest");
  ASSERT_TRUE(lineup["success"]);
  std::set<std::string> styles;
  for (const Json& group : lineup["lineup"]) styles.insert(group["info"]["display_type"].get<std::string>());
  EXPECT_EQ(styles, (std::set<std::string>{"icon", "list", "cell", "grid"}));
  EXPECT_EQ(lineup["lineup"][0]["info"]["type"], "home");
  // What is sold as skin or item, less the four starters. The package's emote is not among them,
  // as only avatar types are locked.
  EXPECT_EQ(Locked(), (std::set<std::string>{"avatar-sample_lite", "avatar-sample_vrm1", "item-sample_band"}));
  for (const Json& cell : lineup["lineup"][0]["items"]) EXPECT_EQ(cell["image_url"], "") << "no server address yet";

  // With its address the server names each tab cell's picture in its content.
  economy_->SetContentBaseUrl([] { return std::string("http://127.0.0.1:9"); });
  const Json home = Call("ShopLineupRequest")["lineup"][0]["items"];
  ASSERT_FALSE(home.empty());
  for (const Json& cell : home) {
    EXPECT_EQ(cell["image_url"], "http://127.0.0.1:9/content/shop/tabs/" + cell["id"].get<std::string>() + ".png");
  }
  EXPECT_EQ(Call("ShopLineupRequest")["lineup"][1]["items"][0]["image_url"], "") << "sold items keep theirs";
  int packs = 0;
  const Json withPictures = Call("ShopLineupRequest");
  for (const Json& group : withPictures["lineup"]) {
    for (const Json& cell : group["items"]) {
      if (cell["type"] != "gem") continue;
      ++packs;
      EXPECT_EQ(cell["image_url"], "http://127.0.0.1:9/content/shop/gems/" + cell["id"].get<std::string>() + ".png");
    }
  }
  // The pack paid by advertisement has the type "gem" too, so it counts with the two paid ones.
  EXPECT_EQ(packs, 3) << "the gem packs have pictures";
}

// Each refusal leaves the balance as it was; the last row buys.
TEST_F(FortressShopsTest, APurchaseIsCheckedForItemCurrencyOwnershipAndBalance) {
  struct Case {
    const char* id;
    const char* note;
  };
  const Case refused[] = {
      {"no-such-item", "no such item"},
      {"gem-ads", "this item is not sold for gems"},  // advertisement gems go through the reservation
      {"gem-100", "the store is closed"},  // a paid pack needs the app store's receipt
      {"avatar", "no such item"},  // a tab cell
      {"avatar-sample_box", "you own this item already"},
  };
  for (const Case& c : refused) {
    const Json answer = Buy(c.id);
    EXPECT_FALSE(answer["success"]) << c.id;
    EXPECT_EQ(answer["note"], c.note) << c.id;
  }
  // The starting balance, still whole after five refusals.
  EXPECT_EQ(Gems(), 100);

  const Json bought = Buy("avatar-sample_lite");
  ASSERT_TRUE(bought["success"]) << bought.dump();
  // 100 - 60 = 40, which is too little for the skin at 300 tried below.
  EXPECT_EQ(bought["remainingGem"], 40);
  EXPECT_EQ(Gems(), 40);
  EXPECT_EQ(Buy("avatar-sample_lite")["note"], "you own this item already") << "a second purchase";
  EXPECT_EQ(Buy("avatar-sample_vrm1")["note"], "not enough gems");
  EXPECT_EQ(Gems(), 40);

  // Kept with the wallet: a restarted server still knows.
  Open();
  // Only the bought skin has left the locked set, read back from the directory by the new economy.
  EXPECT_EQ(Locked(), (std::set<std::string>{"avatar-sample_vrm1", "item-sample_band"}));
  EXPECT_EQ(Locked("b").count("avatar-sample_lite"), 1u) << "another account's purchase is its own";
}

TEST_F(FortressShopsTest, APackageGrantsWhatItIncludes) {
  ASSERT_TRUE(Buy("package-starter")["success"]);
  // 100 - 90 = 10: the package is charged once, at its own price, and its parts are not charged.
  EXPECT_EQ(Gems(), 10);
  // The package's skin and item are unlocked together; the one left was not in it.
  EXPECT_EQ(Locked(), (std::set<std::string>{"avatar-sample_vrm1"}));
  EXPECT_EQ(Buy("clap")["note"], "you own this item already") << "the package's emote";
  EXPECT_EQ(Buy("package-starter")["note"], "you own everything in this package already");
}

TEST_F(FortressShopsTest, BoughtEmotesAreOwnedInBothShopsAndInTheUserDetail) {
  // A new account holds the free emote: its emote list is not empty.
  Json fresh = Json::object();
  // 1001 is the user id behind token "a", so this reads the account that the calls below buy for.
  economy_->FillUserDetail(1001, fresh);
  EXPECT_EQ(fresh["emotes"]["items"], Json::parse(R"([{"emoteId": "wave", "emoteName": "Wave"}])"));
  EXPECT_EQ(Call("ShopEmotePurchaseRequest", {{"emoteId", "wave"}})["note"], "you own this emote already");
  EXPECT_EQ(Call("ShopEmotePurchaseRequest", {{"emoteId", "nope"}})["note"], "no such emote");
  const Json bought = Call("ShopEmotePurchaseRequest", {{"emoteId", "dance"}});
  ASSERT_TRUE(bought["success"]);
  EXPECT_EQ(bought["purchasedEmote"]["emoteId"], "dance");
  EXPECT_EQ(bought["remainingGem"], 40);
  EXPECT_EQ(Call("ShopEmotePurchaseRequest", {{"emoteId", "dance"}})["note"], "you own this emote already");
  // Bought in the emote shop, refused in the avatar shop: the two share one record of ownership.
  EXPECT_EQ(Buy("dance")["note"], "you own this item already");
  EXPECT_EQ(Call("ShopEmotePurchaseRequest", {{"emoteId", "dance"}}, "b")["success"], true);

  const Json listed = Call("ShopEmoteListRequest");
  for (const Json& emote : listed["emotes"]) {
    EXPECT_EQ(emote["isPurchased"], emote["emoteId"] == "dance" || emote["emoteId"] == "wave") << emote.dump();
  }
  Json detail = Json::object();
  economy_->FillUserDetail(1001, detail);
  EXPECT_EQ(detail["emotes"]["items"],
            Json::parse(R"([{"emoteId": "wave", "emoteName": "Wave"}, {"emoteId": "dance", "emoteName": "Dance"}])"));
  // 40 - 40 = 0 gems, so the next purchase, at 30, fails for the balance and not for ownership.
  EXPECT_EQ(Call("ShopEmotePurchaseRequest", {{"emoteId", "clap"}})["success"], true);
  EXPECT_EQ(Call("ShopEmotePurchaseRequest", {{"emoteId", "bow"}})["note"], "not enough gems");
}

TEST_F(FortressShopsTest, AClaimedPrizeIsGivenOnceAndOnlyWhenTheShopsKnowIt) {
  struct Case {
    const char* type;
    const char* id;
    std::int32_t quantity;
    bool given;
  };
  // The refused rows each fail for one reason: an emote no shop has, a real id under the wrong
  // type, a type the shops do not sell, and a quantity of 0. The hat is a starter, so it is given
  // without a change.
  for (const Case& c : {Case{"emote", "wave", 1, true}, Case{"emote", "wave", 1, true},  // owned already: no failure
                        Case{"item", "item-sample_hat", 1, true}, Case{"currency", "gold", 25, true},
                        Case{"emote", "moonwalk", 1, false}, Case{"avatar", "item-sample_hat", 1, false},
                        Case{"character", "ch_001", 1, false}, Case{"emote", "bow", 0, false}}) {
    EXPECT_EQ(economy_->GrantPrize(1001, c.type, c.id, c.quantity), c.given) << c.type << " " << c.id;
  }
  Json detail = Json::object();
  economy_->FillUserDetail(1001, detail);
  EXPECT_EQ(detail["emotes"]["items"], Json::parse(R"([{"emoteId": "wave", "emoteName": "Wave"}])"));
  EXPECT_EQ(Buy("item-sample_hat")["note"], "you own this item already");
  const int gold = Call("WalletBalanceGetRequest")["wallet"]["gold"];
  const int others = Call("WalletBalanceGetRequest", {}, "b")["wallet"]["gold"];
  // Compared with an account that was given nothing, so the test does not depend on how much gold
  // a new account has.
  EXPECT_EQ(gold - others, 25);
}

TEST_F(FortressShopsTest, GachaDrawsForGemsOrAgainstAFreeDrawReservation) {
  const Json list = Call("GachaListRequest")["gachaList"];
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1]["adStatus"]["remainingCount"], FortressEconomy::kAdsPerDay);

  const Json drawn = Call("GachaExecuteRequest", {{"gachaId", "gacha-gem"}});
  ASSERT_TRUE(drawn["success"]) << drawn.dump();
  EXPECT_EQ(drawn["remainingGem"], 70);
  // The first row of the prize round, as this is the account's first draw.
  EXPECT_EQ(drawn["prizeBox"]["prizeItems"][0]["prizeId"], "ch_001");
  // The account had one copy from the start, so the draw makes it two and adds no second entry.
  EXPECT_EQ(Call("UserAssetListRequest")["assets"][0]["quantity"], 2) << "a held character is counted up";

  // The refused draw changes nothing, so the free draw after the reservation is the account's
  // second.
  EXPECT_EQ(Call("GachaExecuteRequest", {{"gachaId", "gacha-free"}})["note"], "no advertisement was reserved");
  ASSERT_TRUE(Call("AdRewardReserveRequest", {{"rewardType", "GACHA_FREE"}})["isReserved"]);
  EXPECT_TRUE(Call("GachaExecuteRequest", {{"gachaId", "gacha-free"}})["success"]);
  EXPECT_FALSE(Call("GachaExecuteRequest", {{"gachaId", "gacha-free"}})["success"]) << "the reservation is used";
  // One free draw was used, and the refused attempts before and after it did not count.
  EXPECT_EQ(Call("GachaListRequest")["gachaList"][1]["adStatus"]["remainingCount"], FortressEconomy::kAdsPerDay - 1);

  EXPECT_TRUE(Call("GachaExecuteRequest", {{"gachaId", "gacha-gem"}})["success"]);
  EXPECT_TRUE(Call("GachaExecuteRequest", {{"gachaId", "gacha-gem"}})["success"]);
  EXPECT_EQ(Call("GachaExecuteRequest", {{"gachaId", "gacha-gem"}})["note"], "not enough gems");
  // Three gem draws at 30 leave 100 - 90 = 10; the free draw cost nothing, and the fourth was
  // refused at 10.
  EXPECT_EQ(Gems(), 10);
  EXPECT_EQ(Call("GachaExecuteRequest", {{"gachaId", "x"}})["note"], "no such gacha");
}

}  // namespace
}  // namespace hv::devserver
