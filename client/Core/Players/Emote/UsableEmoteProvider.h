#pragma once
// UsableEmoteProvider: the emotes the user owns, with their names in the current
// language, for the in-world emote list. The list is rebuilt from the latest user
// information, in its order; it is empty before the first rebuild.
//
//   auto rebuild = provider->UpdateUsableEmoteDataAsync();
//   co_await rebuild;
//   for (const auto& emote : provider->GetUsableEmoteList()) row->Show(emote.Id, emote.Name);
//
// Main thread only.

#include "Base/ServiceLocator.h"
#include "Localize/ILocalizationService.h"

#include "engine/Async/Task.h"

#include <string>
#include <vector>

namespace hv {

struct UsableEmoteData {
  std::string Id;
  std::string Name;
};

class UsableEmoteProvider final : public Service<UsableEmoteProvider> {
 public:
  // The names' texts.
  using Dependencies = engine::Deps<AppService<ILocalizationService>>;
  explicit UsableEmoteProvider(ILocalizationService* texts) : texts_(texts) {}

  engine::Task<void> UpdateUsableEmoteDataAsync();
  const std::vector<UsableEmoteData>& GetUsableEmoteList() const { return usableEmoteList_; }

 private:
  ILocalizationService* texts_;
  std::vector<UsableEmoteData> usableEmoteList_;
};

}  // namespace hv
