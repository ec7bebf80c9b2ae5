/*
 * Keeps one process-wide table of text values by key; the methods all reach it through
 * Parameters() and take no lock.
 */
#include "Core/Data/ApiParameter.h"

namespace hv {

// The transparent std::less<> lets find take a string_view without building a std::string.
std::map<std::string, std::string, std::less<>>& ApiParameter::Parameters() {
  static std::map<std::string, std::string, std::less<>> parameters;
  return parameters;
}

void ApiParameter::SetValue(std::string_view key, std::string value) {
  auto& parameters = Parameters();
  auto it = parameters.find(key);
  if (it != parameters.end()) {
    it->second = std::move(value);
  } else {
    parameters.emplace(std::string(key), std::move(value));
  }
}

// Returns a copy. An absent key reads like one stored empty, and only IsExist tells them apart.
std::string ApiParameter::GetValue(std::string_view key) {
  auto& parameters = Parameters();
  auto it = parameters.find(key);
  return it == parameters.end() ? std::string() : it->second;
}

bool ApiParameter::IsExist(std::string_view key) { return Parameters().find(key) != Parameters().end(); }

std::string ApiParameter::GetKeyAndValue(std::string_view key) { return std::string(key) + "=" + GetValue(key); }

void ApiParameter::Clear() { Parameters().clear(); }

}  // namespace hv
