#pragma once
// Test fixture of the emote and motion services: the development server in-process
// serving the generated sample content, the resource storage pointed at it, a fixed
// server clock, and the animation catalog loaded into the asset registry.

#include "Core/Players/PlayerBindings.h"
#include "Core/Records/Server/DomainService.h"
#include "Core/Services/Download/IUnixtimeService.h"
#include "Core/Services/User/SessionTestSupport.h"

#include "engine/Assets/AssetRegistry.h"

#include <memory>
#include <string>

namespace hv::testing {

class FixedServerClock final : public IUnixtimeService {
 public:
  int64_t UnixtimeSecOnServer() const override { return 1700000000; }
  int64_t UnixtimeMsecOnServer() const override { return 1700000000'000; }
  int64_t DiffServerTimeMsec() const override { return 0; }
  std::shared_ptr<const ServerTimeReading> Reading() const override { return reading_; }

 private:
  std::shared_ptr<ServerTimeReading> reading_ = std::make_shared<ServerTimeReading>();
};

class AnimationContentFixture : public SessionFixture {
 protected:
  AnimationContentFixture() : SessionFixture(hv::BindPlayerServices) {}
  void SetUp() override {
    SessionFixture::SetUp();
    GenerateSampleContent();
    PointResourceStorageAtTheServer();
    ServiceLocator::Add<IUnixtimeService>(new FixedServerClock());
    Await(engine::AssetRegistry::Instance().LoadCatalogAsync(Server().BaseUrl() + "/content/animation/catalog.json"));
  }

  // The resource storage as a sign-in sets it (lost when the domain is initialised again).
  void PointResourceStorageAtTheServer() {
    auto& domain = const_cast<IReaderDomain&>(ServiceLocator::Get<DomainService>()->Domain());
    dynamic_cast<IEditorDomain&>(domain).SetResourceStorage(Server().BaseUrl() + "/content");
  }

  // Requests of a content file, whatever their query.
  int RequestsOf(const std::string& path) {
    int n = 0;
    for (const auto& request : Server().Requests().Entries()) {
      if (request.target.rfind("/content" + path + "?", 0) == 0) ++n;
    }
    return n;
  }

  template <class T>
  static std::exception_ptr FailureOf(engine::Task<T> task) {
    EXPECT_TRUE(engine::testing::RunUntilReal([&] { return task.IsCompleted(); }));
    try {
      task.Result();
    } catch (...) {
      return std::current_exception();
    }
    ADD_FAILURE() << "the task succeeded";
    return nullptr;
  }
};

}  // namespace hv::testing
