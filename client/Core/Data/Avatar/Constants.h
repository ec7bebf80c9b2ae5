#pragma once
// Avatar::Constants: the address prefixes from which the avatar and thumbnail records
// build their download addresses and local paths. The two remote prefixes are empty
// until the server's domains arrive (DomainService::SetupDomains).
//
//   hv::Avatar::Constants::SetResourceStorageDomain("https://res.example.test");
//   hv::Avatar::Constants::RemoteUrlPrefix();   // "https://res.example.test/"
//
// Process-wide state; main thread only, no locking.

#include <string>
#include <string_view>

namespace hv::Avatar {

class Constants {
 public:
  Constants() = delete;

  static constexpr std::string_view LocalProtocol = "file://";

  // The resource storage address plus "/"; empty before the domains arrive.
  static const std::string& RemoteUrlPrefix();
  // The user-resource storage address plus "/"; empty before the domains arrive.
  static const std::string& RemoteUserDataUrlPrefix();
  // The persistent data directory plus "/", read at each call so tests may move it.
  static std::string LocalUrlPrefix();

  static void SetResourceStorageDomain(std::string_view resourceStorage);
  static void SetUserResourceStorageDomain(std::string_view userResourceStorage);
  // Back to "no domains yet": both remote prefixes empty.
  static void ResetForTesting();
};

}  // namespace hv::Avatar
