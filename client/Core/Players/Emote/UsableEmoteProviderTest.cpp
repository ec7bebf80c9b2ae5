// The owned emotes as the latest user information lists them, with localised names.
#include "Core/Players/Emote/UsableEmoteProvider.h"
#include "Core/Services/User/AreaInformationService.h"

#include "Base/ServiceLocatorTestScope.h"
#include "Localize/ILocalizationService.h"

#include "engine/Core/Testing.h"

#include <gtest/gtest.h>

namespace hv {
namespace {

// Wrapping the key in angle brackets makes a looked-up name differ from its raw key:
// "K-emote-wave" comes back as "<K-emote-wave>".
class BracketedNames final : public ILocalizationService {
 public:
  std::string GetLocalizedValue(std::string_view key, const engine::FormatParameters&) override {
    return "<" + std::string(key) + ">";
  }
};

TEST(UsableEmoteProviderTest, TheListFollowsTheLatestUserInformationInItsOrder) {
  engine::testing::TestLoop loop;
  testing::ServiceLocatorTestScope services;
  ServiceLocator::Add<ILocalizationService>(new BracketedNames());
  auto* provider = ServiceLocator::Get<UsableEmoteProvider>();
  EXPECT_TRUE(provider->GetUsableEmoteList().empty());

  auto response = std::make_shared<proto::UserGetResponse>();
  response->set_success(true);
  response->mutable_systeminfo();
  auto* items = response->mutable_userdetail()->mutable_emotes();
  // "emote-wave" comes before "emote-sit", so a list sorted by id would fail the order checks
  // below.
  for (const char* id : {"emote-wave", "emote-sit"}) {
    auto* item = items->add_items();
    item->set_emoteid(id);
    // The name key differs from the id, so a provider that swapped the two fields would be
    // noticed.
    item->set_emotename(std::string("K-") + id);
  }
  // The information has to be applied before the rebuild starts, because the rebuild reads
  // whatever is latest when it runs.
  AreaInformationService::ApplyUserGetResponse(response);
  auto rebuild = provider->UpdateUsableEmoteDataAsync();
  ASSERT_TRUE(engine::testing::RunUntil([&] { return rebuild.IsCompleted(); }));
  const auto& list = provider->GetUsableEmoteList();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].Id, "emote-wave");
  EXPECT_EQ(list[0].Name, "<K-emote-wave>");
  EXPECT_EQ(list[1].Id, "emote-sit");

  // A later user information without emotes empties it.
  auto none = std::make_shared<proto::UserGetResponse>();
  none->set_success(true);
  none->mutable_systeminfo();
  // The user detail exists but its emotes are not set, so the provider skips its loop and the
  // empty local list replaces the two earlier entries.
  none->mutable_userdetail();
  AreaInformationService::ApplyUserGetResponse(none);
  auto again = provider->UpdateUsableEmoteDataAsync();
  ASSERT_TRUE(engine::testing::RunUntil([&] { return again.IsCompleted(); }));
  EXPECT_TRUE(provider->GetUsableEmoteList().empty());
}

}  // namespace
}  // namespace hv
