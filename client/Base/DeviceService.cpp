#include "Base/DeviceService.h"

#include "engine/App/DeviceInfo.h"

#include <cctype>
#include <utility>

namespace hv {

std::string DeviceServiceImplDesktop::VersionNumberOf(std::string_view os) {
  size_t begin = 0;
  while (begin < os.size() && !std::isdigit(static_cast<unsigned char>(os[begin]))) ++begin;
  if (begin == os.size()) return std::string(os);
  size_t end = begin;
  while (end < os.size() && std::isdigit(static_cast<unsigned char>(os[end]))) ++end;
  // One fractional part at most, so that the text reads as a single number.
  if (end + 1 < os.size() && os[end] == '.' && std::isdigit(static_cast<unsigned char>(os[end + 1]))) {
    ++end;
    while (end < os.size() && std::isdigit(static_cast<unsigned char>(os[end]))) ++end;
  }
  return std::string(os.substr(begin, end - begin));
}

std::string DeviceServiceImplDesktop::GetOSVersion() {
  return VersionNumberOf(engine::DeviceInfo::Instance().operatingSystem());
}

std::string DeviceServiceImplDesktop::GetUUID() { return engine::DeviceInfo::Instance().deviceUniqueIdentifier(); }

bool DeviceServiceImplDesktop::IsInstalled(std::string_view, std::string_view) { return false; }

DeviceService::DeviceService() : DeviceService(std::make_unique<DeviceServiceImplDesktop>()) {}
DeviceService::DeviceService(std::unique_ptr<DeviceServiceImpl> impl) : impl_(std::move(impl)) {}

std::string DeviceService::GetOSVersion() { return impl_->GetOSVersion(); }
std::string DeviceService::GetUUID() { return impl_->GetUUID(); }
// The phone plug-in looks apps up by package name only.
bool DeviceService::IsInstalled(std::string_view urlScheme, std::string_view packageName) {
  return impl_->IsInstalled(urlScheme, packageName);
}

}  // namespace hv
