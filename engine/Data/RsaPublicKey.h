#pragma once
// RsaPublicKey: an RSA public key read from PEM text (an X.509 SubjectPublicKeyInfo,
// "-----BEGIN PUBLIC KEY-----"), with PKCS#1 v1.5 operations, on OpenSSL.
//
//   engine::RsaPublicKey key = engine::RsaPublicKey::FromPem(pemText);  // throws on bad PEM
//   engine::Bytes block = key.EncryptPkcs1(secret);        // only the private key opens it
//   engine::Bytes inner = key.OpenPkcs1(signedBlock);      // a block made with the private key
//
// EncryptPkcs1 is public-key encryption (block type 2, random padding). OpenPkcs1 is
// the reverse direction: it removes the type 1 padding from a block the private key
// holder produced (how the hybrid payloads carry their AES key), and throws when the
// block does not open under this key.
//
// Copies share the one immutable key; any thread may use it.

#include "engine/Data/Bytes.h"

#include <cstddef>
#include <memory>
#include <string_view>

typedef struct evp_pkey_st EVP_PKEY;

namespace engine {

class RsaPublicKey {
 public:
  static RsaPublicKey FromPem(std::string_view pem);

  // Modulus length in bytes: the size of every block (256 for a 2048-bit key).
  std::size_t BlockSize() const;
  // At most BlockSize() - 11 bytes of input.
  Bytes EncryptPkcs1(ByteView plaintext) const;
  Bytes OpenPkcs1(ByteView block) const;

 private:
  explicit RsaPublicKey(std::shared_ptr<EVP_PKEY> key) : key_(std::move(key)) {}
  std::shared_ptr<EVP_PKEY> key_;
};

}  // namespace engine
