#pragma once
// EmoteController: the only way to start an emote on the local player. Play refuses
// while the player moves and, unless told to ignore it, within 3 s of the same emote's
// last start; otherwise it counts the start in the user repository, switches the
// brain's emote action on (the Emote state enters on it) and publishes the emote. It
// stops the emote as soon as the player moves.
//
//   controller->Play("emote-sit_cross", true);
//   controller->OnEmoteAsObservable().Subscribe([](const hv::EmoteEvent& e) { ... });
//
// Every id of the downloaded emote list starts playable; an id the list does not hold
// (the list failed or has not arrived, or a room command names an unknown emote)
// counts as never played, so a missing list never blocks emotes. Main thread only.

#include "Base/AppService.h"
#include "Core/Players/Emote/EmoteResourceService.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/World/Gimmick/Contracts/ILocalCharacter.h"
#include "Core/Players/Character/CharacterActions.h"

#include "engine/Async/Task.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Reactive/Observable.h"
#include "engine/Reactive/Subject.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class CharacterActor;
}

namespace hv {

class CharacterAIBehaviour;
class CharacterBrain;
class ExpressionController;

struct EmoteEvent {
  std::string EmoteId;
  int Counter = 0;
};

class EmoteController : public engine::Behaviour, public IEmotePlayer, public engine::Injectable {
 public:
  using EmoteEvent = hv::EmoteEvent;
  // The user's slot: its current repository holds the emote id (the player's scope hands it in).
  // The emote list comes from the resource service, made when the list is first asked for.
  HV_INJECT(AppService<UserRepositorySlot>, DeferredAppService<EmoteResourceService>)
  void Construct(UserRepositorySlot* users, DeferredAppService<EmoteResourceService> resources) {
    users_ = users;
    resources_ = resources;
  }
  static constexpr int64_t EmoteCoolTimeSec = 3;
  // Seconds the list's ids are dated back at start, so every emote is playable at once.
  static constexpr int64_t kInitialAgeSec = 100;

  /* SETTINGS (per template) */
  engine::Ref<ExpressionController> expressionController;
  engine::Ref<CharacterAIBehaviour> characterAIBehaviour;

  // The user repository's current emote id (empty while none plays); before the
  // repository exists, the controller keeps the id and the count itself.
  const std::string& CurrentEmoteId() const override;
  int32_t EmoteCount() const;

  // True when the emote started.
  bool Play(const std::string& emoteId, bool ignoreCoolTime) override;
  void Stop();
  engine::Observable<EmoteEvent> OnEmoteAsObservable() const { return onEmoteSubject_.AsObservable(); }
  engine::Observable<EmoteEvent> OnEmoteObservable() const { return OnEmoteAsObservable(); }
  // A copy of the brain's current actions; all defaults without a brain.
  CharacterActions GetCharacterActions() const;
  // Moving, jumping, attacking, dead or in the air.
  bool IsPlayerMove() const;

  // Replaces the movement test (world objects and tests without a character).
  void SetIsMoving(std::function<bool()> isMoving) { isMoving_ = std::move(isMoving); }
  // Replaces the local clock (whole seconds since 1970) for tests.
  void SetClock(std::function<int64_t()> nowSeconds) { nowSeconds_ = std::move(nowSeconds); }
  // Replaces the emote list read at start (tests); none keeps the resource service's.
  using IdListSource = std::function<engine::Task<std::shared_ptr<const std::vector<std::string>>>()>;
  void SetEmoteIdListSource(IdListSource source) { idListSource_ = std::move(source); }
  // The last start of an emote in local seconds; none when it has no entry.
  std::optional<int64_t> LastPlayedUnixTime(const std::string& emoteId) const;
  bool IsEmoteIdListLoaded() const { return listLoaded_; }

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  UserRepositorySlot* users_ = nullptr;
  DeferredAppService<EmoteResourceService> resources_;
  std::shared_ptr<UserRepository> CurrentUser() const { return users_ ? users_->current : nullptr; }
  engine::Task<void> LoadEmoteIdList();
  void SetEmoteAction(bool isOn);
  int64_t NowSeconds() const;
  void FindCharacter();
  void Count(const std::string& emoteId);

  engine::Ref<CharacterBrain> brain_;
  engine::Ref<engine::CharacterActor> actor_;
  std::map<std::string, int64_t, std::less<>> lastPlayedUnixTime_;
  bool listLoaded_ = false;
  std::string ownEmoteId_;
  int32_t ownEmoteCount_ = 0;
  std::function<bool()> isMoving_;
  std::function<int64_t()> nowSeconds_;
  IdListSource idListSource_;
  engine::Subject<EmoteEvent> onEmoteSubject_;
};

}  // namespace hv
