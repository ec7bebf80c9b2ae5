#include "Core/Records/Extensions/QueryParameterChecker.h"

#include "engine/Text/Uri.h"

namespace hv {

std::optional<std::string> QueryParameterChecker::GetQueryParameter(std::string_view url, std::string_view key) {
  if (url.empty() || key.empty()) return std::nullopt;
  auto uri = engine::Uri::Parse(url);
  if (!uri.HasQuery() || uri.Query().empty()) return std::nullopt;
  auto parameters = ParseQueryString(uri.Query());
  auto it = parameters.find(key);
  if (it == parameters.end()) return std::nullopt;
  return it->second;
}

std::map<std::string, std::string, std::less<>> QueryParameterChecker::ParseQueryString(std::string_view query) {
  std::map<std::string, std::string, std::less<>> parameters;
  if (!query.empty() && query.front() == '?') query.remove_prefix(1);
  size_t start = 0;
  while (true) {
    size_t end = query.find('&', start);
    std::string_view part = query.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    size_t eq = part.find('=');
    std::string name = engine::Uri::Unescape(part.substr(0, eq));
    std::string value;
    if (eq != std::string_view::npos) {
      std::string_view rest = part.substr(eq + 1);
      value = engine::Uri::Unescape(rest.substr(0, rest.find('=')));  // pieces after the second are ignored
    }
    parameters[std::move(name)] = std::move(value);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return parameters;
}

}  // namespace hv
