/*
 * Opens a shared module from the running program's directory, else through the loader's search,
 * and returns what its entry function returns.
 */
#include "engine/Core/ProgramModule.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace engine {

const void* LoadProgramModule(const char* file, const char* entry, std::string* problem) {
  std::error_code ec;
  const auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
  void* handle = nullptr;
  if (!ec) handle = dlopen((program.parent_path() / file).c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    // dlerror describes the latest failure, so this is the reason the attempt by plain name
    // failed.
    const char* why = dlerror();
    if (problem) *problem = std::string("the module ") + file + " did not load: " + (why ? why : "not found");
    return nullptr;
  }
  using Entry = const void* (*)();
  auto function = reinterpret_cast<Entry>(dlsym(handle, entry));
  if (!function) {
    if (problem) *problem = std::string("the module ") + file + " has no entry " + entry;
    return nullptr;
  }
  // The handle is not closed, which keeps the returned table mapped.
  return function();
}

}  // namespace engine
