/*
 * Keeps decoded models in a budgeted list and hands back the models that leave it, whether
 * replaced, pushed out or cleared, because releasing them is left to the caller.
 */
#include "Core/World/ModelImport/DecodedModelCache.h"

#include "Core/World/ModelImport/ExtraOptionsBehaviour.h"

#include "engine/Data/Crypto.h"
#include "engine/Model/GltfModel.h"

namespace hv {

std::string DecodedModelCache::KeyOf(std::string_view uri, engine::ByteView bytes) {
  std::string key(uri);
  // The hash has a fixed length, so a '#' inside the address cannot make two different pairs share
  // a key.
  key += '#';
  key += engine::Crypto::Sha256Hex(bytes);
  return key;
}

DecodedModelCache::Kept DecodedModelCache::Find(const std::string& key) {
  const Entry* entry = entries_.Find([&](const Entry& e) { return e.key == key; });
  // Returned by value: the shared pointers keep the model alive even if its entry is dropped
  // later.
  return entry ? entry->kept : Kept{};
}

std::vector<std::shared_ptr<engine::GltfModel>> DecodedModelCache::Add(const std::string& key,
                                                                       std::shared_ptr<engine::GltfModel> model,
                                                                       std::shared_ptr<ParsedExtras> extras) {
  std::vector<std::shared_ptr<engine::GltfModel>> dropped;
  if (!model || !model->isLoaded()) return dropped;
  // Without this, adding the same model again would report it as dropped while it is still kept.
  if (entries_.Any([&](const Entry& e) { return e.key == key && e.kept.model == model; })) return dropped;
  if (auto replaced = entries_.Remove([&](const Entry& e) { return e.key == key; })) {
    dropped.push_back(std::move(replaced->kept.model));
  }
  // Measured before the model and extras are moved into the entry below.
  const size_t bytes = model->byteSize() + (extras ? extras->bytes() : 0);
  for (auto& gone : ModelsOf(entries_.Add(Entry{key, Kept{std::move(model), std::move(extras)}}, bytes))) {
    dropped.push_back(std::move(gone));
  }
  return dropped;
}

bool DecodedModelCache::Holds(const engine::GltfModel* model) const {
  return entries_.Any([&](const Entry& e) { return e.kept.model.get() == model; });
}

std::vector<std::shared_ptr<engine::GltfModel>> DecodedModelCache::SetBudget(size_t bytes) {
  return ModelsOf(entries_.SetBudget(bytes));
}

std::vector<std::shared_ptr<engine::GltfModel>> DecodedModelCache::Clear() { return ModelsOf(entries_.Clear()); }

std::vector<std::shared_ptr<engine::GltfModel>> DecodedModelCache::ModelsOf(std::vector<Entry> entries) {
  std::vector<std::shared_ptr<engine::GltfModel>> models;
  models.reserve(entries.size());
  // Only models are handed back; the entries' hold on their extras ends here.
  for (auto& entry : entries) models.push_back(std::move(entry.kept.model));
  return models;
}

}  // namespace hv
