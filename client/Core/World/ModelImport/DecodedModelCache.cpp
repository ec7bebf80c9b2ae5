#include "Core/World/ModelImport/DecodedModelCache.h"

#include "Core/World/ModelImport/ExtraOptionsBehaviour.h"

#include "engine/Data/Crypto.h"
#include "engine/Model/GltfModel.h"

namespace hv {

std::string DecodedModelCache::KeyOf(std::string_view uri, engine::ByteView bytes) {
  std::string key(uri);
  key += '#';
  key += engine::Crypto::Sha256Hex(bytes);
  return key;
}

DecodedModelCache::Kept DecodedModelCache::Find(const std::string& key) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->key != key) continue;
    entries_.splice(entries_.begin(), entries_, it);
    return entries_.front().kept;
  }
  return {};
}

std::vector<std::shared_ptr<engine::GltfModel>> DecodedModelCache::Add(const std::string& key,
                                                                       std::shared_ptr<engine::GltfModel> model,
                                                                       std::shared_ptr<ParsedExtras> extras) {
  std::vector<std::shared_ptr<engine::GltfModel>> dropped;
  if (!model || !model->isLoaded()) return dropped;
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->key != key) continue;
    if (it->kept.model == model) return dropped;
    bytes_ -= it->bytes;
    dropped.push_back(std::move(it->kept.model));
    entries_.erase(it);
    break;
  }
  const size_t bytes = model->byteSize() + (extras ? extras->bytes() : 0);
  entries_.push_front(Entry{key, Kept{std::move(model), std::move(extras)}, bytes});
  bytes_ += bytes;
  Trim(dropped);
  return dropped;
}

bool DecodedModelCache::Holds(const engine::GltfModel* model) const {
  for (const auto& entry : entries_) {
    if (entry.kept.model.get() == model) return true;
  }
  return false;
}

std::vector<std::shared_ptr<engine::GltfModel>> DecodedModelCache::SetBudget(size_t bytes) {
  budget_ = bytes;
  std::vector<std::shared_ptr<engine::GltfModel>> dropped;
  Trim(dropped);
  return dropped;
}

std::vector<std::shared_ptr<engine::GltfModel>> DecodedModelCache::Clear() {
  std::vector<std::shared_ptr<engine::GltfModel>> dropped;
  for (auto& entry : entries_) dropped.push_back(std::move(entry.kept.model));
  entries_.clear();
  bytes_ = 0;
  return dropped;
}

void DecodedModelCache::Trim(std::vector<std::shared_ptr<engine::GltfModel>>& dropped) {
  while (bytes_ > budget_ && !entries_.empty()) {
    bytes_ -= entries_.back().bytes;
    dropped.push_back(std::move(entries_.back().kept.model));
    entries_.pop_back();
  }
}

}  // namespace hv
