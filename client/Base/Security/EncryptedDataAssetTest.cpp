/*
 * Runs encrypted assets from sealed JSON to a linked object graph, using small local types in
 * place of real app data. The fixture allow-lists Board and Tile and configures the public key and
 * IV that match its payload maker; the helpers then seal a JSON text and wrap it in an asset. The
 * tests cover linking and reference counts, the type check with and without a binder, damaged
 * payloads, and loading through a catalog.
 */
#include "Base/Security/EncryptedDataAsset.h"

#include "Base/Security/HybridPayloadTestSupport.h"
#include "Base/Security/SecuritySettings.h"
#include "Base/ServiceLocator.h"
#include "Base/ServiceLocatorTestScope.h"

#include "engine/App/AppTestSupport.h"
#include "engine/App/Application.h"
#include "engine/Core/Exception.h"
#include "engine/Core/Testing.h"
#include "engine/Data/Base64.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>

namespace hv {
namespace {

using engine::Bytes;

// VisitFields hands the walker the fields that can hold links, so the plain name is left out.
struct Tile {
  std::string name;
  EncryptedObjectBase texture;
  template <class V>
  void VisitFields(V& visit) {
    visit(texture);
  }
};
// The generated reader requires each listed key, so a tile without "name" or "texture" throws and
// Parse gives null.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Tile, name, texture)

struct Board {
  int width = 0;
  std::vector<Tile> tiles;
  EncryptedObjectBase background;
  template <class V>
  void VisitFields(V& visit) {
    // The vector is visited as a whole; the placeholders inside it are reached through Tile's own
    // VisitFields.
    visit(tiles);
    visit(background);
  }
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Board, width, tiles, background)

struct FakeTexture : engine::EngineObject {};

// Must equal the typeName and assembly that BoardAsset sets, joined with a comma, or the asset
// would not find its root type.
constexpr const char* kBoardName = "Halvern.Test.Board,Tests";

// Names that are not in the map come back unchanged, so a binder affects only the names a case
// lists.
class RenamingBinder : public ISerializationBinder {
 public:
  explicit RenamingBinder(std::map<std::string, std::string> names) : names_(std::move(names)) {}
  std::string BindToType(std::string_view name) override {
    const auto it = names_.find(std::string(name));
    return it == names_.end() ? std::string(name) : it->second;
  }

 private:
  std::map<std::string, std::string> names_;
};

class EncryptedDataAssetTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { maker = std::make_unique<testing::HybridPayloadMaker>(); }
  static void TearDownTestSuite() { maker.reset(); }
  void SetUp() override {
    engine::Application::Instance().SetPersistentDataPath(dir.path());
    ServiceLocator::Get<SecuritySettings>()->RSAPublicKeys = std::map<std::string, std::string>{{"key_0", maker->PublicPem()}};
    ServiceLocator::Get<SecuritySettings>()->HybridCipherIV = iv;
    EncryptedDataTypes::Allow<Board>(kBoardName);
    // Tile is allowed too, so that a test can name a type that is on the list and still not the
    // asset's root.
    EncryptedDataTypes::Allow<Tile>("Halvern.Test.Tile,Tests");
  }

  Bytes Seal(const std::string& json) { return maker->Make(Bytes(json.begin(), json.end()), aesKey, iv); }
  // Both tiles link to "t1" and the background to "bg", which gives the expected counts of 2 and
  // 1. The type name can be replaced while the value stays a valid board.
  static std::string BoardPayload(const std::string& typeName = kBoardName) {
    return R"({"type": ")" + typeName + R"(", "value": {"width": 3,
      "tiles": [{"name": "a", "texture": {"guid": "t1"}}, {"name": "b", "texture": {"guid": "t1"}}],
      "background": {"guid": "bg"}}})";
  }
  EncryptedDataAsset BoardAsset(Bytes payload) {
    EncryptedDataAsset asset;
    asset.typeName = "Halvern.Test.Board";
    asset.assembly = "Tests";
    asset.data = std::move(payload);
    return asset;
  }

  static inline std::unique_ptr<testing::HybridPayloadMaker> maker;
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services_;
  engine::apptest::TempDir dir;
  const Bytes aesKey = Bytes(16, 0x3c);
  const Bytes iv = Bytes(16, 0x5a);
};

TEST_F(EncryptedDataAssetTest, AllowedPayloadLoadsWithItsEngineObjectsLinkedAndCounted) {
  auto tileTexture = std::make_shared<FakeTexture>();
  auto background = std::make_shared<FakeTexture>();
  EncryptedDataAsset asset = BoardAsset(Seal(BoardPayload()));
  // The four rows cover the outcomes: linked twice, linked once, not linked with count 0, and not
  // linked but already counted twice.
  asset.objects = {{"t1", tileTexture, 0},
                   {"bg", background, 0},
                   {"unused", std::make_shared<FakeTexture>(), 0},
                   {"kept", std::make_shared<FakeTexture>(), 2}};

  const std::shared_ptr<Board> board = asset.Parse<Board>();
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->width, 3);
  ASSERT_EQ(board->tiles.size(), 2u);
  EXPECT_EQ(board->tiles[0].texture.obj, tileTexture);
  // Both tiles must share the one texture of the row.
  EXPECT_EQ(board->tiles[1].texture.obj, tileTexture);
  EXPECT_EQ(board->background.obj, background);

  // Unreferenced rows go unless an earlier count keeps them.
  ASSERT_EQ(asset.objects.size(), 3u);
  EXPECT_EQ(asset.objects[0].guid, "t1");
  EXPECT_EQ(asset.objects[0].ReferenceCount(), 2);
  EXPECT_EQ(asset.objects[1].ReferenceCount(), 1);
  EXPECT_EQ(asset.objects[2].guid, "kept");
}

TEST_F(EncryptedDataAssetTest, PayloadsNamingATypeThatIsNotAllowedAreRefused) {
  struct Case {
    const char* what;
    std::string payloadType;
    std::map<std::string, std::string> binder;
    bool loads;
  };
  // The last two cases show that the binder's answer decides: it can bring an old name to the root
  // type, and it can also turn a good name into a refused one.
  const Case cases[] = {
      {"the root type", kBoardName, {}, true},
      {"a type nobody allowed", "System.Diagnostics.Process,System", {}, false},
      {"another allowed type than the root", "Halvern.Test.Tile,Tests", {}, false},
      {"an old name the binder maps to the root", "Old.Board,Legacy", {{"Old.Board,Legacy", kBoardName}}, true},
      {"a name the binder maps to a type nobody allowed", kBoardName, {{kBoardName, "Evil.Type,Evil"}}, false},
  };
  for (const auto& c : cases) {
    EncryptedDataAsset asset = BoardAsset(Seal(BoardPayload(c.payloadType)));
    if (!c.binder.empty()) asset.SetSerializationBinder(std::make_shared<RenamingBinder>(c.binder));
    EXPECT_EQ(asset.Parse() != nullptr, c.loads) << c.what;
  }

  // With an unknown type the asset has no root to build, although its payload is valid and names
  // an allowed type.
  EncryptedDataAsset unknownRoot = BoardAsset(Seal(BoardPayload()));
  unknownRoot.typeName = "Halvern.Test.Unknown";
  EXPECT_EQ(unknownRoot.GetSerializeType(), nullptr);
  EXPECT_EQ(unknownRoot.Parse(), nullptr);
  // The typed form compares Tile with the asset's root type and returns null before it decrypts
  // anything.
  EXPECT_EQ(BoardAsset(Seal(BoardPayload())).Parse<Tile>(), nullptr);
}

TEST_F(EncryptedDataAssetTest, UndecryptablePayloadGivesADefaultRootAndUnreadableOneGivesNone) {
  Bytes damaged = Seal(BoardPayload());
  // Damages the RSA block at the end, so no AES key is recovered and decryption comes back empty,
  // the one failure that gives a default root.
  damaged.back() ^= 1;
  const std::shared_ptr<Board> fresh = BoardAsset(damaged).Parse<Board>();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->width, 0);
  EXPECT_TRUE(fresh->tiles.empty());

  EXPECT_EQ(BoardAsset(Seal("not json")).Parse(), nullptr);
  // Valid JSON of the right type, but a string cannot be read as the int width, so the reader
  // throws.
  EXPECT_EQ(BoardAsset(Seal(R"({"type": "Halvern.Test.Board,Tests", "value": {"width": "wide"}})")).Parse(), nullptr);
}

TEST_F(EncryptedDataAssetTest, TableRowsCountAddsAndRemovesAndRefuseDuplicateIdsAtParse) {
  EncryptedDataAsset asset = BoardAsset(Seal(BoardPayload()));
  auto first = std::make_shared<FakeTexture>();
  asset.AddObject("t1", first);
  // The second object is not stored; only the count goes up.
  asset.AddObject("t1", std::make_shared<FakeTexture>());
  ASSERT_EQ(asset.objects.size(), 1u);
  EXPECT_EQ(asset.objects[0].obj, first);
  EXPECT_EQ(asset.objects[0].ReferenceCount(), 2);
  asset.RemoveObject("t1");
  asset.RemoveObject("nobody");
  EXPECT_EQ(asset.objects[0].ReferenceCount(), 1);
  asset.RemoveObject("t1");
  EXPECT_TRUE(asset.objects.empty());

  // Written straight into the table, because AddObject would merge the two rows into one.
  asset.objects = {{"t1", first, 0}, {"t1", first, 0}};
  // The payload has to be valid here, since the table is checked only after the root has been
  // read.
  EXPECT_THROW(asset.Parse(), engine::ArgumentException);
}

TEST_F(EncryptedDataAssetTest, LoadsByAddressFromACatalog) {
  const Bytes payload = Seal(BoardPayload());
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // catalog is loaded.
  std::ofstream(dir.path() / "board.json") << R"({"typeName": "Halvern.Test.Board", "assembly": "Tests", "data": ")"
                                           << engine::Base64::Encode(payload)
                                           << R"(", "objects": [{"guid": "bg", "referenceCount": 0}]})";
  std::ofstream(dir.path() / "catalog.json")
      << R"({"version": 1, "id": "test", "assets": [{"address": "Data/Board", "type": "encrypted-data", "file": "board.json"}]})";

  auto& assets = engine::AssetRegistry::Instance();
  // The loader is registered before the asset is requested, as the catalog entry refers to it by
  // the name "encrypted-data".
  EncryptedDataAsset::RegisterLoader(assets);
  auto catalog = assets.LoadCatalogAsync((dir.path() / "catalog.json").string());
  // The load completes while the loop runs, so the test keeps it turning until then.
  ASSERT_TRUE(engine::testing::RunUntil([&] { return catalog.IsCompleted(); }));
  catalog.Result();
  auto load = assets.LoadAsync<EncryptedDataAsset>("Data/Board");
  ASSERT_TRUE(engine::testing::RunUntil([&] { return load.IsCompleted(); }));
  const std::shared_ptr<EncryptedDataAsset> asset = load.Result();
  ASSERT_NE(asset, nullptr);
  auto background = std::make_shared<FakeTexture>();
  // Rows from a file have no engine object. This one is attached directly, so its count stays 0
  // until Parse links the background.
  asset->objects[0].obj = background;
  const std::shared_ptr<Board> board = asset->Parse<Board>();
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->background.obj, background);
}

}  // namespace
}  // namespace hv
