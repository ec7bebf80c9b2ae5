/*
 * Writes the name to the current user's repository first and only then moves the string into the
 * upload, whose result nobody awaits.
 */
#include "Core/UI/Profile/ChangeNameModel.h"

#include "Core/Services/User/UserRepository.h"
#include "Core/Services/User/UserProfileService.h"

namespace hv {

void ChangeNameModel::OnEditedName(const UserRepositorySlot& users, std::string userName) {
  if (const auto& repository = users.current) repository->SetUsername(userName);
  UserProfileService::UploadUserProfile(std::move(userName)).Forget();
}

}  // namespace hv
