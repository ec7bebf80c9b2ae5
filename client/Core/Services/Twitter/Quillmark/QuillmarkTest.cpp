/*
 * Checks the client library and the app's message and record readers against literal expected
 * values, without sending a request. The signing tests feed fixed timestamps and nonces, so a
 * header, its base string and its HMAC can be compared character by character. The error and
 * record tests hand JSON or HTML bodies straight to the parsers, and the exchanges that would
 * deliver them are not run. Each test builds its own objects, so the tests share no state and can
 * run in any order.
 */
#include "Core/Services/Twitter/Quillmark/QuillmarkCore.h"
#include "Core/Services/Twitter/Quillmark/QuillmarkV2.h"
#include "Core/Services/Twitter/TweetMessage.h"
#include "Core/Services/Twitter/TwitterRecords.h"

#include "engine/Data/Base64.h"
#include "engine/Data/Crypto.h"

#include <gtest/gtest.h>

namespace hv {
namespace {

using namespace Quillmark;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// Keeps the order and any repeated names of the pairs. The values are strings, so each becomes a
// text parameter and none a bytes one.
Params Form(const Pairs& pairs) {
  Params params;
  for (const auto& [k, v] : pairs) params.emplace_back(k, v);
  return params;
}

// Returns the quoted value as it stands in the header, still percent-encoded. Searching for the
// name together with =" keeps "oauth_signature" from matching "oauth_signature_method"; the 2
// skips those two characters. The name must be present, because npos would wrap in the addition
// and yield unrelated text.
std::string Member(const std::string& header, const std::string& name) {
  const std::size_t at = header.find(name + "=\"");
  const std::size_t start = at + name.size() + 2;
  return header.substr(start, header.find('"', start) - start);
}

TEST(QuillmarkSigning, TheRfcAndPublishedExamplesSignAsPublished) {
  // RFC 5849 section 1.2.
  auto photos = Tokens::Create("dpf43f3p2l4k3l03", "kd94hf93k423kf44", "nnpp935s01sl7vtp", "pfkkdhi9sl3r4s00");
  // Null parameters mean no body pairs, yet file and size from the URL's query still enter the
  // signature.
  const std::string header = photos->CreateAuthorizationHeader(
      MethodType::Get, "http://photos.example.net/photos?file=vacation.jpg&size=original", nullptr, "1191242096",
      "kllo9940pd9333jh");
  // The header carries the Base64 signature percent-encoded, so "+", "/" and "=" appear as %2B,
  // %2F and %3D. The expected value has to pass through the same encoding before the two can
  // match.
  EXPECT_EQ(Member(header, "oauth_signature"), UrlEncode("tR3+Ty81lMeYAr/Fid0kMTYa/WM="));
  // The signature comes last because it is computed over the parameters before it.
  EXPECT_TRUE(header.starts_with("OAuth oauth_consumer_key=\"dpf43f3p2l4k3l03\",oauth_signature_method=\"HMAC-SHA1\","
                                 "oauth_timestamp=\"1191242096\",oauth_nonce=\"kllo9940pd9333jh\",oauth_version=\"1.0\","
                                 "oauth_token=\"nnpp935s01sl7vtp\",oauth_signature="))
      << header;

  // The service's published signing example: a form POST whose body pairs are signed.
  auto update = Tokens::Create("xvz1evFS4wEEPTGEFPHBog", "kAcSOqF21Fu85e7zjz7ZN2U4ZRhfV3WpwPAoE3Z7kBw",
                               "370773112-GmHxMAgYyLbNEtIKZeRNFsMKPR9EyMZeS9weJAEb",
                               "LswwdoUaIvS8ltyTt5jkRh4J50vUPVVHtR2YPi5kE");
  // The status is given raw. Encoding it here would have it encoded once too often in the base
  // string and change the signature.
  const Params body = Form({{"status", "Hello Ladies + Gentlemen, a signed OAuth request!"}});
  const std::string signedUpdate =
      update->CreateAuthorizationHeader(MethodType::Post, "https://api.twitter.com/1.1/statuses/update.json?include_entities=true",
                                        &body, "1318622958", "kYjzVBB8Y0ZFabxSWbWovY3uYSQ2pTgmZeNu2VS4cg");
  EXPECT_EQ(Member(signedUpdate, "oauth_signature"), UrlEncode("hCtSmYh+iHYCEqBWrE7C7hYmtUk="));
}

TEST(QuillmarkSigning, TheBaseStringOfRfc5849Section341) {
  // The pairs are unsorted and not encoded, and a3 also occurs in the URL, so the call has to
  // decode the query, merge, encode and sort.
  const Pairs prm = {{"c2", ""},
                     {"a3", "2 q"},
                     {"oauth_consumer_key", "9djdj82h48djs9d2"},
                     {"oauth_token", "kkg2d1bg8f75shh5"},
                     {"oauth_signature_method", "HMAC-SHA1"},
                     {"oauth_timestamp", "137131201"},
                     {"oauth_nonce", "7d8f3e4a"}};
  // Pairs sort by encoded name, then encoded value: "c%40" precedes "c2" because "%" is below "2",
  // though a raw "@" would sort after it, and a3=2%20q precedes a3=a. The joined list is then
  // encoded once more. For b5, the query's %3D%253D decodes to "=%3D", encodes back to %3D%253D
  // and ends as %253D%25253D.
  EXPECT_EQ(SignatureBaseString(MethodType::Post, "http://example.com/request?b5=%3D%253D&a3=a&c%40=&a2=r%20b", prm),
            "POST&http%3A%2F%2Fexample.com%2Frequest&a2%3Dr%2520b%26a3%3D2%2520q%26a3%3Da%26b5%3D%253D%25253D%26c%2540%"
            "3D%26c2%3D%26oauth_consumer_key%3D9djdj82h48djs9d2%26oauth_nonce%3D7d8f3e4a%26oauth_signature_method%3DHMAC-"
            "SHA1%26oauth_timestamp%3D137131201%26oauth_token%3Dkkg2d1bg8f75shh5");
}

TEST(QuillmarkSigning, EncodingAndAddressNormalisation) {
  // A space must become %20, not "+", and "*" is escaped while "~" stays. The two UTF-8 bytes of
  // an accented letter get one escape each.
  const std::vector<std::pair<std::string, std::string>> encodings = {
      {" ", "%20"}, {"~", "~"}, {"*", "%2A"}, {"\xC3\xA9", "%C3%A9"}, {"", ""}, {"a+b/c", "a%2Bb%2Fc"}};
  for (const auto& [text, encoded] : encodings) EXPECT_EQ(UrlEncode(text), encoded) << text;
  // Scheme and host are lowercased, a default port, the query and the fragment go, and an empty
  // path becomes "/". Port 8080 is not the default for http, so it stays.
  const std::vector<std::pair<std::string, std::string>> addresses = {
      {"HTTP://Example.COM:80/a?x=1#f", "http://example.com/a"},
      {"https://example.com:443", "https://example.com/"},
      {"http://127.0.0.1:8080/twitter/api/1.1/x.json", "http://127.0.0.1:8080/twitter/api/1.1/x.json"}};
  for (const auto& [url, base] : addresses) EXPECT_EQ(NormalizedBaseUrl(url), base) << url;
}

TEST(QuillmarkSigning, AConsumerOnlyRequestSignsWithAKeyEndingInAmpersandAndSendsNoToken) {
  // The HMAC key is the consumer secret, "&" and the token secret. With no token secret the "&"
  // remains, giving "cs&"; a key of "cs" alone would produce a different signature.
  const std::string base = SignatureBaseString(MethodType::Post, "http://h/p", {{"a", "1"}});
  EXPECT_EQ(GenerateSignature("cs", "", MethodType::Post, "http://h/p", {{"a", "1"}}),
            engine::Base64::Encode(engine::Crypto::HmacSha1(engine::AsBytes("cs&"), engine::AsBytes(base))));
  auto consumer = Tokens::Create("ck", "cs", "", "");
  const Params params = Form({{"a", "1"}});
  EXPECT_EQ(consumer->CreateAuthorizationHeader(MethodType::Post, "http://h/p", &params).find("oauth_token="),
            std::string::npos);
}

TEST(QuillmarkPkce, TheS256ChallengeOfRfc7636AppendixB) {
  // The challenge is the SHA-256 of the verifier in unpadded base64url, so its 32 bytes always
  // give 43 characters.
  EXPECT_EQ(V2::CodeChallengeOf("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"),
            "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
  // Two sessions built from equal arguments must still differ, since state and verifier are made
  // afresh for each.
  V2::OAuth2Session a("https://site.test", "https://api.test"), b("https://site.test", "https://api.test");
  EXPECT_NE(a.State(), b.State());
  EXPECT_NE(a.CodeVerifier(), b.CodeVerifier());
  // RFC 7636 allows a verifier of 43 to 128 characters.
  EXPECT_GE(a.CodeVerifier().size(), 43u);
  EXPECT_LE(a.CodeVerifier().size(), 128u);
  EXPECT_EQ(a.CodeChallenge(), V2::CodeChallengeOf(a.CodeVerifier()));
  a.ClientId = "client";
  // The scopes appear in the address in the order given here, joined by "+".
  a.Scopes = {V2::Scope::UsersRead, V2::Scope::TweetRead, V2::Scope::TweetWrite};
  const std::string uri = a.AuthorizeUri();
  EXPECT_TRUE(uri.starts_with("https://site.test/i/oauth2/authorize?response_type=code&client_id=client&redirect_uri=oob"
                              "&scope=users.read+tweet.read+tweet.write&state="))
      << uri;
  EXPECT_NE(uri.find("&code_challenge=" + a.CodeChallenge() + "&code_challenge_method=S256"), std::string::npos);
  EXPECT_EQ(V2::ToQueryString(V2::FieldSet::User, V2::UserFields::ProfileImageUrl), "profile_image_url");
  EXPECT_EQ(V2::ToQueryString(V2::FieldSet::User, 0), "");
  // A find result of 0 means the text starts with these two names, which also fixes their order.
  EXPECT_EQ(V2::ToQueryString(V2::FieldSet::User, V2::UserFields::All).find("created_at,description"), 0u);
}

TEST(QuillmarkErrors, EveryBodyFormReadsAsItsEntries) {
  struct Case {
    std::string body;
    std::vector<std::string> messages;
    ErrorVersion version;
    std::int32_t code;
  };
  // The forms compete, so the choice matters. A body with title, detail and type reads as one V2
  // entry even though it also has an errors array, while a title without a detail falls back to
  // the whole body as text. In the raw literal, \\n is JSON for a backslash followed by "n", and
  // the text is split at that two-character sequence. An empty errors array gives no entries at
  // all.
  const std::vector<Case> cases = {
      {R"({"errors":[{"code":89,"message":"Invalid or expired token."}]})", {"Invalid or expired token."}, ErrorVersion::V1, 89},
      {R"({"errors":[{"message":"x"}],"title":"Unauthorized","detail":"No","type":"about:blank"})",
       {"Unauthorized: No (about:blank)"}, ErrorVersion::V2, 0},
      {R"({"error":"first\\nsecond"})", {"first", "second"}, ErrorVersion::Unknown, 0},
      {R"({"error":"one line"})", {"one line"}, ErrorVersion::Unknown, 0},
      {"<html><h1>Bad Gateway</h1></html>", {"Bad Gateway"}, ErrorVersion::Unknown, 0},
      {"Reason:\n<pre> over capacity</pre>", {"over capacity"}, ErrorVersion::Unknown, 0},
      {"plain text", {"plain text"}, ErrorVersion::Unknown, 0},
      {R"({"title":"Unauthorized","status":401})", {R"({"title":"Unauthorized","status":401})"}, ErrorVersion::Unknown, 0},
      {R"({"errors":[]})", {}, ErrorVersion::Unknown, 0},
  };
  for (const Case& c : cases) {
    const std::vector<Error> errors = TwitterException::ParseErrors(c.body);
    // Stops the test on a count mismatch, since the loop below indexes messages by the position in
    // errors.
    ASSERT_EQ(errors.size(), c.messages.size()) << c.body;
    for (std::size_t i = 0; i < errors.size(); ++i) {
      EXPECT_EQ(errors[i].Message(), c.messages[i]) << c.body;
      EXPECT_EQ(errors[i].Version, c.version) << c.body;
      EXPECT_EQ(errors[i].Code, c.code) << c.body;
    }
  }
  // With no entries the message is empty; neither the status nor the address is put in its place.
  const TwitterException empty(401, "u", {}, std::nullopt, "{}");
  EXPECT_STREQ(empty.what(), "");
}

TEST(QuillmarkErrors, RateLimitNeedsAllThreeHeadersInAnyCase) {
  AsyncResponse r;
  r.Headers = {{"X-Rate-Limit-Limit", "900"}, {"x-rate-limit-REMAINING", "899"}};
  EXPECT_FALSE(ReadRateLimit(r));
  // A reset of 0 is a value like any other: the header's presence counts, not its size.
  r.Headers.emplace_back("x-rate-limit-reset", "0");
  const auto limit = ReadRateLimit(r);
  ASSERT_TRUE(limit);
  EXPECT_EQ(limit->Limit, 900);
  EXPECT_EQ(limit->Remaining, 899);
  EXPECT_EQ(limit->Reset, 0);
  // Entry 0 is the limit header. All three are present now, so the bad number throws instead of
  // reading as no limit.
  r.Headers[0].second = "many";
  EXPECT_THROW(ReadRateLimit(r), engine::FormatException);
}

TEST(QuillmarkOptions, TimeoutsTakeMinusOneOrPositiveValuesOnly) {
  ConnectionOptions options;
  options.SetTimeout(-1);
  EXPECT_EQ(options.Timeout(), -1);
  // A refused value must leave the earlier setting in force, hence the second check that -1 is
  // still there.
  for (int bad : {0, -2}) {
    EXPECT_THROW(options.SetTimeout(bad), engine::ArgumentOutOfRangeException);
    EXPECT_EQ(options.Timeout(), -1);
  }
  EXPECT_EQ(FormatDouble(0.5), "0.5");
  EXPECT_EQ(FormatDouble(10), "10.0");
  EXPECT_EQ(JoinIds({1, 2, 3}), "1,2,3");
  EXPECT_EQ(FormatBool(true), "True");
}

TEST(QuillmarkTokenAnswers, FormAnswersKeepPiecesWithEqualsAndRefuseRepeats) {
  // Four pieces give three pairs, because "junk" has no "=" and is skipped.
  const auto pairs = OAuth::ParseFormAnswer("oauth_token=a%2Fb&oauth_token_secret=s&oauth_callback_confirmed=true&junk");
  ASSERT_EQ(pairs.size(), 3u);
  EXPECT_EQ(pairs[0].second, "a%2Fb");
  EXPECT_THROW(OAuth::ParseFormAnswer("a=1&a=2"), engine::FormatException);
  OAuth::OAuthSession session;
  // The token is kept encoded as received and goes into the address unchanged; encoding it again
  // would give a%252Fb. The trailing "/" of ApiUrl must not double either.
  session.RequestToken = "a%2Fb";
  session.Options = std::make_shared<ConnectionOptions>();
  session.Options->ApiUrl = "http://h/";
  EXPECT_EQ(session.AuthorizeUri(), "http://h/oauth/authorize?oauth_token=a%2Fb");
}

TEST(QuillmarkRedaction, SecretsLeaveLogTextsAsStars) {
  // Covers the quoted header form, the name=value form and the bearer form in one text. Redaction
  // of code has to end at "&", so that state stays readable.
  const std::string text = Redact(
      "Authorization: OAuth oauth_token=\"T0K\",oauth_signature=\"S1G\" and code=C0DE&state=s access_token=X9Z Bearer B8B");
  for (const char* secret : {"T0K", "S1G", "C0DE", "X9Z", "B8B"}) EXPECT_EQ(text.find(secret), std::string::npos) << text;
  EXPECT_NE(text.find("state=s"), std::string::npos);
}

/* MESSAGES AND RECORDS */

TEST(TweetMessageTest, StatusTextAndMediaRules) {
  // The empty tag is skipped and leaves no lone "#". Each added part brings its own leading space,
  // so an empty message yields a status that starts with one.
  auto tags = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"a", "", "b"});
  EXPECT_EQ(TweetMessage::CreateTweetMessage("Hello", tags, "x", "acct").ToStatus(), "Hello x #a #b via @acct");
  EXPECT_EQ(TweetMessage::CreateTweetMessage("", tags).ToStatus(), " #a #b");

  auto six = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"1", "2", "3", "4", "5", "6"});
  // Cuts the shared list in place to four, so six holds "1" to "4" from here on.
  const TweetMessage images = TweetMessage::CreateImagesTweetMessage("m", six);
  EXPECT_EQ(six->size(), 4u);  // the caller's list is cut too
  EXPECT_TRUE(TwitterMediaUploader::ShouldUploadMedia(images));

  // A video path that is present, even an empty one, displaces the image list.
  const TweetMessage video("m", nullptr, std::nullopt, std::nullopt, std::string(), six, nullptr);
  EXPECT_EQ(video.imageFilePaths, nullptr);
  EXPECT_FALSE(TwitterMediaUploader::ShouldUploadMedia(video));  // an empty video path uploads nothing

  // An empty image list counts as none: the message posts as text.
  const TweetMessage empty = TweetMessage::CreateImagesTweetMessage("m", std::make_shared<std::vector<Quillmark::Bytes>>());
  EXPECT_FALSE(TwitterMediaUploader::ShouldUploadMedia(empty));

  // Equal texts with distinct lists are distinct messages; the same lists are equal.
  const TweetMessage copy = images;
  EXPECT_EQ(copy, images);
  EXPECT_FALSE(TweetMessage::CreateImagesTweetMessage("m", std::make_shared<std::vector<std::string>>(*six)) == images);
}

TEST(TwitterRecordsTest, AnswersReadIntoTheAppsRecords) {
  const TwitterUser v1 = TwitterRecords::UserFromV1(
      R"({"id_str":"12","name":"N","screen_name":"sn","profile_image_url_https":"https://i.test/a%20b_normal.png"})");
  EXPECT_EQ(v1.id, "12");
  EXPECT_EQ(v1.screenName, "sn");
  EXPECT_EQ(v1.profileImageUrlHttps, "https://i.test/a b_normal.png");  // URL-decoded

  const TwitterUser v2 = TwitterRecords::UserFromV2(R"({"data":{"id":"7","name":"N","username":"u"}})");
  EXPECT_EQ(v2.screenName, "u");
  EXPECT_TRUE(v2.profileImageUrlHttps.empty());
  // Form-style decoding applies: %2B becomes "+" while a bare "+" becomes a space, so x%2By+z
  // reads as "x+y z".
  const TwitterUser v2Image = TwitterRecords::UserFromV2(
      R"({"data":{"id":"7","name":"N","username":"u","profile_image_url":"https://i.test/x%2By+z_normal.png"}})");
  EXPECT_EQ(v2Image.profileImageUrlHttps, "https://i.test/x+y z_normal.png");
  // %0d%0a decodes to a line break, and an address containing one is dropped whole, leaving the
  // field empty.
  EXPECT_TRUE(TwitterRecords::UserFromV1(R"({"profile_image_url_https":"https://i.test/a%0d%0aHost:x"})")
                  .profileImageUrlHttps.empty());
  EXPECT_FALSE(v2.error);

  // A problem object is returned as a record with error set and the user fields empty; only text
  // that is not JSON throws.
  const TwitterUser problem =
      TwitterRecords::UserFromV2(R"({"title":"Unauthorized","type":"about:blank","status":401,"detail":"D"})");
  ASSERT_TRUE(problem.error);
  EXPECT_EQ(problem.error->status, 401);
  EXPECT_TRUE(problem.screenName.empty());
  EXPECT_THROW(TwitterRecords::UserFromV2("not json"), engine::FormatException);

  const TwitterFollow follow = TwitterRecords::FollowFromV2(R"({"data":{"following":true}})");
  EXPECT_TRUE(follow.following);
  EXPECT_FALSE(follow.pendingFollow);
  // Unlike the user reader, this one throws when the answer has no data member.
  EXPECT_THROW(TwitterRecords::FollowFromV2(R"({"errors":[]})"), engine::FormatException);

  // Only a JSON number counts as an id; the same digits in quotes give 0.
  EXPECT_EQ(TwitterRecords::MediaIdFrom(R"({"media_id":"12"})"), 0);
  // This id is above 2^53, so reading it through a double would lose the final 1.
  EXPECT_EQ(TwitterRecords::MediaIdFrom(R"({"media_id":1710000000000000001})"), 1710000000000000001);
  EXPECT_TRUE(TwitterRecords::RelationshipFrom(R"({"relationship":{"source":{"following":true}}})").sourceFollowingTarget);
}

}  // namespace
}  // namespace hv
