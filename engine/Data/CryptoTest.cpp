/*
 * Checks the hashes, HMACs, AES, random bytes, UUIDs, RSA, Base64 and Gzip against fixed vectors,
 * round trips and malformed input. Fixed vectors pin the exact output, which a round trip alone
 * would not, because matching mistakes in both directions would cancel out. Where output is
 * random, the tests check its size, its form or that two results differ. The RSA tests share one
 * generated key pair and use OpenSSL directly for the private half. Most refusals are checked as
 * std::exception, and a few insist on FormatException.
 */
#include "engine/Data/Base64.h"
#include "engine/Core/Exception.h"
#include "engine/Data/Crypto.h"
#include "engine/Data/Gzip.h"
#include "engine/Data/RsaPublicKey.h"
#include "engine/Data/Uuid.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <memory>
#include <regex>
#include <set>

namespace engine {
namespace {

// Reads two digits at a time, so "2b7e" becomes 0x2b, 0x7e. A single digit left at the end is
// dropped without an error, so vectors must have an even number of digits.
Bytes FromHex(std::string_view hex) {
  Bytes out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  }
  return out;
}

// Writes the high four bits first and in lower case, since the results are compared as text with
// lower-case vectors.
std::string ToHex(ByteView bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string s;
  for (auto b : bytes) {
    s += kHex[b >> 4];
    s += kHex[b & 0xF];
  }
  return s;
}

TEST(Crypto, Sha256MatchesPublishedDigests) {
  EXPECT_EQ(Crypto::Sha256Hex(AsBytes("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(Crypto::Sha256Hex(AsBytes("")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  // Ties the raw digest to the hex form, so the two methods cannot drift apart.
  EXPECT_EQ(ToHex(Crypto::Sha256(AsBytes("abc"))), Crypto::Sha256Hex(AsBytes("abc")));
}

// The cases cover keys shorter and longer than SHA-1's 64-byte block. HMAC hashes the 80-byte keys
// down before use, a separate path from the short ones. Every case compares the full 20-byte code,
// 40 hex digits, including the one whose text speaks of truncation.
TEST(Crypto, HmacSha1MatchesRfc2202Cases) {
  struct Case {
    Bytes key;
    Bytes data;
    const char* mac;
  };
  Bytes key4;
  // Builds the 25-byte key 0x01, 0x02, up to 0x19.
  for (int i = 1; i <= 25; ++i) key4.push_back(static_cast<std::uint8_t>(i));
  const auto bytes = [](std::string_view s) { return Bytes(s.begin(), s.end()); };
  const Case cases[] = {
      {Bytes(20, 0x0b), bytes("Hi There"), "b617318655057264e28bc0b6fb378c8ef146be00"},
      {bytes("Jefe"), bytes("what do ya want for nothing?"), "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
      {Bytes(20, 0xaa), Bytes(50, 0xdd), "125d7342b9ac11cd91a39af48aa17b4f63f175d3"},
      {key4, Bytes(50, 0xcd), "4c9007f4026250c6bc8414f9bf50c86c2d7235da"},
      {Bytes(20, 0x0c), bytes("Test With Truncation"), "4c1a03424b55e07fe7f27be1d58bb9324a9a5a04"},
      {Bytes(80, 0xaa), bytes("Test Using Larger Than Block-Size Key - Hash Key First"),
       "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
      {Bytes(80, 0xaa), bytes("Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data"),
       "e8e99d0f45237d786d6bbaa7965c7808bbff1a91"},
  };
  for (const auto& c : cases) EXPECT_EQ(ToHex(Crypto::HmacSha1(c.key, c.data)), c.mac);
}

TEST(Crypto, HmacSha256MatchesRfc4231Cases) {
  // Copies the characters into an owned buffer without a terminating NUL, which would change the
  // code.
  const auto bytes = [](std::string_view s) { return Bytes(s.begin(), s.end()); };
  EXPECT_EQ(ToHex(Crypto::HmacSha256(Bytes(20, 0x0b), bytes("Hi There"))),
            "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7");
  EXPECT_EQ(ToHex(Crypto::HmacSha256(bytes("Jefe"), bytes("what do ya want for nothing?"))),
            "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
}

TEST(Crypto, Aes128CbcMatchesNistVectorAndPadsWithPkcs7) {
  // SP 800-38A F.2.1/F.2.2.
  const Bytes key = FromHex("2b7e151628aed2a6abf7158809cf4f3c");
  const Bytes iv = FromHex("000102030405060708090a0b0c0d0e0f");
  const Bytes plain = FromHex(
      "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
      "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
  const std::string expected =
      "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
      "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7";
  const Bytes sealed = Crypto::Aes128CbcEncrypt(key, iv, plain);
  ASSERT_EQ(sealed.size(), 80u);  // a whole block of padding after whole-block input
  // Only the first 64 bytes can be compared, because the published vector has no padding block.
  // The round trip below covers the remaining 16.
  EXPECT_EQ(ToHex(ByteView(sealed).first(64)), expected);
  EXPECT_EQ(Crypto::Aes128CbcDecrypt(key, iv, sealed), plain);

  // Sizes on both sides of a block boundary: 0, 1 and 15 bytes seal to 16, while 16 and 17 seal to
  // 32. Input of whole blocks still gains a full block, without which decryption could not tell
  // padding from data.
  for (std::size_t n : {0u, 1u, 15u, 16u, 17u}) {
    const Bytes data(n, 0x41);
    const Bytes c = Crypto::Aes128CbcEncrypt(key, iv, data);
    EXPECT_EQ(c.size(), (n / 16 + 1) * 16);
    EXPECT_EQ(Crypto::Aes128CbcDecrypt(key, iv, c), data);
  }
}

TEST(Crypto, AesRefusesBadPaddingPartialBlocksAndWrongSizes) {
  const Bytes key = FromHex("2b7e151628aed2a6abf7158809cf4f3c");
  const Bytes iv = FromHex("000102030405060708090a0b0c0d0e0f");
  // The first NIST block alone decrypts to text ending in 0x2a: not a valid padding.
  const Bytes unpadded = FromHex("7649abac8119b246cee98e9b12e9197d");
  EXPECT_THROW(Crypto::Aes128CbcDecrypt(key, iv, unpadded), std::exception);
  // 20 bytes is one block and a part of another, so the final step has no whole block to unpad.
  EXPECT_THROW(Crypto::Aes128CbcDecrypt(key, iv, Bytes(20, 1)), std::exception);
  // Even empty plaintext seals to 16 bytes, so an empty ciphertext is never valid.
  EXPECT_THROW(Crypto::Aes128CbcDecrypt(key, iv, Bytes{}), std::exception);
  // A 32-byte key must be refused, not cut down to the 16 bytes that AES-128 uses.
  EXPECT_THROW(Crypto::Aes128CbcEncrypt(Bytes(32, 1), iv, Bytes(4, 1)), std::exception);
  EXPECT_THROW(Crypto::Aes128CbcEncrypt(key, Bytes(8, 1), Bytes(4, 1)), std::exception);
}

TEST(Crypto, RandomBytesAndUuidsAreFreshEachCall) {
  EXPECT_EQ(Crypto::RandomBytes(32).size(), 32u);
  // Two equal draws of 16 bytes have a chance of 1 in 2^128, so a failure here means the source
  // repeats itself.
  EXPECT_NE(Crypto::RandomBytes(16), Crypto::RandomBytes(16));
  // The fixed 4 is the UUID version. The [89ab] digit holds the variant, whose top two bits are
  // 10, leaving the four values 8 to b.
  const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  std::set<std::string> seen;
  for (int i = 0; i < 50; ++i) {
    const std::string id = Uuid::NewV4();
    EXPECT_TRUE(std::regex_match(id, form)) << id;
    seen.insert(id);
  }
  // The set drops duplicates, so any repeated id would leave fewer than 50.
  EXPECT_EQ(seen.size(), 50u);
}

// A key pair made by OpenSSL for the test; the engine only ever sees the public PEM.
class RsaTest : public ::testing::Test {
 protected:
  // Runs once for the whole suite, because generating a 2048-bit key is slow. The tests must
  // therefore leave pair_ and pem_ unchanged.
  static void SetUpTestSuite() {
    pair_.reset(EVP_RSA_gen(2048));
    ASSERT_TRUE(pair_);
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
    ASSERT_EQ(PEM_write_bio_PUBKEY(bio.get(), pair_.get()), 1);
    char* data = nullptr;
    const long n = BIO_get_mem_data(bio.get(), &data);
    // data points into memory that the BIO owns, so the text has to be copied before bio is freed
    // at the end of this function.
    pem_.assign(data, static_cast<std::size_t>(n));
  }

  // Plays the private-key holder: with decrypt true it opens a block made by EncryptPkcs1,
  // otherwise it makes one for OpenPkcs1. No digest is set on the context, so signing pads the
  // input as it stands instead of wrapping it as a hash. The checks are EXPECT because gtest's
  // ASSERT macros need a function that returns void.
  Bytes PrivateOp(bool decrypt, ByteView input) {
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(EVP_PKEY_CTX_new(pair_.get(), nullptr),
                                                                     &EVP_PKEY_CTX_free);
    EXPECT_EQ(decrypt ? EVP_PKEY_decrypt_init(ctx.get()) : EVP_PKEY_sign_init(ctx.get()), 1);
    EXPECT_EQ(EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING), 1);
    Bytes out(512);
    // len goes in as the room available and comes back as the bytes written, so 512 is ample for a
    // 256-byte block and out is cut to fit afterwards.
    std::size_t len = out.size();
    const int ok = decrypt ? EVP_PKEY_decrypt(ctx.get(), out.data(), &len, input.data(), input.size())
                           : EVP_PKEY_sign(ctx.get(), out.data(), &len, input.data(), input.size());
    EXPECT_EQ(ok, 1);
    out.resize(len);
    return out;
  }

  static void TearDownTestSuite() { pair_.reset(); }

  // The deleter is a plain function pointer, so it must be given here together with the null
  // pointer; a default-constructed unique_ptr of this type does not compile.
  static inline std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> pair_{nullptr, &EVP_PKEY_free};
  static inline std::string pem_;
};

TEST_F(RsaTest, EncryptsForThePrivateKeyHolder) {
  const RsaPublicKey key = RsaPublicKey::FromPem(pem_);
  // 2048 bits are 256 bytes.
  EXPECT_EQ(key.BlockSize(), 256u);
  const Bytes secret = Crypto::RandomBytes(16);
  const Bytes block = key.EncryptPkcs1(secret);
  ASSERT_EQ(block.size(), 256u);
  EXPECT_EQ(PrivateOp(true, block), secret);
  EXPECT_NE(key.EncryptPkcs1(secret), block);  // random padding
  // PKCS#1 v1.5 padding takes at least 11 bytes, so a 256-byte block holds up to 245; 246 is the
  // first size that cannot fit.
  EXPECT_THROW(key.EncryptPkcs1(Bytes(246, 1)), std::exception);
}

TEST_F(RsaTest, OpensBlocksMadeWithThePrivateKeyAndRefusesOthers) {
  const RsaPublicKey key = RsaPublicKey::FromPem(pem_);
  const Bytes aesKey = Crypto::RandomBytes(16);
  Bytes block = PrivateOp(false, aesKey);
  EXPECT_EQ(key.OpenPkcs1(block), aesKey);
  // One changed bit makes the public-key operation yield an unrelated number, which practically
  // never has the fixed padding pattern.
  block[100] ^= 0x01;
  EXPECT_THROW(key.OpenPkcs1(block), std::exception);
  // One byte short of the key's block size.
  EXPECT_THROW(key.OpenPkcs1(Bytes(255, 1)), std::exception);
}

TEST(Rsa, RefusesTextThatIsNotAnRsaPublicKey) {
  EXPECT_THROW(RsaPublicKey::FromPem(""), std::exception);
  // The PEM frame and its Base64 are well formed, but the body decodes to three zero bytes, which
  // is not a key. This gets past the framing and tests the parsing of the content.
  EXPECT_THROW(RsaPublicKey::FromPem("-----BEGIN PUBLIC KEY-----\nAAAA\n-----END PUBLIC KEY-----\n"), std::exception);
}

TEST(Base64, EncodesAndDecodesRfc4648Table) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, text] : cases) {
    EXPECT_EQ(Base64::Encode(AsBytes(plain)), text);
    EXPECT_EQ(AsText(Base64::Decode(text)), plain);
    // Without a '=' find returns npos, and substr then keeps the whole text, so "Zm9v" needs no
    // special case.
    const std::string unpadded = std::string(text).substr(0, std::string(text).find('='));
    EXPECT_EQ(Base64::EncodeUrl(AsBytes(plain)), unpadded);
    EXPECT_EQ(AsText(Base64::DecodeUrl(unpadded)), plain);
    EXPECT_EQ(AsText(Base64::DecodeUrl(text)), plain);
  }
  // The bits of fb ff bf split into 62, 63, 62, 63, so the output consists solely of the two
  // characters in which the alphabets differ.
  const Bytes high{0xfb, 0xff, 0xbf};
  EXPECT_EQ(Base64::Encode(high), "+/+/");
  EXPECT_EQ(Base64::EncodeUrl(high), "-_-_");
  EXPECT_EQ(Base64::DecodeUrl("-_-_"), high);
}

TEST(Base64, RefusesMalformedText) {
  // The texts fail at different checks. "Zm9v!" has five characters, a bad length; "Zg" lacks its
  // padding; "Zg==Zg==" passes both checks once its last two '=' are stripped, and fails at the
  // '=' left inside.
  for (const char* text : {"Zg=", "Zg", "Z", "Z===", "Zm9v!", "Zm 9v", "Zm9v\n", "-_-_", "Zg==Zg==", "=Zg="}) {
    EXPECT_THROW(Base64::Decode(text), std::exception) << text;
  }
  // Optional padding must still be right when present: "Zm8==" has three characters before the
  // padding and so needs one '=', not two. "+/+/" is refused for its alphabet alone.
  for (const char* text : {"+/+/", "Z", "Zg=", "Zm8==", "Zm9v!"}) {
    EXPECT_THROW(Base64::DecodeUrl(text), std::exception) << text;
  }
}

TEST(Base64, LenientDecodeTakesEitherAlphabetWithOrWithoutPadding) {
  const std::pair<const char*, Bytes> cases[] = {
      {"", {}},
      {"Zg==", {'f'}},
      {"Zg", {'f'}},
      {"Zm8=", {'f', 'o'}},
      {"Zm8", {'f', 'o'}},
      {"Zm9v", {'f', 'o', 'o'}},
      {"+/+/", {0xfb, 0xff, 0xbf}},
      {"-_-_", {0xfb, 0xff, 0xbf}},
      {"+_-/", {0xfb, 0xff, 0xbf}},  // the alphabets may be mixed
      {"Zh==", {'f'}},               // bits past the last whole byte are ignored
      {"AP/+EA==", {0x00, 0xff, 0xfe, 0x10}},
      {"AP_-EA", {0x00, 0xff, 0xfe, 0x10}},
  };
  for (const auto& [text, bytes] : cases) EXPECT_EQ(Base64::DecodeLenient(text), bytes) << text;
  // "==" fails the padding check, as nothing is left that needs padding. "====" passes it, since
  // two '=' are stripped and the two left seem to need them, but then fails the alphabet lookup.
  for (const char* text : {"Z", "Zg=", "Zm8==", "Zg===", "Z===", "=", "==", "====", "Zg==Zg==", "=Zg=", "Zm9v!",
                           "Zm 9v", "Zm9v\n", "@@@@"}) {
    EXPECT_THROW(Base64::DecodeLenient(text), FormatException) << text;
  }
}

TEST(Gzip, RoundTripsEmptySmallAndLargeBuffers) {
  Bytes large(3 * 1024 * 1024);
  // The pattern repeats every 251 bytes and so compresses well, while the random buffer below
  // hardly compresses at all; together they cover both extremes.
  for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<std::uint8_t>((i * 7919) % 251);
  const Bytes noise = Crypto::RandomBytes(200 * 1024);
  for (const Bytes& data : {Bytes{}, Bytes{'h', 'i'}, large, noise}) {
    const Bytes packed = Gzip::Compress(data);
    // A gzip member has a 10-byte header and an 8-byte trailer, so even empty input cannot pack
    // into less than 18 bytes. The two bytes checked next are the format's magic number.
    ASSERT_GE(packed.size(), 18u);
    EXPECT_EQ(packed[0], 0x1f);
    EXPECT_EQ(packed[1], 0x8b);
    EXPECT_EQ(Gzip::Decompress(packed), data);
  }
  // Concatenated members read as one stream, as gunzip does.
  Bytes two = Gzip::Compress(AsBytes("ab"));
  const Bytes second = Gzip::Compress(AsBytes("cd"), 9);
  two.insert(two.end(), second.begin(), second.end());
  EXPECT_EQ(AsText(Gzip::Decompress(two)), "abcd");
}

TEST(Gzip, CorruptOrTruncatedStreamIsAnError) {
  const Bytes packed = Gzip::Compress(AsBytes(std::string(10000, 'x') + "tail"));
  Bytes flipped = packed;
  flipped[flipped.size() / 2] ^= 0x40;
  Bytes badCrc = packed;
  // The trailer is a four-byte CRC followed by a four-byte length, so the sixth byte from the end
  // lies in the CRC. The compressed data stays intact, and only comparing checksums can reveal the
  // change.
  badCrc[badCrc.size() - 6] ^= 0x01;
  Bytes trailing = packed;
  // A single byte after a complete member is neither the end of the stream nor the start of
  // another member.
  trailing.push_back(0x00);
  const Bytes cases[] = {
      Bytes{},
      Bytes(AsBytes("not gzip at all").begin(), AsBytes("not gzip at all").end()),
      Bytes(packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(packed.size() / 2)),
      Bytes(packed.begin(), packed.end() - 1),
      flipped,
      badCrc,
      trailing,
  };
  // The size is printed to help tell which case failed.
  for (const Bytes& data : cases) EXPECT_THROW(Gzip::Decompress(data), std::exception) << data.size();
}

TEST(Gzip, UnpackedSizeIsCapped) {
  const Bytes bomb = Gzip::Compress(Bytes(8 * 1024 * 1024, 0), 9);
  // Proves that the input really is small for its 8 MiB of content, so the next check concerns the
  // unpacked size and not the packed one.
  ASSERT_LT(bomb.size(), 64u * 1024);
  EXPECT_THROW(Gzip::Decompress(bomb, 1024 * 1024), FormatException);
  // The limit is inclusive: content of exactly the permitted size must still unpack.
  EXPECT_EQ(Gzip::Decompress(bomb, 8 * 1024 * 1024).size(), 8u * 1024 * 1024);
}

}  // namespace
}  // namespace engine
