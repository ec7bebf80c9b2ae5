// VRM import (engine/Model/VrmAvatar): any bytes load or fail with an error text,
// never crash. An avatar that loads instantiates, takes every expression, a look and
// the first-person set-up, and its release brings the live-texture count back.
// Nothing is fetched: the fetcher refuses every request.

#include "FuzzCheck.h"

#include "engine/Core/Debug.h"
#include "engine/Core/Exception.h"
#include "engine/Core/Testing.h"
#include "engine/Model/VrmAvatar.h"
#include "engine/Render/Texture.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {

class RefusingFetcher : public engine::IContentFetcher {
 public:
  engine::Task<engine::Bytes> FetchAsync(std::string location, engine::CancellationToken) override {
    throw engine::NotFoundException("fuzzing fetches nothing: " + location);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Debug::SetLevel(engine::LogLevel::Error);
  engine::testing::TestLoop loop;
  const int textures = engine::Texture::LiveCount();
  {
    engine::VrmAvatar avatar(std::make_shared<RefusingFetcher>());
    auto load = avatar.LoadAsync(engine::Bytes(data, data + size), "https://cdn.example.test/a.vrm", {}, {}, {});
    HV_FUZZ_CHECK(load.IsCompleted());
    if (!load.Result()) {
      HV_FUZZ_CHECK(!avatar.error().empty());
      HV_FUZZ_CHECK(!avatar.isLoaded());
      return 0;
    }
    auto* parent = engine::SceneObject::Create("Parent");
    if (engine::VrmInstance* vrm = avatar.Instantiate(parent->transform())) {
      for (const auto& e : avatar.expressions()) HV_FUZZ_CHECK(vrm->SetExpressionWeight(e.name, 0.7f));
      vrm->LookAt(25, -10);
      vrm->SetupFirstPerson({9, 10});
      HV_FUZZ_CHECK(vrm->SetupFirstPerson({9, 10}) == 0);
    } else {
      HV_FUZZ_CHECK(!avatar.error().empty());
    }
    engine::DestroyNow(parent);
    avatar.Release();
  }
  HV_FUZZ_CHECK(engine::Texture::LiveCount() == textures);
  return 0;
}
