#pragma once
// EmoteEventExecutor: runs the events embedded in an avatar's emote clips. A clip
// event's text is "<first>,<kind>[,...]": "se" plays the emote's sound (named by the
// whole text) at volume 2 with a random pitch of 1 ± the float parameter, "exp" sets
// the expression <first> until the next reset, "fx" shows the particle effect
// <first> while the emote plays, "attack" raises an attack event of type <first>
// and number the integer parameter. Anything else, or a text of fewer than two
// parts, does nothing.
//
//   executor->trigger = engine::Ref(trigger);               // the avatar's clip events
//   executor->Construct(effectMasterData);                   // per template
//   executor->OnAttackEventObservable().Subscribe(...);
//
// Several effects may run at once, each ending on its own; StopPlayingParticles
// stops them all. Main thread only.

#include "AV/AudioService.h"
#include "Base/AppService.h"
#include "Core/Records/MasterAssets/EffectMasterData.h"
#include "Core/Players/Emote/EmoteRecords.h"
#include "Core/Players/Emote/EmoteResourceService.h"
#include "Core/Players/Emote/ObservableEmoteAnimationEventTrigger.h"

#include "engine/Animation/Animator.h"
#include "engine/Async/Task.h"
#include "engine/Reactive/Subject.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

class ExpressionController;

class EmoteEventExecutor : public engine::Behaviour, public engine::Injectable {
 public:
  struct AttackEventData {
    int32_t number = 0;
    std::string type;
  };
  static constexpr float kSeVolume = 2.f;
  static constexpr const char* kMoneyRain = "money-rain";

  /* SETTINGS (per template) */
  engine::Ref<ObservableEmoteAnimationEventTrigger> trigger;
  engine::Ref<engine::Transform> playerPivot;
  bool isLocalSE = true;
  engine::Ref<ExpressionController> expressionController;
  engine::Ref<engine::Animator> animator;
  void Construct(std::shared_ptr<const EmoteEffectMasterData> emoteEffectMasterData) {
    emoteEffectMasterData_ = std::move(emoteEffectMasterData);
  }
  // The sounds' source and player, made when the first sound plays.
  HV_INJECT(DeferredAppService<EmoteResourceService>, DeferredAppService<AudioService>)
  void Construct(DeferredAppService<EmoteResourceService> resources, DeferredAppService<AudioService> audio) {
    resources_ = resources;
    audio_ = audio;
  }
  // Where sounds and effect templates come from (tests); the emote resource service
  // and the asset registry when empty.
  using EffectSource = std::function<engine::Task<std::optional<Effect>>(std::string effectId)>;
  using TemplateSource = std::function<engine::Task<engine::SceneObject*>(std::string address)>;
  void SetSources(EffectSource effects, TemplateSource templates) {
    effects_ = std::move(effects);
    templates_ = std::move(templates);
  }

  engine::Observable<AttackEventData> OnAttackEventObservable() const { return onAttackEventSubject_.AsObservable(); }
  void StopPlayingParticles();
  size_t PlayingParticleCount() const;

  // One clip event (the trigger's subscription calls it).
  void Execute(const EmoteClipEvent& event);

 protected:
  void OnStart() override;

 private:
  engine::Task<void> PlaySe(std::string effectId, float pitchRange);
  engine::Task<void> PlayFx(std::string fxId);

  std::shared_ptr<const EmoteEffectMasterData> emoteEffectMasterData_;
  std::vector<engine::Ref<engine::SceneObject>> playingParticles_;
  engine::Subject<AttackEventData> onAttackEventSubject_;
  EffectSource effects_;
  TemplateSource templates_;
  DeferredAppService<EmoteResourceService> resources_;
  DeferredAppService<AudioService> audio_;
};

}  // namespace hv
