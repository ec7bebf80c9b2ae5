/*
 * Exercises the asset registry and the catalog parser on real files in a temporary folder,
 * checking results, reference counts and the type of each failure. A fixture test writes content,
 * loads a catalog through the registry of its own frame loop, starts tasks and then steps that
 * loop until they end. Successful loads end only while frames run, so a result is read after a
 * wait, and counts are checked once the tasks have settled. The parser tests need no loop and work
 * on strings alone. The last test shuts the loop's services down while a load is still waiting.
 */
#include "engine/Assets/AssetRegistry.h"

#include "engine/Core/Testing.h"
#include "engine/Scene/SceneManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The loop is a member, so it exists before SetUp and outlives TearDown: Instance() has a loop to
// belong to during the whole test, and the folder is removed while that loop still stands.
class AssetRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the generated name over the X characters of its argument, so it needs a
    // writable buffer; afterwards pattern holds the real folder's path.
    std::string pattern = (fs::temp_directory_path() / "hv-assets-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  void Write(const std::string& relative, const std::string& text) {
    // An ofstream does not create folders, so the parents come first; existing ones are accepted.
    // The stream is a temporary that closes at the end of its statement, so the text is in the
    // file before a later load reads it.
    fs::create_directories((dir_ / relative).parent_path());
    std::ofstream(dir_ / relative, std::ios::binary) << text;
  }
  // Writes a catalog of the standard content and loads it.
  void LoadStandardCatalog() {
    Write("content/Dialog/DialogMaster.json", R"({"dialogs":["Confirm","Notice"]})");
    Write("content/Text/hello.txt", "hello");
    Write("content/Text/broken.json", "{not json");
    // The entries are chosen for the cases below: DialogMaster holds hello.txt as a dependency,
    // broken.json has a file that does not parse, gone.txt has no file, Title leaves out its scene
    // name, and Loop/A and Loop/B depend on each other. The catalog itself still loads, because
    // such content only matters once its address is loaded.
    Write("content/catalog.json", R"({
      "version": 1, "id": "app",
      "assets": [
        {"address": "Dialog/DialogMaster", "type": "json", "file": "Dialog/DialogMaster.json",
         "dependencies": ["Text/hello.txt"]},
        {"address": "Text/hello.txt", "type": "text", "file": "Text/hello.txt"},
        {"address": "Text/broken.json", "type": "json", "file": "Text/broken.json"},
        {"address": "Text/gone.txt", "type": "text", "file": "Text/gone.txt"},
        {"address": "Title", "type": "scene", "dependencies": ["Text/hello.txt"]},
        {"address": "Scenes/Other", "type": "scene", "scene": "Other"},
        {"address": "Loop/A", "type": "text", "file": "Text/hello.txt", "dependencies": ["Loop/B"]},
        {"address": "Loop/B", "type": "text", "file": "Text/hello.txt", "dependencies": ["Loop/A"]}
      ]})");
    auto task = assets().LoadCatalogAsync((dir_ / "content/catalog.json").string());
    ASSERT_TRUE(engine::testing::RunUntil([&] { return task.IsCompleted(); }));
    ASSERT_EQ(task.Result(), "app");
  }
  // Result() gives the value or rethrows the task's failure, which then fails the test. The task
  // is only borrowed, so a test can read its Result() again afterwards.
  template <class T>
  T Await(const Task<T>& task) {
    EXPECT_TRUE(engine::testing::RunUntil([&] { return task.IsCompleted(); }));
    return task.Result();
  }
  // The caller names E, and T is deduced from the task. The handler for E stands first, so the
  // expected type is returned as a copy that the test can inspect. Any other exception is reported
  // and then runs on to the last ADD_FAILURE, so a wrong type logs both messages; E("") only
  // satisfies the return type.
  template <class E, class T>
  E AwaitFailure(const Task<T>& task) {
    EXPECT_TRUE(engine::testing::RunUntil([&] { return task.IsCompleted(); }));
    try {
      task.Result();
    } catch (const E& e) {
      return e;
    } catch (const std::exception& e) {
      ADD_FAILURE() << "unexpected failure: " << e.what();
    }
    ADD_FAILURE() << "the task did not fail";
    return E("");
  }
  AssetRegistry& assets() { return AssetRegistry::Instance(); }

  engine::testing::TestLoop loop_;
  fs::path dir_;
};

TEST_F(AssetRegistryTest, CatalogFromAFileAnswersKeyExists) {
  LoadStandardCatalog();
  EXPECT_TRUE(assets().HasKey("Dialog/DialogMaster"));
  EXPECT_TRUE(assets().HasKey("Title"));
  EXPECT_FALSE(assets().HasKey("Dialog/Missing"));
  EXPECT_FALSE(assets().HasKey(""));
  EXPECT_EQ(assets().CatalogIds(), (std::vector<std::string>{"builtin", "app"}));
  // Where a file lies, for loaders whose content names files beside it.
  EXPECT_EQ(fs::path(assets().ResolveLocation("Text/hello.txt")), dir_ / "content/Text/hello.txt");
  EXPECT_EQ(assets().ResolveLocation("Title"), "");
  EXPECT_EQ(assets().ResolveLocation("Dialog/Missing"), "");
  // A folder's addresses across the catalogs, each once, without deeper folders or the
  // folder's own name.
  assets().RegisterAsset("Text/built.txt", std::make_shared<std::string>("built"));
  // Three near misses for the folder "Text": its own name, a file one level deeper, and a folder
  // that merely begins with the same letters. A plain prefix match would let them through; what
  // counts is "Text/" followed by a rest without a slash.
  assets().RegisterAsset("Text", std::make_shared<std::string>("not in its folder"));
  assets().RegisterAsset("Text/Deeper/x.txt", std::make_shared<std::string>("deeper"));
  assets().RegisterAsset("TextLike/y.txt", std::make_shared<std::string>("another folder"));
  EXPECT_EQ(assets().AddressesIn("Text"), (std::vector<std::string>{"Text/broken.json", "Text/built.txt",
                                                                    "Text/gone.txt", "Text/hello.txt"}));
  EXPECT_TRUE(assets().AddressesIn("Missing").empty());
  // "Title" and "Text" are addresses without a folder part, yet an empty folder name does not list
  // them.
  EXPECT_TRUE(assets().AddressesIn("").empty());

  // Loading the same catalog again (the client re-fetches to see new content)
  // replaces it in its place.
  Write("content/catalog.json", R"({"id": "app", "assets": [{"address": "New", "type": "text", "file": "n.txt"}]})");
  auto again = assets().LoadCatalogAsync((dir_ / "content/catalog.json").string());
  EXPECT_EQ(Await(again), "app");
  // The new content replaces the old as a whole and is not merged into it: New appears,
  // DialogMaster is gone, and the count stays at two (builtin and app).
  EXPECT_TRUE(assets().HasKey("New"));
  EXPECT_FALSE(assets().HasKey("Dialog/DialogMaster"));
  EXPECT_EQ(assets().CatalogIds().size(), 2u);
}

TEST_F(AssetRegistryTest, TypedLoadsDecodeJsonAndTextAndNeverEndInsideTheCall) {
  LoadStandardCatalog();
  auto master = assets().LoadAsync<json>("Dialog/DialogMaster");
  auto text = assets().LoadAsync<std::string>("Text/hello.txt");
  // No frame has run since the loads began, so neither may have ended, even if its file was read
  // inside the call.
  EXPECT_FALSE(master.IsCompleted());
  EXPECT_FALSE(text.IsCompleted());
  EXPECT_EQ((*Await(master))["dialogs"][1], "Notice");
  EXPECT_EQ(*Await(text), "hello");

  // A loaded asset is shared, but a second load still waits for the next Update.
  auto textAgain = assets().LoadAsync<std::string>("Text/hello.txt");
  EXPECT_FALSE(textAgain.IsCompleted());
  // Exactly one frame, where RunUntil would also accept a longer wait.
  engine::testing::RunFrames(1);
  ASSERT_TRUE(textAgain.IsCompleted());
  EXPECT_EQ(textAgain.Result().get(), text.Result().get());
}

TEST_F(AssetRegistryTest, LoadsAreCountedAndReleasedWithTheirDependencies) {
  LoadStandardCatalog();
  auto first = assets().LoadAsync<json>("Dialog/DialogMaster");
  // Starts while the first load is still under way and joins it. Both loads take a count, giving
  // 2, but the dependency is held by the asset and not by each load, so hello.txt stays at 1.
  auto second = assets().LoadAsync<json>("Dialog/DialogMaster");
  auto a = Await(first);
  auto b = Await(second);
  EXPECT_EQ(a.get(), b.get()) << "loads of one address share one object";
  EXPECT_EQ(assets().ReferenceCount("Dialog/DialogMaster"), 2);
  EXPECT_EQ(assets().ReferenceCount("Text/hello.txt"), 1) << "held once by its dependant";

  // Releasing by object and by address draws on the same count: 2 to 1 here, then 1 to 0 by
  // address, which also gives back the hold on hello.txt.
  EXPECT_TRUE(assets().Release(a));
  EXPECT_EQ(assets().ReferenceCount("Dialog/DialogMaster"), 1);
  EXPECT_TRUE(assets().Release("Dialog/DialogMaster"));
  EXPECT_EQ(assets().ReferenceCount("Dialog/DialogMaster"), 0);
  EXPECT_EQ(assets().ReferenceCount("Text/hello.txt"), 0);
  EXPECT_FALSE(assets().Release("Dialog/DialogMaster"));
  // b still keeps the object alive as a shared_ptr, but the registry no longer holds it, so there
  // is no count to give back.
  EXPECT_FALSE(assets().Release(b));

  // Once fully released, the next load reads the content again.
  Write("content/Dialog/DialogMaster.json", R"({"dialogs":["Changed"]})");
  auto third = assets().LoadAsync<json>("Dialog/DialogMaster");
  EXPECT_EQ((*Await(third))["dialogs"][0], "Changed");
}

TEST_F(AssetRegistryTest, MissingAddressesAndBadContentAreReportedErrors) {
  LoadStandardCatalog();
  auto missing = assets().LoadAsync<json>("Dialog/Nope");
  auto notFound = AwaitFailure<NotFoundException>(missing);
  const auto* address = notFound.Data().Find("Address");
  ASSERT_NE(address, nullptr);
  EXPECT_EQ(std::get<std::string>(*address), "Dialog/Nope");
  EXPECT_NE(notFound.Message().find("Dialog/Nope"), std::string::npos);

  // The catalog knows this address but its file does not exist; that ends in the same exception
  // type as an unknown address.
  auto noFile = assets().LoadAsync<std::string>("Text/gone.txt");
  AwaitFailure<NotFoundException>(noFile);
  auto broken = assets().LoadAsync<json>("Text/broken.json");
  AwaitFailure<FormatException>(broken);
  // The entry's "text" loader makes a std::string, so asking for json is a misuse of the address
  // and not bad content.
  auto wrongType = assets().LoadAsync<json>("Text/hello.txt");
  AwaitFailure<InvalidOperationException>(wrongType);
  auto scene = assets().LoadAsync<json>("Title");
  AwaitFailure<InvalidOperationException>(scene);
  // Loop/A needs Loop/B, which needs Loop/A again. The cycle has to be detected, or each load
  // would wait for the other for ever.
  auto cycle = assets().LoadAsync<std::string>("Loop/A");
  AwaitFailure<FormatException>(cycle);
  // Failed loads leave no counts behind, on themselves or on dependencies. hello.txt is covered
  // twice: by the load of the wrong type and as a dependency of Title.
  for (const char* a : {"Text/gone.txt", "Text/broken.json", "Text/hello.txt", "Loop/A", "Loop/B"}) {
    EXPECT_EQ(assets().ReferenceCount(a), 0) << a;
  }

  auto noCatalog = assets().LoadCatalogAsync((dir_ / "none.json").string());
  AwaitFailure<NotFoundException>(noCatalog);
  Write("bad.json", R"({"assets": [{"address": "x"}]})");
  auto badCatalog = assets().LoadCatalogAsync((dir_ / "bad.json").string());
  AwaitFailure<FormatException>(badCatalog);
  EXPECT_EQ(assets().CatalogIds().size(), 2u) << "a malformed catalog adds nothing";
}

TEST_F(AssetRegistryTest, ACancelledLoadFailsAndHoldsNothing) {
  LoadStandardCatalog();
  CancellationTokenSource cts;
  auto load = assets().LoadAsync<json>("Dialog/DialogMaster", cts.Token());
  // Cancelled after the load has started but before any frame has run.
  cts.Cancel();
  AwaitFailure<OperationCanceledException>(load);
  // The fetch may outlive the cancelled wait, so these frames give it time to arrive; content that
  // nobody waits for any more must not leave a count on the asset or its dependency.
  engine::testing::RunFrames(2);
  EXPECT_EQ(assets().ReferenceCount("Dialog/DialogMaster"), 0);
  EXPECT_EQ(assets().ReferenceCount("Text/hello.txt"), 0);
}

// A type of its own, so that loading it depends on the loader registered in the test and not on
// those set from the start.
struct Upper {
  std::string text;
};

TEST_F(AssetRegistryTest, ModulesAddLoadersAndCodeRegistersObjects) {
  Write("content/a.txt", "abc");
  // No catalog.json is written here. The location only serves as the base for the entry's file, so
  // "a.txt" resolves to content/a.txt.
  AssetCatalog catalog("extra", (dir_ / "content/catalog.json").string());
  catalog.Add(AssetEntry{"A", "upper", "a.txt", {}, {}});
  assets().AddCatalog(std::move(catalog));
  // The catalog already names the type "upper" before it has a loader; the loader has to be there
  // by the time the address is loaded.
  assets().RegisterLoader<Upper>("upper", [](const Bytes& data, const AssetEntry&) {
    auto u = std::make_shared<Upper>();
    for (auto c : data) u->text += static_cast<char>(std::toupper(c));
    return u;
  });
  auto built = std::make_shared<json>(json{{"volume", 1}});
  assets().RegisterAsset("Audio/AudioMaster", built);

  auto a = assets().LoadAsync<Upper>("A");
  EXPECT_EQ(Await(a)->text, "ABC");
  auto master = assets().LoadAsync<json>("Audio/AudioMaster");
  // Nothing is decoded for a registered object: the load hands out the very pointer that was
  // registered.
  EXPECT_EQ(Await(master).get(), built.get());
}

class Marker : public Component {};

TEST_F(AssetRegistryTest, InstantiatesTemplatesByAddressAndReleasesThem) {
  LoadStandardCatalog();
  assets().RegisterTemplate("Dialogs/Confirm",
                            [](SceneObject* parent) {
                              auto* root = SceneObject::Create("Confirm", parent);
                              root->AddComponent<Marker>();
                              SceneObject::Create("OK", root);
                              return root;
                            },
                            {"Text/hello.txt"});
  auto* canvas = SceneObject::Create("Canvas");

  auto made = assets().InstantiateAsync("Dialogs/Confirm", canvas);
  EXPECT_FALSE(made.IsCompleted());
  // A Ref turns false once its object is destroyed, which the check after the release relies on; a
  // raw pointer would dangle there.
  Ref<SceneObject> dialog = Await(made);
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->parent(), canvas);
  EXPECT_NE(dialog->GetComponent<Marker>(), nullptr);
  EXPECT_EQ(dialog->transform().Find("OK")->object().name(), "OK");
  EXPECT_EQ(assets().InstanceCount(), 1u);
  EXPECT_EQ(assets().ReferenceCount("Text/hello.txt"), 1);

  EXPECT_TRUE(assets().ReleaseInstance(dialog.Get()));
  // The dependency is given back inside ReleaseInstance, while the object itself lives on until
  // the frame ends.
  EXPECT_EQ(assets().ReferenceCount("Text/hello.txt"), 0);
  engine::testing::RunFrames(1);
  EXPECT_FALSE(dialog) << "released instances are destroyed at the end of the frame";
  EXPECT_FALSE(assets().ReleaseInstance(canvas)) << "not made by address";

  // An instance destroyed some other way gives back its holds too.
  auto other = assets().InstantiateAsync("Dialogs/Confirm");
  SceneObject* second = Await(other);
  EXPECT_EQ(assets().ReferenceCount("Text/hello.txt"), 1);
  // Neither ReleaseInstance nor a frame comes between this and the checks, so the registry has to
  // notice the destruction by itself and at once.
  DestroyNow(second);
  EXPECT_EQ(assets().InstanceCount(), 0u);
  EXPECT_EQ(assets().ReferenceCount("Text/hello.txt"), 0);

  auto notTemplate = assets().InstantiateAsync("Text/hello.txt");
  AwaitFailure<InvalidOperationException>(notTemplate);
  auto missing = assets().InstantiateAsync("Dialogs/Missing");
  AwaitFailure<NotFoundException>(missing);
}

TEST_F(AssetRegistryTest, LoadsScenesByAddressAndHoldsDependenciesUntilUnloaded) {
  LoadStandardCatalog();
  auto& scenes = SceneManager::Instance();
  // The catalog entry Title gives no scene name, so its address must match this one; Scenes/Other
  // names "Other" explicitly.
  scenes.RegisterScene("Title", [](Scene&) { SceneObject::Create("Logo"); });
  scenes.RegisterScene("Other", [](Scene&) { SceneObject::Create("Other root"); });

  auto title = assets().LoadSceneAsync("Title");
  auto op = Await(title);
  ASSERT_TRUE(op->isDone());
  EXPECT_EQ(op->scene()->name(), "Title");
  EXPECT_NE(scenes.FindObjectByName("Logo"), nullptr);
  EXPECT_EQ(assets().ReferenceCount("Text/hello.txt"), 1);

  // Deferred activation: the task ends when the scene is ready to be activated.
  auto other = assets().LoadSceneAsync("Scenes/Other", LoadSceneMode::Single, /*activateOnLoad=*/false);
  auto waiting = Await(other);
  // The task has ended although the scene is not active: its builder has not run, so "Other root"
  // does not exist until activation is allowed.
  EXPECT_FALSE(waiting->isDone());
  EXPECT_EQ(scenes.FindObjectByName("Other root"), nullptr);
  waiting->SetAllowSceneActivation(true);
  ASSERT_TRUE(engine::testing::RunUntil([&] { return waiting->isDone(); }));
  EXPECT_NE(scenes.FindObjectByName("Other root"), nullptr);
  // UnloadSceneAsync was not called. The hold follows the life of the scene, so the count drops
  // from 1 to 0 when the Single load replaces Title.
  EXPECT_EQ(assets().ReferenceCount("Text/hello.txt"), 0) << "the single load unloaded Title";

  auto notScene = assets().LoadSceneAsync("Text/hello.txt");
  AwaitFailure<InvalidOperationException>(notScene);
  // The address is known but SceneManager has no scene called "Unbuilt", so here the failure comes
  // from the scene's name and not from the address look-up.
  assets().RegisterSceneAddress("Scenes/Unbuilt", "Unbuilt");
  auto unbuilt = assets().LoadSceneAsync("Scenes/Unbuilt");
  AwaitFailure<NotFoundException>(unbuilt);
}

TEST(AssetCatalogTest, MalformedCatalogsAreFormatExceptions) {
  // Each pair is a label, printed when the case fails, and a catalog text. Most leave out the
  // version, which is optional, so it is not what makes them fail. A border needs four numbers,
  // none negative: three values, a -2 and the text "4" are each refused.
  const std::pair<const char*, const char*> cases[] = {
      {"not json", "{"},
      {"not an object", "[]"},
      {"assets not an array", R"({"assets": {}})"},
      {"unsupported version", R"({"version": 2, "assets": []})"},
      {"entry not an object", R"({"assets": [1]})"},
      {"no address", R"({"assets": [{"type": "json", "file": "a.json"}]})"},
      {"no type", R"({"assets": [{"address": "a", "file": "a.json"}]})"},
      {"no file", R"({"assets": [{"address": "a", "type": "json"}]})"},
      {"dependency not a text", R"({"assets": [{"address": "a", "type": "json", "file": "a", "dependencies": [3]}]})"},
      {"duplicate address", R"({"assets": [{"address": "a", "type": "text", "file": "a"},
                                           {"address": "a", "type": "text", "file": "b"}]})"},
      {"template in a file", R"({"assets": [{"address": "a", "type": "template"}]})"},
      {"border of three", R"({"assets": [{"address": "a", "type": "sprite", "file": "a", "border": [1, 2, 3]}]})"},
      {"negative border", R"({"assets": [{"address": "a", "type": "sprite", "file": "a", "border": [1, -2, 3, 4]}]})"},
      {"border a text", R"({"assets": [{"address": "a", "type": "sprite", "file": "a", "border": [1, 2, 3, "4"]}]})"},
  };
  for (const auto& [what, text] : cases) {
    EXPECT_THROW(AssetCatalog::Parse(text, "/content/catalog.json"), FormatException) << what;
  }
  // A remote catalog may not send the app to local files.
  for (const char* file : {"file:///etc/passwd", "FILE:/etc/passwd"}) {
    const std::string text = std::string(R"({"assets": [{"address": "a", "type": "text", "file": ")") + file + "\"}]}";
    EXPECT_THROW(AssetCatalog::Parse(text, "https://cdn.example.test/c/catalog.json"), FormatException) << file;
  }
}

TEST(AssetCatalogTest, FilesResolveAgainstTheCatalogsLocation) {
  const char* text = R"({"assets": [{"address": "a", "type": "text", "file": "sub/a.txt"},
                                     {"address": "b", "type": "text", "file": "../b.txt"},
                                     {"address": "s", "type": "scene"}]})";
  auto local = AssetCatalog::Parse(text, "/content/v1/catalog.json");
  // Without an "id" the catalog takes its location as its id.
  EXPECT_EQ(local.Id(), "/content/v1/catalog.json");
  EXPECT_EQ(local.ResolveFile(*local.Find("a")), "/content/v1/sub/a.txt");
  // The catalog's file name is dropped first, leaving /content/v1/, and ".." then removes v1.
  EXPECT_EQ(local.ResolveFile(*local.Find("b")), "/content/b.txt");
  EXPECT_EQ(local.Find("s")->scene, "s") << "a scene's name defaults to its address";
  auto fileUrl = AssetCatalog::Parse(text, "file:///content/my%20v1/catalog.json");
  // A file URL resolves to a plain path, with %20 decoded to a space.
  EXPECT_EQ(fileUrl.ResolveFile(*fileUrl.Find("a")), "/content/my v1/sub/a.txt");
  auto remote = AssetCatalog::Parse(text, "https://cdn.example.test/c/v1/catalog.json");
  EXPECT_EQ(remote.ResolveFile(*remote.Find("a")), "https://cdn.example.test/c/v1/sub/a.txt");
  EXPECT_EQ(remote.ResolveFile(*remote.Find("b")), "https://cdn.example.test/c/b.txt");
  auto rooted = AssetCatalog::Parse(R"({"assets": [{"address": "r", "type": "text", "file": "/etc/passwd"}]})",
                                    "https://cdn.example.test/c/catalog.json");
  // A leading slash replaces the whole path of the catalog's URL but keeps its scheme and host.
  EXPECT_EQ(rooted.ResolveFile(rooted.Entries()[0]), "https://cdn.example.test/etc/passwd") << "stays on the server";
}

}  // namespace
}  // namespace engine

// A load cut short by the loop's shutdown ends as cancelled, rather than staying
// suspended (and holding the registry) for ever.
TEST(AssetRegistryShutdown, LoadsUnderWayEndWhenTheRegistryGoes) {
  engine::testing::TestLoop loop;
  auto& assets = engine::AssetRegistry::Instance();
  assets.RegisterAsset("Text/built-in", std::make_shared<std::string>("hi"));
  auto fresh = assets.LoadAsync<std::string>("Text/built-in");
  engine::testing::RunFrames(1);
  ASSERT_TRUE(fresh.IsCompleted());
  auto again = assets.LoadAsync<std::string>("Text/built-in");  // loaded already: waits for the next Update
  auto other = assets.LoadAsync<std::string>("Text/built-in-too");
  EXPECT_TRUE(other.IsFaulted()) << "an unknown address fails at once";
  // Makes sure the wait is still pending, as otherwise the shutdown would have nothing to cancel.
  ASSERT_FALSE(again.IsCompleted());
  // The registry goes with the loop's services, so assets must not be used after this; the task
  // outlives it and can still be asked how it ended.
  loop.Loop().ShutdownServices();
  EXPECT_TRUE(again.IsCanceled());
}
