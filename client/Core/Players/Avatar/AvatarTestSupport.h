#pragma once
// Test fixture of the avatar services: the development server in-process serving the
// generated sample avatars (master files, the avatar catalog, VRM skins in both
// versions with a "_low" variant, item models, thumbnails), the resource storages
// pointed at it, and counters of what the client asked the server for.

#include "Core/Players/PlayerBindings.h"
#include "Core/Records/Avatar/Constants.h"
#include "Core/Services/User/SessionTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace hv::testing {

class AvatarContentFixture : public SessionFixture {
 protected:
  // `bindCore`: the bindings of the test's layer and those below (the players' by default).
  explicit AvatarContentFixture(void (*bindCore)() = hv::BindPlayerServices) : SessionFixture(bindCore) {}
  // The generator writes the whole sample content; once per test binary is enough,
  // each test then gets a fresh copy of its avatar folder.
  static void SetUpTestSuite() {
    generated_ = new engine::apptest::TempDir();
    const std::string command = "'" HV_CONTENT_GENERATOR "' '" + generated_->path().string() + "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  static void TearDownTestSuite() {
    delete generated_;
    generated_ = nullptr;
  }

  void SetUp() override {
    SessionFixture::SetUp();
    std::filesystem::copy(generated_->path() / "avatar", ContentDir() / "avatar",
                          std::filesystem::copy_options::recursive);
    ApplyStorages();
  }

  void ApplyStorages() {
    auto* prefixes = ServiceLocator::Get<Avatar::Constants>();
    prefixes->SetResourceStorageDomain(Server().BaseUrl() + "/content");
    prefixes->SetUserResourceStorageDomain(Server().BaseUrl() + "/content/user");
  }

  // As before the server's domains arrive: no storage prefixes at all.
  // In place: the services made so far hold this very object.
  void ForgetStorages() { *ServiceLocator::Get<Avatar::Constants>() = Avatar::Constants(); }

  // Requests of `method` whose target starts with "/content/" + path.
  int CountRequests(std::string_view method, std::string_view path) {
    const std::string prefix = "/content/" + std::string(path);
    int n = 0;
    for (const auto& request : Server().Requests().Entries()) {
      if (request.method == method && request.target.starts_with(prefix)) ++n;
    }
    return n;
  }

  static inline engine::apptest::TempDir* generated_ = nullptr;
};

}  // namespace hv::testing
