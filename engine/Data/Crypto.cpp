/*
 * Wraps OpenSSL's digest, HMAC, cipher and random calls so that results come back as owned buffers
 * and failures as exceptions. Both AES directions run through one routine steered by a flag, and
 * both HMAC variants through one that takes the digest. Failures detected here leave through Fail,
 * which empties OpenSSL's error queue before throwing.
 */
#include "engine/Data/Crypto.h"

#include "engine/Data/DataErrors.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <climits>
#include <memory>

namespace engine {
namespace {

// Lets unique_ptr release the context on every way out of RunAes, including when Fail throws.
struct CipherContextDeleter {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

[[noreturn]] void Fail(const std::string& message) {
  ERR_clear_error();  // the queue is per thread; leave it clean for the next caller
  internal::ThrowCryptoError(message);
}

int CheckedLength(std::size_t size) {
  // The margin of two blocks keeps written + last in RunAes within int, since the output can be
  // longer than the input.
  if (size > static_cast<std::size_t>(INT_MAX - 2 * Crypto::kAesBlockSize)) Fail("AES: input too large");
  return static_cast<int>(size);
}

Bytes RunAes(bool encrypt, ByteView key, ByteView iv, ByteView input) {
  // Both sizes must be checked before the set-up call, which gets bare pointers and reads 16 bytes
  // from each.
  if (key.size() != Crypto::kAes128KeySize) Fail("AES-128: the key must be 16 bytes");
  if (iv.size() != Crypto::kAesBlockSize) Fail("AES-128: the IV must be 16 bytes");
  CipherContext context(EVP_CIPHER_CTX_new());
  if (!context) Fail("AES: out of memory");
  if (EVP_CipherInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1) {
    Fail("AES: cipher set-up failed");
  }
  // Padding adds 1 to 16 bytes when encrypting, so one spare block is enough for both directions.
  Bytes out(input.size() + Crypto::kAesBlockSize);
  int written = 0;
  if (EVP_CipherUpdate(context.get(), out.data(), &written, input.data(), CheckedLength(input.size())) != 1) {
    Fail("AES: cipher failed");
  }
  int last = 0;
  // Encrypting, this writes the padded last block; decrypting, it checks the padding and strips
  // it. 17 bytes encrypt to 16 + 16 = 32, and those decrypt to 16 + 1 = 17.
  if (EVP_CipherFinal_ex(context.get(), out.data() + written, &last) != 1) {
    Fail(encrypt ? "AES: cipher failed" : "AES: bad padding or a ciphertext that is not whole blocks");
  }
  out.resize(static_cast<std::size_t>(written + last));
  return out;
}

}  // namespace

Bytes Crypto::Sha256(ByteView data) {
  Bytes digest(SHA256_DIGEST_LENGTH);
  if (EVP_Digest(data.data(), data.size(), digest.data(), nullptr, EVP_sha256(), nullptr) != 1) {
    Fail("SHA-256 failed");
  }
  return digest;
}

std::string Crypto::Sha256Hex(ByteView data) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (std::uint8_t b : Sha256(data)) {
    text += kHex[b >> 4];
    text += kHex[b & 0xF];
  }
  return text;
}

namespace {

Bytes Hmac(const EVP_MD* digest, const char* name, ByteView key, ByteView data) {
  // Sized for the largest digest OpenSSL supports, then cut to the length HMAC reports: 20 bytes
  // for SHA-1, 32 for SHA-256.
  Bytes mac(EVP_MAX_MD_SIZE);
  unsigned int length = 0;
  if (key.size() > INT_MAX) Fail(std::string(name) + ": key too large");
  // HMAC() wants a non-null key pointer even for an empty key.
  static const std::uint8_t kEmpty = 0;
  if (HMAC(digest, key.empty() ? &kEmpty : key.data(), static_cast<int>(key.size()), data.data(), data.size(),
           mac.data(), &length) == nullptr) {
    Fail(std::string(name) + " failed");
  }
  mac.resize(length);
  return mac;
}

}  // namespace

Bytes Crypto::HmacSha1(ByteView key, ByteView data) { return Hmac(EVP_sha1(), "HMAC-SHA1", key, data); }

Bytes Crypto::HmacSha256(ByteView key, ByteView data) { return Hmac(EVP_sha256(), "HMAC-SHA256", key, data); }

Bytes Crypto::Aes128CbcEncrypt(ByteView key, ByteView iv, ByteView plaintext) {
  return RunAes(true, key, iv, plaintext);
}

Bytes Crypto::Aes128CbcDecrypt(ByteView key, ByteView iv, ByteView ciphertext) {
  return RunAes(false, key, iv, ciphertext);
}

Bytes Crypto::RandomBytes(std::size_t count) {
  Bytes out(count);
  if (count > INT_MAX) Fail("random: too many bytes at once");
  // A count of zero skips the generator and returns an empty buffer.
  if (count > 0 && RAND_bytes(out.data(), static_cast<int>(count)) != 1) Fail("random: no entropy available");
  return out;
}

}  // namespace engine
