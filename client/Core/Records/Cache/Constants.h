#pragma once
// Cache::Constants: where the file cache keeps its files, below the persistent data directory.

#include <string>

namespace hv::Cache {

class Constants {
 public:
  // The persistent data directory followed by "/cache"; read at each call, so tests
  // that move the data directory see the new place.
  static std::string BaseDirectory();
};

}  // namespace hv::Cache
