// Hostile skins, made at run time from the sample skins and added to the avatar
// catalogs, so that a peer who wears one has every viewer download it from the content
// server: a glTF of a node chain, a VRM declaring far more than it holds, a VRM of
// thousands of expressions (RunOptions::fullModels: the probe's sizes).

#include "HostileRun.h"

#include <fmt/format.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace hv::hostile {

namespace {

struct Glb {
  Json doc;
  std::string bin;
};

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

std::uint32_t U32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  std::memcpy(&value, bytes.data() + at, 4);  // little-endian, as the file and this machine are
  return value;
}

void PutU32(std::string& out, std::uint32_t value) {
  char bytes[4];
  std::memcpy(bytes, &value, 4);
  out.append(bytes, 4);
}

Glb ReadGlb(const std::filesystem::path& path) {
  const std::string bytes = ReadFile(path);
  if (bytes.size() < 20 || bytes.compare(0, 4, "glTF") != 0) throw std::runtime_error("not a GLB: " + path.string());
  const std::uint32_t jsonLength = U32(bytes, 12);
  Glb glb{Json::parse(bytes.substr(20, jsonLength)), {}};
  const std::size_t rest = 20 + jsonLength;
  if (bytes.size() >= rest + 8) glb.bin = bytes.substr(rest + 8, U32(bytes, rest));
  return glb;
}

std::string WriteGlb(const Glb& glb) {
  std::string text = glb.doc.dump();
  text.append((4 - text.size() % 4) % 4, ' ');
  std::string bin = glb.bin;
  bin.append((4 - bin.size() % 4) % 4, '\0');
  const std::size_t total = 12 + 8 + text.size() + (bin.empty() ? 0 : 8 + bin.size());
  std::string out = "glTF";
  PutU32(out, 2);
  PutU32(out, static_cast<std::uint32_t>(total));
  PutU32(out, static_cast<std::uint32_t>(text.size()));
  out += "JSON" + text;
  if (!bin.empty()) {
    PutU32(out, static_cast<std::uint32_t>(bin.size()));
    out.append("BIN\0", 4);
    out += bin;
  }
  return out;
}

// The skin file in both content environments, and its entry in their catalogs.
void WriteSkin(const std::filesystem::path& content, const std::string& name, const std::string& extension,
               const std::string& bytes) {
  for (const char* environment : {"dev", "prod"}) {
    const auto folder = content / "avatar/vandu-aas" / environment / "Android";
    std::ofstream(folder / "skins" / (name + extension), std::ios::binary | std::ios::trunc) << bytes;
    const auto catalogPath = folder / "catalog_v0.0.1.json";
    Json catalog = Json::parse(ReadFile(catalogPath));
    // Under its bare name, as the base avatar is: a skin without master data is looked
    // up so.
    catalog["assets"].push_back({{"address", name},
                                 {"type", "model"},
                                 {"file", "skins/" + name + extension},
                                 {"dependencies", Json::array()}});
    std::ofstream(catalogPath, std::ios::trunc) << catalog.dump();
  }
}

std::filesystem::path Skin(const std::filesystem::path& content, const std::string& file) {
  return content / "avatar/vandu-aas/prod/Android/skins" / file;
}

}  // namespace

std::vector<HostileSkin> WriteHostileSkins(const std::filesystem::path& content, bool fullSizes) {
  std::vector<HostileSkin> written;

  // A chain as deep as it is long: every walk of the scene graph that recurses
  // overflows the stack.
  {
    const int nodeCount = fullSizes ? 200000 : 40000;  // the importer takes 32,768
    Json nodes = Json::array();
    for (int i = 0; i + 1 < nodeCount; ++i) nodes.push_back({{"children", {i + 1}}});
    nodes.push_back(Json::object());
    const Json doc{{"asset", {{"version", "2.0"}}}, {"scene", 0}, {"scenes", {{{"nodes", {0}}}}}, {"nodes", nodes}};
    WriteSkin(content, "avatar-hostile_chain", ".gltf", doc.dump());
    written.push_back({"common::skin::Skin::avatar-hostile_chain", fmt::format("a glTF chain of {} nodes", nodeCount)});
  }

  // The sample VRM 0.x with every accessor claiming 2^28 elements and every buffer 2 GiB,
  // over the bytes it really has.
  {
    Glb glb = ReadGlb(Skin(content, "avatar-sample_vrm0.vrm"));
    for (Json& accessor : glb.doc["accessors"]) accessor["count"] = 1 << 28;
    for (Json& buffer : glb.doc["buffers"]) buffer["byteLength"] = 0x7fffffff;
    for (Json& view : glb.doc["bufferViews"]) view["byteLength"] = 0x7ffffff0;
    WriteSkin(content, "avatar-hostile_sizes", ".vrm", WriteGlb(glb));
    written.push_back({"common::skin::Skin::avatar-hostile_sizes",
                       "a VRM 0.x declaring 2^28-element accessors in 2 GiB buffers"});
  }

  // The sample VRM 1.0 with 100,000 custom expressions (2,000: it takes 1,024).
  {
    Glb glb = ReadGlb(Skin(content, "avatar-sample_vrm1.vrm"));
    Json& custom = glb.doc["extensions"]["VRMC_vrm"]["expressions"]["custom"];
    if (!custom.is_object()) custom = Json::object();
    const int expressions = fullSizes ? 100000 : 2000;
    for (int i = 0; i < expressions; ++i) custom["e" + std::to_string(i)] = Json::object();
    WriteSkin(content, "avatar-hostile_expressions", ".vrm", WriteGlb(glb));
    written.push_back(
        {"common::skin::Skin::avatar-hostile_expressions", fmt::format("a VRM 1.0 of {} expressions", expressions)});
  }
  return written;
}

}  // namespace hv::hostile
