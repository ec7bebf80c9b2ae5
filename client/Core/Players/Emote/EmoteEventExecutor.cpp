/*
 * Turns the events of emote clips into sounds, face expressions, particle effects and attack
 * notices. OnStart subscribes to the trigger, and Execute picks the reaction from the second
 * comma-separated field of the event's string. Sounds and effects run as coroutines that nobody
 * awaits, so Execute returns before they are done. Running effects are listed in
 * playingParticles_, through which StopPlayingParticles can end them early.
 */
#include "Core/Players/Emote/EmoteEventExecutor.h"

#include "Core/Players/Emote/EmoteResourceService.h"
#include "Core/Players/Face/ExpressionController.h"

#include "AV/AudioService.h"
#include "Base/ServiceLocator.h"

#include "engine/Assets/AssetRegistry.h"
#include "engine/Async/Waits.h"
#include "engine/Math/Random.h"
#include "engine/Render/ParticleRenderer.h"
#include "engine/Scene/SceneObject.h"

#include <algorithm>

namespace hv {

namespace {

// Keeps empty fields and returns at least one: "a,b" gives two parts, "a," gives "a" and an empty
// one, and empty text gives a single empty part.
std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) return parts;
    start = comma + 1;
  }
}

bool AnyParticlePlaying(const engine::SceneObject& effect) {
  for (auto* particles : effect.GetComponentsInChildren<engine::ParticleRenderer>(true)) {
    if (particles->isPlaying()) return true;
  }
  return false;
}

}  // namespace

void EmoteEventExecutor::OnStart() {
  if (auto* t = trigger.Get()) {
    t->onReceivedDoClipEventSubject().Subscribe([this](const EmoteClipEvent& e) { Execute(e); }).AddTo(this);
  }
}

// "smile,exp" sets the expression "smile". Strings with fewer than two fields and unknown kinds
// are ignored, and fields after the second are not looked at.
void EmoteEventExecutor::Execute(const EmoteClipEvent& event) {
  const std::vector<std::string> parts = Split(event.stringParameter);
  if (parts.size() < 2) return;
  const std::string& first = parts[0];
  const std::string& kind = parts[1];
  if (kind == "se") {
    // The whole string serves as the effect id here, the ",se" included, whereas the other kinds
    // pass on the first field alone.
    auto play = PlaySe(event.stringParameter, event.floatParameter);
    play.Forget();
  } else if (kind == "exp") {
    if (auto* face = expressionController.Get()) face->SetExpression(first);
  } else if (kind == "fx") {
    auto play = PlayFx(first);
    play.Forget();
  } else if (kind == "attack") {
    onAttackEventSubject_.OnNext(AttackEventData{event.intParameter, first});
  }
}

// The id is taken by value because the coroutine outlives the event it came from. A loader set in
// effects_ replaces the download.
engine::Task<void> EmoteEventExecutor::PlaySe(std::string effectId, float pitchRange) {
  std::optional<Effect> effect;
  if (effects_) {
    auto loading = effects_(effectId);
    effect = co_await loading;
  } else {
    auto loading = resources_->DownloadEffectAsync(effectId);
    effect = co_await loading;
  }
  if (!effect || !effect->se) co_return;
  AudioService* audio = audio_.Get();
  if (isLocalSE) {
    // A pitchRange of 0.1 gives a pitch between 0.9 and 1.1. The range has no effect on the
    // non-local sound.
    audio->PlayLocalSE(effect->se, &transform(), kSeVolume, 1.f + engine::Random::Range(-pitchRange, pitchRange));
  } else {
    audio->PlaySE(effect->se, kSeVolume);
  }
}

// Creates the effect at this object's place, then waits until it is over and destroys it. Unknown
// ids and failed creation end quietly.
engine::Task<void> EmoteEventExecutor::PlayFx(std::string fxId) {
  const EmoteEffectMasterData::EmoteEffectData* entry =
      emoteEffectMasterData_ ? emoteEffectMasterData_->GetEmoteEffectData(fxId) : nullptr;
  if (!entry) co_return;
  const bool keepWhilePlaying = entry->dontDestroyOnFinish;
  engine::SceneObject* made = nullptr;
  if (templates_) {
    auto making = templates_(entry->prefab);
    made = co_await making;
  } else {
    auto making = engine::AssetRegistry::Instance().InstantiateAsync(entry->prefab, nullptr, DestroyToken());
    made = co_await making;
  }
  if (!made) co_return;
  // Held as a Ref because the object may be destroyed during the wait, for instance by
  // StopPlayingParticles.
  engine::Ref<engine::SceneObject> effect(made);
  made->transform().SetPosition(transform().position());
  made->transform().SetRotation(transform().rotation());
  if (const engine::Transform* pivot = playerPivot.Get()) {
    // Here the children are scaled instead of the root, by the pivot's x alone: a child at scale 2
    // under a pivot of 1.5 becomes 3. Other effects have their root scale replaced by the pivot's.
    if (fxId == kMoneyRain) {
      engine::Transform& t = made->transform();
      for (int i = 0; i < t.childCount(); ++i) {
        engine::Transform* child = t.GetChild(i);
        child->SetLocalScale(child->localScale() * pivot->localScale().x);
      }
    } else {
      made->transform().SetLocalScale(pivot->localScale());
    }
  }
  playingParticles_.push_back(effect);
  const engine::Ref<engine::Animator> watched = animator;
  // Remembered so that a later change of controller marks the end of the emote. Without an
  // animator, an effect not kept for its particles ends at once.
  const auto controller = watched ? watched->controller() : nullptr;
  try {
    // Either the effect plays itself out, or it lasts as long as the emote does.
    auto wait = engine::WaitWhile(
        [effect, watched, controller, keepWhilePlaying] {
          const engine::SceneObject* e = effect.Get();
          if (!e) return false;
          if (keepWhilePlaying) return AnyParticlePlaying(*e);
          const engine::Animator* a = watched.Get();
          return a && a->controller() == controller;
        },
        DestroyToken());
    co_await wait;
  } catch (...) {
    // When the wait throws, the effect would otherwise stay in the scene, since the normal
    // clean-up below is skipped.
    if (auto* e = effect.Get()) engine::Destroy(e);
    throw;
  }
  if (auto* e = effect.Get()) engine::Destroy(e);
  // Also drops entries whose objects have gone in the meantime.
  std::erase_if(playingParticles_, [&](const engine::Ref<engine::SceneObject>& r) { return !r || r == effect; });
}

// Each PlayFx still waiting finds its reference empty at its next check and finishes by itself.
void EmoteEventExecutor::StopPlayingParticles() {
  for (auto& particle : playingParticles_) {
    if (auto* e = particle.Get()) {
      for (auto* particles : e->GetComponentsInChildren<engine::ParticleRenderer>(true)) particles->StopEmitting();
      engine::Destroy(e);
    }
  }
  playingParticles_.clear();
}

// Counts living objects, as the list can still hold references to destroyed ones.
size_t EmoteEventExecutor::PlayingParticleCount() const {
  return static_cast<size_t>(std::count_if(playingParticles_.begin(), playingParticles_.end(),
                                           [](const engine::Ref<engine::SceneObject>& r) { return r.Get() != nullptr; }));
}

}  // namespace hv
