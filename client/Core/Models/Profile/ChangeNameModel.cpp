/*
 * Puts an edited name into the local repository first, if there is one, then starts the profile
 * upload without waiting for its result.
 */
#include "Core/Models/Profile/ChangeNameModel.h"

#include "Core/Repositories/User/UserRepository.h"
#include "Core/Service/User/UserProfileService.h"

namespace hv {

void ChangeNameModel::OnEditedName(std::string userName) {
  if (auto repository = UserRepository::GetInstance()) repository->SetUsername(userName);
  UserProfileService::UploadUserProfile(std::move(userName)).Forget();
}

}  // namespace hv
