// The development server's Twitter endpoints (devserver/TwitterPeer): any request —
// method, target, Authorization, content type and body, one per line, the body the
// rest — gets an answer, and nothing unsigned ever posts, follows or uploads.

#include "FuzzCheck.h"

#include "devserver/api/outside/TwitterPeer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

std::string_view Line(std::string_view& rest) {
  const std::size_t nl = rest.find('\n');
  const std::string_view line = rest.substr(0, nl);
  rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
  return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static hv::devserver::TwitterPeer peer;
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  hv::devserver::TwitterRequest request;
  request.method = std::string(Line(rest));
  request.target = "/twitter/" + std::string(Line(rest));
  request.host = "127.0.0.1:1";
  request.authorization = std::string(Line(rest));
  request.contentType = std::string(Line(rest));
  request.body = std::string(rest);
  const hv::devserver::TwitterAnswer answer = peer.Handle(request);
  HV_FUZZ_CHECK(answer.status >= 200 && answer.status < 600);
  // Without a consumer secret nobody can sign: nothing is posted, followed or uploaded.
  HV_FUZZ_CHECK(peer.Tweets().empty());
  HV_FUZZ_CHECK(peer.Follows().empty());
  (void)hv::devserver::ParseMultipart(request.contentType, request.body);
  return 0;
}
