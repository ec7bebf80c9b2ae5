#pragma once
// QueryParameterChecker: one parameter of a link's query, as the web-page links and
// deep links carry them.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace hv {

class QueryParameterChecker {
 public:
  // The value of `key` in the query of the absolute URL `url` (a later repeat wins);
  // none when the URL has no query or no such key. A text that is not an absolute URL
  // is a format error.
  static std::optional<std::string> GetQueryParameter(std::string_view url, std::string_view key);

 private:
  // Split on "&" and "=" first, then each name and value decoded once, so an encoded
  // "&" or "=" stays part of its value.
  static std::map<std::string, std::string, std::less<>> ParseQueryString(std::string_view query);
};

}  // namespace hv
