#pragma once
// Avatar::Constants: the address prefixes from which the avatar and thumbnail records
// build their download addresses and local paths. The two remote prefixes are empty
// until the server's domains arrive (DomainService::SetupDomains); they are the
// service's state, so a fresh locator has none.
//
//   auto* avatar = hv::ServiceLocator::Get<hv::Avatar::Constants>();
//   avatar->SetResourceStorageDomain("https://res.example.test");
//   avatar->RemoteUrlPrefix();   // "https://res.example.test/"
//
// Main thread only, no locking.

#include "Base/ServiceLocator.h"

#include <string>
#include <string_view>

namespace hv::Avatar {

class Constants : public Service<Constants> {
 public:
  static constexpr std::string_view LocalProtocol = "file://";

  // The resource storage address plus "/"; empty before the domains arrive.
  const std::string& RemoteUrlPrefix() const { return remotePrefix_; }
  // The user-resource storage address plus "/"; empty before the domains arrive.
  const std::string& RemoteUserDataUrlPrefix() const { return remoteUserDataPrefix_; }
  // The persistent data directory plus "/", read at each call so tests may move it.
  static std::string LocalUrlPrefix();

  void SetResourceStorageDomain(std::string_view resourceStorage);
  void SetUserResourceStorageDomain(std::string_view userResourceStorage);

 private:
  std::string remotePrefix_;
  std::string remoteUserDataPrefix_;
};

}  // namespace hv::Avatar
