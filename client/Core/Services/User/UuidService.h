#pragma once
// UuidService: the device's identifier as the server knows it (the API parameter "id",
// the login transfer's device id). It is the engine's per-install random identifier,
// never a machine id, kept outside the preferences so that a logout keeps it.

#include <string>

namespace hv {

class UuidService {
 public:
  UuidService() = delete;
  static std::string GetUuid();
};

}  // namespace hv
