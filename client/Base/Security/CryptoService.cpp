/*
 * Seals and opens bytes under a key tied to the device, and opens payloads whose AES key travels
 * in an RSA block. The device cipher puts the IV and the padding count in a fixed footer behind
 * the ciphertext; decryption reads them back from the end and derives the same key from IV, device
 * id and mask. The hybrid path loads the configured public keys on first use, splits the RSA block
 * off the end, recovers the AES key from it and decrypts what comes before.
 */
#include "Base/Security/CryptoService.h"

#include "Base/DeviceService.h"
#include "Base/Security/SecuritySettings.h"

#include "engine/Core/Debug.h"
#include "engine/Data/Crypto.h"

#include <exception>

namespace hv {

namespace {

using engine::Bytes;
using engine::ByteView;
using engine::Crypto;

constexpr std::size_t kMaskLength = 16;
constexpr std::size_t kIvLength = 16;

void Append(Bytes& out, ByteView part) { out.insert(out.end(), part.begin(), part.end()); }

}  // namespace

// The footer is 21 bytes: 2 filler, 16 IV, 2 filler and 1 padding count. The two pointers are kept
// for later calls and not deleted here.
CryptoService::CryptoService(DeviceService* device, SecuritySettings* settings)
    : DeviceCipherFooterLen(21), device_(device), settings_(settings) {}

/* DEVICE CIPHER */

Bytes CryptoService::EncryptWithinDevice(ByteView data) {
  // The mask is read on each call, so a change in the settings counts from the next call on.
  const auto& mask = settings_->DeviceCipherKeyMask;
  if (!mask) return {};
  return EncryptWithinDevice(data, *mask);
}

Bytes CryptoService::DecryptWithinDevice(ByteView data) {
  const auto& mask = settings_->DeviceCipherKeyMask;
  if (!mask) return {};
  return DecryptWithinDevice(data, *mask);
}

Bytes CryptoService::EncryptWithinDevice(ByteView data, ByteView keyMask) {
  if (data.empty() || keyMask.size() != kMaskLength) return {};
  const std::string uuid = DeviceId();
  if (uuid.empty()) return {};
  try {
    // Short inputs are padded with random bytes so that every small value gives a
    // ciphertext of one length; the count of added bytes travels in the footer.
    Bytes plain(data.begin(), data.end());
    std::uint8_t paddingCount = 0;
    const std::size_t n = data.size();
    // 100 bytes get 28 random ones and a count of 28; exactly 128 bytes take neither branch and
    // keep the count 0.
    if (n < kPaddedLength) {
      Append(plain, Crypto::RandomBytes(kPaddedLength - n));
      paddingCount = static_cast<std::uint8_t>(kPaddedLength - n);
    } else if (n > kPaddedLength) {
      // Decryption ignores the count of plaintexts over 128 bytes, so any value can stand here.
      paddingCount = Crypto::RandomBytes(1)[0];
    }
    // The IV also goes into the key, so a fresh one changes both from call to call.
    const Bytes iv = Crypto::RandomBytes(kIvLength);
    const Bytes filler1 = Crypto::RandomBytes(2);
    const Bytes filler2 = Crypto::RandomBytes(2);

    const Bytes key = GenerateDeviceCipherKey(iv, uuid, keyMask);
    Bytes out = Crypto::Aes128CbcEncrypt(key, iv, plain);
    // The order and sizes of these parts must match the offsets that DecryptWithinDevice counts
    // from the end.
    Append(out, filler1);
    Append(out, iv);
    Append(out, filler2);
    out.push_back(paddingCount);
    return out;
  } catch (const std::exception&) {
    return {};
  }
}

Bytes CryptoService::DecryptWithinDevice(ByteView data, ByteView keyMask) {
  const auto footer = static_cast<std::size_t>(DeviceCipherFooterLen);
  // Data of exactly the footer's length holds no ciphertext, so it is refused as well.
  if (data.size() <= footer || keyMask.size() != kMaskLength) return {};
  const std::string uuid = DeviceId();
  if (uuid.empty()) return {};
  const ByteView ciphertext = data.first(data.size() - footer);
  // The 2 skips the first filler. In 165 bytes the ciphertext is 0 to 143, the IV 146 to 161 and
  // the count 164.
  const ByteView iv = data.subspan(data.size() - footer + 2, kIvLength);
  const std::size_t paddingCount = data.back();
  try {
    const Bytes key = GenerateDeviceCipherKey(iv, uuid, keyMask);
    Bytes plain = Crypto::Aes128CbcDecrypt(key, iv, ciphertext);
    if (plain.size() > kPaddedLength) return plain;
    // Keeps the subtraction below from wrapping around when the count is larger than the
    // plaintext.
    if (paddingCount > plain.size()) return {};
    plain.resize(plain.size() - paddingCount);
    return plain;
  } catch (const std::exception&) {
    return {};
  }
}

Bytes CryptoService::GenerateDeviceCipherKey(ByteView iv, std::string_view uuid, ByteView keyMask) {
  Bytes material(iv.begin(), iv.end());
  Append(material, engine::AsBytes(uuid));
  const Bytes h = Crypto::Sha256(material);
  Bytes key(kMaskLength);
  for (std::size_t i = 0; i < kMaskLength; ++i) {
    // Folds the 32-byte digest to 16 bytes by XORing its halves, then mixes in the mask.
    key[i] = static_cast<std::uint8_t>(h[i] ^ h[i + 16] ^ keyMask[i]);
  }
  return key;
}

std::string CryptoService::DeviceId() const {
  try {
    return device_->GetUUID();
  } catch (const std::exception& e) {
    // Without an id there is no device key: the store then reads as empty rather
    // than encrypting under a key every installation shares.
    engine::Debug::LogError("Device cipher: no device id ({})", e.what());
    return {};
  }
}

/* HYBRID DECRYPTION */

Bytes CryptoService::DecryptHybridCipher(ByteView data, std::string_view rsaKeyName, std::optional<Bytes> iv) {
  std::string keyName(rsaKeyName);
  if (keyName.empty()) {
    // Must come first: the default name is empty until the configured keys have loaded.
    InitializeRSA();
    keyName = defaultRSAKeyName;
  }
  const Bytes aesIv = iv ? std::move(*iv) : settings_->HybridCipherIV.value_or(Bytes{});
  std::optional<engine::RsaPublicKey> key;
  if (!TryGetRSAParameters(keyName, key)) return {};
  // The RSA block is as long as the key's modulus, 256 bytes for a 2048-bit key, and sits at the
  // end.
  const std::size_t k = key->BlockSize();
  if (data.size() <= k) return {};
  const ByteView body = data.first(data.size() - k);
  const ByteView block = data.last(k);
  // A block that does not open under the key is one more damaged payload: it gives
  // the empty result like a bad padding or a key of the wrong length.
  const Bytes aesKey = DecryptRSA(block, *key);
  if (aesKey.empty()) return {};
  try {
    return Crypto::Aes128CbcDecrypt(aesKey, aesIv, body);
  } catch (const std::exception&) {
    return {};
  }
}

/* RSA KEYS */

void CryptoService::InitializeRSA() {
  if (initializedRSA) return;
  const auto& keys = settings_->RSAPublicKeys;
  const auto& defaultName = settings_->DefaultRSAKeyName;
  if (!keys || !defaultName) return;
  for (const auto& [name, pem] : *keys) RegisterRSAPublicPem(name, pem);
  defaultRSAKeyName = *defaultName;
  // Set last, so that a PEM that throws leaves the flag false and the next call loads again.
  initializedRSA = true;
}

void CryptoService::RegisterRSAPublicPem(const std::string& keyName, std::string_view pem) {
  // Parsed before the map is touched: a bad PEM leaves an earlier key of that name in place.
  engine::RsaPublicKey key = engine::RsaPublicKey::FromPem(pem);
  rsaKeyContainer.insert_or_assign(keyName, std::move(key));
}

bool CryptoService::TryGetRSAParameters(const std::string& keyName, std::optional<engine::RsaPublicKey>& key) {
  InitializeRSA();
  const auto it = rsaKeyContainer.find(keyName);
  // An unknown name leaves the caller's key as it was.
  if (it == rsaKeyContainer.end()) return false;
  key = it->second;
  return true;
}

Bytes CryptoService::DecryptRSA(ByteView data, const engine::RsaPublicKey& key) {
  try {
    return key.OpenPkcs1(data);
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace hv
