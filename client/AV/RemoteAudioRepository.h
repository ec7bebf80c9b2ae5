#pragma once
// RemoteAudioRepository: downloaded music by address, until released.

#include "AV/RemoteAudioData.h"

#include <map>
#include <memory>
#include <string>

namespace hv {

class RemoteAudioRepository {
 public:
  // Keeps the first record of an address; a later one for the same address is ignored.
  void AddAudioData(std::shared_ptr<RemoteAudioData> data);
  std::shared_ptr<RemoteAudioData> GetAudioData(const std::string& url) const;
  bool ContainsAudioData(const std::string& url) const { return audioDataDictionary_.contains(url); }
  // Destroys the clip and forgets the address; nothing for an absent one.
  void ReleaseAudioAsset(const std::string& url);

 private:
  std::map<std::string, std::shared_ptr<RemoteAudioData>> audioDataDictionary_;
};

}  // namespace hv
