#pragma once
// TutorialScenePresenter: the opening tutorial's order in the "Tutorial" area scene. When
// the scene starts it reads the completed steps and runs the rest in order
// (TutorialFlow): the opening ends once the tutorial world has been built and entered;
// the first battle and the defence of the skyland are tutorial battles (TutorialBattle)
// that end when their slimes are down or their time is up; the castle's upgrade ends
// when the island's castle stands at a higher level than when the step began. A caption
// at the top says what each step asks; once every step is done the completion is sent
// and the closing caption shows.
//
//   auto* presenter = tutorialObject->AddComponent<hv::TutorialScenePresenter>();
//   presenter->SetParts(&player->transform(), fortressView);   // then TutorialLifetimeScope
//
// Main thread only.

#include "Core/QuarryKnights/Fortress/QKFortressView.h"
#include "Core/QuarryKnights/Tutorial/TutorialBattle.h"
#include "Core/World/Area/AreaBuilderBase.h"
#include "Core/Services/QuarryKnights/TutorialFlow.h"

#include "Base/AppService.h"
#include "Core/Services/Network/ProtoAPIService.h"
#include "Core/Services/QuarryKnights/TutorialService.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Async/Task.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Label.h"

#include <optional>
#include <string>

namespace engine {
class Transform;
}

namespace hv {

class TutorialScenePresenter : public engine::Behaviour, public engine::Injectable {
 public:
  // The tutorial's battle stages on the server: one group, the first battle and the defence.
  static constexpr std::int32_t kStageGroup = 1;
  static constexpr std::int32_t kFirstBattleStage = 1;
  static constexpr std::int32_t kDefendSkylandStage = 2;
  static constexpr const char* kCaptionName = "TutorialCaption";

  // From the area scene's scope, through TutorialLifetimeScope.
  HV_INJECT(AreaBuilderBase, AppService<ProtoAPIService>, AppService<TutorialService>)
  void Construct(AreaBuilderBase* builder, ProtoAPIService* api, TutorialService* tutorial) {
    builder_ = builder;
    api_ = api;
    tutorial_ = tutorial;
  }
  // The scene's parts: the local player (where the battles stand) and the island.
  void SetParts(engine::Transform* player, QKFortressView* fortress) {
    player_ = player;
    fortress_ = fortress;
  }

  // The run's result once it has ended.
  const std::optional<TutorialFlow::Result>& Result() const { return result_; }
  // The battle of the step being fought; none outside the battles.
  TutorialBattle* Battle() const { return battle_.Get(); }
  // The caption shown, as its key; empty without one.
  const std::string& CaptionKey() const { return captionKey_; }

 protected:
  void OnStart() override;

 private:
  engine::Task<void> RunAsync();
  engine::Task<bool> FightAsync(std::int32_t stageId, std::string captionKey, engine::CancellationToken ct);
  engine::Task<bool> UpgradeCastleAsync(engine::CancellationToken ct);
  void ShowCaption(const std::string& key);

  engine::Ref<AreaBuilderBase> builder_;
  ProtoAPIService* api_ = nullptr;
  TutorialService* tutorial_ = nullptr;
  engine::Ref<engine::Transform> player_;
  engine::Ref<QKFortressView> fortress_;
  engine::Ref<TutorialBattle> battle_;
  engine::Ref<engine::SceneObject> caption_;
  std::string captionKey_;
  std::optional<TutorialFlow::Result> result_;
};

}  // namespace hv
