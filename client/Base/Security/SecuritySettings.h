#pragma once
// SecuritySettings: the app's security configuration, read by CryptoService by field
// name each time it is needed; a field left empty (nullopt) makes the reading
// operation give its empty result.
//
// The app sets these at start-up, before the first encryption. DeviceCipherKeyMask
// must never change once settings have been written with it: every stored setting
// would stop decrypting. The values belong to the running app: a fresh locator starts
// from the ones below.
//
//   hv::ServiceLocator::Get<hv::SecuritySettings>()->HybridCipherIV = iv;   // in a binding

#include "Base/ServiceLocator.h"

#include "engine/Data/Bytes.h"

#include <map>
#include <optional>
#include <string>

namespace hv {

struct SecuritySettings : Service<SecuritySettings> {
  // XORed into every device-cipher key; exactly 16 bytes.
  std::optional<engine::Bytes> DeviceCipherKeyMask = engine::Bytes{
      0x02, 0xfe, 0x96, 0x9d, 0xb8, 0x4f, 0x0d, 0x22, 0x96, 0x3f, 0x32, 0xca, 0x74, 0x1b, 0x80, 0x3a};
  // The AES IV of the hybrid decryption when the caller passes none; set by the app
  // together with the key of its asset build.
  std::optional<engine::Bytes> HybridCipherIV;
  // RSA public keys by name, in PEM ("-----BEGIN PUBLIC KEY-----").
  std::optional<std::map<std::string, std::string>> RSAPublicKeys;
  // The key used when the caller names none.
  std::optional<std::string> DefaultRSAKeyName = std::string("key_0");
};

}  // namespace hv
