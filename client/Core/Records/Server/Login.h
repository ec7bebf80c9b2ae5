#pragma once
// Login: the settings-store key of the stored access token. Its qualified name and
// member name make the stored key text, so neither may change.

#include "engine/Core/TypeName.h"

#include <cstdint>
#include <string_view>

namespace hv {

enum class Login : std::int32_t { Atoken = 0 };

inline std::string_view MemberName(Login key) {
  switch (key) {
    case Login::Atoken:
      return "Atoken";
  }
  return "";
}

}  // namespace hv

HV_DECLARE_TYPE_NAME(hv::Login, "Halvern.OvraCore.Login", "Login")
