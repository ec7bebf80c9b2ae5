#pragma once
// Build-time identity of the app: its identifier and version texts.
namespace hv {
struct AppInfo {
  static const char* Identifier();
  static const char* Version();
};
}  // namespace hv
