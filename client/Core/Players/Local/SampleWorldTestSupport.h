#pragma once
// Test support: the sample world's main model as scene objects, for gimmick tests and
// benchmarks that need the real world's node options. The content generator writes the
// world once per process (into the test's private data root, or a temporary folder
// removed at exit); each node becomes an object at
// its (engine-axes) pose with a box collider of the model's ±1 box, its ExtraOptions
// attached, and the importer of the caller turns the options into gimmicks.
//
//   auto nodes = hv::testing::SampleWorld::Nodes();                // parsed once
//   auto* root = hv::testing::SampleWorld::Build(nodes, [&](auto& node, auto* obj) { import(...); });
//
// Header only; needs HV_CONTENT_GENERATOR (the build's generator script).

#include "Core/Records/Area/ExtraOptions.h"
#include "Core/Records/Area/ObjectExtraAttributeSearcher.h"
#include "Core/World/ModelImport/ExtraOptionsBehaviour.h"

#include "engine/Core/Exception.h"
#include "engine/Math/GltfConvert.h"
#include "engine/Physics/Collider.h"
#include "engine/Scene/SceneObject.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <system_error>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace hv::testing {

struct SampleWorldNode {
  std::string name;
  engine::Vector3 position;
  engine::Vector3 scale{1, 1, 1};
  bool hasMesh = false;
  std::optional<ExtraOptions> options;
};

class SampleWorld {
 public:
  // The nodes of the world's main model, in file order.
  static const std::vector<SampleWorldNode>& Nodes() {
    static const std::vector<SampleWorldNode> nodes = Parse(ReadJsonChunk(Generate() / kModel));
    return nodes;
  }

  // Scene objects for the nodes under a root "SampleWorld"; `each` runs for every node
  // with options after its object is made.
  static engine::SceneObject* Build(const std::vector<SampleWorldNode>& nodes,
                                    const std::function<void(const SampleWorldNode&, engine::SceneObject*)>& each) {
    auto* root = engine::SceneObject::Create("SampleWorld");
    for (const auto& node : nodes) {
      auto* obj = engine::SceneObject::Create(node.name, root);
      obj->transform().SetLocalPosition(node.position);
      obj->transform().SetLocalScale(node.scale);
      if (node.hasMesh) obj->AddComponent<engine::BoxCollider>()->SetSize({2, 2, 2});
      if (node.options) {
        obj->AddComponent<ExtraOptionsBehaviour>()->SetExtraOptions(*node.options);
        each(node, obj);
      }
    }
    return root;
  }

 private:
  static constexpr const char* kModel = "worlds/novim-skyland/models/novim-skyland.glb";

  // Inside a test process's private data root (HV_DATA_DIR, removed with it); elsewhere
  // (benchmarks) a temporary folder of this process, removed at exit.
  struct Folder {
    std::filesystem::path path;
    bool owned = false;
    ~Folder() {
      std::error_code ignored;
      if (owned) std::filesystem::remove_all(path, ignored);
    }
  };

  static std::filesystem::path Generate() {
    static const Folder folder = [] {
      const char* dataRoot = std::getenv("HV_DATA_DIR");
      const bool owned = !dataRoot || !*dataRoot;
      const std::filesystem::path base = owned ? std::filesystem::temp_directory_path() : std::filesystem::path(dataRoot);
      return Folder{base / ("hv-sample-world-" + std::to_string(::getpid())), owned};
    }();
    if (!std::filesystem::exists(folder.path / kModel)) {
      const std::string command =
          std::string("'") + HV_CONTENT_GENERATOR + "' '" + folder.path.string() + "' > /dev/null";
      if (std::system(command.c_str()) != 0) throw engine::IOException("the content generator failed");
    }
    return folder.path;
  }

  static std::string ReadJsonChunk(const std::filesystem::path& glb) {
    std::ifstream in(glb, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 20) throw engine::FormatException("not a GLB: " + glb.string());
    uint32_t length = 0;
    std::memcpy(&length, bytes.data() + 12, 4);
    if (20 + static_cast<size_t>(length) > bytes.size()) throw engine::FormatException("short GLB: " + glb.string());
    return bytes.substr(20, length);
  }

  static engine::Vector3 Vec(const nlohmann::json& v, engine::Vector3 fallback) {
    if (!v.is_array() || v.size() != 3) return fallback;
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
  }

  static std::vector<SampleWorldNode> Parse(const std::string& json) {
    const auto doc = nlohmann::json::parse(json);
    std::vector<SampleWorldNode> out;
    for (const auto& n : doc.at("nodes")) {
      SampleWorldNode node;
      node.name = n.value("name", "");
      node.position = engine::ConvertGltfPosition(Vec(n.value("translation", nlohmann::json()), {}));
      node.scale = Vec(n.value("scale", nlohmann::json()), {1, 1, 1});
      node.hasMesh = n.contains("mesh");
      if (n.contains("extras")) node.options = ExtraOptions::FromExtras(n["extras"].dump());
      out.push_back(std::move(node));
    }
    return out;
  }
};

}  // namespace hv::testing
