#pragma once
// Uri: absolute URLs (parsed by libcurl's URL API), RFC 3986 reference resolution,
// percent-encoding and query parameters.
//
//   auto u = engine::Uri::Parse("https://cdn.example.test:8443/w/1/field.json?v=2#top");
//   u.Host();   // "cdn.example.test"     u.Port();  // 8443     u.Query(); // "v=2"
//   engine::Uri::Resolve("http://a/b/c/d;p?q", "../g");        // "http://a/b/g"
//   engine::Uri::EscapeComponent("a b&c");                     // "a%20b%26c"
//   engine::Uri::ParseQuery("?q=a%26b&x");                     // {{"q","a&b"},{"x",""}}
//
// Resolve follows RFC 3986 section 5.2 strictly (a reference with a scheme is taken
// as it is, "http:g" included). It is our own code: libcurl's resolver differs from
// the RFC for fragment-only and empty references. Components keep the percent-
// encoding they were written with; decode them with Unescape where text is meant.
//
// Values are immutable; all functions are thread-safe.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Uri {
 public:
  // An absolute URL with a scheme and (except for file:) a host. Anything else is a
  // format error (std::invalid_argument for now) naming libcurl's reason.
  static Uri Parse(std::string_view text);
  static std::optional<Uri> TryParse(std::string_view text);

  const std::string& Scheme() const { return scheme_; }  // lower case
  const std::string& Host() const { return host_; }
  // The explicit port, else the scheme's default (80, 443, ...), else -1.
  int Port() const { return port_; }
  bool HasExplicitPort() const { return explicitPort_; }
  const std::string& Path() const { return path_; }          // "/" at least for http(s)
  const std::string& Query() const { return query_; }        // without '?'
  const std::string& Fragment() const { return fragment_; }  // without '#'
  bool HasQuery() const { return hasQuery_; }
  bool HasFragment() const { return hasFragment_; }
  // The URL as libcurl normalises it (scheme and host lower case, dot segments removed).
  const std::string& ToString() const { return text_; }

  // RFC 3986 section 5.2.2 with the recomposition of 5.3. `base` must have a scheme.
  static std::string Resolve(std::string_view base, std::string_view reference);

  // Percent-encodes every byte except the unreserved A-Z a-z 0-9 - . _ ~ (for one
  // component: a query value, a path segment).
  static std::string EscapeComponent(std::string_view text);
  // Percent-encodes every byte except unreserved and reserved characters (for a
  // whole URL that may hold non-ASCII text or spaces). '%' itself is encoded.
  static std::string EscapeKeepReserved(std::string_view text);
  // Decodes %XX sequences once; a '%' not followed by two hex digits stays as it is.
  // With plusAsSpace, '+' decodes to ' ' (form encoding, as in queries).
  static std::string Unescape(std::string_view text, bool plusAsSpace = false);

  // Splits a query (a leading '?' is skipped) on '&' into name=value pairs first,
  // then decodes each name and value once (plus as space): "%26" in a value stays a
  // literal '&' of that value. A part without '=' has an empty value; empty parts are
  // skipped. Order and duplicates are kept.
  static std::vector<std::pair<std::string, std::string>> ParseQuery(std::string_view query);

 private:
  std::string text_, scheme_, host_, path_, query_, fragment_;
  int port_ = -1;
  bool explicitPort_ = false, hasQuery_ = false, hasFragment_ = false;
};

}  // namespace engine
