/*
 * Checks the scheme and then the host, giving up with nullopt at the first failure, and joins the
 * domain, the fixed page path and the encoded id.
 */
#include "Core/Shops/QuarryKnights/GachaDetailAddress.h"

#include <cctype>

namespace hv {

std::optional<std::string> GachaDetailAddress(const std::string& webDomain, const std::string& gachaId) {
  const std::size_t scheme = webDomain.find("://");
  if (scheme == std::string::npos) return std::nullopt;
  const std::string protocol = webDomain.substr(0, scheme);
  if (protocol != "https" && protocol != "http") return std::nullopt;
  const std::string rest = webDomain.substr(scheme + 3);
  const std::string host = rest.substr(0, rest.find('/'));
  // An '@' would turn the text before it into user information and move the real host behind it.
  if (host.empty() || host.find_first_of("@?#\\ ") != std::string::npos) return std::nullopt;
  // Starts from the whole domain, so a path in it is kept; trailing slashes go because the page
  // path brings its own.
  std::string base = webDomain;
  while (!base.empty() && base.back() == '/') base.pop_back();
  // The id is a query value: everything but the unreserved characters is encoded.
  std::string encoded;
  // Unsigned, because isalnum and the kHex index need non-negative values. A space, 0x20, gives
  // digits 2 and 0, so "%20".
  for (unsigned char c : gachaId) {
    if (std::isalnum(c) != 0 || c == '-' || c == '_' || c == '.' || c == '~') {
      encoded += static_cast<char>(c);
    } else {
      constexpr char kHex[] = "0123456789ABCDEF";
      encoded += '%';
      encoded += kHex[c >> 4];
      encoded += kHex[c & 15];
    }
  }
  return base + "/qk2/gacha-detail?gachaId=" + encoded;
}

}  // namespace hv
