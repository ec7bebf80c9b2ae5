#pragma once
// Crypto: hashes, message authentication, the AES block cipher and secure random
// bytes, on OpenSSL. RSA keys are in RsaPublicKey.h, text encodings in Base64.h.
//
//   engine::Bytes digest = engine::Crypto::Sha256(engine::AsBytes("abc"));
//   std::string hex = engine::Crypto::Sha256Hex(engine::AsBytes("abc"));   // lower case
//   engine::Bytes iv = engine::Crypto::RandomBytes(16);
//   engine::Bytes sealed = engine::Crypto::Aes128CbcEncrypt(key, iv, plain);
//   engine::Bytes plain2 = engine::Crypto::Aes128CbcDecrypt(key, iv, sealed); // throws on bad padding
//
// Stateless and thread-safe. Failures (a key or IV of the wrong size, a ciphertext
// that does not decrypt to valid padding) throw a std::exception whose message never
// contains key or data bytes.

#include "engine/Data/Bytes.h"

#include <cstddef>
#include <string>

namespace engine {

class Crypto {
 public:
  Crypto() = delete;

  static constexpr std::size_t kAesBlockSize = 16;
  static constexpr std::size_t kAes128KeySize = 16;

  static Bytes Sha256(ByteView data);
  static std::string Sha256Hex(ByteView data);
  static Bytes HmacSha1(ByteView key, ByteView data);
  static Bytes HmacSha256(ByteView key, ByteView data);

  // AES-128 in CBC mode with PKCS#7 padding; key and IV are 16 bytes each.
  static Bytes Aes128CbcEncrypt(ByteView key, ByteView iv, ByteView plaintext);
  static Bytes Aes128CbcDecrypt(ByteView key, ByteView iv, ByteView ciphertext);

  // Bytes from the operating system's cryptographic random source.
  static Bytes RandomBytes(std::size_t count);
};

}  // namespace engine
