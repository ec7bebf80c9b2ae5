/*
 * Starts and stops emotes by writing the brain's emote action and recording the emote in the user
 * repository, or in its own fields while there is none. Play passes the movement test and the
 * cooldown before it changes anything. OnUpdate then calls Stop once movement is seen while the
 * action is on. The id list loads in the background from OnStart and only fills in start times, so
 * Play works before it arrives.
 */
#include "Core/Players/Player/EmoteController.h"

#include "Core/Services/User/UserRepository.h"
#include "Core/Players/Emote/EmoteResourceService.h"
#include "Core/Players/AI/CharacterAIBehaviour.h"
#include "Core/Players/Player/CharacterBrain.h"
#include "Core/Players/Face/ExpressionController.h"

#include "Base/ServiceLocator.h"

#include "engine/Core/Debug.h"
#include "engine/Core/Exception.h"
#include "engine/Physics/CharacterActor.h"
#include "engine/Text/DateTime.h"

namespace hv {

const std::string& EmoteController::CurrentEmoteId() const {
  auto user = CurrentUser();
  return user ? user->CurrentEmoteId() : ownEmoteId_;
}

int32_t EmoteController::EmoteCount() const {
  auto user = CurrentUser();
  return user ? user->EmoteCount() : ownEmoteCount_;
}

// Stop comes through here too, so a start and its stop raise the count by two: 4 becomes 5, then
// 6.
void EmoteController::Count(const std::string& emoteId) {
  if (auto user = CurrentUser()) {
    user->SetEmoteCount(user->EmoteCount() + 1);
    user->SetEmoteId(emoteId);
    return;
  }
  ++ownEmoteCount_;
  ownEmoteId_ = emoteId;
}

void EmoteController::OnStart() {
  FindCharacter();
  auto loading = LoadEmoteIdList();
  loading.Forget();
}

// Called again by each Play, so a character that appears after OnStart is still found. References
// that are already set are kept.
void EmoteController::FindCharacter() {
  if (!brain_) {
    auto* brain = object().GetComponentInChildren<CharacterBrain>(true);
    if (!brain) brain = object().GetComponentInParent<CharacterBrain>(true);
    brain_ = engine::Ref<CharacterBrain>(brain);
  }
  if (!actor_) {
    auto* actor = object().GetComponentInChildren<engine::CharacterActor>(true);
    if (!actor) actor = object().GetComponentInParent<engine::CharacterActor>(true);
    actor_ = engine::Ref<engine::CharacterActor>(actor);
  }
}

engine::Task<void> EmoteController::LoadEmoteIdList() {
  // With the clock at 1000 the ids are dated 900, an age of 100 s, well past the 3 s cooldown.
  const int64_t playable = NowSeconds() - kInitialAgeSec;
  std::shared_ptr<const std::vector<std::string>> ids;
  try {
    if (idListSource_) {
      auto loading = idListSource_();
      ids = co_await loading;
    } else {
      auto loading = resources_->DownloadEmoteIdListAsync();
      ids = co_await loading;
    }
  } catch (const engine::OperationCanceledException&) {
    throw;
  } catch (const std::exception& e) {
    // Without the list every emote counts as never played: nothing is blocked.
    engine::Debug::LogWarning("EmoteController: the emote list did not load: {}", e.what());
    co_return;
  }
  if (!ids) co_return;
  // try_emplace leaves existing entries alone: an emote played while the list was loading keeps
  // its real start time and its cooldown.
  for (const std::string& id : *ids) lastPlayedUnixTime_.try_emplace(id, playable);
  listLoaded_ = true;
}

int64_t EmoteController::NowSeconds() const {
  return nowSeconds_ ? nowSeconds_() : engine::DateTime::Now().UnixSeconds();
}

std::optional<int64_t> EmoteController::LastPlayedUnixTime(const std::string& emoteId) const {
  auto it = lastPlayedUnixTime_.find(emoteId);
  if (it == lastPlayedUnixTime_.end()) return std::nullopt;
  return it->second;
}

CharacterActions EmoteController::GetCharacterActions() const {
  if (auto* brain = brain_.Get()) return brain->GetCharacterActions();
  CharacterActions none;
  none.InitializeActions();
  return none;
}

bool EmoteController::IsPlayerMove() const {
  if (isMoving_) return isMoving_();
  const CharacterActions actions = GetCharacterActions();
  // Jump counts only in its Started phase, so a held button does not block, whereas attack and
  // dead count for as long as their value holds.
  if (actions.movement.Detected() || actions.jump.Started || actions.attack.value || actions.dead.value) return true;
  const engine::CharacterActor* actor = actor_.Get();
  return actor && !actor->isGrounded();
}

bool EmoteController::Play(const std::string& emoteId, bool ignoreCoolTime) {
  FindCharacter();
  if (IsPlayerMove()) return false;
  const int64_t now = NowSeconds();
  if (!ignoreCoolTime) {
    auto it = lastPlayedUnixTime_.find(emoteId);
    // Started at 100, an emote is refused at 102 (2 < 3) and allowed at 103. A refusal leaves the
    // stored time unchanged.
    if (it != lastPlayedUnixTime_.end() && now - it->second < EmoteCoolTimeSec) return false;
  }
  lastPlayedUnixTime_[emoteId] = now;
  if (auto* actor = actor_.Get()) actor->SetVelocity(engine::Vector3::Zero());
  Count(emoteId);
  SetEmoteAction(true);
  // Published last, so subscribers already see the new id, count and action.
  onEmoteSubject_.OnNext(EmoteEvent{emoteId, EmoteCount()});
  return true;
}

void EmoteController::Stop() {
  Count("");
  SetEmoteAction(false);
}

void EmoteController::SetEmoteAction(bool isOn) {
  if (auto* expressions = expressionController.Get()) expressions->ResetExpression();
  CharacterBrain* brain = brain_.Get();
  if (brain && brain->IsAI()) {
    // An AI brain takes its actions from its behaviour, so the switch goes into that record.
    if (auto* ai = characterAIBehaviour.Get()) ai->characterActions.emote.value = isOn;
    return;
  }
  if (!brain) return;
  // Changes a copy of the whole record, so the other actions keep their values.
  CharacterActions actions = brain->GetCharacterActions();
  actions.emote.value = isOn;
  brain->SetAction(actions);
}

void EmoteController::OnUpdate() {
  if (GetCharacterActions().emote.value && IsPlayerMove()) Stop();
}

}  // namespace hv
