// glTF import (engine/Model/GltfModel): the same bytes as a GLB and as JSON text.
// Any input loads or fails with an error text, never crashes; a model that loads
// instantiates (or fails with an error), and nothing is fetched: the fetcher
// refuses every request, as a server that has nothing would.

#include "FuzzCheck.h"

#include "engine/Core/Debug.h"
#include "engine/Core/Exception.h"
#include "engine/Core/Testing.h"
#include "engine/Model/GltfModel.h"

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

void Check(engine::GltfModel& model, engine::Task<bool>& load) {
  HV_FUZZ_CHECK(load.IsCompleted());
  if (!load.Result()) {
    HV_FUZZ_CHECK(!model.error().empty());
    return;
  }
  auto* parent = engine::SceneObject::Create("Parent");
  const bool made = model.InstantiateMainScene(parent->transform(), [](engine::SceneObject&, std::string_view extras) {
    HV_FUZZ_CHECK(!extras.empty() && extras.front() == '{');
  });
  HV_FUZZ_CHECK(made || !model.error().empty());
  engine::DestroyNow(parent);
  model.Release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Refused fetches and undecodable images log warnings; they would drown the run.
  engine::Debug::SetLevel(engine::LogLevel::Error);
  engine::testing::TestLoop loop;
  auto fetcher = std::make_shared<RefusingFetcher>();
  {
    engine::GltfModel model(fetcher);
    auto load = model.LoadBinaryAsync(engine::Bytes(data, data + size), "https://cdn.example.test/m.glb", {}, {}, {});
    Check(model, load);
  }
  {
    engine::GltfModel model(fetcher);
    auto load = model.LoadJsonAsync(std::string(reinterpret_cast<const char*>(data), size),
                                    "https://cdn.example.test/m.gltf", {}, {}, {});
    Check(model, load);
  }
  return 0;
}
