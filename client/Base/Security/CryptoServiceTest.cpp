/*
 * Exercises the device cipher and the hybrid decryption through services taken from the locator.
 * Some payloads are built by hand from SHA-256 and AES, which pins the byte layout and the key
 * derivation and not just the round trip. The base fixture gives each test its own loop, locator
 * scope and data folder; the hybrid fixture adds a key pair shared by its suite and settings that
 * name the public half. Tests change settings or replace services midway, so the order of steps
 * within a test matters.
 */
#include "Base/Security/CryptoService.h"

#include "Base/ServiceLocatorTestScope.h"

#include "Base/DeviceServiceImplFake.h"
#include "Base/Security/HybridPayloadTestSupport.h"
#include "Base/Security/SecuritySettings.h"

#include "engine/App/AppTestSupport.h"
#include "engine/App/Application.h"
#include "engine/App/DeviceInfo.h"
#include "engine/Core/Exception.h"
#include "engine/Core/Testing.h"
#include "engine/Data/Crypto.h"

#include <gtest/gtest.h>

#include <memory>

namespace hv {
namespace {

using engine::Bytes;

// Reads two digits at a time, so "2b7e" gives 0x2b and 0x7e; a single digit left at the end is
// dropped.
Bytes FromHex(std::string_view hex) {
  Bytes out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  }
  return out;
}

// Gives 1, 8, 15 and so on modulo 256. The pattern repeats only after 256 bytes, so shifted or cut
// data does not compare equal to the original.
Bytes Sequence(std::size_t n) {
  Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(i * 7 + 1);
  return b;
}

// Members are built from top to bottom and destroyed in reverse, so the loop outlives the locator
// scope, and both outlive the folder.
class CryptoServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The data path is set before the test body asks for its first service.
    engine::Application::Instance().SetPersistentDataPath(dir.path());
  }
  // Looks the service up on each call instead of keeping a reference, because a test may replace
  // it in the locator.
  CryptoService& Crypto() { return *ServiceLocator::Get<CryptoService>(); }

  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services_;
  engine::apptest::TempDir dir;
};

TEST_F(CryptoServiceTest, OutputLengthFollowsThePaddedInputAndEveryLengthRoundTrips) {
  struct Case {
    std::size_t in;
    std::size_t out;
  };
  // AES-CBC padding adds 1 to 16 bytes. Inputs up to 128 are filled to 128, become 144 and with
  // the 21-byte footer 165. 129 also rounds to 144, while 144 becomes 160 and gives 181, and 1000
  // becomes 1008 and gives 1029.
  const Case cases[] = {{1, 165}, {100, 165}, {127, 165}, {128, 165}, {129, 165}, {144, 181}, {1000, 1029}};
  for (const auto& c : cases) {
    const Bytes plain = Sequence(c.in);
    const Bytes sealed = Crypto().EncryptWithinDevice(plain);
    EXPECT_EQ(sealed.size(), c.out) << c.in;
    EXPECT_EQ(Crypto().DecryptWithinDevice(sealed), plain) << c.in;
  }
}

TEST_F(CryptoServiceTest, SameInputTwiceGivesDifferentOutputsThatBothDecrypt) {
  const Bytes plain = Sequence(10);
  const Bytes a = Crypto().EncryptWithinDevice(plain);
  const Bytes b = Crypto().EncryptWithinDevice(plain);
  // Each call draws a new IV, fillers and random padding, and the new IV changes the key too.
  EXPECT_NE(a, b);
  EXPECT_EQ(Crypto().DecryptWithinDevice(a), plain);
  EXPECT_EQ(Crypto().DecryptWithinDevice(b), plain);
}

TEST_F(CryptoServiceTest, DeviceKeyIsTheFoldedDigestOfIvAndDeviceIdXoredWithTheMask) {
  // A payload laid out by hand with the SP 800-38A F.2.1 key, IV and plaintext; the
  // mask is chosen so that the folded digest XOR mask is that key.
  const Bytes nistKey = FromHex("2b7e151628aed2a6abf7158809cf4f3c");
  const Bytes iv = FromHex("000102030405060708090a0b0c0d0e0f");
  const Bytes plain = FromHex(
      "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
      "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
  const Bytes ciphertext = engine::Crypto::Aes128CbcEncrypt(nistKey, iv, plain);
  // Checks the first block against the published vector, so that a failure further down points to
  // the layout or the key derivation and not to AES.
  ASSERT_EQ(Bytes(ciphertext.begin(), ciphertext.begin() + 16), FromHex("7649abac8119b246cee98e9b12e9197d"));

  const std::string id = engine::DeviceInfo::Instance().deviceUniqueIdentifier();
  Bytes material = iv;
  material.insert(material.end(), id.begin(), id.end());
  const Bytes h = engine::Crypto::Sha256(material);
  Bytes mask(16);
  // Solves key = h[i] ^ h[i + 16] ^ mask[i] for the mask: XOR undoes itself, so the service
  // arrives at the known key.
  for (int i = 0; i < 16; ++i) mask[i] = h[i] ^ h[i + 16] ^ nistKey[i];

  Bytes payload = ciphertext;
  // The filler values are arbitrary, since decryption skips them; only their length of two counts.
  payload.insert(payload.end(), {0xAA, 0xBB});
  payload.insert(payload.end(), iv.begin(), iv.end());
  payload.insert(payload.end(), {0xCC, 0xDD});
  payload.push_back(0);  // padding count 0: all 64 bytes are data
  EXPECT_EQ(Crypto().DecryptWithinDevice(payload, mask), plain);
}

TEST_F(CryptoServiceTest, PaddingCountInTheFooterTrimsShortInputs) {
  // Sealed by hand: 100 data bytes padded to 128, count 28.
  const Bytes data = Sequence(100);
  Bytes padded = data;
  // Any fill value would do in place of 0x55, because the count in the footer alone decides what
  // is cut off.
  padded.resize(128, 0x55);
  const Bytes iv = Sequence(16);
  const std::string id = engine::DeviceInfo::Instance().deviceUniqueIdentifier();
  Bytes material = iv;
  material.insert(material.end(), id.begin(), id.end());
  const Bytes h = engine::Crypto::Sha256(material);
  // Takes the configured mask, which must be set here, as the call below uses the form without a
  // mask argument.
  const Bytes& mask = *ServiceLocator::Get<SecuritySettings>()->DeviceCipherKeyMask;
  Bytes key(16);
  for (int i = 0; i < 16; ++i) key[i] = h[i] ^ h[i + 16] ^ mask[i];
  Bytes payload = engine::Crypto::Aes128CbcEncrypt(key, iv, padded);
  payload.insert(payload.end(), {1, 2});
  payload.insert(payload.end(), iv.begin(), iv.end());
  // Two filler bytes, then the count: 128 - 28 leaves the 100 data bytes.
  payload.insert(payload.end(), {3, 4, 28});
  EXPECT_EQ(Crypto().DecryptWithinDevice(payload), data);
}

TEST_F(CryptoServiceTest, RefusedInputsGiveAnEmptyArray) {
  const Bytes mask15(15, 1);
  const Bytes sealed = Crypto().EncryptWithinDevice(Sequence(4));
  EXPECT_TRUE(Crypto().EncryptWithinDevice(Bytes{}).empty());
  EXPECT_TRUE(Crypto().EncryptWithinDevice(Sequence(4), mask15).empty());
  EXPECT_TRUE(Crypto().DecryptWithinDevice(sealed, mask15).empty());
  // 21 bytes is exactly the footer, the longest input refused for its length alone; the next line
  // does the same with a real footer.
  EXPECT_TRUE(Crypto().DecryptWithinDevice(Bytes(21, 7)).empty());
  EXPECT_TRUE(Crypto().DecryptWithinDevice(Bytes(sealed.end() - 21, sealed.end())).empty());
  EXPECT_TRUE(Crypto().DecryptWithinDevice(Bytes(40, 7)).empty());  // not whole blocks

  // Comes last because the checks above need the configured mask. The payload sealed earlier shows
  // that decryption then stops for want of a mask, not because of bad data.
  ServiceLocator::Get<SecuritySettings>()->DeviceCipherKeyMask.reset();
  EXPECT_TRUE(Crypto().EncryptWithinDevice(Sequence(4)).empty());
  EXPECT_TRUE(Crypto().DecryptWithinDevice(sealed).empty());
}

TEST_F(CryptoServiceTest, ChangedIvBreaksDecryptionWhileChangedFillersDoNot) {
  const Bytes plain = Sequence(50);
  const Bytes sealed = Crypto().EncryptWithinDevice(plain);
  // 50 bytes seal to 165, so the footer starts at 144: fillers at 144, 145, 162 and 163, the IV
  // from 146 to 161. The count at 164 is not touched.
  const std::size_t footer = sealed.size() - 21;
  for (std::size_t at : {footer, footer + 1, footer + 18, footer + 19}) {
    Bytes changed = sealed;
    changed[at] ^= 0x5A;
    EXPECT_EQ(Crypto().DecryptWithinDevice(changed), plain) << "filler at " << at;
  }
  for (std::size_t at = footer + 2; at < footer + 18; ++at) {
    Bytes changed = sealed;
    changed[at] ^= 0x01;
    // The IV feeds the key derivation, so one changed bit gives another key for every block. The
    // result may be empty or wrong bytes, hence a test for inequality only.
    EXPECT_NE(Crypto().DecryptWithinDevice(changed), plain) << "IV at " << at;
  }
}

TEST_F(CryptoServiceTest, DataSealedOnOneDeviceDoesNotOpenOnAnother) {
  const Bytes plain = Sequence(16);
  const Bytes sealed = Crypto().EncryptWithinDevice(plain);
  {
    // The second loop and data folder play the other device for this block. They go at its end,
    // and the last check expects the first device's key to work again.
    engine::testing::TestLoop otherDevice;
    engine::apptest::TempDir otherDir;
    engine::Application::Instance().SetPersistentDataPath(otherDir.path());
    EXPECT_NE(Crypto().DecryptWithinDevice(sealed), plain);
  }
  EXPECT_EQ(Crypto().DecryptWithinDevice(sealed), plain);
}

TEST_F(CryptoServiceTest, TheDeviceIdIsTheDeviceServicesUuid) {
  auto useDevice = [](std::string uuid) {
    auto fake = std::make_unique<DeviceServiceImplFake>();
    fake->uuid = std::move(uuid);
    // The device service goes in first, so that the cipher created next is given this one.
    ServiceLocator::Add<DeviceService>(new DeviceService(std::move(fake)));
    // The cipher holds the device it was made with: a new device, a new cipher.
    ServiceLocator::Add<CryptoService>(ServiceLocator::CreateService<CryptoService>());
  };
  const Bytes plain = Sequence(16);
  useDevice("device-a");
  const Bytes sealed = Crypto().EncryptWithinDevice(plain);
  useDevice("device-b");
  EXPECT_NE(Crypto().DecryptWithinDevice(sealed), plain);
  // A new cipher with the earlier id opens the old payload: the key depends only on the IV, the id
  // and the mask, and on no state of the service.
  useDevice("device-a");
  EXPECT_EQ(Crypto().DecryptWithinDevice(sealed), plain);

  useDevice("");
  EXPECT_TRUE(Crypto().EncryptWithinDevice(plain).empty()) << "no id, no device key";
  EXPECT_TRUE(Crypto().DecryptWithinDevice(sealed).empty());
}

/* HYBRID */

class HybridCipherTest : public CryptoServiceTest {
 protected:
  // One maker serves the whole suite, so the key pair is the same in each of its tests.
  static void SetUpTestSuite() { maker = std::make_unique<testing::HybridPayloadMaker>(); }
  static void TearDownTestSuite() { maker.reset(); }
  void SetUp() override {
    // The base set-up runs first, so the data path is in place before the settings service is
    // asked for.
    CryptoServiceTest::SetUp();
    ServiceLocator::Get<SecuritySettings>()->RSAPublicKeys = std::map<std::string, std::string>{{"key_0", maker->PublicPem()}};
    ServiceLocator::Get<SecuritySettings>()->DefaultRSAKeyName = "key_0";
    ServiceLocator::Get<SecuritySettings>()->HybridCipherIV = iv;
  }
  static inline std::unique_ptr<testing::HybridPayloadMaker> maker;
  const Bytes aesKey = FromHex("00112233445566778899aabbccddeeff");
  const Bytes iv = FromHex("0f0e0d0c0b0a09080706050403020100");
  // 300 is no multiple of 16, so the body also carries cipher padding and is 304 bytes long.
  const Bytes plain = Sequence(300);
};

TEST_F(HybridCipherTest, OpensAPayloadMadeByOpensslWithTheDefaultKeyAndIv) {
  const Bytes payload = maker->Make(plain, aesKey, iv);
  EXPECT_EQ(Crypto().DecryptHybridCipher(payload), plain);
  // Naming the key and the IV must give the same result as leaving both to the settings.
  EXPECT_EQ(Crypto().DecryptHybridCipher(payload, "key_0", iv), plain);
}

TEST_F(HybridCipherTest, CallersIvAndKeyNameOverrideTheConfiguredOnes) {
  const Bytes otherIv(16, 0x42);
  const Bytes payload = maker->Make(plain, aesKey, otherIv);
  // In CBC a wrong IV garbles only the first block. The padding still checks, so the result is 300
  // bytes that differ and not an empty array.
  EXPECT_NE(Crypto().DecryptHybridCipher(payload), plain);
  EXPECT_EQ(Crypto().DecryptHybridCipher(payload, "", otherIv), plain);

  // The same public key under a second name shows that the lookup goes by name.
  Crypto().RegisterRSAPublicPem("second", maker->PublicPem());
  EXPECT_EQ(Crypto().DecryptHybridCipher(payload, "second", otherIv), plain);
}

TEST_F(HybridCipherTest, FailuresGiveAnEmptyArray) {
  const Bytes payload = maker->Make(plain, aesKey, iv);
  Bytes badBlock = payload;
  // The RSA block is at the end, so this bit belongs to it and not to the body.
  badBlock.back() ^= 0x01;
  Bytes badBody = payload;
  badBody[payload.size() - 257] ^= 0x01;  // last body byte: the padding no longer checks
  // The RSA block opens normally here and yields 8 bytes; the failure comes only when AES is given
  // that key.
  const Bytes shortKey = maker->Make(plain, Bytes(aesKey.begin(), aesKey.begin() + 8), iv);

  struct Case {
    const char* what;
    Bytes data;
    std::string keyName;
  };
  const Case cases[] = {
      {"unknown key name", payload, "nobody"},
      {"only the RSA block", Bytes(payload.end() - 256, payload.end()), ""},
      {"shorter than the block", Bytes(100, 1), ""},
      {"RSA block that does not open", badBlock, ""},
      {"body with bad padding", badBody, ""},
      {"AES key of the wrong length", shortKey, ""},
  };
  for (const auto& c : cases) EXPECT_TRUE(Crypto().DecryptHybridCipher(c.data, c.keyName).empty()) << c.what;

  // The cases above have already loaded the configured keys, and loading happens once, so this
  // replacement under the same name is not overwritten by the next call.
  Crypto().RegisterRSAPublicPem("key_0", maker->OtherPublicPem());
  EXPECT_TRUE(Crypto().DecryptHybridCipher(payload).empty()) << "block of another key pair";
}

TEST_F(HybridCipherTest, KeysLoadOnceConfiguredAndABadPemIsAnError) {
  // Removed before the first decryption, so no key has loaded yet. The failed attempt must not
  // count as loading, or the key map set afterwards would go unread.
  ServiceLocator::Get<SecuritySettings>()->RSAPublicKeys.reset();
  const Bytes payload = maker->Make(plain, aesKey, iv);
  EXPECT_TRUE(Crypto().DecryptHybridCipher(payload).empty());
  ServiceLocator::Get<SecuritySettings>()->RSAPublicKeys = std::map<std::string, std::string>{{"key_0", maker->PublicPem()}};
  EXPECT_EQ(Crypto().DecryptHybridCipher(payload), plain);

  // Registration lets the parse error through to its caller, whereas decryption turns a failure to
  // open into an empty array.
  EXPECT_THROW(Crypto().RegisterRSAPublicPem("broken", "-----BEGIN PUBLIC KEY-----\nAAAA\n-----END PUBLIC KEY-----\n"),
               engine::CryptographicException);
}

}  // namespace
}  // namespace hv
