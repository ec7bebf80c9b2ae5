#pragma once
// ApiTime: times as the API's answers write them, RFC 3339 in UTC to the second
// ("2026-03-04T09:37:01Z"). Thread-safe.

#include <ctime>
#include <string>

namespace hv::devserver {

inline std::string Rfc3339Utc(std::time_t when) {
  std::tm utc{};
  gmtime_r(&when, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

inline std::string NowRfc3339Utc() { return Rfc3339Utc(std::time(nullptr)); }

}  // namespace hv::devserver
