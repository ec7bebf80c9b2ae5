#include "Core/Service/Download/IUnixtimeService.h"

#include <ctime>

namespace hv {

IUnixtimeService& IUnixtimeService::Current() {
  if (auto* service = ServiceLocator::Get<IUnixtimeService>()) return *service;
  auto* standIn = new StandInUnixtimeService();
  ServiceLocator::Add<IUnixtimeService>(standIn);
  return *standIn;
}

int64_t StandInUnixtimeService::UnixtimeSecOnServer() const { return static_cast<int64_t>(std::time(nullptr)); }

}  // namespace hv
