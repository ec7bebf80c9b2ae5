/*
 * Derives the registry key from a type's runtime name, using the raw name when demangling fails.
 */
#include "Core/Services/ModelLocator/ModelLocator.h"

#include <cxxabi.h>

#include <cstdlib>

namespace hv {

std::string ModelLocator::ShortName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle allocates its result with malloc, hence the std::free deleter.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  const auto angle = name.find('<');
  // Searching back from the first '<' skips scopes inside template arguments: hv::Box<hv::Item>
  // becomes Box<hv::Item>.
  const auto scope = name.rfind("::", angle == std::string::npos ? std::string::npos : angle);
  return scope == std::string::npos ? name : name.substr(scope + 2);
}

}  // namespace hv
