#pragma once
// DefaultAudioLoader: the audio loader on an audio master asset of the catalog (by
// default "Audio/AudioMaster"): loads the master and its mixer, preloads every clip
// once, and hands out effect clips by id. Masters, mixers and clips stay loaded.

#include "AV/DefaultAudioMaster.h"
#include "AV/IAudioLoader.h"

#include <set>
#include <string>

namespace hv {

class DefaultAudioLoader : public IAudioLoader {
 public:
  static constexpr const char* DefaultMasterAddress = "Audio/AudioMaster";

  explicit DefaultAudioLoader(std::string masterAddress = {});

  const std::string& MasterAddress() const { return masterAddress_; }
  void SetMasterAddress(std::string address) { masterAddress_ = std::move(address); }

  engine::Task<std::shared_ptr<engine::AudioMixer>> LoadMixerAsync(engine::CancellationToken ct) override;
  // Needs the master (LoadMixerAsync first): InvalidOperationException otherwise.
  engine::Task<void> PreloadAllAudiosAsync(engine::CancellationToken ct) override;
  std::shared_ptr<engine::AudioClip> GetSE(int32_t seId) override;
  float GetSEVolumeScale(int32_t seId) override;
  std::shared_ptr<engine::AudioClip> GetBGM(int32_t bgmId) override;

  // One entry's clip, loaded at most once; null outside the list, or when `ct` is
  // cancelled while another load of the same id runs.
  engine::Task<std::shared_ptr<engine::AudioClip>> LoadBGMAsync(int32_t bgmId, engine::CancellationToken ct = {});
  engine::Task<std::shared_ptr<engine::AudioClip>> LoadSEAsync(int32_t seId, engine::CancellationToken ct = {});

  const std::shared_ptr<DefaultAudioMaster>& Master() const { return master_; }

 private:
  engine::Task<std::shared_ptr<DefaultAudioMaster>> LoadMasterAsync(engine::CancellationToken ct);
  static engine::Task<std::shared_ptr<engine::AudioClip>> LoadEntryAsync(std::shared_ptr<DefaultAudioMaster> master,
                                                                        std::shared_ptr<std::set<int32_t>> loading,
                                                                        bool music, int32_t id,
                                                                        engine::CancellationToken ct);

  std::string masterAddress_;
  std::shared_ptr<DefaultAudioMaster> master_;
  // Ids whose load is under way (shared with the loads, which may outlive a call).
  std::shared_ptr<std::set<int32_t>> loadedBGMs_ = std::make_shared<std::set<int32_t>>();
  std::shared_ptr<std::set<int32_t>> loadedSEs_ = std::make_shared<std::set<int32_t>>();
};

}  // namespace hv
