/*
 * Builds the small world in which the scene service is tested. The fixture registers scenes whose
 * build functions count each build and attach a script; when the service loads one, that script
 * writes to a process-wide log that tests compare in order. The transition script takes its steps
 * from static settings, which a test must set before it starts the transition. Because the log and
 * those settings outlive a test, SetUp resets them each time.
 */
#pragma once
// Test support for the scene service: scenes registered by name with the scene
// manager and the asset registry, whose scripts log what they are told.

#include "Base/ServiceLocator.h"
#include "Base/ServiceLocatorTestScope.h"
#include "AV/AVServiceBindings.h"
#include "View/ViewServiceBindings.h"
#include "View/Scenes/SceneBase.h"
#include "View/Scenes/SceneService.h"
#include "View/Scenes/SceneTransitionBase.h"

#include "engine/Assets/AssetRegistry.h"
#include "engine/Async/Task.h"
#include "engine/Core/Exception.h"
#include "engine/Core/Testing.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Canvas.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hvtest {

// One list for the whole program, since a static inside an inline function is shared by every
// source file that includes it.
inline std::vector<std::string>& SceneLog() {
  static std::vector<std::string> log;
  return log;
}

// The name selects both the scene to load and its stash entry. The payload lets a test tell two
// data objects for the same scene apart.
struct SceneData : hv::ISceneData {
  SceneData(std::string name, int payload = 0) : name(std::move(name)), payload(payload) {}
  std::string SceneName() const override { return name; }
  std::string name;
  int payload;
};

struct TransitionData : hv::ISceneTransitionData {
  explicit TransitionData(std::string name) : name(std::move(name)) {}
  std::string SceneName() const override { return name; }
  std::string name;
};

class LoggingScene : public hv::SceneBase {
 public:
  void OnEnterTransitionFinished() override { Log("enter"); }
  void OnExitTransitionStarted() override { Log("exit"); }
  void OnUnload() override { Log("unload"); }
  void OnAndroidBackKeyDown(engine::Unit) override { Log("back"); }
  // Writes entries such as "exit:A", with "?" in place of the name when the script has no scene.
  void Log(const std::string& what) { SceneLog().push_back(what + ":" + (Scene() ? Scene()->name() : "?")); }
};

// How the test transition carries out its swap.
enum class Plan { UnloadThenLoad, LoadThenUnload, LoadTwice, Fail, NoLoad };

class TestTransition : public hv::SceneTransitionBase {
 public:
  // Static because the script is created while its scene is being built, so a test has no instance
  // to configure beforehand.
  static inline Plan plan = Plan::UnloadThenLoad;
  // While set and pending, the transition holds before its first step.
  static inline std::shared_ptr<engine::TaskCompletionSource<void>> gate;
  // The active scene seen after the first load and before the outgoing scenes are unloaded. It
  // stays null for plans that do not load first.
  static inline engine::Scene* activeAfterLoad = nullptr;

  void OnUnload() override { SceneLog().push_back("unload:" + Scene()->name()); }

 protected:
  engine::Task<void> StartTransition() override {
    // Without a gate the plan starts at once, as it does when the gate has already been completed.
    if (gate) {
      auto held = gate->GetTask();
      co_await held;
    }
    switch (plan) {
      case Plan::UnloadThenLoad: {
        auto unloading = UnloadOutScenesAsync();
        co_await unloading;
        auto loading = LoadInSceneAsync();
        co_await loading;
        break;
      }
      case Plan::LoadThenUnload:
      case Plan::LoadTwice: {
        auto loading = LoadInSceneAsync();
        co_await loading;
        activeAfterLoad = engine::SceneManager::Instance().GetActiveScene();
        // The second load is requested while the outgoing scenes are still there, because the
        // unload comes last in this branch.
        if (plan == Plan::LoadTwice) {
          auto again = LoadInSceneAsync();
          co_await again;
        }
        auto unloading = UnloadOutScenesAsync();
        co_await unloading;
        break;
      }
      // Leaves before the asset release below, having loaded and unloaded nothing.
      case Plan::Fail:
        throw engine::InvalidOperationException("transition failed");
      case Plan::NoLoad:
        break;
    }
    // Shared last step of every plan that does not throw, including NoLoad, which does nothing
    // else.
    auto releasing = UnloadUnUsedAssetsAsync();
    co_await releasing;
  }
};

class SceneFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneLog().clear();
    TestTransition::plan = Plan::UnloadThenLoad;
    TestTransition::gate.reset();
    TestTransition::activeAfterLoad = nullptr;
    for (const char* name : {"A", "B", "C"}) AddScene(name, [] { Root()->AddComponent<LoggingScene>(); });
    AddScene("Fade", [] { Root()->AddComponent<TestTransition>(); });
    // Has a root object but no scene script, so a script lookup finds nothing on it.
    AddScene("NoScript", [] { engine::SceneObject::Create("Plain"); });
    // Has a scene script of the wrong kind: it loads normally but cannot serve as a transition.
    AddScene("NotATransition", [] { Root()->AddComponent<LoggingScene>(); });
    // The handler captures the fixture, so TearDown must unsubscribe it before the fixture is
    // destroyed.
    errorHandler = engine::UnobservedExceptions::Subscribe(
        [this](const std::exception_ptr& e) { unobserved.push_back(engine::ExceptionMessage(e)); });
  }
  void TearDown() override {
    engine::UnobservedExceptions::Unsubscribe(errorHandler);
    TestTransition::gate.reset();
  }

  // A root with a canvas that takes hits, so tests can see UI input being switched off.
  static engine::SceneObject* Root() {
    auto* root = engine::SceneObject::Create<engine::RectTransform>("Root");
    root->AddComponent<engine::Canvas>();
    root->AddComponent<engine::CanvasRaycaster>();
    return root;
  }
  // Registers the scene under one name with both the scene manager and the asset registry, so name
  // and address match by default. The count rises when the scene is built, so a preloaded scene
  // that is activated later still counts once.
  template <class F>
  void AddScene(const std::string& name, F build) {
    engine::SceneManager::Instance().RegisterScene(name, [this, name, build](engine::Scene&) {
      ++builds[name];
      build();
    });
    engine::AssetRegistry::Instance().RegisterSceneAddress(name, name);
  }

  hv::SceneService& Service() { return *hv::ServiceLocator::Get<hv::SceneService>(); }
  engine::SceneManager& Manager() { return engine::SceneManager::Instance(); }
  bool Loaded(const std::string& name) { return Manager().GetSceneByName(name) != nullptr; }
  // Waits for completion only: faulted and cancelled tasks pass too. A timeout marks the test as
  // failed but returns just from this helper, so the caller carries on.
  template <class T>
  void Finish(const engine::Task<T>& task) {
    ASSERT_TRUE(engine::testing::RunUntil([&] { return task.IsCompleted(); }, 100));
  }
  // Loads a scene through the service and waits for it.
  void Replace(const std::string& name, int payload = 0) {
    auto task = Service().ReplaceSceneAsync(std::make_shared<SceneData>(name, payload));
    Finish(task);
    // Rethrows a failed load, so a test does not go on without its starting scene.
    task.Result();
  }
  // A pending or cancelled task also gives "no failure", so wait first unless the failure is
  // expected on return.
  template <class T>
  static std::string FailureOf(const engine::Task<T>& task) {
    return task.IsFaulted() ? engine::ExceptionMessage(task.Exception()) : std::string("no failure");
  }

  // Declared before the services, so it is built first and destroyed after them.
  engine::testing::TestLoop loop;
  // Wired as the app wires these layers.
  hv::testing::ServiceLocatorTestScope services_{hv::BindAVServices, hv::BindViewServices};
  std::map<std::string, int> builds;
  std::vector<std::string> unobserved;
  int errorHandler = 0;
};

}  // namespace hvtest
