#pragma once
// UsableEmoteProvider: the emotes the user owns, in the order of the latest user
// information, each with its name in the current language.
//
//   hv::UsableEmoteProvider provider;
//   auto updating = provider.UpdateUsableEmoteDataAsync();
//   co_await updating;
//   for (const auto& e : provider.GetUsableEmoteList()) Show(e.Id, e.Name);
//
// Main thread only.

#include "engine/Async/Task.h"

#include <string>
#include <vector>

namespace hv {

struct UsableEmoteData {
  std::string Id;
  std::string Name;
};

class UsableEmoteProvider {
 public:
  // Rebuilds the list from the latest user information (empty without one).
  engine::Task<void> UpdateUsableEmoteDataAsync();
  const std::vector<UsableEmoteData>& GetUsableEmoteList() const { return usableEmoteList_; }

 private:
  std::vector<UsableEmoteData> usableEmoteList_;
};

}  // namespace hv
