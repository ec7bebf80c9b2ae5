/*
 * Checks the Twitter peer from outside: requests signed here by hand, the file that holds its
 * registration, and the multipart parser. The signing helpers build the OAuth 1.0a base string
 * without calling the peer, so a mistake in the peer's own reading of the rules shows up as a
 * refusal. The signing test keeps its registration in memory, while the tests that touch the disk
 * work in a fresh mkdtemp directory that they remove at the end.
 */
#include "devserver/api/outside/TwitterPeer.h"

#include "engine/Data/Base64.h"
#include "engine/Data/Crypto.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace hv::devserver {
namespace {

namespace fs = std::filesystem;

// Only letters and digits, so RequestToken can put the key into the parameter string and the
// header without encoding it. The fourth member, clientSecret, stays empty.
const TwitterPeer::App kApp{"PeerConsumerKey0000000001", "PeerConsumerSecret00000000000000000000000000000001",
                            "PeerClientId000000000000000000001"};

// Percent-encoding as OAuth 1.0a signs it: letters, digits and - _ . ~ stay, and other bytes
// become % with two uppercase hex digits, so ':' (0x3A) gives %3A. The case matters, as %3a would
// give another signature. The unsigned char keeps bytes above 0x7F valid for isalnum and as
// indexes into kHex.
std::string Encode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// A consumer-only request-token request signed by hand, with the given timestamp.
TwitterRequest RequestToken(long long timestamp, std::string nonce, std::string secret = kApp.consumerSecret) {
  const std::string callback = "http://127.0.0.1:9/callback";
  // The signature needs the parameters sorted by name, so a new one must go in at its place. The
  // nonce is added as it is and must hold unreserved characters only. The callback is encoded here
  // and again with the whole string below, so its ':' ends up as %253A in the base.
  const std::string params = "oauth_callback=" + Encode(callback) + "&oauth_consumer_key=" + kApp.consumerKey +
                             "&oauth_nonce=" + nonce + "&oauth_signature_method=HMAC-SHA1&oauth_timestamp=" +
                             std::to_string(timestamp) + "&oauth_version=1.0";
  // This address must match the host and target set on the request below, or the signature covers
  // another URL.
  const std::string base = "POST&" + Encode("http://127.0.0.1:1/twitter/api/oauth/request_token") + "&" + Encode(params);
  // The key is the consumer secret, '&' and the token secret; no token exists yet, so nothing
  // follows the '&'.
  const std::string signature =
      engine::Base64::Encode(engine::Crypto::HmacSha1(engine::AsBytes(secret + "&"), engine::AsBytes(base)));
  TwitterRequest r;
  r.method = "POST";
  r.target = "/twitter/api/oauth/request_token";
  r.host = "127.0.0.1:1";
  r.contentType = "application/x-www-form-urlencoded";
  // The callback travels in the form body and not in the header, so the signature holds only if
  // the peer counts form fields among the signed parameters.
  r.body = "oauth_callback=" + Encode(callback);
  r.authorization = "OAuth oauth_consumer_key=\"" + kApp.consumerKey +
                    "\",oauth_signature_method=\"HMAC-SHA1\",oauth_timestamp=\"" + std::to_string(timestamp) +
                    "\",oauth_nonce=\"" + nonce + "\",oauth_version=\"1.0\",oauth_signature=\"" + Encode(signature) + "\"";
  return r;
}

// Unix seconds from the system clock, since a steady clock has no relation to the timestamps OAuth
// sends.
long long Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

TEST(TwitterPeerTest, ASignedRequestIsTakenOnceWithinTheTimeWindowAndOnlyWithTheSecret) {
  TwitterPeer peer;
  peer.SetCredentials(kApp);
  const TwitterAnswer first = peer.Handle(RequestToken(Now(), "n1"));
  EXPECT_EQ(first.status, 200) << first.body;
  EXPECT_NE(first.body.find("oauth_callback_confirmed=true"), std::string::npos);
  struct Case {
    TwitterRequest request;
    int code;
  };
  // Needs the accepted request above: "n1" is a repeat only because that one used it. The other
  // two have fresh nonces, so the age and the secret are the only reasons left to refuse them.
  const std::vector<Case> refused = {
      {RequestToken(Now(), "n1"), 32},                      // the same nonce again
      {RequestToken(Now() - 3600, "n2"), 135},              // an hour old
      {RequestToken(Now(), "n3", "another-secret"), 32},    // not our secret
  };
  for (const Case& c : refused) {
    const TwitterAnswer answer = peer.Handle(c.request);
    EXPECT_EQ(answer.status, 401) << answer.body;
    EXPECT_NE(answer.body.find("\"code\":" + std::to_string(c.code)), std::string::npos) << answer.body;
  }
  EXPECT_EQ(peer.RefusedRequests(), 3);
}

TEST(TwitterPeerTest, TheRegistrationIsMadeOnceAndKeptOwnerOnly) {
  std::string pattern = (fs::temp_directory_path() / "hv-twitter-peer-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  // Each TwitterPeer here is a temporary that is gone at the end of its statement, so a later one
  // can know the secret only from the file.
  const TwitterPeer::App made = TwitterPeer(dir).Credentials();
  EXPECT_EQ(made.consumerKey.size(), 25u);
  EXPECT_EQ(made.consumerSecret.size(), 50u);
  EXPECT_EQ(TwitterPeer(dir).Credentials().consumerSecret, made.consumerSecret);
  EXPECT_EQ(fs::status(dir / "twitter-app.conf").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  const std::string config = TwitterPeer(dir).ClientConfig("http://127.0.0.1:5");
  EXPECT_NE(config.find("HV_TWITTER_API_URL=http://127.0.0.1:5/twitter/api\n"), std::string::npos);
  fs::remove_all(dir);
}

TEST(TwitterPeerTest, TheSecretsFileIsOwnerOnlyFromTheStartAndNeverWrittenThroughALink) {
  std::string pattern = (fs::temp_directory_path() / "hv-twitter-secret-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  // With a mask of 0 a file created with the usual 0666 would stay readable to everyone, so the
  // modes below come from WriteOwnerOnly itself. The mask belongs to the whole process and is put
  // back at the end.
  const mode_t oldMask = ::umask(0);  // no help from the process's mask
  // Made afresh, and an older, readable one with the fields missing.
  EXPECT_TRUE(WriteOwnerOnly(dir / "fresh", "HV_TWITTER_API_SECRET=x\n"));
  { std::ofstream(dir / "old") << "readable\n"; }
  fs::permissions(dir / "old", fs::perms::all);
  EXPECT_TRUE(WriteOwnerOnly(dir / "old", "HV_TWITTER_API_SECRET=y\n"));
  for (const char* name : {"fresh", "old"}) {
    EXPECT_EQ(fs::status(dir / name).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write)
        << name;
  }
  // A link planted where the registration goes: the secret goes nowhere else.
  const fs::path data = dir / "data";
  fs::create_directories(data);
  // The link's target does not exist, so a write that followed the link would create it, which the
  // last check would notice.
  fs::create_symlink(dir / "elsewhere", data / "twitter-app.conf");
  const TwitterPeer::App made = TwitterPeer(data).Credentials();
  EXPECT_EQ(made.consumerSecret.size(), 50u) << "the run still has its registration";
  EXPECT_FALSE(fs::exists(dir / "elsewhere"));
  ::umask(oldMask);
  fs::remove_all(dir);
}

TEST(TwitterPeerTest, MultipartBodiesGiveTheirNamedParts) {
  // The media bytes hold a line break and "--b", which begins like a delimiter, so a parser that
  // cut at any "--" line would shorten them to "a".
  const std::string body =
      "--xyz\r\nContent-Disposition: form-data; name=\"media\"; filename=\"file\"\r\n\r\na\r\n--b\r\n"
      "--xyz\r\nContent-Disposition: form-data; name=\"command\"\r\n\r\nAPPEND\r\n--xyz--\r\n";
  const auto parts = ParseMultipart("multipart/form-data; boundary=xyz", body);
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts.at("media"), "a\r\n--b");
  EXPECT_EQ(parts.at("command"), "APPEND");
  EXPECT_TRUE(ParseMultipart("multipart/form-data", body).empty());
}

}  // namespace
}  // namespace hv::devserver
