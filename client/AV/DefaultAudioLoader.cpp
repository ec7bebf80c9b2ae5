/*
 * Loads an audio master from JSON, then the mixer it names, then its clips, and serves the clips
 * by id. An id is an entry's position in the master's list. LoadMixerAsync has to run first
 * because it sets the master that the other calls read. Each loaded clip is kept on its master
 * entry, where the getters find it without waiting; sets of ids in progress keep parallel requests
 * from loading an entry twice.
 */
#include "AV/DefaultAudioLoader.h"

#include "engine/Assets/AssetRegistry.h"
#include "engine/Async/Waits.h"
#include "engine/Audio/AudioAssets.h"
#include "engine/Core/Exception.h"

#include <nlohmann/json.hpp>

namespace hv {

// Missing fields fall back to defaults, so an entry with only an assetRef gets volume 1. List
// order fixes the ids: the third "se" entry has id 2. A field of the wrong type makes the JSON
// library throw, and that is turned into a FormatException.
std::shared_ptr<DefaultAudioMaster> DefaultAudioMaster::FromJson(const nlohmann::json& doc) {
  if (!doc.is_object()) throw engine::FormatException("An audio master must be a JSON object.");
  try {
    auto master = std::make_shared<DefaultAudioMaster>();
    auto list = [&](const char* name) {
      std::vector<AudioData> out;
      for (const auto& e : doc.value(name, nlohmann::json::array())) {
        out.emplace_back(e.value("assetRef", std::string()), e.value("volume", 1.f));
      }
      return out;
    };
    master->Initialize(doc.value("mixer", std::string()), list("bgm"), list("se"));
    return master;
  } catch (const nlohmann::json::exception& e) {
    throw engine::FormatException(std::string("Malformed audio master: ") + e.what());
  }
}

void DefaultAudioMaster::Initialize(std::string mixerKey, std::vector<AudioData> bgmList,
                                    std::vector<AudioData> seList) {
  mixer = std::move(mixerKey);
  bgm = std::move(bgmList);
  se = std::move(seList);
}

DefaultAudioLoader::DefaultAudioLoader(std::string masterAddress)
    : masterAddress_(masterAddress.empty() ? std::string(DefaultMasterAddress) : std::move(masterAddress)) {}

engine::Task<std::shared_ptr<DefaultAudioMaster>> DefaultAudioLoader::LoadMasterAsync(engine::CancellationToken ct) {
  ct.ThrowIfCancellationRequested();
  auto& assets = engine::AssetRegistry::Instance();
  auto load = assets.LoadAsync<nlohmann::json>(masterAddress_);
  std::shared_ptr<nlohmann::json> doc = co_await load;
  // The load itself takes no token, so cancellation is checked once it has finished, and the
  // document is released because nobody will receive it.
  if (ct.IsCancellationRequested()) {
    assets.Release(doc);
    throw engine::OperationCanceledException("The audio master load was cancelled.");
  }
  co_return DefaultAudioMaster::FromJson(*doc);
}

engine::Task<std::shared_ptr<engine::AudioMixer>> DefaultAudioLoader::LoadMixerAsync(engine::CancellationToken ct) {
  auto masterLoad = LoadMasterAsync(ct);
  // Kept even if the mixer load below fails or is cancelled. Entry loads hold their own pointer to
  // the master, so replacing it here does not pull the lists from under them.
  master_ = co_await masterLoad;
  ct.ThrowIfCancellationRequested();
  auto& assets = engine::AssetRegistry::Instance();
  engine::AudioAssets::RegisterLoaders(assets);
  auto load = assets.LoadAsync<engine::AudioMixer>(master_->MixerReference());
  std::shared_ptr<engine::AudioMixer> mixer = co_await load;
  if (ct.IsCancellationRequested()) {
    assets.Release(mixer);
    throw engine::OperationCanceledException("The audio mixer load was cancelled.");
  }
  co_return mixer;
}

engine::Task<void> DefaultAudioLoader::PreloadAllAudiosAsync(engine::CancellationToken ct) {
  ct.ThrowIfCancellationRequested();
  if (!master_) throw engine::InvalidOperationException("The audio master is not loaded: call LoadMixerAsync first.");
  std::vector<engine::Task<std::shared_ptr<engine::AudioClip>>> loads;
  // All loads are started before any is awaited. Entries that already have a clip finish without
  // loading again.
  for (int32_t id = 0; id < master_->BGMCount(); ++id) loads.push_back(LoadBGMAsync(id, ct));
  for (int32_t id = 0; id < master_->SECount(); ++id) loads.push_back(LoadSEAsync(id, ct));
  auto all = engine::WhenAll(std::move(loads));
  ct.ThrowIfCancellationRequested();
  co_await all;
}

engine::Task<std::shared_ptr<engine::AudioClip>> DefaultAudioLoader::LoadBGMAsync(int32_t bgmId,
                                                                                  engine::CancellationToken ct) {
  // This is not a coroutine, so a missing master throws at the call itself rather than when the
  // task is awaited.
  if (!master_) throw engine::InvalidOperationException("The audio master is not loaded: call LoadMixerAsync first.");
  return LoadEntryAsync(master_, loadedBGMs_, true, bgmId, std::move(ct));
}

engine::Task<std::shared_ptr<engine::AudioClip>> DefaultAudioLoader::LoadSEAsync(int32_t seId,
                                                                                 engine::CancellationToken ct) {
  if (!master_) throw engine::InvalidOperationException("The audio master is not loaded: call LoadMixerAsync first.");
  return LoadEntryAsync(master_, loadedSEs_, false, seId, std::move(ct));
}

// Static, with the master and the id set passed as shared pointers, so a load under way does not
// depend on the loader staying alive.
engine::Task<std::shared_ptr<engine::AudioClip>> DefaultAudioLoader::LoadEntryAsync(
    std::shared_ptr<DefaultAudioMaster> master, std::shared_ptr<std::set<int32_t>> loading, bool music, int32_t id,
    engine::CancellationToken ct) {
  // Another load of this id is running, so wait until it removes the id. If it succeeded, the clip
  // is found on the reference below; if it failed, this call goes on to load the clip itself.
  if (loading->contains(id)) {
    try {
      auto wait = engine::WaitUntil([loading, id] { return !loading->contains(id); }, ct);
      co_await wait;
    } catch (const engine::OperationCanceledException&) {
      co_return nullptr;
    }
  }
  std::vector<AudioData>& list = music ? master->BGMs() : master->SEs();
  if (id < 0 || id >= static_cast<int32_t>(list.size())) co_return nullptr;
  // The reference points into the master's list and stays usable across the await because this
  // coroutine holds the master.
  AudioAssetReference& ref = list[static_cast<size_t>(id)].AssetRef();
  if (ref.asset) co_return ref.asset;
  // Marked before the first suspension of the load, so that a second request for the id takes the
  // waiting path above.
  loading->insert(id);
  try {
    auto& assets = engine::AssetRegistry::Instance();
    engine::AudioAssets::RegisterLoaders(assets);
    auto load = assets.LoadAsync<engine::AudioClip>(ref.key);
    std::shared_ptr<engine::AudioClip> clip = co_await load;
    ref.asset = clip;  // loaded: kept on the reference whatever the caller does next
    // A cancelled caller gets the exception, but the clip is already stored, so the next request
    // returns it at once.
    ct.ThrowIfCancellationRequested();
    loading->erase(id);
    co_return clip;
  } catch (...) {
    // The id has to be removed on failure too, or requests waiting for it would never go on.
    loading->erase(id);
    throw;
  }
}

// Does not start a load: null means an id outside the list, a missing master or a clip that is not
// loaded yet.
std::shared_ptr<engine::AudioClip> DefaultAudioLoader::GetSE(int32_t seId) {
  if (!master_ || seId < 0 || seId >= master_->SECount()) return nullptr;
  return master_->SEs()[static_cast<size_t>(seId)].AssetRef().asset;
}

std::shared_ptr<engine::AudioClip> DefaultAudioLoader::GetBGM(int32_t bgmId) {
  if (!master_ || bgmId < 0 || bgmId >= master_->BGMCount()) return nullptr;
  return master_->BGMs()[static_cast<size_t>(bgmId)].AssetRef().asset;
}

// Available as soon as the master is loaded, even before the clip is. An id outside the list gives
// 0, which is silence.
float DefaultAudioLoader::GetSEVolumeScale(int32_t seId) {
  if (!master_ || seId < 0 || seId >= master_->SECount()) return 0.f;
  return master_->SEs()[static_cast<size_t>(seId)].Volume();
}

}  // namespace hv
