#pragma once
// ChangeNameModel: keeps a new display name on the client (user data, saved name and
// the "uname" API parameter) and sends it as a profile update without waiting. The
// client keeps the name also when the server refuses it; the request layer shows the
// refusal. Holds nothing. Main thread only.
//
//   hv::ChangeNameModel::OnEditedName(*users, "Mika");

#include <string>

namespace hv {

class UserRepositorySlot;

class ChangeNameModel {
 public:
  ChangeNameModel() = delete;

  // The name goes to the current user of `users`, when there is one.
  static void OnEditedName(const UserRepositorySlot& users, std::string userName);
};

}  // namespace hv
