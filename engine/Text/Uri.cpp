/*
 * Reads absolute URLs through libcurl, but resolves references, escapes text and splits queries
 * with plain string code. The two paths share no parser: TryParse copies libcurl's parts into a
 * Uri, while Resolve cuts both inputs with Split, picks parts from each, cleans the path with
 * RemoveDotSegments and joins the result without libcurl's normalisation. Both escape functions
 * run through Escape and differ in whether reserved characters survive. ParseQuery cuts the text
 * first and hands the pieces to Unescape, an order that keeps encoded separators inside their
 * values.
 */
#include "engine/Text/Uri.h"

#include <curl/curl.h>

#include <memory>

#include "engine/Text/TextError.h"

namespace engine {
namespace {

// Lets unique_ptr release the libcurl handle on every return path. The deleter is not run for a
// null pointer, so a failed curl_url() needs no special case.
struct UrlHandleCloser {
  void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlHandleCloser>;

// One part of a parsed URL; false when libcurl has none.
bool GetPart(CURLU* url, CURLUPart part, std::string& out, unsigned flags = 0) {
  // libcurl allocates the returned string, so it is copied and then released with curl_free. On
  // failure `out` keeps its former content, which leaves absent parts of a fresh Uri empty.
  char* value = nullptr;
  if (curl_url_get(url, part, &value, flags) != CURLUE_OK) return false;
  out = value ? value : "";
  curl_free(value);
  return true;
}

// A reference split as in RFC 3986 appendix B, keeping "defined but empty" apart
// from "undefined".
struct Reference {
  // The flags decide whether a delimiter is written back: "g?" has a query that is defined but
  // empty and must keep its '?', while "g" must not gain one.
  bool hasScheme = false, hasAuthority = false, hasQuery = false, hasFragment = false;
  std::string scheme, authority, path, query, fragment;
};

// Compares ASCII ranges directly, so the result does not depend on the C locale and bytes of UTF-8
// sequences never count as letters.
bool IsAlpha(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

Reference Split(std::string_view text) {
  Reference r;
  // The first delimiter has to be the colon itself. In "./a:b" the slash comes first, so the colon
  // belongs to the path and no scheme is found.
  const size_t colon = text.find_first_of(":/?#");
  if (colon != std::string_view::npos && colon > 0 && text[colon] == ':' && IsAlpha(text[0])) {
    bool valid = true;
    for (char c : text.substr(0, colon)) valid = valid && (IsAlpha(c) || IsDigit(c) || c == '+' || c == '-' || c == '.');
    if (valid) {
      r.hasScheme = true;
      r.scheme = std::string(text.substr(0, colon));
      text.remove_prefix(colon + 1);
    }
  }
  if (text.substr(0, 2) == "//") {
    text.remove_prefix(2);
    // With no delimiter left, find_first_of returns npos, and the minimum turns that into "up to
    // the end". The same idiom bounds the path and the query.
    const size_t end = std::min(text.find_first_of("/?#"), text.size());
    r.hasAuthority = true;
    r.authority = std::string(text.substr(0, end));
    text.remove_prefix(end);
  }
  const size_t pathEnd = std::min(text.find_first_of("?#"), text.size());
  r.path = std::string(text.substr(0, pathEnd));
  text.remove_prefix(pathEnd);
  if (!text.empty() && text[0] == '?') {
    const size_t end = std::min(text.find('#'), text.size());
    r.hasQuery = true;
    // `end` counts from the '?', hence the minus one: for "?y#s" it is 2, and substr(1, 1) yields
    // "y".
    r.query = std::string(text.substr(1, end - 1));
    text.remove_prefix(end);
  }
  if (!text.empty() && text[0] == '#') {
    r.hasFragment = true;
    r.fragment = std::string(text.substr(1));
  }
  return r;
}

// RFC 3986 section 5.2.4.
std::string RemoveDotSegments(std::string_view input) {
  std::string output;
  auto dropLastSegment = [&output] {
    const size_t slash = output.rfind('/');
    // With no slash left the whole output is erased, so surplus ".." segments stop at the root
    // instead of failing.
    output.erase(slash == std::string::npos ? 0 : slash);
  };
  while (!input.empty()) {
    if (input.substr(0, 3) == "../") {
      input.remove_prefix(3);
    } else if (input.substr(0, 2) == "./") {
      input.remove_prefix(2);
    } else if (input.substr(0, 3) == "/./") {
      // Removes two of the three characters so that the second slash stays as the start of the
      // next segment.
      input.remove_prefix(2);
    } else if (input == "/.") {
      input = "/";
    } else if (input.substr(0, 4) == "/../") {
      input.remove_prefix(3);
      dropLastSegment();
    } else if (input == "/..") {
      // Leaving "/" as input makes the next pass append it, so a trailing ".." keeps its slash:
      // "/b/c/.." becomes "/b/".
      input = "/";
      dropLastSegment();
    } else if (input == "." || input == "..") {
      input = {};
    } else {
      // A leading slash belongs to the segment being moved, so the search starts behind it. Thus
      // `n` is at least 1 and the loop makes progress.
      const size_t next = input.find('/', input[0] == '/' ? 1 : 0);
      const size_t n = next == std::string_view::npos ? input.size() : next;
      output.append(input.substr(0, n));
      input.remove_prefix(n);
    }
  }
  return output;
}

bool IsUnreserved(unsigned char c) {
  return IsAlpha(static_cast<char>(c)) || IsDigit(static_cast<char>(c)) || c == '-' || c == '.' || c == '_' || c == '~';
}

bool IsReserved(unsigned char c) {
  constexpr std::string_view reserved = ":/?#[]@!$&'()*+,;=";
  return reserved.find(static_cast<char>(c)) != std::string_view::npos;
}

// Works on bytes, so a UTF-8 character becomes one escape per byte: "é" (C3 A9) turns into
// "%C3%A9". '%' is in neither character set and is escaped in both modes, so escaping text twice
// changes it twice.
std::string Escape(std::string_view text, bool keepReserved) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    // Must be unsigned before the shift: where char is signed, a byte such as 0xC3 would be
    // negative and index outside `hex`.
    const auto c = static_cast<unsigned char>(ch);
    if (IsUnreserved(c) || (keepReserved && IsReserved(c))) {
      out += ch;
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// Accepts both letter cases. The -1 for other characters is how Unescape recognises a '%' that
// starts no escape.
int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<Uri> Uri::TryParse(std::string_view text) {
  UrlHandle url(curl_url());
  if (!url) return std::nullopt;
  // libcurl expects a NUL-terminated string, which a string_view does not promise.
  const std::string owned(text);
  // The flag admits schemes libcurl has no transfer support for. No scheme-guessing flag is
  // passed, so text without a scheme fails here.
  if (curl_url_set(url.get(), CURLUPART_URL, owned.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) return std::nullopt;
  Uri u;
  GetPart(url.get(), CURLUPART_URL, u.text_);
  GetPart(url.get(), CURLUPART_SCHEME, u.scheme_);
  GetPart(url.get(), CURLUPART_HOST, u.host_);
  GetPart(url.get(), CURLUPART_PATH, u.path_);
  u.hasQuery_ = GetPart(url.get(), CURLUPART_QUERY, u.query_);
  u.hasFragment_ = GetPart(url.get(), CURLUPART_FRAGMENT, u.fragment_);
  std::string port;
  // Asks first without the default-port flag, so success means the URL itself names a port. The
  // second query may supply the scheme's default; if that fails too, port_ stays -1.
  u.explicitPort_ = GetPart(url.get(), CURLUPART_PORT, port);
  if (u.explicitPort_ || GetPart(url.get(), CURLUPART_PORT, port, CURLU_DEFAULT_PORT)) u.port_ = std::stoi(port);
  return u;
}

Uri Uri::Parse(std::string_view text) {
  // Does its own trial parse because TryParse drops the error code that the message needs. A null
  // handle also ends in the throw, since curl_url_set reports it as an error.
  UrlHandle url(curl_url());
  const std::string owned(text);
  const CURLUcode rc = curl_url_set(url.get(), CURLUPART_URL, owned.c_str(), CURLU_NON_SUPPORT_SCHEME);
  if (rc != CURLUE_OK) text_internal::ThrowFormatError("not an absolute URL: \"" + owned + "\" (" + curl_url_strerror(rc) + ")");
  if (auto u = TryParse(text)) return *u;
  // Reached if the second parse fails although the first succeeded, for instance when no handle
  // can be allocated. No Uri is returned after it, so the call must throw.
  text_internal::ThrowFormatError("not an absolute URL: \"" + owned + "\"");
}

std::string Uri::Resolve(std::string_view base, std::string_view reference) {
  const Reference b = Split(base);
  if (!b.hasScheme) text_internal::ThrowFormatError("base URL without a scheme: \"" + std::string(base) + "\"");
  const Reference r = Split(reference);
  Reference t;
  // A reference with its own scheme takes nothing from the base, even if the schemes match;
  // "http:g" therefore stays "http:g".
  if (r.hasScheme) {
    t = r;
    t.path = RemoveDotSegments(r.path);
  } else {
    if (r.hasAuthority) {
      t.hasAuthority = true;
      t.authority = r.authority;
      t.path = RemoveDotSegments(r.path);
      t.hasQuery = r.hasQuery;
      t.query = r.query;
    } else {
      if (r.path.empty()) {
        // An empty reference path keeps the whole base path, last segment included, and does not
        // remove dot segments from it. "?y" replaces the base query, while "#s" keeps it.
        t.path = b.path;
        t.hasQuery = r.hasQuery || b.hasQuery;
        t.query = r.hasQuery ? r.query : b.query;
      } else {
        if (r.path[0] == '/') {
          t.path = RemoveDotSegments(r.path);
        } else {
          // Merge (5.2.3): a base with an authority and an empty path merges onto "/".
          std::string merged;
          if (b.hasAuthority && b.path.empty()) {
            merged = "/" + r.path;
          } else {
            // Keeps the base path up to and including its last slash: "/b/c/d;p" with "../g"
            // merges to "/b/c/../g", which reduces to "/b/g".
            const size_t slash = b.path.rfind('/');
            merged = (slash == std::string::npos ? std::string() : b.path.substr(0, slash + 1)) + r.path;
          }
          t.path = RemoveDotSegments(merged);
        }
        t.hasQuery = r.hasQuery;
        t.query = r.query;
      }
      t.hasAuthority = b.hasAuthority;
      t.authority = b.authority;
    }
    t.hasScheme = true;
    t.scheme = b.scheme;
  }
  // The fragment comes from the reference alone, so a fragment on the base is dropped even for an
  // empty reference.
  t.hasFragment = r.hasFragment;
  t.fragment = r.fragment;

  // Recomposition (5.3).
  std::string out;
  if (t.hasScheme) out += t.scheme + ":";
  if (t.hasAuthority) out += "//" + t.authority;
  out += t.path;
  if (t.hasQuery) out += "?" + t.query;
  if (t.hasFragment) out += "#" + t.fragment;
  return out;
}

std::string Uri::EscapeComponent(std::string_view text) {
  return Escape(text, false);
}

std::string Uri::EscapeKeepReserved(std::string_view text) {
  return Escape(text, true);
}

std::string Uri::Unescape(std::string_view text, bool plusAsSpace) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Both digits must lie inside the text. A failed check falls through to the plain append, so
    // the '%' is copied and the following characters are examined on their own.
    if (c == '%' && i + 2 < text.size()) {
      const int hi = HexValue(text[i + 1]), lo = HexValue(text[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        continue;
      }
    }
    out += plusAsSpace && c == '+' ? ' ' : c;
  }
  return out;
}

std::vector<std::pair<std::string, std::string>> Uri::ParseQuery(std::string_view query) {
  if (!query.empty() && query[0] == '?') query.remove_prefix(1);
  std::vector<std::pair<std::string, std::string>> out;
  while (!query.empty()) {
    const size_t amp = std::min(query.find('&'), query.size());
    const std::string_view part = query.substr(0, amp);
    // Skips the '&' as well, unless this was the last part and there is none to skip.
    query.remove_prefix(amp < query.size() ? amp + 1 : amp);
    if (part.empty()) continue;
    // Splits at the first '=', so later ones belong to the value: "z=1=2" gives "z" and "1=2".
    const size_t eq = part.find('=');
    if (eq == std::string_view::npos) {
      out.emplace_back(Unescape(part, true), std::string());
    } else {
      out.emplace_back(Unescape(part.substr(0, eq), true), Unescape(part.substr(eq + 1), true));
    }
  }
  return out;
}

}  // namespace engine
