/*
 * Builds the gate list afresh; the logout gate locks the weak user pointer at each call, so
 * SetUser may come after Init.
 */
#include "Core/Services/Function/LockFunctionService.h"

namespace hv {

void LockFunctionService::Init() {
  functionList.clear();
  functionList.push_back(std::make_unique<ProfileImageUpload>());
  functionList.push_back(std::make_unique<ScreenshotImageDownload>());
  functionList.push_back(std::make_unique<Logout>([this] {
    const auto user = user_.lock();
    return user != nullptr && user->IsSignUp();
  }));
}

}  // namespace hv
