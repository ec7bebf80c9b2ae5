/*
 * Answers questions about emotes from one cached list and loads their assets by address. Public
 * calls go through ExistsAsync, which goes through ReadListAsync, and only then look up the entry;
 * DownloadEmoteIdListAsync stops at the list and GetEmoteMasterData looks at the cache alone. The
 * list, the entries and the "reading" flag sit in a shared State that each coroutine holds by its
 * own pointer. After a wait the coroutines use that pointer and a copied lifetime token instead of
 * the service's members.
 */
#include "Core/Players/Emote/EmoteResourceService.h"

#include "Core/Players/Emote/AnimationEmoteEmoteListRequest.h"

#include "engine/Animation/AnimationAssets.h"
#include "engine/Assets/AssetRegistry.h"
#include "engine/Async/Waits.h"
#include "engine/Audio/AudioAssets.h"
#include "engine/Core/Exception.h"
#include "engine/UI/SpriteAssets.h"

#include <algorithm>

namespace hv {
namespace {

engine::AssetRegistry& Assets() {
  auto& assets = engine::AssetRegistry::Instance();
  // Registered before each use, so that the catalog's kinds load wherever this runs.
  engine::AnimationAssets::RegisterLoaders(assets);
  engine::AudioAssets::RegisterLoaders(assets);
  engine::SpriteAssets::RegisterLoaders(assets);
  return assets;
}

// The address and token are taken by value so that they survive in the coroutine frame while the
// load is awaited.
template <class T>
engine::Task<std::shared_ptr<T>> Load(std::string address, engine::CancellationToken lifetime) {
  auto loading = Assets().LoadAsync<T>(std::move(address), std::move(lifetime));
  std::shared_ptr<T> asset = co_await loading;
  co_return asset;
}

}  // namespace

EmoteResourceService::EmoteResourceService() : state_(std::make_shared<State>()) {}

// Returns the cached list or fetches and parses it, with the flag keeping a second request from
// starting meanwhile. It is static and takes the state by value, so a read can finish after the
// service object is gone.
engine::Task<EmoteResourceService::IdList> EmoteResourceService::ReadListAsync(std::shared_ptr<State> state,
                                                                              engine::CancellationToken lifetime) {
  // A caller that finds a read under way takes its outcome instead of starting another.
  if (state->isDownloadingEmoteIdList) {
    auto idle = engine::WaitWhile([state] { return state->isDownloadingEmoteIdList; }, lifetime);
    co_await idle;
  }
  // Reached after a wait too: if the other read left no list, this caller goes on and makes its
  // own request.
  if (state->emoteIdListCache) co_return state->emoteIdListCache;

  // Set before the request is awaited, so a call arriving during the download sees it and waits.
  state->isDownloadingEmoteIdList = true;
  try {
    auto request = AnimationEmoteEmoteListRequest::Get();
    auto requesting = request->RequestAsync();
    co_await requesting;
    const std::shared_ptr<EmoteIdData>& data = request->Result()->Data;
    // No data or no "emotes" key counts as no list. The flag is cleared but the cache stays empty,
    // so the next call requests again.
    if (!data || !data->emotes) {
      state->isDownloadingEmoteIdList = false;
      co_return nullptr;
    }
    auto ids = std::make_shared<std::vector<std::string>>();
    ids->reserve(data->emotes->size());
    // Entries are gathered locally first. If the third of four entries fails to parse, the
    // exception leaves both caches as they were, rather than half filled.
    std::map<std::string, EmoteJsonData> entries;
    for (const nlohmann::json& entry : *data->emotes) {
      EmoteJsonData emote = engine::RecordJson::FromJson<EmoteJsonData>(entry.dump());
      // A repeated id stays in the list once per occurrence, although the entry map keeps one
      // record for it.
      ids->push_back(emote.id);
      entries.insert_or_assign(emote.id, std::move(emote));  // a later entry of an id wins
    }
    // Entries go in before the list is published, so whoever sees a list also finds its entries.
    for (auto& [id, emote] : entries) state->emoteMasterDataCache.insert_or_assign(id, std::move(emote));
    state->emoteIdListCache = std::move(ids);
  } catch (...) {
    state->isDownloadingEmoteIdList = false;
    throw;
  }
  state->isDownloadingEmoteIdList = false;
  co_return state->emoteIdListCache;
}

// A true result is what permits the callers' emoteMasterDataCache.at(emoteId): the entry was found
// here and nothing in this class erases entries. A null list throws instead of answering false,
// keeping "unknown emote" apart from "no list".
engine::Task<bool> EmoteResourceService::ExistsAsync(std::shared_ptr<State> state, std::string emoteId,
                                                     engine::CancellationToken lifetime) {
  auto reading = ReadListAsync(state, lifetime);
  IdList list = co_await reading;
  if (!list) throw engine::InvalidOperationException("EmoteResourceService: the emote list is unavailable.");
  co_return std::find(list->begin(), list->end(), emoteId) != list->end() &&
      state->emoteMasterDataCache.count(emoteId) > 0;
}

engine::Task<EmoteResourceService::IdList> EmoteResourceService::DownloadEmoteIdListAsync() {
  return ReadListAsync(state_, lifetime_.Token());
}

engine::Task<bool> EmoteResourceService::IsExistsAsync(std::string emoteId) {
  return ExistsAsync(state_, std::move(emoteId), lifetime_.Token());
}

engine::Task<Name> EmoteResourceService::DownloadDisplayNameAsync(std::string emoteId) {
  // Copied before the first wait, so the lookup afterwards does not go through `this`.
  const std::shared_ptr<State> state = state_;
  auto exists = ExistsAsync(state, emoteId, lifetime_.Token());
  if (co_await exists) co_return state->emoteMasterDataCache.at(emoteId).name;
  co_return Name{"[" + emoteId + "] 存在しないエモート", "[" + emoteId + "] Not Found Emote"};
}

engine::Task<bool> EmoteResourceService::DownloadSoundAsync(std::string emoteId, engine::CancellationToken ct) {
  ct.ThrowIfCancellationRequested();
  const std::shared_ptr<State> state = state_;
  auto exists = ExistsAsync(state, emoteId, lifetime_.Token());
  const bool found = co_await exists;
  ct.ThrowIfCancellationRequested();
  // The && matters: for an unknown id, at() would throw std::out_of_range.
  co_return found && state->emoteMasterDataCache.at(emoteId).sound;
}

engine::Task<EmoteResourceService::Clips> EmoteResourceService::DownloadAnimationClipAsync(std::string emoteId) {
  const std::shared_ptr<State> state = state_;
  const engine::CancellationToken lifetime = lifetime_.Token();
  auto exists = ExistsAsync(state, emoteId, lifetime);
  if (!co_await exists) co_return Clips{};
  // A copy, so the two loads below do not rely on a reference into the shared cache across their
  // waits.
  const EmoteJsonData emote = state->emoteMasterDataCache.at(emoteId);
  auto loadingClip = Load<engine::AnimationClip>(emote.aas_clip, lifetime);
  Clips clips;
  clips.first = co_await loadingClip;
  // An empty intro address leaves clips.second null, which EmotePlayer takes as "start with the
  // loop". If the intro fails to load, the whole call fails, even though the main clip has
  // arrived.
  if (!emote.aas_clip_intro.empty()) {
    auto loadingIntro = Load<engine::AnimationClip>(emote.aas_clip_intro, lifetime);
    clips.second = co_await loadingIntro;
  }
  co_return clips;
}

engine::Task<std::shared_ptr<engine::Sprite>> EmoteResourceService::DownloadThumbnailAsync(
    std::string emoteId, engine::CancellationToken ct) {
  ct.ThrowIfCancellationRequested();
  const std::shared_ptr<State> state = state_;
  const engine::CancellationToken lifetime = lifetime_.Token();
  auto exists = ExistsAsync(state, emoteId, lifetime);
  if (!co_await exists) co_return nullptr;
  ct.ThrowIfCancellationRequested();
  // The load gets only the service's lifetime token; `ct` is not passed on and is tested again
  // once the load ends.
  auto loading = Load<engine::Sprite>(state->emoteMasterDataCache.at(emoteId).aas_thumb, lifetime);
  std::shared_ptr<engine::Sprite> thumbnail = co_await loading;
  ct.ThrowIfCancellationRequested();
  co_return thumbnail;
}

engine::Task<std::optional<Effect>> EmoteResourceService::DownloadEffectAsync(std::string effectId) {
  const std::shared_ptr<State> state = state_;
  const engine::CancellationToken lifetime = lifetime_.Token();
  // For "clap,hands" find gives 4 and the emote id is "clap". For "dance" find gives npos, and
  // substr then keeps the whole text.
  const std::string emoteId = effectId.substr(0, effectId.find(','));
  auto exists = ExistsAsync(state, emoteId, lifetime);
  if (!co_await exists) co_return std::nullopt;
  const EmoteJsonData& emote = state->emoteMasterDataCache.at(emoteId);
  // The full id is compared, not the part after the comma, so "clap" finds an effect only if one
  // is listed under exactly "clap".
  const auto found = std::find_if(emote.effect.begin(), emote.effect.end(),
                                  [&](const EffectForJson& e) { return e.id == effectId; });
  if (found == emote.effect.end()) co_return std::nullopt;
  // Copied before the sound load, because the id and expressions are still needed after that wait.
  const EffectForJson entry = *found;
  auto loading = Load<engine::AudioClip>(entry.aas_se, lifetime);
  Effect effect;
  effect.id = entry.id;
  effect.se = co_await loading;
  effect.expressions = entry.expressions;
  co_return effect;
}

// Gives a copy of the entry. Until a list has been read successfully, the answer is none for every
// id.
std::optional<EmoteJsonData> EmoteResourceService::GetEmoteMasterData(const std::string& emoteId) const {
  auto it = state_->emoteMasterDataCache.find(emoteId);
  if (it == state_->emoteMasterDataCache.end()) return std::nullopt;
  return it->second;
}

}  // namespace hv
