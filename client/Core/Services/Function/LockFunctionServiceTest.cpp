/*
 * Checks the gates' answers through a test locator, once with the real user repository and once
 * with a bare user object whose lifetime the test controls.
 */
#include "Core/Services/Function/LockFunctionService.h"
#include "Base/ServiceLocatorTestScope.h"

#include "Core/Services/User/UserRepository.h"

#include "engine/App/AppTestSupport.h"
#include "engine/Storage/Preferences.h"

#include <gtest/gtest.h>

namespace hv {
namespace {

// Answers closed when asked, so an open answer for this type shows that the service never reached
// it.
class NotAGate final : public IFunction {
 public:
  bool IsUnlock() override { return false; }
};

TEST(LockFunctionServiceTest, TheLogoutGateFollowsTheUserNameAndUnknownGatesAreOpen) {
  engine::apptest::TempDir dir;
  engine::Preferences::SetDefaultPath(dir.path() / "preferences.sqlite3");
  hv::testing::ServiceLocatorTestScope services;
  UserRepository::Init();
  auto* gates = ServiceLocator::Get<LockFunctionService>();
  EXPECT_FALSE(gates->IsUnlock<Logout>());
  EXPECT_TRUE(gates->IsUnlock<ProfileImageUpload>());
  EXPECT_TRUE(gates->IsUnlock<NotAGate>());
  ServiceLocator::Get<UserRepositorySlot>()->current->SetUsername("Mika");
  EXPECT_TRUE(gates->IsUnlock<Logout>());
  ServiceLocator::Get<UserRepositorySlot>()->current->SetUsername("");
  EXPECT_FALSE(gates->IsUnlock<Logout>());
  // The default path was set through a static call, so it is cleared before the temporary
  // directory goes.
  engine::Preferences::SetDefaultPath({});
}

TEST(LockFunctionServiceTest, TheLogoutGateReadsTheUserHandedOverAndClosesOnceItIsGone) {
  struct User final : IUserSignUpState {
    bool IsSignUp() const override { return true; }
  };
  hv::testing::ServiceLocatorTestScope services;
  auto* gates = ServiceLocator::Get<LockFunctionService>();
  // This first question builds the gate list while no user is set; the same gate must still see
  // the user set below.
  EXPECT_FALSE(gates->IsUnlock<Logout>());
  auto user = std::make_shared<User>();
  gates->SetUser(user);
  EXPECT_TRUE(gates->IsUnlock<Logout>());
  user.reset();
  EXPECT_FALSE(gates->IsUnlock<Logout>());
}

}  // namespace
}  // namespace hv
