/*
 * Maps an address to its downloaded record; releasing an address also destroys the clip.
 */
#include "AV/RemoteAudioRepository.h"

namespace hv {

void RemoteAudioRepository::AddAudioData(std::shared_ptr<RemoteAudioData> data) {
  if (!data) return;
  const std::string url = data->URL();
  // For an address already present, try_emplace changes nothing and the stored record stays.
  audioDataDictionary_.try_emplace(url, std::move(data));
}

std::shared_ptr<RemoteAudioData> RemoteAudioRepository::GetAudioData(const std::string& url) const {
  auto it = audioDataDictionary_.find(url);
  return it == audioDataDictionary_.end() ? nullptr : it->second;
}

void RemoteAudioRepository::ReleaseAudioAsset(const std::string& url) {
  auto it = audioDataDictionary_.find(url);
  if (it == audioDataDictionary_.end()) return;
  // Anyone still holding this record keeps the object, but its clip is destroyed.
  it->second->Dispose();
  audioDataDictionary_.erase(it);
}

}  // namespace hv
