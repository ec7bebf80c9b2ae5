/*
 * Runs EffectAssets::LoadAsync against a generated content directory served through a file
 * address, and once with no resource storage set. Finish drives the loop until a task is done, and
 * Make instantiates a prefab through the registry, so the templates are tested the way other code
 * would use them.
 */
#include "Core/World/Stage/EffectAssets.h"

#include "Base/ServiceLocatorTestScope.h"
#include "Core/Records/Avatar/Constants.h"

#include "engine/Core/Testing.h"
#include "engine/Render/ParticleRenderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using namespace hv;

template <class T>
bool Finish(const engine::Task<T>& task) {
  return engine::testing::RunUntil([&] { return task.IsCompleted(); }, 300);
}

// A faulted instantiation becomes null, which lets the caller's assertion report it under the
// current effect type.
engine::SceneObject* Make(const std::string& prefab) {
  auto make = engine::AssetRegistry::Instance().InstantiateAsync(prefab);
  EXPECT_TRUE(Finish(make));
  return make.IsFaulted() ? nullptr : make.Result();
}

// The sample content's effect catalog, found through the resource storage as the area
// scene finds it: every effect the worlds name has a template of real particles.
TEST(EffectAssetsTest, TheSampleCatalogGivesEveryWorldEffectItsParticles) {
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services;
  // The process id keeps test processes that run at the same time out of each other's directory.
  const auto dir = std::filesystem::temp_directory_path() / ("hv-effect-content-" + std::to_string(::getpid()));
  const std::string command = std::string("'") + HV_CONTENT_GENERATOR + "' '" + dir.string() + "' > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  // Must come before RemoteUrlPrefix is read below, since LoadAsync takes the prefix by value.
  ServiceLocator::Get<Avatar::Constants>()->SetResourceStorageDomain("file://" + dir.string());

  auto load = EffectAssets::LoadAsync(ServiceLocator::Get<Avatar::Constants>()->RemoteUrlPrefix());
  ASSERT_TRUE(Finish(load));
  const auto effects = load.Result();
  ASSERT_TRUE(effects);
  for (const char* type : {"fountain", "sparkle", "fire", EffectAssets::kPickUpAuraType}) {
    SCOPED_TRACE(type);
    const auto prefab = effects->GetEffectPrefab(type);
    ASSERT_TRUE(prefab);
    engine::SceneObject* copy = Make(*prefab);
    ASSERT_NE(copy, nullptr);
    auto* root = copy->GetComponent<engine::ParticleRenderer>();
    ASSERT_NE(root, nullptr) << "the effect gimmicks need a particle system on the root";
    EXPECT_GT(root->emissionRate(), 0.f);
    EXPECT_GT(root->startSize(), 0.f);
  }
  // Two systems: the mist sits above the spray.
  engine::SceneObject* fountain = Make(*effects->GetEffectPrefab("fountain"));
  const auto systems = fountain->GetComponentsInChildren<engine::ParticleRenderer>(true);
  ASSERT_EQ(systems.size(), 2u);
  // The height comes from the second system's offset, which Build applies to the child that
  // carries it.
  EXPECT_GT(systems[1]->transform().localPosition().y, 0.f);
  EXPECT_TRUE(systems[0]->looping());

  // Loaded again (the next area): the catalog and templates are kept, nothing fails.
  auto again = EffectAssets::LoadAsync(ServiceLocator::Get<Avatar::Constants>()->RemoteUrlPrefix());
  ASSERT_TRUE(Finish(again));
  // Shared pointers compare by address, so this asks for the very same table object, not an equal
  // one.
  EXPECT_EQ(again.Result(), effects);
  std::filesystem::remove_all(dir);
}

TEST(EffectAssetsTest, WithoutAResourceStorageThereIsNoTableAndNoFailure) {
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services;
  // With no storage domain set, EnsureCatalog stops at the empty prefix with a warning and
  // LoadAsync finishes with null instead of throwing.
  auto load = EffectAssets::LoadAsync(ServiceLocator::Get<Avatar::Constants>()->RemoteUrlPrefix());
  ASSERT_TRUE(Finish(load));
  EXPECT_FALSE(load.IsFaulted());
  EXPECT_EQ(load.Result(), nullptr);
}

}  // namespace
