#include "Localize/StandInLocalizationService.h"

#include "engine/Core/Testing.h"

#include <gtest/gtest.h>

namespace {

using hv::ServiceLocator;

class StandInLocalizationServiceTest : public ::testing::Test {
 protected:
  void SetUp() override { ServiceLocator::ResetForTesting(); }
  void TearDown() override { ServiceLocator::ResetForTesting(); }
  engine::testing::TestLoop loop_;
};

TEST_F(StandInLocalizationServiceTest, AnswersFromTheTableElseWithTheKey) {
  auto& service = hv::ILocalizationService::Current();
  EXPECT_EQ(service.GetLocalizedValue("Title_Error"), "Title_Error");

  // SetTable belongs to the concrete class, so the test needs the cast.
  auto* standIn = dynamic_cast<hv::StandInLocalizationService*>(&service);
  ASSERT_NE(standIn, nullptr);
  standIn->SetTable({{"Gem_Get", "Get ${gem} gems"}});
  EXPECT_EQ(hv::ILocalizationService::Current().GetLocalizedValue("Gem_Get", {{"gem", 1500}}), "Get 1500 gems");
  // The same address shows that the first call registered its object instead of making one per
  // call.
  EXPECT_EQ(&hv::ILocalizationService::Current(), &service);
}

TEST_F(StandInLocalizationServiceTest, RegisteredServiceReplacesTheStandIn) {
  struct Upper : hv::ILocalizationService {
    std::string GetLocalizedValue(std::string_view key, const engine::FormatParameters&) override {
      return "T:" + std::string(key);
    }
  };
  ServiceLocator::Add<hv::ILocalizationService>(new Upper());
  EXPECT_EQ(hv::ILocalizationService::Current().GetLocalizedValue("a"), "T:a");
}

}  // namespace
