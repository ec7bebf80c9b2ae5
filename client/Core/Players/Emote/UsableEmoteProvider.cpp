#include "Core/Players/Emote/UsableEmoteProvider.h"

#include "Core/Services/User/AreaInformationService.h"

#include "Localize/ILocalizationService.h"

namespace hv {

engine::Task<void> UsableEmoteProvider::UpdateUsableEmoteDataAsync() {
  std::vector<UsableEmoteData> list;
  // Before the first user information there is nothing owned to list.
  if (const auto info = AreaInformationService::LatestUserInfo(); info && info->has_emotes()) {
    for (const auto& item : info->emotes().items()) {
      list.push_back({item.emoteid(), texts_->GetLocalizedValue(item.emotename())});
    }
  }
  usableEmoteList_ = std::move(list);
  co_return;
}

}  // namespace hv
