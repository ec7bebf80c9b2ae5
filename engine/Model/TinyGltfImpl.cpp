// The one translation unit that compiles tinygltf's implementation, and the JSON
// fix-ups that need its JSON library.
#include <fstream>  // tinygltf's writer uses file streams even without file-system callbacks

#define TINYGLTF_IMPLEMENTATION
#include "engine/Model/TinyGltf.h"

#include "engine/Model/GltfJsonFixups.h"
#include "engine/Model/GltfModel.h"

#include <fmt/format.h>

#include <limits>
#include <map>

namespace engine::gltf_detail {

std::string DropDracoIndexAccessors(std::string_view text) {
  if (text.find("KHR_draco_mesh_compression") == std::string_view::npos) return {};
  nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (!doc.is_object()) return {};
  auto meshes = doc.find("meshes");
  if (meshes == doc.end() || !meshes->is_array()) return {};
  bool changed = false;
  for (auto& mesh : *meshes) {
    if (!mesh.is_object()) continue;
    auto primitives = mesh.find("primitives");
    if (primitives == mesh.end() || !primitives->is_array()) continue;
    for (auto& primitive : *primitives) {
      if (!primitive.is_object()) continue;
      auto extensions = primitive.find("extensions");
      if (extensions == primitive.end() || !extensions->is_object()) continue;
      auto draco = extensions->find("KHR_draco_mesh_compression");
      if (draco == extensions->end() || !draco->is_object()) continue;
      changed |= draco->erase(kDracoIndicesKey) > 0;
      if (auto indices = primitive.find("indices"); indices != primitive.end()) {
        (*draco)[kDracoIndicesKey] = *indices;
        primitive.erase(indices);
        changed = true;
      }
    }
  }
  return changed ? doc.dump() : std::string();
}

namespace {

constexpr uint64_t kInvalid = std::numeric_limits<uint64_t>::max();

// The members of one buffer, view or accessor the checks need; kInvalid where the
// file gives something that is not a whole non-negative number.
struct Declared {
  uint64_t byteLength = 0, byteOffset = 0, byteStride = 0, count = 0, componentType = 0;
  int64_t buffer = -1, bufferView = -1;
  std::string type;
  bool hasUri = false, dataUri = false;
  uint64_t uriLength = 0;
};

// A streaming reader (nlohmann's SAX interface) that counts the top-level lists and
// the nested lists that multiply work (primitives, morph targets, joints, channels,
// children) and keeps Declared for buffers, views and accessors. It stops at the first
// list longer than its limit, so a hostile count costs no more than reading it.
class DeclaredSizes {
 public:
  explicit DeclaredSizes(const GltfLimits& limits) : limits_(limits) {}

  std::vector<Declared> buffers, views, accessors;
  // Nodes, and (parent, child) for every child a node lists (-1: not an index).
  uint64_t nodes = 0;
  std::vector<std::pair<uint64_t, int64_t>> children;
  std::string error;

  bool null() { return Scalar(); }
  bool boolean(bool) { return Scalar(); }
  bool number_integer(int64_t v) { return Number(v >= 0 ? static_cast<uint64_t>(v) : kInvalid, v); }
  bool number_unsigned(uint64_t v) {
    return Number(v, v > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) ? -1 : static_cast<int64_t>(v));
  }
  bool number_float(double v, const std::string&) {
    const bool whole = v >= 0 && v < 9.0e18 && v == static_cast<double>(static_cast<uint64_t>(v));
    return Number(whole ? static_cast<uint64_t>(v) : kInvalid, whole ? static_cast<int64_t>(v) : -1);
  }
  bool string(std::string& v) {
    if (Declared* d = Member()) {
      if (frames_.back().key == "type") d->type = v;
      if (frames_.back().key == "uri") {
        d->hasUri = true;
        d->dataUri = v.rfind("data:", 0) == 0;
        d->uriLength = v.size();
      }
    }
    return Scalar();
  }
  bool binary(nlohmann::json::binary_t&) { return Scalar(); }
  bool start_object(size_t) {
    if (!Element()) return false;
    if (frames_.size() == 2) {
      if (auto* list = Records(frames_[0].key)) list->emplace_back();
      if (frames_[0].key == "nodes" && frames_[1].array) ++nodes;
    }
    frames_.push_back({false, {}, 0});
    return true;
  }
  bool key(std::string& k) {
    frames_.back().key = k;
    return true;
  }
  bool end_object() {
    frames_.pop_back();
    return true;
  }
  bool start_array(size_t) {
    if (!Element()) return false;
    frames_.push_back({true, {}, 0});
    return true;
  }
  bool end_array() {
    frames_.pop_back();
    return true;
  }
  bool parse_error(size_t, const std::string&, const nlohmann::detail::exception&) {
    // tinygltf reports malformed text in its own words.
    malformed_ = true;
    return false;
  }
  bool malformed() const { return malformed_; }

 private:
  struct Frame {
    bool array;
    std::string key;  // objects: the member being read
    uint64_t count;   // arrays: elements so far
  };

  // Counts one more element of the array being read, against the limit of its list.
  bool Element() {
    if (frames_.empty() || !frames_.back().array) return true;
    const uint64_t n = ++frames_.back().count;
    const size_t depth = frames_.size();
    auto over = [&](const char* what, uint64_t limit, uint64_t have) {
      if (have <= limit) return false;
      error = fmt::format("the file has more {} than the {} allowed", what, limit);
      return true;
    };
    if (depth == 2) {
      const std::string& list = frames_[0].key;
      static const std::map<std::string, int GltfLimits::*, std::less<>> kTop = {
          {"nodes", &GltfLimits::nodes},         {"meshes", &GltfLimits::meshes},
          {"accessors", &GltfLimits::accessors}, {"bufferViews", &GltfLimits::bufferViews},
          {"buffers", &GltfLimits::buffers},     {"images", &GltfLimits::images},
          {"textures", &GltfLimits::textures},   {"materials", &GltfLimits::materials},
          {"samplers", &GltfLimits::samplers},   {"skins", &GltfLimits::skins},
          {"animations", &GltfLimits::animations}, {"scenes", &GltfLimits::scenes},
      };
      if (auto it = kTop.find(list); it != kTop.end())
        return !over(list.c_str(), static_cast<uint64_t>(limits_.*(it->second)), n);
      return true;
    }
    if (depth == 4) {
      const std::string& list = frames_[0].key;
      const std::string& member = frames_[2].key;
      if (list == "meshes" && member == "primitives") return !over("mesh primitives", U(limits_.primitives), ++primitives_);
      if (list == "skins" && member == "joints") return !over("skin joints", U(limits_.joints), ++joints_);
      if (list == "animations" && member == "channels")
        return !over("animation channels", U(limits_.channels), ++channels_);
      if (list == "animations" && member == "samplers")
        return !over("animation samplers", U(limits_.channels), ++animationSamplers_);
      // A node has one parent: more children than nodes means a repeated child.
      if (list == "nodes" && member == "children") return !over("node children", U(limits_.nodes), ++children_);
      if (list == "scenes" && member == "nodes") return !over("scene nodes", U(limits_.nodes), ++sceneNodes_);
      return true;
    }
    if (depth == 6 && frames_[0].key == "meshes" && frames_[2].key == "primitives" && frames_[4].key == "targets")
      return !over("morph targets in a primitive", U(limits_.morphTargets), n);
    return true;
  }
  static uint64_t U(int v) { return static_cast<uint64_t>(std::max(v, 0)); }

  bool Scalar() { return Element(); }

  std::vector<Declared>* Records(std::string_view list) {
    if (list == "buffers") return &buffers;
    if (list == "bufferViews") return &views;
    if (list == "accessors") return &accessors;
    return nullptr;
  }

  // The record whose direct member is being read, if it is one of those kept.
  Declared* Member() {
    if (frames_.size() != 3 || frames_[2].array) return nullptr;
    auto* list = Records(frames_[0].key);
    return list && !list->empty() ? &list->back() : nullptr;
  }

  bool Number(uint64_t v, int64_t index) {
    if (frames_.size() == 4 && frames_[3].array && frames_[0].key == "nodes" && frames_[1].array &&
        !frames_[2].array && frames_[2].key == "children")
      children.emplace_back(frames_[1].count - 1, index);
    if (Declared* d = Member()) {
      const std::string& k = frames_.back().key;
      if (k == "byteLength") d->byteLength = v;
      else if (k == "byteOffset") d->byteOffset = v;
      else if (k == "byteStride") d->byteStride = v;
      else if (k == "count") d->count = v;
      else if (k == "componentType") d->componentType = v;
      else if (k == "buffer") d->buffer = index;
      else if (k == "bufferView") d->bufferView = index;
    }
    return Element();
  }

  const GltfLimits& limits_;
  std::vector<Frame> frames_;
  bool malformed_ = false;
  uint64_t primitives_ = 0, joints_ = 0, channels_ = 0, animationSamplers_ = 0, children_ = 0, sceneNodes_ = 0;
};

uint64_t ComponentBytes(uint64_t type) {
  switch (type) {
    case 5120: case 5121: return 1;
    case 5122: case 5123: return 2;
    case 5125: case 5126: return 4;
    default: return 0;
  }
}

uint64_t Components(const std::string& type) {
  static const std::map<std::string, uint64_t, std::less<>> kTypes = {
      {"SCALAR", 1}, {"VEC2", 2}, {"VEC3", 3}, {"VEC4", 4}, {"MAT2", 4}, {"MAT3", 9}, {"MAT4", 16}};
  auto it = kTypes.find(type);
  return it == kTypes.end() ? 0 : it->second;
}

// The node hierarchy as the pre-pass saw it: one parent a node, no cycle, no chain
// deeper than depthLimit. Each node is walked once, so refusing a ring of a hundred
// thousand nodes costs no more than reading it; the import checks the built nodes again.
std::string CheckHierarchy(uint64_t nodes, const std::vector<std::pair<uint64_t, int64_t>>& children, int depthLimit) {
  std::vector<int64_t> parent(nodes, -1);
  for (const auto& [p, c] : children) {
    if (c < 0 || static_cast<uint64_t>(c) >= nodes) return fmt::format("node {} has a child {} that does not exist", p, c);
    if (static_cast<uint64_t>(c) == p || parent[static_cast<size_t>(c)] >= 0)
      return fmt::format("node {} has more than one parent", c);
    parent[static_cast<size_t>(c)] = static_cast<int64_t>(p);
  }
  constexpr int64_t kUnseen = -1, kOnPath = -2;
  std::vector<int64_t> depth(nodes, kUnseen);
  std::vector<size_t> path;
  for (size_t i = 0; i < nodes; ++i) {
    // Up to a root or a node already placed, then back down giving depths.
    int64_t n = static_cast<int64_t>(i);
    path.clear();
    while (n >= 0 && depth[static_cast<size_t>(n)] == kUnseen) {
      depth[static_cast<size_t>(n)] = kOnPath;
      path.push_back(static_cast<size_t>(n));
      n = parent[static_cast<size_t>(n)];
    }
    if (n >= 0 && depth[static_cast<size_t>(n)] == kOnPath) return fmt::format("the node hierarchy has a cycle through node {}", n);
    int64_t d = n < 0 ? -1 : depth[static_cast<size_t>(n)];
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
      if (++d > depthLimit) return fmt::format("the node hierarchy is deeper than {} levels", depthLimit);
      depth[*it] = d;
    }
  }
  return {};
}

}  // namespace

std::string CheckDeclaredSizes(std::string_view text, uint64_t binBytes, const GltfLimits& limits) {
  DeclaredSizes sizes(limits);
  nlohmann::json::sax_parse(text.begin(), text.end(), &sizes, nlohmann::json::input_format_t::json, false);
  if (!sizes.error.empty()) return sizes.error;
  if (sizes.malformed()) return {};
  if (std::string refused = CheckHierarchy(sizes.nodes, sizes.children, limits.depth); !refused.empty()) return refused;

  uint64_t total = 0;
  bool binUsed = false;
  for (size_t i = 0; i < sizes.buffers.size(); ++i) {
    const Declared& b = sizes.buffers[i];
    if (b.byteLength == kInvalid) return fmt::format("buffer {} has no valid byteLength", i);
    if (b.byteLength > limits.bufferBytes - total)
      return fmt::format("the buffers need more than the {} bytes allowed", limits.bufferBytes);
    total += b.byteLength;
    if (b.dataUri && b.byteLength > b.uriLength)
      return fmt::format("buffer {} claims {} bytes, more than its data URI holds", i, b.byteLength);
    if (!b.hasUri) {
      // Only one buffer is the binary chunk; a second would copy it again.
      if (binUsed) return fmt::format("buffer {} is a second buffer without a URI", i);
      binUsed = true;
      if (b.byteLength > binBytes)
        return fmt::format("buffer {} claims {} bytes; the binary chunk has {}", i, b.byteLength, binBytes);
    }
  }
  for (size_t i = 0; i < sizes.views.size(); ++i) {
    const Declared& v = sizes.views[i];
    if (v.buffer < 0 || static_cast<size_t>(v.buffer) >= sizes.buffers.size())
      return fmt::format("buffer view {} names buffer {}, which does not exist", i, v.buffer);
    const uint64_t size = sizes.buffers[static_cast<size_t>(v.buffer)].byteLength;
    if (v.byteOffset > size || v.byteLength > size - v.byteOffset)
      return fmt::format("buffer view {} runs past the end of buffer {} ({} bytes)", i, v.buffer, size);
  }
  uint64_t decoded = 0;
  for (size_t i = 0; i < sizes.accessors.size(); ++i) {
    const Declared& a = sizes.accessors[i];
    if (a.count > limits.accessorElements)
      return fmt::format("accessor {} claims {} elements (at most {})", i, a.count, limits.accessorElements);
    const uint64_t components = Components(a.type);
    const uint64_t element = components * ComponentBytes(a.componentType);
    if (element == 0) continue;  // the import names the fault
    if (components * 4 * a.count > limits.decodedBytes - decoded)
      return fmt::format("the accessors declare more than the {} bytes of data allowed", limits.decodedBytes);
    decoded += components * 4 * a.count;
    if (a.bufferView < 0 || a.count == 0) continue;
    if (static_cast<size_t>(a.bufferView) >= sizes.views.size())
      return fmt::format("accessor {} names buffer view {}, which does not exist", i, a.bufferView);
    const Declared& v = sizes.views[static_cast<size_t>(a.bufferView)];
    const uint64_t stride = v.byteStride ? v.byteStride : element;
    if (v.byteStride == kInvalid || stride > 4096 || a.byteOffset == kInvalid ||
        a.byteOffset > v.byteLength || stride * (a.count - 1) + element > v.byteLength - a.byteOffset)
      return fmt::format("accessor {} claims {} elements; buffer view {} holds fewer", i, a.count, a.bufferView);
  }
  return {};
}

}  // namespace engine::gltf_detail
