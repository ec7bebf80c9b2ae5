#pragma once
// TutorialScenePresenter: the opening tutorial's order in the "Tutorial" area scene. When
// the scene starts it reads the completed steps and runs the rest in order
// (TutorialFlow). This scene holds the tutorial's opening: its step ends when the
// tutorial world has been built and entered. The fortress battles and the castle
// upgrade are not part of this scene yet, so the run stays at the first of them that is
// not completed, and the completion is not sent.
//
//   tutorialObject->AddComponent<hv::TutorialScenePresenter>();   // then TutorialLifetimeScope
//
// Main thread only.

#include "Core/World/Area/AreaBuilderBase.h"
#include "Core/Services/QuarryKnights/TutorialFlow.h"

#include "Base/AppService.h"
#include "Core/Services/Network/ProtoAPIService.h"
#include "Core/Services/QuarryKnights/TutorialService.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Async/Task.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <optional>

namespace hv {

class TutorialScenePresenter : public engine::Behaviour, public engine::Injectable {
 public:
  // From the area scene's scope, through TutorialLifetimeScope.
  HV_INJECT(AreaBuilderBase, AppService<ProtoAPIService>, AppService<TutorialService>)
  void Construct(AreaBuilderBase* builder, ProtoAPIService* api, TutorialService* tutorial) {
    builder_ = builder;
    api_ = api;
    tutorial_ = tutorial;
  }

  // The run's result once it has ended.
  const std::optional<TutorialFlow::Result>& Result() const { return result_; }

 protected:
  void OnStart() override;

 private:
  engine::Task<void> RunAsync();

  engine::Ref<AreaBuilderBase> builder_;
  ProtoAPIService* api_ = nullptr;
  TutorialService* tutorial_ = nullptr;
  std::optional<TutorialFlow::Result> result_;
};

}  // namespace hv
