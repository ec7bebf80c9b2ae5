#pragma once
// What the glTF import tests share (test binaries only): reading the sample
// models, a scriptable fetcher, load helpers that step frames until the load ends,
// a one-triangle JSON model, and the fixture with a frame loop and a parent object.

#include "engine/Core/Exception.h"
#include "engine/Core/Testing.h"
#include "engine/Data/Base64.h"
#include "engine/Model/GltfModel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace engine::testing::gltf {

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::string ReadTestFile(const std::string& name) {
  return ReadFile(std::string(HV_SOURCE_ROOT) + "/engine/Model/testdata/" + name);
}

// Serves fixed bytes by URL and records every request; an unknown URL is a
// NotFoundException, as from a server.
class FakeFetcher : public IContentFetcher {
 public:
  std::map<std::string, Bytes> files;
  std::vector<std::string> requested;
  Task<Bytes> FetchAsync(std::string location, CancellationToken) override {
    requested.push_back(location);
    auto it = files.find(location);
    if (it == files.end()) throw NotFoundException("no such file: " + location);
    co_return it->second;
  }
};

struct Loaded {
  bool ok = false;
  std::string error;
};

inline Loaded LoadJson(GltfModel& model, std::string text, std::string base = "https://cdn.test/models/m.gltf") {
  auto task = model.LoadJsonAsync(std::move(text), std::move(base), {}, {}, {});
  EXPECT_TRUE(engine::testing::RunUntil([&] { return task.IsCompleted(); }));
  return {task.Result(), model.error()};
}

inline Loaded LoadGlb(GltfModel& model, Bytes bytes) {
  auto task = model.LoadBinaryAsync(std::move(bytes), "https://cdn.test/models/m.glb", {}, {}, {});
  EXPECT_TRUE(engine::testing::RunUntil([&] { return task.IsCompleted(); }));
  return {task.Result(), model.error()};
}

inline std::string Base64Text(std::string_view bytes) { return Base64::Encode(AsBytes(bytes)); }

inline std::string FloatBytes(std::initializer_list<float> values) {
  std::string out;
  for (float v : values) out.append(reinterpret_cast<const char*>(&v), 4);
  return out;
}

// A triangle model in glTF JSON with one embedded buffer; `extra` is spliced into
// the top-level object, `node` into the node.
inline std::string TriangleJson(const std::string& node = "", const std::string& extra = "") {
  const std::string data = FloatBytes({0, 0, 0, 1, 0, 0, 0, 1, 0});
  return R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],
    "nodes":[{"name":"Tri","mesh":0)" + node + R"(}],
    "meshes":[{"primitives":[{"attributes":{"POSITION":0}}]}],
    "accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3"}],
    "bufferViews":[{"buffer":0,"byteLength":36}],
    "buffers":[{"byteLength":36,"uri":"data:application/octet-stream;base64,)" + Base64Text(data) + R"("}])" +
         extra + "}";
}

class GltfModelTest : public ::testing::Test {
 protected:
  engine::testing::TestLoop loop;
  SceneObject* parent = SceneObject::Create("Parent");
};

// The peak resident size of this process so far, in MiB.
inline long PeakMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

}  // namespace engine::testing::gltf
