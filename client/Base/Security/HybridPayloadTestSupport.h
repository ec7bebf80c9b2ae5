#pragma once
// Test support for the crypto and encrypted-asset tests: HybridPayloadMaker, an RSA
// key pair and hybrid payloads (AES-128-CBC body ‖ RSA block carrying the AES key,
// made with the private key) produced by the openssl command line in a temporary
// directory, so the tests check against an outside implementation.

#include "engine/App/AppTestSupport.h"
#include "engine/Data/Bytes.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace hv::testing {

class HybridPayloadMaker {
 public:
  HybridPayloadMaker() {
    Run("openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out " + Path("private.pem"));
    Run("openssl pkey -in " + Path("private.pem") + " -pubout -out " + Path("public.pem"));
    publicPem_ = ReadText("public.pem");
  }

  const std::string& PublicPem() const { return publicPem_; }

  // A second, unrelated public key.
  std::string OtherPublicPem() {
    Run("openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out " + Path("other.pem"));
    Run("openssl pkey -in " + Path("other.pem") + " -pubout -out " + Path("other-public.pem"));
    return ReadText("other-public.pem");
  }

  // body encrypted with aesKey and iv, followed by aesKey in a block of the private key.
  engine::Bytes Make(const engine::Bytes& plain, const engine::Bytes& aesKey, const engine::Bytes& iv) {
    Write("plain.bin", plain);
    Write("key.bin", aesKey);
    Run("openssl enc -aes-128-cbc -K " + Hex(aesKey) + " -iv " + Hex(iv) + " -in " + Path("plain.bin") + " -out " +
        Path("body.bin"));
    Run("openssl pkeyutl -sign -inkey " + Path("private.pem") + " -pkeyopt rsa_padding_mode:pkcs1 -in " +
        Path("key.bin") + " -out " + Path("block.bin"));
    engine::Bytes out = Read("body.bin");
    const engine::Bytes block = Read("block.bin");
    out.insert(out.end(), block.begin(), block.end());
    return out;
  }

  static std::string Hex(const engine::Bytes& bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string s;
    for (auto b : bytes) {
      s += kHex[b >> 4];
      s += kHex[b & 0xF];
    }
    return s;
  }

 private:
  std::string Path(const char* name) const { return "'" + (dir_.path() / name).string() + "'"; }
  static void Run(const std::string& command) {
    if (std::system((command + " 2>/dev/null").c_str()) != 0) throw std::runtime_error("openssl failed: " + command);
  }
  void Write(const char* name, const engine::Bytes& bytes) const {
    std::ofstream out(dir_.path() / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  engine::Bytes Read(const char* name) const {
    std::ifstream in(dir_.path() / name, std::ios::binary);
    return engine::Bytes(std::istreambuf_iterator<char>(in), {});
  }
  std::string ReadText(const char* name) const {
    const engine::Bytes b = Read(name);
    return std::string(b.begin(), b.end());
  }

  engine::apptest::TempDir dir_;
  std::string publicPem_;
};

}  // namespace hv::testing
