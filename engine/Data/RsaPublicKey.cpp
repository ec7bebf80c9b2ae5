#include "engine/Data/RsaPublicKey.h"

#include "engine/Data/DataErrors.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <climits>

namespace engine {
namespace {

struct ContextDeleter {
  void operator()(EVP_PKEY_CTX* c) const { EVP_PKEY_CTX_free(c); }
};
using KeyContext = std::unique_ptr<EVP_PKEY_CTX, ContextDeleter>;

[[noreturn]] void FailRsa(const std::string& message) {
  ERR_clear_error();
  internal::ThrowCryptoError(message);
}

KeyContext MakeContext(EVP_PKEY* key) {
  KeyContext context(EVP_PKEY_CTX_new(key, nullptr));
  if (!context) FailRsa("RSA: out of memory");
  return context;
}

}  // namespace

RsaPublicKey RsaPublicKey::FromPem(std::string_view pem) {
  if (pem.size() > INT_MAX) FailRsa("RSA: PEM text too large");
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), &BIO_free);
  if (!bio) FailRsa("RSA: out of memory");
  EVP_PKEY* key = PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr);
  if (key == nullptr) FailRsa("RSA: the PEM text is not a public key");
  std::shared_ptr<EVP_PKEY> owned(key, &EVP_PKEY_free);
  if (EVP_PKEY_is_a(key, "RSA") != 1) FailRsa("RSA: the PEM key is not an RSA key");
  return RsaPublicKey(std::move(owned));
}

std::size_t RsaPublicKey::BlockSize() const { return static_cast<std::size_t>(EVP_PKEY_get_size(key_.get())); }

Bytes RsaPublicKey::EncryptPkcs1(ByteView plaintext) const {
  if (plaintext.size() + 11 > BlockSize()) FailRsa("RSA: input longer than the key allows");
  KeyContext context = MakeContext(key_.get());
  if (EVP_PKEY_encrypt_init(context.get()) != 1 ||
      EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) != 1) {
    FailRsa("RSA: encryption set-up failed");
  }
  Bytes out(BlockSize());
  std::size_t length = out.size();
  if (EVP_PKEY_encrypt(context.get(), out.data(), &length, plaintext.data(), plaintext.size()) != 1) {
    FailRsa("RSA: encryption failed");
  }
  out.resize(length);
  return out;
}

Bytes RsaPublicKey::OpenPkcs1(ByteView block) const {
  if (block.size() != BlockSize()) FailRsa("RSA: the block is not as long as the key's modulus");
  KeyContext context = MakeContext(key_.get());
  if (EVP_PKEY_verify_recover_init(context.get()) != 1 ||
      EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) != 1) {
    FailRsa("RSA: set-up failed");
  }
  Bytes out(BlockSize());
  std::size_t length = out.size();
  if (EVP_PKEY_verify_recover(context.get(), out.data(), &length, block.data(), block.size()) != 1) {
    FailRsa("RSA: the block does not open under this key");
  }
  out.resize(length);
  return out;
}

}  // namespace engine
