/*
 * Builds the emote list apart and swaps it in whole, so without user information it ends empty.
 * Names are translated during the update, so a language change shows after the next one.
 */
#include "Core/Service/Emote/UsableEmoteProvider.h"

#include "Base/ServiceLocator.h"
#include "Core/Service/User/AreaInformationService.h"
#include "Localize/ILocalizationService.h"

namespace hv {

engine::Task<void> UsableEmoteProvider::UpdateUsableEmoteDataAsync() {
  std::vector<UsableEmoteData> list;
  if (auto user = AreaInformationService::LatestUserInfo(); user && user->has_emotes()) {
    auto* localization = ServiceLocator::Get<ILocalizationService>();
    for (const auto& item : user->emotes().items()) {
      list.push_back({item.emoteid(), localization->GetLocalizedValue(item.emotename())});
    }
  }
  usableEmoteList_ = std::move(list);
  co_return;
}

}  // namespace hv
