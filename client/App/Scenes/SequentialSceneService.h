#pragma once
// SequentialSceneService: performs every change of area scene. It runs the
// pre-processes that world objects queued, publishes the address being loaded and
// replaces the scene; once the new scene has loaded it runs the queued
// post-processes. An area with no scene of its own in the asset catalog is loaded
// into the generic scene "Base", into which the area builder imports the world.
//
//   auto* areas = hv::ServiceLocator::Get<hv::SequentialSceneService>();
//   areas->AddPreProcess([channel] { return channel->SendEmptyRoomAsync(); });
//   co_await areas->ReplaceAreaAsync(std::make_shared<hv::Address>("novim-skyland", ""));
//
// Area changes are not serialised: start one only after the previous one completed.
// Main thread only.

#include "Base/ServiceLocator.h"
#include "Core/Records/Address/Address.h"
#include "View/Scenes/SceneService.h"
#include "Core/World/Area/IAreaScenePreProcesses.h"
#include "Core/World/Area/IAreaSceneReplacer.h"
#include "Core/Room/ServerClock/IAreaSceneLoads.h"

#include "engine/Async/Task.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Reactive/Subject.h"
#include "engine/Scene/SceneManager.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

// Started when an area change begins; the change waits for every one of them.
using PreProcess = std::function<engine::Task<void>()>;

class SequentialSceneService : public BehaviourService<SequentialSceneService>,
                               public IAreaSceneLoads,
                               public IAreaSceneReplacer,
                               public IAreaScenePreProcesses {
 public:
  static inline const std::string BaseSceneName = "Base";

  using Dependencies = engine::Deps<AppService<SceneService>>;
  void Construct(SceneService* scenes) { scenes_ = scenes; }

  // The address of each area change, just before its scene is replaced; no replay.
  engine::Observable<std::shared_ptr<Address>> OnLoadingScene() const { return onLoadingScene.AsObservable(); }
  // For the next area change.
  void AddPreProcess(PreProcess preProcess) override;
  // For the next load of the area scene.
  void AddPostProcess(std::function<void()> postProcess);
  // Goes to the area of `address`; none loads "Base".
  engine::Task<void> ReplaceAreaAsync(std::shared_ptr<Address> address);
  // The world runtime's area change (SceneLoader) ends here, with the current address
  // already set: the scene named by `sceneAddress`, else "Base".
  engine::Task<void> ReplaceAreaSceneAsync(std::optional<Address> sceneAddress) override;
  // A post-process for each area change from now on.
  engine::Disposable SubscribeAreaLoaded(std::function<void()> fn) override {
    return OnLoadingScene().Subscribe([this, fn](const std::shared_ptr<Address>&) { AddPostProcess(fn); });
  }

 protected:
  void OnCreate() override;

 private:
  engine::Task<bool> IsExistsScene(std::shared_ptr<Address> address);
  static std::string BuildSceneAddress(const std::shared_ptr<Address>& address);
  engine::Task<void> DoPreProcesses();
  void DoPostProcesses(engine::Scene* scene, engine::LoadSceneMode mode);

  SceneService* scenes_ = nullptr;
  std::vector<PreProcess> preProcesses;
  std::vector<std::function<void()>> postProcesses;
  engine::Subject<std::shared_ptr<Address>> onLoadingScene;
  std::string currentSceneName;
  std::shared_ptr<engine::FrameLoop::PostTarget> mainContext;
};

}  // namespace hv
