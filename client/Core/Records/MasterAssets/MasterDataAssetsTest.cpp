/*
 * Checks the master-data records in two ways. The fixture tests write JSON into a temporary
 * folder, register it through a catalog and load it by address, so they cover loader, registry and
 * record together. The plain tests parse JSON text directly and look only at the lookup rules:
 * which duplicate wins, what a missing entry gives and which defaults hold. The asset registry is
 * shared by the whole process, so each fixture test uses addresses of its own.
 */
#include "Core/Records/MasterAssets/EffectMasterData.h"
#include "Core/Records/MasterAssets/MasterDataAssetLoaders.h"
#include "Core/Records/MasterAssets/PlatformIconMasterData.h"
#include "Core/Records/MasterAssets/PlayerSettingsMasterData.h"
#include "Core/Records/MasterAssets/RozaraziDataList.h"
#include "Core/Records/MasterAssets/SheepMasterData.h"
#include "Core/Records/MasterAssets/SkinPosingMasterData.h"

#include "engine/Core/Exception.h"
#include "engine/Core/Testing.h"
#include "engine/Math/Random.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace {

namespace fs = std::filesystem;
using namespace hv;
using engine::RecordJson;

class MasterDataAssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters inside this buffer, so the string must be writable and
    // dir_ can only be set after the call.
    std::string pattern = (fs::temp_directory_path() / "hv-master-assets-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    RegisterMasterDataAssetLoaders(engine::AssetRegistry::Instance());
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Writes one asset file and makes it known under its address. Address "Master/Fonts" becomes the
  // file Master/Fonts.json below dir_, which is why the parent folder is created first. The
  // catalog is built in memory under a name derived from the address; no catalog.json is written
  // here.
  void AddAsset(const std::string& address, const std::string& type, const std::string& text) {
    const std::string file = address + ".json";
    fs::create_directories((dir_ / file).parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // catalog is registered.
    std::ofstream(dir_ / file, std::ios::binary) << text;
    engine::AssetCatalog catalog("master-" + address, (dir_ / "catalog.json").string());
    catalog.Add(engine::AssetEntry{address, type, file, {}, {}});
    engine::AssetRegistry::Instance().AddCatalog(std::move(catalog));
  }
  // Starts the load and runs the loop until the task has ended. The check is an EXPECT because an
  // ASSERT cannot be used in a function that returns a value. A failed load throws from Result and
  // so fails the calling test.
  template <class T>
  std::shared_ptr<T> Load(const std::string& address) {
    auto task = engine::AssetRegistry::Instance().LoadAsync<T>(address);
    EXPECT_TRUE(engine::testing::RunUntil([&] { return task.IsCompleted(); }));
    return task.Result();
  }

  // As a member, the loop exists before SetUp runs and outlives TearDown.
  engine::testing::TestLoop loop_;
  fs::path dir_;
};

TEST_F(MasterDataAssetsTest, EffectsLoadByAddressAndTheFirstEntryOfATypeWins) {
  AddAsset("Master/Effects", "EffectMasterData", R"({"effectDataList": [
    {"type": "fire", "prefab": "Effects/FireA", "seID": 24},
    {"type": "fire", "prefab": "Effects/FireB", "seID": 29},
    {"type": "paper-shower", "prefab": "Effects/Paper"}]})");
  const auto effects = Load<EffectMasterData>("Master/Effects");
  EXPECT_EQ(effects->GetEffectPrefab("fire"), "Effects/FireA");
  EXPECT_EQ(effects->GetEffectSEID("fire"), SE_ID::SeBurst);
  EXPECT_EQ(effects->GetEffectSEID("paper-shower"), SE_ID::None);  // a new entry's sound
  // Types are compared exactly, so a different case finds nothing.
  EXPECT_EQ(effects->GetEffectPrefab("Fire"), std::nullopt);
  EXPECT_EQ(effects->GetEffectSEID("smoke"), SE_ID::None);
}

// The list is given as an object where an array is expected. The task still completes; the error
// only comes out when Result is called.
TEST_F(MasterDataAssetsTest, MalformedAssetFailsTheLoad) {
  AddAsset("Master/Bad", "EffectMasterData", R"({"effectDataList": {"type": "fire"}})");
  auto task = engine::AssetRegistry::Instance().LoadAsync<EffectMasterData>("Master/Bad");
  ASSERT_TRUE(engine::testing::RunUntil([&] { return task.IsCompleted(); }));
  EXPECT_THROW(task.Result(), engine::FormatException);
}

// Enum fields are written as numbers: 3 reads as PCHybrid and 5 as OvraCoin. A coin kind without
// an entry gives no icon, not an empty address.
TEST_F(MasterDataAssetsTest, EveryAssetKindHasALoader) {
  AddAsset("Master/Fonts", "OvraFonts", R"({"notoSansJPRegular": "Fonts/Regular", "notoSansJPBold": "Fonts/Bold", "zen": "Fonts/Zen"})");
  AddAsset("Master/Input", "InputSettingsMasterData", R"({"inputHandlerType": 3})");
  AddAsset("Master/Multi", "MultiplayerPlayerSettingsMasterData", R"({"updateSpanOfPosition": 0.25})");
  AddAsset("Master/Coins", "CoinSpriteData", R"({"coinIcons": [{"key": 5, "value": "Sprites/Ovra"}]})");
  EXPECT_EQ(Load<OvraFonts>("Master/Fonts")->Zen(), "Fonts/Zen");
  EXPECT_EQ(Load<InputSettingsMasterData>("Master/Input")->VAZInputHandlerType(), VAZInputHandlerType::PCHybrid);
  EXPECT_FLOAT_EQ(Load<MultiplayerPlayerSettingsMasterData>("Master/Multi")->UpdateSpanOfPosition(), 0.25f);
  const auto coins = Load<CoinSpriteData>("Master/Coins");
  EXPECT_EQ(coins->GetCoinIcon(CoinType::OvraCoin), "Sprites/Ovra");
  EXPECT_EQ(coins->GetCoinIcon(CoinType::Heart), std::nullopt);
  EXPECT_EQ(coins->CoinIcons().size(), 1u);
}

TEST(MasterDataLookUpsTest, SheepFallBackToWhite) {
  const auto onlyWhite = RecordJson::FromJson<SheepMasterData>(R"({"sheepDataDictionary": [{"key": 0, "value": "Sheep/White"}]})");
  // Only key 0 is listed, so types 1 to 10 all take the fallback path.
  for (int32_t t = 0; t < kSheepTypeCount; ++t) {
    EXPECT_EQ(onlyWhite.GetSheepPrefab(static_cast<SheepType>(t)), "Sheep/White") << t;
  }
  // A default record has no entries at all, so even the fallback to white finds nothing.
  EXPECT_EQ(SheepMasterData().GetSheepPrefab(SheepType::Red), std::nullopt);
  EXPECT_EQ(SheepMasterData().GetRandomSheepPrefab(), std::nullopt);

  const auto two = RecordJson::FromJson<SheepMasterData>(
      R"({"sheepDataDictionary": [{"key": 0, "value": "W"}, {"key": 10, "value": "Y"}]})");
  EXPECT_EQ(two.GetSheepPrefab(SheepType::Yellow), "Y");
  // The fixed seed makes the draws the same in every run. Yellow has 1 chance in 11 per draw, so
  // 200 draws are ample to see it.
  engine::Random::InitState(42);
  std::set<std::string> drawn;
  // Dereferencing is valid because white is listed, which means a draw always yields an address.
  for (int i = 0; i < 200; ++i) drawn.insert(*two.GetRandomSheepPrefab());
  EXPECT_EQ(drawn, (std::set<std::string>{"W", "Y"}));  // yellow drawn too, the rest fall back to white
}

// Each list here holds a duplicate key whose second entry must be ignored.
TEST(MasterDataLookUpsTest, PlatformIconsAndEmoteEffectsTakeTheFirstMatch) {
  const auto icons = RecordJson::FromJson<PlatformIconMasterData>(R"({"platformIcons": [
    {"platform": "android", "icon": "Icons/A1"}, {"platform": "android", "icon": "Icons/A2"}, {"platform": "linux", "icon": "Icons/L"}]})");
  EXPECT_EQ(icons.GetIcon("android"), "Icons/A1");
  EXPECT_EQ(icons.GetIcon("ios"), std::nullopt);

  const auto posings = RecordJson::FromJson<SkinPosingMasterData>(
      R"({"skinPosingList": [{"posing": 0, "clip": "Clips/Stand"}, {"posing": 0, "clip": "Clips/Other"}]})");
  EXPECT_EQ(posings.GetAnimationClip(HumanPosing::Standing), "Clips/Stand");
  // An absent list is no parsing error; the record simply stays empty.
  EXPECT_EQ(RecordJson::FromJson<SkinPosingMasterData>("{}").GetAnimationClip(HumanPosing::Standing), std::nullopt);

  const auto emotes = RecordJson::FromJson<EmoteEffectMasterData>(R"({"emoteEffectDataList": [
    {"emoteId": "clap", "prefab": "Fx/Clap", "dontDestroyOnFinish": true}, {"emoteId": "clap", "prefab": "Fx/Other"}]})");
  // The lookup returns a pointer, so this must stop the test before the next lines dereference it.
  ASSERT_NE(emotes.GetEmoteEffectData("clap"), nullptr);
  EXPECT_EQ(emotes.GetEmoteEffectData("clap")->prefab, "Fx/Clap");
  EXPECT_TRUE(emotes.GetEmoteEffectData("clap")->dontDestroyOnFinish);
  EXPECT_EQ(emotes.GetEmoteEffectData("wave"), nullptr);
}

// The id 4000000000 is above the signed 32-bit limit of 2147483647 and shows that the field is
// read as unsigned. The JSON leaves out talkToRozarazi, which therefore keeps its default of true.
TEST(MasterDataLookUpsTest, AiCharactersByNameWithTalkFlagsOnByDefault) {
  const auto list = RecordJson::FromJson<RozaraziDataList>(R"({"rozaraziDataArray": [
    {"rozaraziName": "Mimi", "rozaraziUid": 4000000000, "initialPrompt": "hello", "avatarPrefab": "Ai/Mimi",
     "voiceData": {"speakerName": "m1", "gender": "female"}, "talkToUser": false}]})");
  const RozaraziData* mimi = nullptr;
  ASSERT_TRUE(list.TryGetRozaraziData("Mimi", mimi));
  EXPECT_EQ(mimi->RozaraziUid(), 4000000000u);
  EXPECT_EQ(mimi->VoiceData().Gender(), "female");
  EXPECT_TRUE(mimi->TalkToRozarazi());
  EXPECT_FALSE(mimi->TalkToUser());
  // Starts out non-null so that the check below proves a failed lookup clears the pointer.
  const RozaraziData* none = mimi;
  EXPECT_FALSE(list.TryGetRozaraziData("mimi", none));
  EXPECT_EQ(none, nullptr);
  EXPECT_TRUE(RozaraziData().TalkToRozarazi());
  EXPECT_TRUE(RozaraziData().TalkToUser());
}

}  // namespace
