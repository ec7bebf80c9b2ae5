#pragma once
// LockFunctionService: function gates. A feature asks IsUnlock<Gate>() before it shows
// or enables the function the gate guards; a gate type not in the list is open.
//
//   if (hv::ServiceLocator::Get<hv::LockFunctionService>()->IsUnlock<hv::Logout>()) ...
//
// Gates answer from the state they read at each call. Main thread only.

#include "Base/ServiceLocator.h"

#include <functional>
#include <memory>
#include <vector>

namespace hv {

// What the gates read of the user. The user repository answers it and hands itself over
// when it is made, so that the gates need nothing above the services.
class IUserSignUpState {
 public:
  virtual ~IUserSignUpState() = default;
  virtual bool IsSignUp() const = 0;
};

class IFunction {
 public:
  virtual ~IFunction() = default;
  virtual bool IsUnlock() = 0;
};

class ProfileImageUpload final : public IFunction {
 public:
  bool IsUnlock() override { return true; }
};

class ScreenshotImageDownload final : public IFunction {
 public:
  bool IsUnlock() override { return true; }
};

// Open once the user has signed up with a name.
class Logout final : public IFunction {
 public:
  explicit Logout(std::function<bool()> isSignUp) : isSignUp_(std::move(isSignUp)) {}
  bool IsUnlock() override { return isSignUp_(); }

 private:
  std::function<bool()> isSignUp_;
};

class LockFunctionService final : public Service<LockFunctionService> {
 public:
  // The user the gates read; closed gates for none, or once it is gone.
  void SetUser(std::weak_ptr<const IUserSignUpState> user) { user_ = std::move(user); }

  template <class T>
  bool IsUnlock() {
    if (!IsInitialized()) Init();
    for (const auto& function : functionList) {
      if (auto* gate = dynamic_cast<T*>(function.get())) return gate->IsUnlock();
    }
    return true;
  }

 private:
  bool IsInitialized() const { return !functionList.empty(); }
  void Init();

  std::vector<std::unique_ptr<IFunction>> functionList;
  std::weak_ptr<const IUserSignUpState> user_;
};

}  // namespace hv
