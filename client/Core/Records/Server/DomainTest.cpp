/*
 * Exercises Domain on its own and then through DomainService. The Domain tests cover the choice of
 * API address, the environment texts and the profile-image path. The service tests follow
 * addresses from a Domains message into the Domain and on to Avatar::Constants, and check what a
 * null message and an empty one leave behind. Tests that use the app's setting or constants open a
 * locator scope first.
 */
#include "Core/Records/Server/Domain.h"
#include "Core/Records/Server/DomainService.h"

#include "Core/Records/Avatar/Constants.h"

#include "Base/ServiceLocatorTestScope.h"

#include "engine/Core/Exception.h"

#include <gtest/gtest.h>

namespace {

using hv::AppEnvironment;
using hv::Domain;

TEST(Domain, ApiServerFollowsTheEnvironmentAndOtherValuesGoToDevelopment) {
  hv::testing::ServiceLocatorTestScope services;
  // The app's setting, as the domain service hands it in.
  auto Setting = [] { return hv::ServiceLocator::Get<hv::DevelopServerSetting>(); };
  EXPECT_EQ(Domain(AppEnvironment::Develop, Setting()).ApiServer(), Domain::DefaultDevelopApiServer);
  EXPECT_EQ(Domain(AppEnvironment::Staging, Setting()).ApiServer(), Domain::StagingApiServer);
  EXPECT_EQ(Domain(AppEnvironment::Production, Setting()).ApiServer(), Domain::ProductionApiServer);
  // 7 is no enumerator, so the constructor's default branch treats it as development.
  EXPECT_EQ(Domain(static_cast<AppEnvironment>(7), Setting()).ApiServer(), Domain::DefaultDevelopApiServer);
  // Only the default branch fills the tool server, so Production leaves it empty.
  EXPECT_EQ(Domain(AppEnvironment::Production, Setting()).ApiToolServer(), "");

  // The trailing slash is dropped before "/api" is added, so the result has no double slash.
  Setting()->SetServer("http://127.0.0.1:9000/");
  EXPECT_EQ(Domain(AppEnvironment::Develop, Setting()).ApiServer(), "http://127.0.0.1:9000/api");
  // With forEveryEnvironment off, a changed development server does not touch Production.
  EXPECT_EQ(Domain(AppEnvironment::Production, Setting()).ApiServer(), Domain::ProductionApiServer);
  Setting()->SetServer("");
  EXPECT_EQ(Domain(AppEnvironment::Develop, Setting()).ApiServer(), Domain::DefaultDevelopApiServer);

  Setting()->SetServer("http://127.0.0.1:9000");
  // The flag is read by the constructor, so it must be on before the next Domain is made.
  Setting()->forEveryEnvironment = true;
  EXPECT_EQ(Domain(AppEnvironment::Production, Setting()).ApiServer(), "http://127.0.0.1:9000/api");
  hv::ServiceLocator::Shutdown();  // a restart of the app forgets both
  // Setting() fetches from the locator on each call, so after the shutdown it yields a new setting
  // with the flag off and the default address.
  EXPECT_EQ(Domain(AppEnvironment::Production, Setting()).ApiServer(), Domain::ProductionApiServer);
  EXPECT_EQ(Domain(AppEnvironment::Develop, Setting()).ApiServer(), Domain::DefaultDevelopApiServer);
}

TEST(Domain, EnvironmentTexts) {
  using hv::AppEnvironmentExtension;
  EXPECT_EQ(AppEnvironmentExtension::ToString(AppEnvironment::Develop), "dev");
  EXPECT_EQ(AppEnvironmentExtension::ToString(AppEnvironment::Staging), "stg");
  EXPECT_EQ(AppEnvironmentExtension::ToEnvString(AppEnvironment::Production), "prod");
  // 3 is one past Production and -1 one below Develop; both miss each case and fall through to
  // "error".
  EXPECT_EQ(AppEnvironmentExtension::ToString(static_cast<AppEnvironment>(3)), "error");
  EXPECT_EQ(AppEnvironmentExtension::ToEnvString(static_cast<AppEnvironment>(-1)), "error");
}

TEST(Domain, ProfileImageUrlAndStorages) {
  // A null setting is allowed: Production takes its built-in address, and the override is skipped.
  Domain domain(AppEnvironment::Production, nullptr);
  domain.SetProfileImageUrlHeader("https://img.example.test/p");
  EXPECT_EQ(domain.GetOnlinePlayerProfileImageUrl(42), "https://img.example.test/p/42/512_c.png");
  // The second argument replaces the default size of 512 in the file name.
  EXPECT_EQ(domain.GetOnlinePlayerProfileImageUrl(42, 128), "https://img.example.test/p/42/128_c.png");
  // The storages are set through the editing interface and read back from the same object.
  hv::IEditorDomain& editor = domain;
  editor.SetResourceStorage("https://res.example.test");
  editor.SetUserResourceStorage("https://user.example.test");
  EXPECT_EQ(domain.ResourceStorage(), "https://res.example.test");
  EXPECT_EQ(domain.UserResourceStorage(), "https://user.example.test");
}

TEST(DomainService, InitializeReplacesTheDomainAndReadingBeforeItFails) {
  hv::testing::ServiceLocatorTestScope services;
  // Declared before the service, which keeps a plain pointer to it, so it is destroyed after the
  // service.
  hv::Avatar::Constants avatar;
  hv::DomainService service(&avatar, {});
  EXPECT_THROW(service.Domain(), engine::InvalidOperationException);
  EXPECT_FALSE(service.IsDomainAvailable());
  service.Initialize(AppEnvironment::Staging);
  EXPECT_EQ(service.Domain().Environment(), AppEnvironment::Staging);
  // Initialize may run again: the new Domain replaces the Staging one.
  service.Initialize(AppEnvironment::Production);
  EXPECT_EQ(service.Domain().ApiServer(), Domain::ProductionApiServer);
}

TEST(DomainService, ServerGivenDomainsFillTheStoragesAndAnAbsentMessageOnlyWithdrawsThem) {
  hv::testing::ServiceLocatorTestScope services;
  // The service gets the locator's own constants, so the checks below can read what it wrote by
  // fetching the same object.
  hv::DomainService service(hv::ServiceLocator::Get<hv::Avatar::Constants>(), {});
  proto::Domains domains;
  // Even a valid message is refused before Initialize, as there is no Domain to receive it.
  EXPECT_THROW(service.SetupDomains(&domains), engine::InvalidOperationException);
  service.Initialize(AppEnvironment::Production);

  domains.set_resources("https://res.example.test");
  domains.set_userdata("https://user.example.test");
  domains.set_profileimage("https://img.example.test/p");
  // The message also carries an API address, set to a different host so that the ApiServer check
  // below would notice if it were taken over.
  domains.set_api("https://elsewhere.example.test/api");
  service.SetupDomains(&domains);
  EXPECT_TRUE(service.IsDomainAvailable());
  EXPECT_EQ(service.Domain().ResourceStorage(), "https://res.example.test");
  EXPECT_EQ(service.Domain().UserResourceStorage(), "https://user.example.test");
  EXPECT_EQ(service.Domain().GetOnlinePlayerProfileImageUrl(1), "https://img.example.test/p/1/512_c.png");
  EXPECT_EQ(service.Domain().ApiServer(), Domain::ProductionApiServer);  // never from the server
  // The constants were filled by the same SetupDomains call; their prefix is the storage address
  // followed by a slash.
  EXPECT_EQ(hv::ServiceLocator::Get<hv::Avatar::Constants>()->RemoteUrlPrefix(), "https://res.example.test/");
  EXPECT_EQ(hv::ServiceLocator::Get<hv::Avatar::Constants>()->RemoteUserDataUrlPrefix(), "https://user.example.test/");

  // A null message returns before the setters, so only the flag changes, and both the Domain and
  // the constants keep the earlier addresses.
  service.SetupDomains(nullptr);
  EXPECT_FALSE(service.IsDomainAvailable());
  EXPECT_EQ(service.Domain().ResourceStorage(), "https://res.example.test");
  EXPECT_EQ(hv::ServiceLocator::Get<hv::Avatar::Constants>()->RemoteUrlPrefix(), "https://res.example.test/");

  // The default instance is a real message with unset fields, so unlike nullptr it goes through
  // the copying path.
  service.SetupDomains(&proto::Domains::default_instance());  // empty texts replace too
  EXPECT_TRUE(service.IsDomainAvailable());
  EXPECT_EQ(service.Domain().ResourceStorage(), "");
  // With an empty storage address only the added slash remains.
  EXPECT_EQ(hv::ServiceLocator::Get<hv::Avatar::Constants>()->RemoteUrlPrefix(), "/");
  EXPECT_EQ(hv::ServiceLocator::Get<hv::Avatar::Constants>()->RemoteUserDataUrlPrefix(), "/");
}

}  // namespace
