/*
 * Decides whether logout is unlocked and builds the function list anew, so a repeated Init leaves
 * three entries, not six.
 */
#include "Core/Service/Function/LockFunctionService.h"

#include "Core/Repositories/UserRepository.h"

namespace hv {

// Stays locked while there is no user repository.
bool Logout::IsUnlock() {
  const auto repository = UserRepository::GetInstance();
  return repository != nullptr && repository->IsSignUp();
}

void LockFunctionService::Init() {
  functionList.clear();
  functionList.push_back(std::make_unique<ProfileImageUpload>());
  functionList.push_back(std::make_unique<ScreenshotImageDownload>());
  functionList.push_back(std::make_unique<Logout>());
}

}  // namespace hv
