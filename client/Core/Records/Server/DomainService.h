#pragma once
// DomainService: owns the current Domain and says whether the server-given addresses
// have arrived. Start-up calls Initialize(Production) before the first request; every
// sign-in hands the server's Domains message to SetupDomains.
//
//   domains->SetupDomains(info.has_domains() ? &info.domains() : nullptr);
//   domains->IsDomainAvailable();                    // true: the room channel may connect

#include "Base/ServiceLocator.h"
#include "Core/Records/Avatar/Constants.h"
#include "Core/Records/Server/Domain.h"

#include "qk-common.pb.h"

#include <memory>

namespace hv {

class DomainService final : public Service<DomainService> {
 public:
  // The development server's setting is read at each Initialize: it may be set after
  // this service is made.
  using Dependencies = engine::Deps<AppService<Avatar::Constants>, DeferredAppService<DevelopServerSetting>>;
  DomainService(Avatar::Constants* avatarConstants, DeferredAppService<DevelopServerSetting> developServer)
      : avatarConstants_(avatarConstants), developServer_(developServer) {}

  // A new Domain for the environment becomes the current one; server-given values of
  // an earlier one are gone.
  void Initialize(AppEnvironment environment) {
    domain_ = std::make_unique<hv::Domain>(environment, developServer_.Get());
  }

  // The current domain. Throws InvalidOperationException before Initialize.
  const IReaderDomain& Domain() const;
  bool IsDomainAvailable() const { return isDomainAvailable_; }

  // Takes the content storages and the profile-image prefix of the message (empty texts
  // too) and marks them available; with no message only clears IsDomainAvailable and
  // keeps the old addresses. The API address never changes here. Throws
  // InvalidOperationException before Initialize.
  void SetupDomains(const proto::Domains* domainsData);
  // Copies the two storage addresses into Avatar::Constants.
  void ApplyOtherSettings();

 private:
  Avatar::Constants* avatarConstants_;
  DeferredAppService<DevelopServerSetting> developServer_;
  std::unique_ptr<hv::Domain> domain_;
  bool isDomainAvailable_ = false;
};

}  // namespace hv
