/*
 * Holds the two remote prefixes in function-local statics that the setters fill and the getters
 * expose; the local prefix is composed afresh at each call.
 */
#include "Core/Data/Avatar/Constants.h"

#include "engine/App/Application.h"

namespace hv::Avatar {

namespace {

std::string& RemotePrefix() {
  static std::string prefix;
  return prefix;
}

std::string& RemoteUserDataPrefix() {
  static std::string prefix;
  return prefix;
}

}  // namespace

// The reference is to the live string, so one taken earlier shows a later domain change.
const std::string& Constants::RemoteUrlPrefix() { return RemotePrefix(); }
const std::string& Constants::RemoteUserDataUrlPrefix() { return RemoteUserDataPrefix(); }

std::string Constants::LocalUrlPrefix() {
  return engine::Application::Instance().PersistentDataPath().generic_string() + "/";
}

void Constants::SetResourceStorageDomain(std::string_view resourceStorage) {
  // The slash is added unconditionally, so pass the domain without one; an empty domain gives "/",
  // not an empty prefix.
  RemotePrefix() = std::string(resourceStorage) + "/";
}

void Constants::SetUserResourceStorageDomain(std::string_view userResourceStorage) {
  RemoteUserDataPrefix() = std::string(userResourceStorage) + "/";
}

void Constants::ResetForTesting() {
  RemotePrefix().clear();
  RemoteUserDataPrefix().clear();
}

}  // namespace hv::Avatar
