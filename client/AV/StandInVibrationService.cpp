#include "AV/StandInVibrationService.h"

namespace hv {

IVibrationService& IVibrationService::Current() {
  if (auto* service = ServiceLocator::Get<IVibrationService>()) return *service;
  auto* standIn = new StandInVibrationService();
  ServiceLocator::Add<IVibrationService>(standIn);
  return *standIn;
}

}  // namespace hv
