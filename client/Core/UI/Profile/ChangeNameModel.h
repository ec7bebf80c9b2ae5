#pragma once
// ChangeNameModel: keeps a new display name on the client (user data, saved name and
// the "uname" API parameter) and sends it as a profile update without waiting. The
// client keeps the name also when the server refuses it; the request layer shows the
// refusal. Holds nothing. Main thread only.
//
//   hv::ChangeNameModel::OnEditedName("Mika");

#include <string>

namespace hv {

class ChangeNameModel {
 public:
  ChangeNameModel() = delete;

  static void OnEditedName(std::string userName);
};

}  // namespace hv
