// The script-module host: module paths to resource names, downloads read once and a
// failed one not kept, packaged modules read afresh, and a host's handlers run only
// while set.
#include "Core/Games/Craft/NetworkFileLoader.h"
#include "Core/Games/Craft/ScriptHost.h"

#include "engine/Assets/AssetRegistry.h"
#include "engine/Core/Testing.h"
#include "engine/Data/RecordJson.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hv {
namespace {

// Drives the loop until the task completes, so a test can read a coroutine's result in line. The
// check is an EXPECT because gtest's ASSERT macros return without a value and would not compile in
// a function that returns T.
template <class T>
T Await(engine::Task<T> task) {
  EXPECT_TRUE(engine::testing::RunUntil([&] { return task.IsCompleted(); }, 100));
  return task.Result();
}

// One ending comes off and no more: "a.mjs.mjs" keeps its first. Plain ".js" stays, and "mjs"
// without its dot is no ending.
TEST(NetworkFileLoaderTest, ModulePathsLoseOnlyTheirModuleEnding) {
  const std::pair<const char*, const char*> cases[] = {
      {"lib/util.mjs", "lib/util"}, {"lib/util.cjs", "lib/util"}, {"lib/util.js", "lib/util.js"},
      {"a.mjs.mjs", "a.mjs"},       {".mjs", ""},                 {"mjs", "mjs"},
  };
  for (auto [path, name] : cases) EXPECT_EQ(NetworkFileLoader::PathToUse(path), name) << path;
}

TEST(NetworkFileLoaderTest, AUrlIsDownloadedOnceAndAFailedOneIsTriedAgain) {
  engine::testing::TestLoop loop;
  NetworkFileLoader loader;
  std::vector<std::string> asked;
  bool serverUp = false;
  // Stands in for the server and logs each request. `serverUp` is captured by reference, so
  // flipping it between reads changes the next answer. The address is taken by value so that the
  // coroutine owns its copy while it runs.
  loader.SetDownload([&](std::string url) -> engine::Task<std::optional<std::string>> {
    asked.push_back(url);
    if (!serverUp) co_return std::nullopt;
    co_return std::string("export const a = 1;");
  });
  const std::string url = "https://modules.example.test/a.mjs";
  // Exists without asking the server, even one that is down.
  EXPECT_TRUE(loader.FileExists(url));
  EXPECT_TRUE(asked.empty());

  NetworkFileLoader::Read failed = Await(loader.ReadFile(url));
  EXPECT_FALSE(failed.text);
  EXPECT_EQ(failed.debugPath, url);
  // Keeping the failure would make the next read return no text even with the server up again.
  EXPECT_TRUE(loader.CachedFiles().empty());

  serverUp = true;
  EXPECT_EQ(Await(loader.ReadFile(url)).text, "export const a = 1;");
  serverUp = false;  // the kept text is read without the server
  EXPECT_EQ(Await(loader.ReadFile(url)).text, "export const a = 1;");
  // Three reads, two requests: the failed one and the first good one. The third came from the kept
  // text.
  EXPECT_EQ(asked.size(), 2u);
}

// Checks the limit in two places: in the handler while blocks arrive, and in ReadFile on a
// finished text, since the replaced download below never goes through the handler.
TEST(NetworkFileLoaderTest, AnOversizedDownloadIsStoppedAndGivesNone) {
  NetworkFileLoader::BoundedTextHandler handler;
  // Just over half the limit, so one block fits and the second passes it: with a limit of 100 the
  // blocks would be 51 each, 102 together.
  const std::vector<uint8_t> block(NetworkFileLoader::kMaxModuleBytes / 2 + 1, 'x');
  EXPECT_TRUE(handler.ReceiveData(block));
  EXPECT_FALSE(handler.ReceiveData(block));
  EXPECT_FALSE(handler.Error().empty());

  engine::testing::TestLoop loop;
  NetworkFileLoader loader;
  loader.SetDownload([](std::string) -> engine::Task<std::optional<std::string>> {
    co_return std::string(NetworkFileLoader::kMaxModuleBytes + 1, 'x');
  });
  EXPECT_FALSE(Await(loader.ReadFile("http://modules.example.test/big.mjs")).text);
  EXPECT_TRUE(loader.CachedFiles().empty());
}

// The asset is registered as "a", the module path without its ending, while the root shows up in
// the debug path, which keeps the ending.
TEST(NetworkFileLoaderTest, APackagedModuleIsReadByItsResourceNameUnderTheRoot) {
  engine::testing::TestLoop loop;
  auto& assets = engine::AssetRegistry::Instance();
  assets.RegisterAsset("a", std::make_shared<std::string>("export default 2;"));
  // An asset of another type under a module's name, for the last check: a missing module gives no
  // text, but one that is not text throws.
  assets.RegisterAsset("picture", std::make_shared<int>(7));
  NetworkFileLoader loader("scripts");
  EXPECT_TRUE(loader.FileExists("a.mjs"));
  EXPECT_FALSE(loader.FileExists("missing.mjs"));

  NetworkFileLoader::Read read = Await(loader.ReadFile("a.mjs"));
  EXPECT_EQ(read.text, "export default 2;");
  EXPECT_EQ(read.debugPath, "scripts/a.mjs");
  EXPECT_TRUE(loader.CachedFiles().empty());  // packaged texts are not kept

  NetworkFileLoader::Read missing = Await(loader.ReadFile("missing.mjs"));
  EXPECT_FALSE(missing.text);
  EXPECT_EQ(missing.debugPath, "scripts/missing.mjs");
  EXPECT_ANY_THROW(Await(loader.ReadFile("picture.mjs")));
}

// Captured counters show which callbacks reached a handler. They are declared before the host is
// destroyed and outlive it, as the destroy handler still writes to one.
TEST(ScriptHostTest, HandlersRunWhileSetAndNoneIsLeftOnceTheHostIsDestroyed) {
  engine::testing::TestLoop loop;
  auto* object = engine::SceneObject::Create("Scripted");
  auto* host = object->AddComponent<ScriptHost>();
  engine::testing::RunFrames(2);  // no handler: every callback does nothing

  int updates = 0, lateUpdates = 0, destroyed = 0;
  std::vector<bool> pauses;
  host->onUpdate = [&] { ++updates; };
  host->onLateUpdate = [&] { ++lateUpdates; };
  host->onPause = [&](bool paused) { pauses.push_back(paused); };
  host->onDestroy = [&] { ++destroyed; };
  engine::testing::RunFrames(3);
  EXPECT_EQ(updates, 3);
  EXPECT_EQ(lateUpdates, 3);
  // Emptying one handler leaves the others running: after one more frame updates stays at 3 while
  // lateUpdates goes to 4.
  host->onUpdate = nullptr;
  engine::testing::RunFrames(1);
  EXPECT_EQ(updates, 3);
  EXPECT_EQ(lateUpdates, 4);

  // Destroys at once rather than at a later frame, so the count can be checked on the next line.
  // The host is gone from here on and must not be touched.
  engine::DestroyNow(object);
  EXPECT_EQ(destroyed, 1);
}

// The table holds "fire" twice with different prefabs, so the lookup must give the first,
// "Fx/Fire"; an unlisted type gives nothing. The references passed as null show that Setup takes a
// partial set.
TEST(ScriptHostTest, SetupKeepsTheReferencesAndEffectsAreLookedUpByType) {
  engine::testing::TestLoop loop;
  auto* host = engine::SceneObject::Create("Scripted")->AddComponent<ScriptHost>();
  auto effects = std::make_shared<EffectMasterData>(
      engine::RecordJson::FromJson<EffectMasterData>(R"({"effectDataList":[{"type":"fire","prefab":"Fx/Fire","seID":0},
        {"type":"fire","prefab":"Fx/Fire2","seID":0}]})"));
  auto* parent = engine::SceneObject::Create("Parent");
  host->Setup(nullptr, nullptr, &parent->transform(), nullptr, effects);
  EXPECT_EQ(host->NovimParent(), &parent->transform());
  EXPECT_EQ(host->GetEffect("fire"), "Fx/Fire");
  EXPECT_EQ(host->GetEffect("ice"), std::nullopt);

  // Taken while the parent lives, so the same reference is seen before and after the destruction.
  // The last check covers one that never had a target.
  engine::Ref<engine::SceneObject> ref(parent);
  EXPECT_FALSE(ScriptHost::IsNull(ref));
  engine::DestroyNow(parent);
  EXPECT_TRUE(ScriptHost::IsNull(ref));
  EXPECT_TRUE(ScriptHost::IsNull(engine::Ref<engine::SceneObject>()));
}

}  // namespace
}  // namespace hv
