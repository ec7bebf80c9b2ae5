// The development server's request handling (devserver/): what HttpSession does with
// the bytes of one request, without a socket: Beast's parser as the session sets it
// up, then the piece that decides for the request's route — the API dispatch with
// the account commands registered, or the content file look-up with its Range and
// validator headers. The server must answer every input, and never with a file
// outside its content folder.

#include "FuzzCheck.h"

#include "devserver/api/ApiDispatcher.h"
#include "devserver/api/content/ContentFiles.h"
#include "devserver/api/accounts/GameAccounts.h"
#include "engine/Core/Debug.h"

#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace fs = std::filesystem;
using hv::devserver::ByteRange;
using hv::devserver::ContentFiles;
using hv::devserver::ContentLookup;

constexpr std::string_view kContentPrefix = "/content/";

// A content folder of its own with one file and one sub-folder, removed at exit.
struct ContentFolder {
  ContentFolder() {
    std::string pattern = (fs::temp_directory_path() / "hv-fuzz-XXXXXX").string();
    root = mkdtemp(pattern.data());
    fs::create_directories(root / "w" / "1");
    std::ofstream(root / "w" / "1" / "field.json") << R"({"field":{}})";
    files.emplace(root);
  }
  ~ContentFolder() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  fs::path root;
  std::optional<ContentFiles> files;
};

ContentFolder& Content() {
  static ContentFolder folder;
  return folder;
}

std::string_view ToView(beast::string_view s) { return {s.data(), s.size()}; }

void Api(const std::string& body) {
  hv::devserver::ApiDispatcher api;
  hv::devserver::GameAccounts accounts({});
  accounts.Register(api, {.baseUrl = [] { return std::string("http://127.0.0.1:1"); },
                          .webSocketUrl = [] { return std::string("ws://127.0.0.1:1/ws"); },
                          .createUploadAddress = [] { return std::string("/upload/fuzz"); }});
  const hv::devserver::ApiAnswer answer = api.Dispatch(body);
  HV_FUZZ_CHECK(answer.status == 200 || answer.status == 400);
  if (answer.status == 200) {
    const auto json = nlohmann::json::parse(answer.body, nullptr, false);
    HV_FUZZ_CHECK(json.is_object() && json.contains("success"));
  }
}

void Content(const http::request<http::string_body>& request, std::string_view relative) {
  ContentFolder& folder = Content();
  const hv::devserver::ContentFile file = folder.files->Resolve(relative);
  if (file.lookup != ContentLookup::Found) return;
  const std::string root = folder.files->Root().string() + "/";
  HV_FUZZ_CHECK(file.path.string().rfind(root, 0) == 0);
  const auto size = fs::file_size(file.path);
  const auto modified = fs::last_write_time(file.path);
  const std::string tag = ContentFiles::EntityTag(size, modified);
  const std::string date = ContentFiles::HttpDate(modified);
  if (auto it = request.find(http::field::if_none_match); it != request.end()) {
    (void)ContentFiles::MatchesNoneMatch(ToView(it->value()), tag);
  }
  if (auto it = request.find(http::field::if_range); it != request.end()) {
    (void)ContentFiles::MatchesIfRange(ToView(it->value()), tag, date);
  }
  if (auto it = request.find(http::field::range); it != request.end()) {
    const ByteRange range = ContentFiles::ParseRange(ToView(it->value()), size);
    if (range.kind == ByteRange::Kind::Partial) HV_FUZZ_CHECK(range.first <= range.last && range.last < size);
  }
  (void)ContentFiles::ContentType(file.path);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The account commands log what a real server would mail; the fuzzer needs no log.
  engine::Debug::SetLevel(engine::LogLevel::Error);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  http::request_parser<http::string_body> parser;
  parser.eager(true);
  parser.body_limit(1024 * 1024);
  // As the session reads: what the parser does not take at once comes again with more.
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  beast::error_code ec;
  while (!parser.is_done()) {
    const std::size_t used = parser.put(boost::asio::buffer(rest.data(), rest.size()), ec);
    rest.remove_prefix(used);
    if (ec == http::error::need_more) ec = {};
    if (ec) return 0;
    if (used == 0) {
      // The end of the stream: a request cut short, or (without a byte) no request at all.
      if (!rest.empty() || !parser.got_some()) return 0;
      parser.put_eof(ec);
      if (ec) return 0;
      break;
    }
  }
  if (!parser.is_done()) return 0;
  const auto& request = parser.get();
  const std::string_view target = ToView(request.target());
  const std::string_view path = target.substr(0, target.find('?'));
  if (path == "/api") {
    Api(request.body());
  } else if (path.substr(0, kContentPrefix.size()) == kContentPrefix) {
    Content(request, path.substr(kContentPrefix.size()));
  }
  return 0;
}
