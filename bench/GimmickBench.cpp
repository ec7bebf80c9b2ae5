// One frame of the sample world's gimmicks: every node of the world's main model with
// options goes through the gimmick importer (switches, doors, swings, platforms, warps,
// bouncers, markers ...), the area import completes, and each iteration runs one frame
// of 1/30 s: the behaviours' updates, the fixed steps with the physics world, and the
// tweens of the moving gimmicks.
#include "Base/ServiceLocatorTestScope.h"
#include "Base/TemplateLifetimeScope.h"
#include "Core/World/Area/PlayerSpawner.h"
#include "Core/UI/CoreServiceBindings.h"
#include "Core/Records/Area/ObjectExtraAttributeSearcher.h"
#include "Core/World/Gimmick/Contracts/GimmickTestSupport.h"
#include "Core/World/Gimmick/GimmickImporter.h"
#include "Core/World/Gimmick/Shared/GimmickService.h"
#include "Core/Players/Player/CharacterBrain.h"
#include "Core/Players/Player/EmoteController.h"
#include "Core/Players/Local/SampleWorldTestSupport.h"

#include "engine/Core/Testing.h"
#include "engine/Reactive/ReactiveProperty.h"
#include "engine/Scene/SceneObject.h"

#include <benchmark/benchmark.h>

namespace {

void BM_SampleWorldGimmicksFrame(benchmark::State& state) {
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services{hv::BindCoreServices};
  engine::ReactiveProperty<bool> complete{false};
  auto* scene = engine::SceneObject::Create("Area");
  auto* importer = scene->AddComponent<hv::GimmickImporter>();
  auto* spawner = hv::TemplateLifetimeScope::Inject(scene->AddComponent<hv::PlayerSpawner>());
  importer->Constructor(nullptr, nullptr, scene->AddComponent<hv::CharacterBrain>(), nullptr,
                        scene->AddComponent<hv::EmoteController>());
  importer->SetPlayerSpawner(spawner);
  // The area's importer scope, reduced to the importer: it injects what the import adds.
  scene->AddComponent<hv::testing::ImporterTestScope<hv::GimmickImporter>>();
  int withOptions = 0;
  hv::testing::SampleWorld::Build(hv::testing::SampleWorld::Nodes(),
                                  [&](const hv::testing::SampleWorldNode& node, engine::SceneObject* obj) {
                                    ++withOptions;
                                    auto import = importer->Import(
                                        nullptr, hv::ObjectExtraAttributeSearcher::Search(*node.options),
                                        &obj->transform(), node.options, complete.AsReadOnly());
                                    if (import.IsFaulted()) state.SkipWithError("a node did not import");
                                  });
  complete.SetValue(true);
  engine::testing::RunFrames(30);
  for (auto _ : state) engine::testing::RunFrames(1);
  state.counters["nodes"] = withOptions;
  state.counters["registered"] = static_cast<double>(hv::ServiceLocator::Get<hv::GimmickService>()->Count());
}
BENCHMARK(BM_SampleWorldGimmicksFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
