#pragma once
// DecodedModelCache: world models kept decoded across area changes, so that an area
// entered again, or a model two areas share, is not parsed and decoded again: each
// import of a kept model instantiates it afresh. A model is kept by its address and
// the SHA-256 of the bytes it was decoded from, so a changed file (a new version in
// the file cache, another file at the address) is another key and decodes anew. The
// kept models stay within a budget of their decoded size, the least recently used
// going first; one larger than the budget on its own is not kept.
//
//   auto key = DecodedModelCache::KeyOf(uri, bytes);
//   if (auto model = cache.Find(key)) ...instantiate it...
//   for (auto& dropped : cache.Add(key, model)) ...release it unless a live area uses it...
//
// Main thread only.

#include "engine/Core/BudgetedList.h"
#include "engine/Data/Bytes.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GltfModel;
}

namespace hv {

class ParsedExtras;

class DecodedModelCache {
 public:
  struct Kept {
    std::shared_ptr<engine::GltfModel> model;
    std::shared_ptr<ParsedExtras> extras;  // its nodes' options, parsed once
  };

  static constexpr size_t kDefaultBudgetBytes = size_t{256} << 20;

  static std::string KeyOf(std::string_view uri, engine::ByteView bytes);

  // The model kept under `key`, now the most recently used; no model when none is.
  Kept Find(const std::string& key);
  // Keeps a loaded model and its parsed extras under `key` (replacing what was kept
  // there); returns the models no longer kept (the one replaced, those the budget
  // drops, or `model` itself when it is larger than the budget).
  std::vector<std::shared_ptr<engine::GltfModel>> Add(const std::string& key, std::shared_ptr<engine::GltfModel> model,
                                                      std::shared_ptr<ParsedExtras> extras = nullptr);
  bool Holds(const engine::GltfModel* model) const;
  // Returns the models it drops.
  std::vector<std::shared_ptr<engine::GltfModel>> SetBudget(size_t bytes);
  // Forgets every model; returns them.
  std::vector<std::shared_ptr<engine::GltfModel>> Clear();

  size_t budget() const { return entries_.budget(); }
  size_t bytes() const { return entries_.bytes(); }
  size_t count() const { return entries_.count(); }

 private:
  struct Entry {
    std::string key;
    Kept kept;
  };
  static std::vector<std::shared_ptr<engine::GltfModel>> ModelsOf(std::vector<Entry> entries);
  engine::BudgetedList<Entry> entries_{kDefaultBudgetBytes};
};

}  // namespace hv
