/*
 * Drives the deep-link service through the engine application and checks its parsing helpers
 * directly. Links() fetches the service and subscribes once, so events_ holds one entry per
 * published event. The platform side reads the launch link in its constructor, so a test has to
 * set one before its first call of Links().
 */
#include "Core/Services/DeepLink/DeepLinkService.h"

#include "Base/ServiceLocatorTestScope.h"

#include "engine/App/Application.h"
#include "engine/Core/Exception.h"
#include "engine/Core/Testing.h"

#include <gtest/gtest.h>

#include <vector>

namespace hv {
namespace {

class DeepLinkServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The application object is shared by the whole process, so a link left by another test would
    // show up as a launch link here.
    engine::Application::Instance().SetLaunchDeepLink("");
  }
  void TearDown() override {
    engine::Application::Instance().SetLaunchDeepLink("");
  }
  DeepLinkService& Links() {
    DeepLinkService* service = ServiceLocator::Get<DeepLinkService>();
    if (!subscribed_) {
      service->OnActivatedDeepLinkObservable().Subscribe([this](const DeepLinkEvent& e) { events_.push_back(e); });
      subscribed_ = true;
    }
    return *service;
  }

  // Members are destroyed in reverse order, so the services go while the loop still exists.
  engine::testing::TestLoop loop_;
  hv::testing::ServiceLocatorTestScope services_;
  std::vector<DeepLinkEvent> events_;
  bool subscribed_ = false;
};

TEST_F(DeepLinkServiceTest, ALaunchLinkIsStoredWithoutAnEvent) {
  engine::Application::Instance().SetLaunchDeepLink("ovra://mobile-auth?token=abc");
  DeepLinkService& links = Links();
  EXPECT_TRUE(links.IsDeepLinkActivated());
  EXPECT_EQ(links.GetCommand(), DeepLinkCommand::MobileAuthCommand);
  EXPECT_TRUE(events_.empty());
  links.Clear();
  EXPECT_FALSE(links.IsDeepLinkActivated());
  // Clear leaves an empty URL, which does not parse, so asking for the command throws.
  EXPECT_THROW(links.GetCommand(), engine::FormatException);
}

TEST_F(DeepLinkServiceTest, ALinkWhileRunningReplacesTheStoredOneAndPublishesItsParts) {
  DeepLinkService& links = Links();
  EXPECT_FALSE(links.IsDeepLinkActivated());
  // The fragment #top is no part of the parameter value, but the stored link keeps it.
  engine::Application::Instance().ActivateDeepLink("ovra://area?param=novim-skyland#top");
  ASSERT_EQ(events_.size(), 1u);
  EXPECT_EQ(events_[0].Command, "area");
  EXPECT_EQ(DeepLinkService::AreaWorldId(events_[0]), "novim-skyland");
  EXPECT_EQ(links.DeeplinkURL(), "ovra://area?param=novim-skyland#top");

  // A link that is not an absolute URL stays stored but makes no event.
  engine::Application::Instance().ActivateDeepLink("not a link");
  EXPECT_EQ(events_.size(), 1u);
  EXPECT_EQ(links.DeeplinkURL(), "not a link");
}

TEST_F(DeepLinkServiceTest, QueryNamesIgnoreCaseAndCollectTheirValuesInOrder) {
  DeepLinkParameters p = DeepLinkService::GetParameters("ovra://x?a=1&B=&A=2&b=%20+x&novalue&c=%E3%81%82&d=a&amp;e=5");
  // The seven name=value parts make five entries: a and A share one, B and b another, and novalue
  // has no =.
  ASSERT_EQ(p.size(), 5u);
  EXPECT_EQ(p.Entries()[0].first, "a");
  EXPECT_EQ(p.Entries()[0].second, (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(p.Entries()[1].first, "B");
  EXPECT_EQ(p.Entries()[1].second, (std::vector<std::string>{"", "  x"}));
  EXPECT_EQ(*p.Find("C"), std::vector<std::string>{"\xE3\x81\x82"});
  EXPECT_EQ(*p.Find("d"), std::vector<std::string>{"a"});  // "&amp;" is a separator once decoded
  EXPECT_EQ(*p.Find("e"), std::vector<std::string>{"5"});
  EXPECT_EQ(p.Find("novalue"), nullptr);
  EXPECT_TRUE(DeepLinkService::GetParameters("ovra://x").empty());
}

TEST_F(DeepLinkServiceTest, OnlyAWellFormedWorldIdLeavesAnAreaLink) {
  // An empty param= gives an empty value and a link without a query gives no entry at all; both
  // end in none. The value ..%2Fetc is checked as ../etc, after unescaping, and its dots and slash
  // are refused.
  struct Case {
    const char* url;
    std::optional<std::string> expected;
  } cases[] = {
      {"ovra://area?param=novim-skyland-tutorial", "novim-skyland-tutorial"},
      {"ovra://area?PARAM=w1&param=w2", "w1"},
      {"ovra://area?param=web", std::nullopt},
      {"ovra://area?param=", std::nullopt},
      {"ovra://area?param=Novim", std::nullopt},
      {"ovra://area?param=..%2Fetc", std::nullopt},
      {"ovra://area?param=a%20b", std::nullopt},
      {"ovra://area", std::nullopt},
      {"ovra://mobile-auth?param=novim-skyland", std::nullopt},
  };
  for (const Case& c : cases) {
    DeepLinkEvent event{DeepLinkService::GetCommand(c.url), DeepLinkService::GetParameters(c.url)};
    EXPECT_EQ(DeepLinkService::AreaWorldId(event), c.expected) << c.url;
  }
  EXPECT_TRUE(DeepLinkService::IsWorldId(std::string(64, 'a')));
  EXPECT_FALSE(DeepLinkService::IsWorldId(std::string(65, 'a')));
}

}  // namespace
}  // namespace hv
