// The Twitter client: signing requests (OAuth 1.0a, HMAC-SHA1) beside the bare OpenSSL
// work every signature needs (a random nonce, the HMAC of a base string of the same
// length, its Base64), and a 6 MB media upload
// in segments (INIT, two APPENDs, FINALIZE, every request signed and verified) against
// the in-process development server over loopback, beside a bare libcurl POST of the
// same bytes to the same server.

#include "Core/Services/Twitter/Quillmark/QuillmarkCore.h"
#include "Core/Services/Twitter/Quillmark/QuillmarkV1.h"

#include "devserver/DevServer.h"
#include "engine/Core/Testing.h"

#include "BenchLoop.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <sstream>
#include <string>

namespace {

using namespace hv::Quillmark;

constexpr std::size_t kMediaBytes = 6'000'000;

void BM_SignRequests(benchmark::State& state) {
  // Values of the right lengths; signing does not look at them.
  auto tokens = Tokens::Create(std::string(25, 'k'), std::string(50, 's'), "1001-" + std::string(32, 'a'),
                               std::string(40, 't'));
  const Params body = {{"status", "Look at this screenshot #shot"}, {"media_ids", "1710000000000000001"}};
  for (auto _ : state) {
    for (int i = 0; i < 10'000; ++i) {
      benchmark::DoNotOptimize(
          tokens->CreateAuthorizationHeader(MethodType::Post, "http://127.0.0.1:8080/twitter/api/1.1/statuses/update.json", &body));
    }
  }
  state.SetItemsProcessed(state.iterations() * 10'000);
}
BENCHMARK(BM_SignRequests)->Unit(benchmark::kMillisecond);

// The anchor: what a signature costs in OpenSSL alone, for the base string the request
// above signs (its length measured from the client's own base string).
void BM_BareHmacSha1Signatures(benchmark::State& state) {
  const std::string key = std::string(50, 's') + "&" + std::string(40, 't');
  const std::string base(
      SignatureBaseString(MethodType::Post, "http://127.0.0.1:8080/twitter/api/1.1/statuses/update.json",
                          {{"oauth_consumer_key", std::string(25, 'k')}, {"oauth_signature_method", "HMAC-SHA1"},
                           {"oauth_timestamp", "1767225600"}, {"oauth_nonce", "7FA3C2D1"}, {"oauth_version", "1.0"},
                           {"oauth_token", "1001-" + std::string(32, 'a')},
                           {"status", "Look at this screenshot #shot"}, {"media_ids", "1710000000000000001"}})
          .size(),
      'x');
  unsigned char nonce[4], digest[EVP_MAX_MD_SIZE], text[64];
  unsigned int length = 0;
  for (auto _ : state) {
    for (int i = 0; i < 10'000; ++i) {
      RAND_bytes(nonce, sizeof nonce);
      HMAC(EVP_sha1(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(base.data()),
           base.size(), digest, &length);
      benchmark::DoNotOptimize(EVP_EncodeBlock(text, digest, static_cast<int>(length)));
    }
  }
  state.SetItemsProcessed(state.iterations() * 10'000);
}
BENCHMARK(BM_BareHmacSha1Signatures)->Unit(benchmark::kMillisecond);

// A server with a signed-in user, made once.
struct Server {
  std::filesystem::path root = std::filesystem::temp_directory_path() / ("hv-twitter-bench-" + std::to_string(::getpid()));
  std::unique_ptr<hv::devserver::DevServer> server;
  std::shared_ptr<Tokens> tokens;
  engine::testing::TestLoop loop;

  Server() {
    std::filesystem::create_directories(root / "content");
    server = std::make_unique<hv::devserver::DevServer>(
        hv::devserver::DevServerOptions{.port = 0, .contentDirectory = root / "content", .dataDirectory = root / "data"});
    server->Start();
    const hv::devserver::TwitterPeer::App app = server->Twitter().Credentials();  // made up by the server
    auto options = std::make_shared<ConnectionOptions>();
    options->ApiUrl = server->BaseUrl() + "/twitter/api";
    options->UploadUrl = server->BaseUrl() + "/twitter/upload";
    auto requesting = OAuth::AuthorizeAsync(app.consumerKey, app.consumerSecret, "http://127.0.0.1:9/callback", options, {});
    if (!bench::RunToEnd(loop, requesting)) throw std::runtime_error("no request token");
    const OAuth::OAuthSession session = requesting.Result();
    // The approval as a browser makes it, without following the redirect.
    const std::string approve =
        server->BaseUrl() + "/twitter/api/oauth/authorize/approve?oauth_token=" + UrlEncode(session.RequestToken);
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, approve.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, +[](char*, size_t s, size_t n, void*) { return s * n; });
    curl_easy_perform(curl);
    char* location = nullptr;
    curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location);
    std::smatch verifier;
    const std::string redirect = location ? location : "";
    curl_easy_cleanup(curl);
    if (!std::regex_search(redirect, verifier, std::regex("oauth_verifier=([^&]+)"))) throw std::runtime_error("no verifier");
    auto exchanging = OAuth::GetTokensAsync(session, verifier[1].str(), {});
    if (!bench::RunToEnd(loop, exchanging)) throw std::runtime_error("no access token");
    tokens = exchanging.Result();
  }
  ~Server() {
    server->Stop();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
};

Server& TheServer() {
  static Server server;
  return server;
}

void BM_ChunkedUpload6MB(benchmark::State& state) {
  Server& s = TheServer();
  const std::string media(kMediaBytes, 'm');
  for (auto _ : state) {
    auto uploading = V1::Media::UploadChunkedAsync(s.tokens, std::make_shared<std::istringstream>(media),
                                                   static_cast<std::int64_t>(media.size()), V1::UploadMediaType::Image,
                                                   std::string("tweet_image"), {}, {});
    if (!bench::RunToEnd(s.loop, uploading)) state.SkipWithError("the upload failed");
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kMediaBytes));
}
BENCHMARK(BM_ChunkedUpload6MB)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same bytes in one multipart POST by libcurl alone (unsigned: the server reads the
// body and refuses it), the transfer without the protocol around it.
void BM_BareCurlUpload6MB(benchmark::State& state) {
  Server& s = TheServer();
  const std::string media(kMediaBytes, 'm');
  const std::string url = s.server->BaseUrl() + "/twitter/upload/1.1/media/upload.json";
  for (auto _ : state) {
    CURL* curl = curl_easy_init();
    curl_mime* mime = curl_mime_init(curl);
    curl_mimepart* part = curl_mime_addpart(mime);
    curl_mime_name(part, "media");
    curl_mime_data(part, media.data(), media.size());
    curl_mime_filename(part, "file");
    curl_slist* headers = curl_slist_append(nullptr, "Expect:");
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, +[](char*, size_t sz, size_t n, void*) { return sz * n; });
    if (curl_easy_perform(curl) != CURLE_OK) state.SkipWithError("the transfer failed");
    curl_slist_free_all(headers);
    curl_mime_free(mime);
    curl_easy_cleanup(curl);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kMediaBytes));
}
BENCHMARK(BM_BareCurlUpload6MB)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
