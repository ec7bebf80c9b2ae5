/*
 * Builds the address of a storage file: storage and path joined, any query already there dropped,
 * the given pairs and the server time put in its place, and a fragment kept at the end. The short
 * overload takes the storage address and the time from the registered services and passes them to
 * the long one, which needs no service.
 */
#include "Core/Services/Download/ResourceRequest.h"

#include "Core/Records/Server/DomainService.h"
#include "Core/Services/Download/IUnixtimeService.h"

#include "engine/Text/Uri.h"

namespace hv {
namespace {

// Escapes first and then turns "%20" into '+'. A '+' in the value is "%2B" by then, so the two
// stay distinct: "a b+c" gives "a+b%2Bc".
std::string FormValue(std::string_view value) {
  std::string escaped = engine::Uri::EscapeComponent(value);
  std::string out;
  for (size_t i = 0; i < escaped.size(); ++i) {
    if (escaped.compare(i, 3, "%20") == 0) {
      out += '+';
      i += 2;
    } else {
      out += escaped[i];
    }
  }
  return out;
}

}  // namespace

std::string ResourceRequestBase::GetRequestUri(const std::string& path, const QueryParameters& queryParameters) {
  const std::string& storage = ServiceLocator::Get<DomainService>()->Domain().ResourceStorage();
  return GetRequestUri(storage, path, queryParameters, ServiceLocator::Get<IUnixtimeService>()->UnixtimeSecOnServer());
}

std::string ResourceRequestBase::GetRequestUri(const std::string& storage, const std::string& path,
                                               const QueryParameters& queryParameters, int64_t serverTimeSec) {
  const std::string joined = storage + path;
  engine::Uri::Parse(joined);  // throws for a text that is no address

  QueryParameters pairs;
  auto add = [&](const std::string& key, const std::string& value) {
    for (auto& pair : pairs) {
      if (pair.first == key) {
        pair.second += "," + FormValue(value);
        return;
      }
    }
    pairs.emplace_back(key, FormValue(value));
  };
  for (const auto& [key, value] : queryParameters) add(key, value);
  // Added last, so a caller's own "timestamp" of 5 comes first: timestamp=5,1700000000.
  add("timestamp", std::to_string(serverTimeSec));

  std::string query;
  for (const auto& [key, value] : pairs) {
    if (!query.empty()) query += '&';
    query += key + "=" + value;
  }
  const size_t hash = joined.find('#');
  const std::string fragment = hash == std::string::npos ? "" : joined.substr(hash);
  const std::string beforeFragment = joined.substr(0, hash);
  // The '?' is looked for only ahead of the '#', so one inside the fragment is not taken for a
  // query.
  const std::string base = beforeFragment.substr(0, beforeFragment.find('?'));
  return base + "?" + query + fragment;
}

}  // namespace hv
