#pragma once
// CryptoService: the device cipher that keeps the settings store's values readable
// only on this installation, and the hybrid (AES + RSA) decryption of the app's
// encrypted assets.
//
//   auto* crypto = hv::ServiceLocator::Get<hv::CryptoService>();
//   engine::Bytes sealed = crypto->EncryptWithinDevice(plain);   // empty on failure
//   engine::Bytes back = crypto->DecryptWithinDevice(sealed);     // empty on failure
//   engine::Bytes opened = crypto->DecryptHybridCipher(payload);  // default key and IV
//
// No operation of the ciphers raises: every failure gives an empty array, which
// callers read as "no value". Main thread only.

#include "Base/DeviceService.h"
#include "Base/Security/SecuritySettings.h"
#include "Base/ServiceLocator.h"

#include "engine/Data/Bytes.h"
#include "engine/Data/RsaPublicKey.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace hv {

class CryptoService : public Service<CryptoService> {
 public:
  using Dependencies = engine::Deps<AppService<DeviceService>, AppService<SecuritySettings>>;
  CryptoService(DeviceService* device, SecuritySettings* settings);
  ~CryptoService() override = default;

  /* DEVICE CIPHER */
  // Ciphertext ‖ 2 random bytes ‖ IV ‖ 2 random bytes ‖ padding count, with the key
  // derived from the IV, the device id and the mask. Empty for empty data, or a
  // mask that is not 16 bytes (the one-argument forms use SecuritySettings).
  virtual engine::Bytes EncryptWithinDevice(engine::ByteView data);
  virtual engine::Bytes EncryptWithinDevice(engine::ByteView data, engine::ByteView keyMask);
  virtual engine::Bytes DecryptWithinDevice(engine::ByteView data);
  virtual engine::Bytes DecryptWithinDevice(engine::ByteView data, engine::ByteView keyMask);

  /* HYBRID DECRYPTION */
  // Opens AES-CBC ciphertext ‖ RSA block (the AES key, made with the private key).
  // An empty key name means the default key; no IV means SecuritySettings's.
  engine::Bytes DecryptHybridCipher(engine::ByteView data, std::string_view rsaKeyName = {},
                                    std::optional<engine::Bytes> iv = std::nullopt);

  /* RSA KEYS */
  // Loads the configured keys once; without a configured key map or default name it
  // does nothing and a later call tries again.
  void InitializeRSA();
  // Stores the key under its name, replacing one of that name; a PEM that does not
  // parse is a CryptographicException.
  void RegisterRSAPublicPem(const std::string& keyName, std::string_view pem);
  bool TryGetRSAParameters(const std::string& keyName, std::optional<engine::RsaPublicKey>& key);
  // The content of a block made with the private key; empty when it does not open.
  engine::Bytes DecryptRSA(engine::ByteView data, const engine::RsaPublicKey& key);

  const std::int32_t DeviceCipherFooterLen;

 private:
  static constexpr std::size_t kPaddedLength = 128;

  static engine::Bytes GenerateDeviceCipherKey(engine::ByteView iv, std::string_view uuid, engine::ByteView keyMask);
  // Empty when the device reports no id.
  std::string DeviceId() const;

  DeviceService* device_;
  SecuritySettings* settings_;

  bool initializedRSA = false;
  std::map<std::string, engine::RsaPublicKey> rsaKeyContainer;
  std::string defaultRSAKeyName;
};

}  // namespace hv
