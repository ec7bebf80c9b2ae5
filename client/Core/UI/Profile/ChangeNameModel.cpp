#include "Core/UI/Profile/ChangeNameModel.h"

#include "Core/Services/User/UserRepository.h"
#include "Core/Services/User/UserProfileService.h"

namespace hv {

void ChangeNameModel::OnEditedName(std::string userName) {
  if (auto repository = UserRepository::GetInstance()) repository->SetUsername(userName);
  UserProfileService::UploadUserProfile(std::move(userName)).Forget();
}

}  // namespace hv
