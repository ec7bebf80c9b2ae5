// TestCertificate and TrustedCertificate: OpenSSL alone, apart from the TLS peer.
#include "engine/Net/NetTestPeers.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdlib>
#include <functional>
#include <stdexcept>

namespace engine::nettest {
namespace {

// The free function is a template argument, so the deleter holds no state. BIO_free would not fit,
// as it returns an int; BIO_free_all returns void.
template <class T, void (*Free)(T*)>
struct OpenSslDeleter {
  void operator()(T* p) const { Free(p); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, OpenSslDeleter<EVP_PKEY, EVP_PKEY_free>>;
using CertPtr = std::unique_ptr<X509, OpenSslDeleter<X509, X509_free>>;
using BioPtr = std::unique_ptr<BIO, OpenSslDeleter<BIO, BIO_free_all>>;

void Check(bool ok, const char* step) {
  if (!ok) throw std::runtime_error(std::string("test certificate: ") + step + " failed");
}

std::string Pem(const std::function<int(BIO*)>& write) {
  BioPtr bio(BIO_new(BIO_s_mem()));
  Check(bio && write(bio.get()) == 1, "PEM");
  char* data = nullptr;
  long size = BIO_get_mem_data(bio.get(), &data);
  // data points into the BIO's own memory, with no terminating zero promised, so it is copied by
  // length before bio is freed.
  return std::string(data, static_cast<size_t>(size));
}

}  // namespace

TestCertificate::TestCertificate() {
  KeyPtr key(EVP_EC_gen("P-256"));
  Check(key != nullptr, "key");
  CertPtr cert(X509_new());
  // The version field counts from zero: 2 means X.509 v3, which extensions need.
  Check(cert && X509_set_version(cert.get(), 2) == 1, "certificate");
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
  // Valid from a minute ago, which tolerates a slightly slow clock, until 86400 seconds (a day)
  // from now.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -60);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
  Check(X509_set_pubkey(cert.get(), key.get()) == 1, "public key");
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
  // An issuer equal to the subject marks it as self-signed; the name must be complete by now, as
  // it is copied.
  Check(X509_set_issuer_name(cert.get(), name) == 1, "issuer");
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, cert.get(), cert.get(), nullptr, nullptr, 0);
  // The name a client checks is the subject alternative name, not the common name.
  X509_EXTENSION* names = X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, "DNS:localhost");
  Check(names != nullptr, "subject alternative name");
  // X509_add_ext stores a copy, so names is still ours to free.
  X509_add_ext(cert.get(), names, -1);
  X509_EXTENSION_free(names);
  // Signing comes last because the signature covers the fields set above; success returns the
  // signature's size, not 1.
  Check(X509_sign(cert.get(), key.get(), EVP_sha256()) > 0, "signature");

  certificatePem_ = Pem([&](BIO* bio) { return PEM_write_bio_X509(bio, cert.get()); });
  keyPem_ = Pem([&](BIO* bio) {
    return PEM_write_bio_PrivateKey(bio, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
  });
  file_ = dir_.Path() + "/localhost.pem";
  dir_.Write("localhost.pem", certificatePem_);
}

TrustedCertificate::TrustedCertificate(const std::string& file) {
  if (const char* value = std::getenv("SSL_CERT_FILE")) previous_ = value;
  ::setenv("SSL_CERT_FILE", file.c_str(), 1);
}

TrustedCertificate::~TrustedCertificate() {
  // A variable that was unset is removed again rather than left empty. Nested objects must end in
  // reverse order for the first value to return.
  if (previous_) {
    ::setenv("SSL_CERT_FILE", previous_->c_str(), 1);
  } else {
    ::unsetenv("SSL_CERT_FILE");
  }
}

}  // namespace engine::nettest
