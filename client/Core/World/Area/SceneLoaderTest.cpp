/*
 * Runs real area changes through SceneLoader inside a signed-in session, with the last step, the
 * scene replacement, swapped for a recorder. Each test starts a change, pumps the loop until its
 * task ends, then reads the error text, the current address, the recorded scenes and the state of
 * services such as the timer. Together they pin the order of steps: world check, address, cache
 * reset, maintenance check, replacement.
 */
#include "Core/World/WorldBindings.h"
#include "Core/World/Area/SceneLoader.h"

#include "Core/Records/Server/DomainService.h"
#include "Core/World/Gimmick/Shared/TimerService.h"
#include "Core/World/Area/IAreaSceneReplacer.h"
#include "Core/Services/User/SessionTestSupport.h"

#include "engine/Assets/AssetRegistry.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

namespace {

using hv::Address;

struct RecordingReplacer final : hv::IAreaSceneReplacer {
  std::vector<std::optional<Address>> scenes;
  engine::Task<void> ReplaceAreaSceneAsync(std::optional<Address> sceneAddress) override {
    scenes.push_back(std::move(sceneAddress));
    return engine::CompletedTask();
  }
};

class SceneLoaderTest : public hv::testing::SessionFixture {
 protected:
  SceneLoaderTest() : SessionFixture(hv::BindWorldServices) {}
  void SetUp() override {
    SessionFixture::SetUp();
    // Registered before a test first asks for SceneLoader, whose constructor takes the replacer's
    // pointer and keeps it.
    replacer_ = new RecordingReplacer();
    hv::ServiceLocator::Add<hv::IAreaSceneReplacer>(replacer_);
    SignUp("Walker");
  }
  // Runs an area change to its end; the task's failure, or "" on success.
  std::string Change(Address address, std::optional<std::string> scene = std::nullopt) {
    auto task = hv::ServiceLocator::Get<hv::SceneLoader>()->ReplaceAreaAsync(
        std::make_shared<const Address>(std::move(address)), std::move(scene));
    EXPECT_TRUE(engine::testing::RunUntilReal([&] { return task.IsCompleted(); }));
    // A change stopped for maintenance also ends without a fault, so "" alone does not prove that
    // a scene was replaced.
    if (!task.IsFaulted()) return "";
    try {
      std::rethrow_exception(task.Exception());
    } catch (const std::exception& e) {
      return e.what();
    }
  }
  static std::optional<Address> Current() { return hv::UserRepository::GetInstance()->CurrentAddress(); }

  RecordingReplacer* replacer_ = nullptr;
};

// Both names contain the redirect keyword, so both end in the tutorial area. The redirect builds a
// new address, which is why the spawn point "gate" is gone from the result.
TEST_F(SceneLoaderTest, AnUnfinishedTutorialRedirectsEveryAreaNamedAfterTheHomeArea) {
  auto* timer = hv::ServiceLocator::Get<hv::TimerService>();
  for (const char* area : {"novim-skyland", "novim-skyland-tutorial"}) {
    SCOPED_TRACE(area);
    replacer_->scenes.clear();
    timer->SetTimer(7);
    ASSERT_EQ(Change(Address(area, "gate")), "");
    EXPECT_EQ(Current(), Address("novim-skyland-tutorial", ""));
    ASSERT_EQ(replacer_->scenes.size(), 1u);
    EXPECT_EQ(replacer_->scenes[0], Address("Tutorial", ""));
    EXPECT_EQ(hv::AreaInformationService::GetCurrentWorldID(), "novim-skyland-tutorial");
    EXPECT_EQ(timer->Time(), 0.f) << "a new area starts with a fresh timer";
  }
  // One request from the sign-up plus two passes of the loop, since ReplaceAreaAsync refreshes the
  // user detail at the start of each change.
  EXPECT_EQ(CountOf("UserGetRequest"), 3) << "the sign-up's and one per change";
}

// The first change gives the user an area to stay in. The timer is set and the record cleared
// after it, because that change itself resets the one and fills the other.
TEST_F(SceneLoaderTest, AnAreaOfNoKnownWorldIsRefusedAndTheUserStays) {
  ASSERT_EQ(Change(Address("novim-skyland-tutorial", "")), "");
  auto* timer = hv::ServiceLocator::Get<hv::TimerService>();
  timer->SetTimer(42);
  replacer_->scenes.clear();
  EXPECT_NE(Change(Address("nowhere", "a"), "Custom").find("nowhere"), std::string::npos);
  EXPECT_EQ(Current(), Address("novim-skyland-tutorial", ""));
  EXPECT_TRUE(replacer_->scenes.empty());
  EXPECT_EQ(hv::AreaInformationService::GetCurrentWorldID(), "novim-skyland-tutorial");
  EXPECT_EQ(timer->Time(), 42.f) << "the caches of the current area are kept";
}

// Without them the room channel never connects: an area entered on a stored session,
// without the title's sign-in, takes them from its world's system info.
TEST_F(SceneLoaderTest, AnAreaEnteredWithoutTheTitlesSignInMakesTheServerDomainsKnown) {
  auto* domains = hv::ServiceLocator::Get<hv::DomainService>();
  // With the domains already known the loader would return early and the rest of the test would
  // prove nothing.
  ASSERT_FALSE(domains->IsDomainAvailable());
  ASSERT_EQ(Change(Address("novim-skyland-tutorial", "")), "");
  ASSERT_TRUE(domains->IsDomainAvailable());
  auto info = hv::AreaInformationService::LatestSystemInfo();
  ASSERT_TRUE(info && info->has_domains());
  EXPECT_EQ(domains->Domain().ResourceStorage(), info->domains().resources());
  // Two empty strings would pass the comparison above, so the value must also be there.
  EXPECT_FALSE(domains->Domain().ResourceStorage().empty());
}

// The address is set before the maintenance check, so it has changed although the replacer was
// never called.
TEST_F(SceneLoaderTest, MaintenanceStopsBeforeTheSceneIsReplaced) {
  Server().SetMaintenance(true);
  // Maintenance sends the app to "Title".
  engine::SceneManager::Instance().RegisterScene("Title", [](engine::Scene&) { engine::SceneObject::Create("Title"); });
  engine::AssetRegistry::Instance().RegisterSceneAddress("Title", "Title");
  EXPECT_EQ(Change(Address("novim-skyland-tutorial", "")), "");
  EXPECT_EQ(Current(), Address("novim-skyland-tutorial", ""));
  EXPECT_TRUE(replacer_->scenes.empty());
  EXPECT_NE(engine::SceneManager::Instance().GetSceneByName("Title"), nullptr);
}

TEST_F(SceneLoaderTest, SetCurrentAddressSetsOnceTheUserIsThere) {
  engine::CancellationTokenSource cancel;
  auto set = hv::SceneLoader::SetCurrentAddress(Address("novim-skyland", "b"), cancel.Token());
  ASSERT_TRUE(engine::testing::RunUntil([&] { return set.IsCompleted(); }));
  // A failed task counts as completed too, so the status is checked as well.
  EXPECT_EQ(set.Status(), engine::TaskStatus::Succeeded);
  EXPECT_EQ(Current(), Address("novim-skyland", "b"));
}

}  // namespace
