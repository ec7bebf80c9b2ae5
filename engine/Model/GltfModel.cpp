/*
 * Loads a glTF text or binary file into meshes, materials, textures and animation clips, then
 * builds scene objects from them. A load goes from LoadAsync to CheckAndParse, then through
 * fetching external files and a second Parse, to Impl::Build, which checks indices before later
 * code uses them unchecked. Parsing works on a separate ParseJob, so a worker thread does not
 * touch the model. Bad data throws GltfError, which becomes the error text. The generation counter
 * makes an overtaken load drop its result, and a Budget bounds what decoding may allocate.
 * InstantiateMainScene needs a finished load and relies on the hierarchy Build checked.
 */
#include "engine/Model/GltfModel.h"

#include "engine/Animation/ClipPlayer.h"
#include "engine/Assets/HttpContentFetcher.h"
#include "engine/Async/Waits.h"
#include "engine/Core/Debug.h"
#include "engine/Math/GltfConvert.h"
#include "engine/Model/GltfBytes.h"
#include "engine/Model/GltfDraco.h"
#include "engine/Model/GltfJsonFixups.h"
#include "engine/Model/TinyGltf.h"
#include "engine/Render/Renderer.h"
#include "engine/Render/Shader.h"
#include "engine/Text/Uri.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <type_traits>

namespace engine {

namespace {

// Bad model data, caught at the top of a load or an instantiation and turned into
// error(); never leaves this file.
struct GltfError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Formats the message and throws it as a GltfError, so checks can sit deep inside the readers
// without passing results back. CheckAndParse, LoadAsync and InstantiateMainScene catch it; a new
// caller outside those needs its own handler.
template <class... A>
[[noreturn]] void Bad(fmt::format_string<A...> f, A&&... a) {
  throw GltfError(fmt::format(f, std::forward<A>(a)...));
}

// Indexing for numbers taken from the file. The negative test comes before the cast: -1 cast to
// size_t would be a huge number, and -1 is also what tinygltf stores for an absent reference, so
// an optional reference must be tested before calling this.
template <class T>
const T& At(const std::vector<T>& list, int index, const char* what) {
  if (index < 0 || static_cast<size_t>(index) >= list.size()) Bad("{} {} does not exist ({} in the file)", what, index, list.size());
  return list[static_cast<size_t>(index)];
}

// tinygltf's Value::Get asserts the value's kind; these answer null instead.
const tinygltf::Value& Member(const tinygltf::Value& v, const std::string& key) {
  // One shared null value, static because the function returns a reference. Callers can therefore
  // chain a kind test such as IsInt() or IsArray() straight onto the result without asking first
  // whether the key exists.
  static const tinygltf::Value none;
  return v.IsObject() ? v.Get(key) : none;
}

using gltf_bytes::JsonTooDeep;
using gltf_bytes::kMaxJsonDepth;
using gltf_bytes::ReadU32;
// Elements of one accessor; keeps every size computation far from overflow.
constexpr uint64_t kMaxElements = uint64_t{1} << 28;


// The JSON chunk of a GLB after checking the container's framing.
std::string_view GlbJson(ByteView bytes) {
  // 12 bytes is the fixed GLB header: magic, version and total length. The size test must come
  // first, since the three reads after it assume those bytes are there.
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "glTF", 4) != 0) Bad("not a binary glTF file (no \"glTF\" header)");
  const uint32_t version = ReadU32(bytes.data() + 4);
  const uint32_t length = ReadU32(bytes.data() + 8);
  if (version != 2) Bad("binary glTF version {} is not supported", version);
  // The header may state less than the given bytes but not more. From here on the stated length is
  // the limit, so bytes after it are ignored.
  if (length > bytes.size()) Bad("binary glTF is truncated: its header says {} bytes, {} given", length, bytes.size());
  // 20 is the 12-byte header plus the 8-byte length and type of the first chunk; a shorter file
  // cannot hold the two fields read next.
  if (length < 20) Bad("binary glTF has no JSON chunk");
  const uint32_t jsonLength = ReadU32(bytes.data() + 12);
  const uint32_t jsonType = ReadU32(bytes.data() + 16);
  if (jsonType != 0x4E4F534A) Bad("binary glTF's first chunk is not JSON");
  // The sum is done in 64 bits, because a 32-bit length near its maximum would wrap around and
  // pass the test.
  if (uint64_t{jsonLength} + 20 > length) Bad("binary glTF's JSON chunk ({} bytes) runs past the end", jsonLength);
  // Where the second chunk would start. A JSON chunk of 100 bytes puts it at 120; when that equals
  // the stated length the file has no binary chunk, which is allowed.
  const uint64_t binAt = uint64_t{jsonLength} + 20;
  // tinygltf requires 4-byte aligned chunks; say so plainly rather than after parsing.
  if (binAt < length) {
    if (binAt % 4 != 0) Bad("binary glTF's JSON chunk is not padded to 4 bytes");
    if (binAt + 8 > length) Bad("binary glTF's second chunk header is truncated");
    const uint32_t binLength = ReadU32(bytes.data() + binAt);
    if (binAt + 8 + binLength > length) Bad("binary glTF's binary chunk ({} bytes) runs past the end", binLength);
  }
  return {reinterpret_cast<const char*>(bytes.data() + 20), jsonLength};
}

// The length of a framed GLB's binary chunk, 0 without one.
uint64_t GlbBinBytes(ByteView bytes) {
  // Reads the header without checks of its own, so GlbJson must have accepted the same bytes
  // first. The 8 added below are the second chunk's length and type fields.
  const uint64_t binAt = uint64_t{ReadU32(bytes.data() + 12)} + 20;
  return binAt + 8 <= ReadU32(bytes.data() + 8) ? ReadU32(bytes.data() + binAt) : 0;
}

// What a load may decode beyond its limits' caps, by the bytes the model really has.
constexpr uint64_t kDecodedFloor = uint64_t{32} << 20;
// The allowance grows with the bytes the model has: 1 MiB of real data may decode to 32 + 32 = 64
// MiB. Build applies the formula and caps it by the limits in the settings.
constexpr uint64_t kDecodedPerByte = 32;
// The same scheme for pixels: a floor of 4 Mi pixels plus 64 for each real byte, so 1 MiB of real
// data allows 68 Mi pixels before the settings' own cap.
constexpr uint64_t kPixelsFloor = uint64_t{1} << 22;
constexpr uint64_t kPixelsPerByte = 64;

// What decoding may still allocate in one load; each decode takes its share before
// allocating it.
class Budget {
 public:
  explicit Budget(uint64_t bytes) : left_(bytes) {}
  // Compares before subtracting, so the unsigned remainder cannot wrap: with 100 left, a request
  // for 120 throws and leaves the 100 in place. Shares are not given back, so the budget counts
  // what a load decodes in total and not what it holds at one moment.
  void Take(uint64_t bytes, const char* what) {
    if (bytes > left_) Bad("{} would take the model past its {} bytes of decoded data", what, limit());
    left_ -= bytes;
  }
  uint64_t limit() const { return limit_; }
  uint64_t left() const { return left_; }

 private:
  uint64_t left_;
  // Initialised from left_, which works because members are initialised in declaration order and
  // left_ is declared first. Swapping the two lines would read an uninitialised value.
  uint64_t limit_ = left_;
};

/* ACCESSORS */

struct Values {
  // ReadAccessor sets this to 1, 2, 3, 4, 9 or 16. A default-made Values has a count of 0, which
  // InstantiateMainScene uses to mean that a skin has no matrices.
  int components = 0;
  size_t count = 0;
  std::vector<float> data;  // count × components
  // Elements are stored one after another: with 3 components, at(2, 1) reads data[7]. There is no
  // range check, so callers compare the component and element counts first.
  float at(size_t i, int c) const { return data[i * static_cast<size_t>(components) + static_cast<size_t>(c)]; }
};

// Turns one stored component into a float. Values are copied with memcpy because a byte offset
// from the file need not be aligned for the type.
float ReadComponent(const uint8_t* p, int type, bool normalized) {
  switch (type) {
    case TINYGLTF_COMPONENT_TYPE_FLOAT: {
      float f;
      std::memcpy(&f, p, 4);
      return f;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
      return normalized ? p[0] / 255.f : p[0];
    case TINYGLTF_COMPONENT_TYPE_BYTE: {
      const auto v = static_cast<int8_t>(p[0]);
      // Signed bytes have one more negative value than positive ones: -128 / 127 is about -1.008,
      // so the result is clamped to -1. Signed shorts get the same treatment below.
      return normalized ? std::max(v / 127.f, -1.f) : v;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
      uint16_t v;
      std::memcpy(&v, p, 2);
      return normalized ? v / 65535.f : v;
    }
    case TINYGLTF_COMPONENT_TYPE_SHORT: {
      int16_t v;
      std::memcpy(&v, p, 2);
      return normalized ? std::max(v / 32767.f, -1.f) : v;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
      uint32_t v;
      std::memcpy(&v, p, 4);
      // A float has 24 bits of precision, so large values are rounded here; ReadIndices reads wide
      // indices again from the bytes for that reason.
      return static_cast<float>(v);
    }
    default:
      return 0.f;
  }
}

// Bytes in one component, or 0 for a type not listed. ReadAccessor refuses the 0, which also keeps
// it out of the stride arithmetic.
int ComponentSize(int type) {
  switch (type) {
    case TINYGLTF_COMPONENT_TYPE_BYTE:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
      return 1;
    case TINYGLTF_COMPONENT_TYPE_SHORT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
      return 2;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
    case TINYGLTF_COMPONENT_TYPE_FLOAT:
      return 4;
    default:
      return 0;
  }
}

// Components in one element, with matrices counted as their full number of cells; 0 marks an
// unknown type and is refused by ReadAccessor.
int ComponentCount(int type) {
  switch (type) {
    case TINYGLTF_TYPE_SCALAR: return 1;
    case TINYGLTF_TYPE_VEC2: return 2;
    case TINYGLTF_TYPE_VEC3: return 3;
    case TINYGLTF_TYPE_VEC4: return 4;
    case TINYGLTF_TYPE_MAT2: return 4;
    case TINYGLTF_TYPE_MAT3: return 9;
    case TINYGLTF_TYPE_MAT4: return 16;
    default: return 0;
  }
}

// The bytes [offset, offset + length) of a buffer view, checked against its buffer.
ByteView ViewBytes(const tinygltf::Model& doc, int viewIndex) {
  const auto& view = At(doc.bufferViews, viewIndex, "buffer view");
  const auto& buffer = At(doc.buffers, view.buffer, "buffer");
  // The test subtracts instead of adding offset and length, since a sum of two huge values from
  // the file could wrap and look small. For a 36-byte buffer, a view at offset 8 of length 36
  // fails because 36 is more than the 28 bytes left. The message adds them as doubles for the same
  // reason.
  const size_t size = buffer.data.size();
  if (view.byteOffset > size || view.byteLength > size - view.byteOffset)
    Bad("buffer view {} ends at byte {} of buffer {}, which has {}", viewIndex,
        static_cast<double>(view.byteOffset) + static_cast<double>(view.byteLength), view.buffer, size);
  return {buffer.data.data() + view.byteOffset, view.byteLength};
}

// Reads elements tightly packed or strided from a view, each checked to lie inside.
void ReadElements(const tinygltf::Model& doc, int viewIndex, uint64_t offset, size_t count, int components,
                  int componentType, bool normalized, size_t stride, float* out, const char* what) {
  const ByteView bytes = ViewBytes(doc, viewIndex);
  const int size = ComponentSize(componentType);
  const uint64_t element = uint64_t(components) * uint64_t(size);
  // A stride of 0 means tightly packed elements. An explicit stride shorter than an element would
  // make neighbours overlap and is refused.
  if (stride == 0) stride = element;
  if (stride < element) Bad("{}: byte stride {} is shorter than an element ({})", what, stride, element);
  // Bounds on each term keep the end computation below from overflowing.
  if (stride > 4096) Bad("{}: byte stride {} is out of range", what, stride);
  // An offset equal to the size passes here and is harmless for an empty read; with elements to
  // read, the end test below refuses it.
  if (offset > bytes.size()) Bad("{} starts at byte {} of buffer view {}, which has {}", what, offset, viewIndex, bytes.size());
  if (count == 0) return;
  // The last element needs its own bytes but no padding after it. With offset 4, stride 16,
  // 12-byte elements and a count of 3, the end is 4 + 32 + 12 = 48. The count is at least 1 here,
  // so count - 1 does not wrap.
  const uint64_t end = offset + stride * (count - 1) + element;
  if (end > bytes.size()) Bad("{} needs {} bytes of buffer view {}, which has {}", what, end, viewIndex, bytes.size());
  const uint8_t* base = bytes.data() + offset;
  // Packed floats already have the layout the output wants, so they are copied in one go.
  // Everything else goes component by component through ReadComponent.
  if (componentType == TINYGLTF_COMPONENT_TYPE_FLOAT && stride == element) {
    std::memcpy(out, base, count * element);
    return;
  }
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* p = base + i * stride;
    for (int c = 0; c < components; ++c) *out++ = ReadComponent(p + c * size, componentType, normalized);
  }
}

// Reads an accessor of a supported type as floats. It starts from zeros, overwrites them from the
// buffer view if there is one, and last puts the sparse values on top, so an accessor without a
// view yields zeros except where sparse values replace them.
Values ReadAccessor(const tinygltf::Model& doc, int index, Budget& budget) {
  const auto& acc = At(doc.accessors, index, "accessor");
  const std::string what = fmt::format("accessor {}", index);
  Values v;
  v.components = ComponentCount(acc.type);
  const int size = ComponentSize(acc.componentType);
  if (v.components == 0 || size == 0) Bad("{} has an unknown type", what);
  // At most 2^28 elements of 16 floats keep the later products far inside 64 bits. The limit
  // matters most for an accessor without a view, which has no bytes to compare its count with.
  if (acc.count > kMaxElements) Bad("{} claims {} elements", what, acc.count);
  // glTF starts matrix columns on 4-byte boundaries, so small components can have padding between
  // the columns. ReadElements assumes an element is an unbroken run of components and would read
  // the padding as data.
  if ((acc.type == TINYGLTF_TYPE_MAT2 || acc.type == TINYGLTF_TYPE_MAT3) && size < 4)
    Bad("{}: padded matrix columns are not supported", what);
  v.count = acc.count;
  const auto* view = acc.bufferView >= 0 ? &At(doc.bufferViews, acc.bufferView, "buffer view") : nullptr;
  if (view && v.count > 0) {
    // The bytes must be there before the floats are allocated.
    const uint64_t element = uint64_t(v.components) * uint64_t(size);
    const uint64_t stride = view->byteStride ? view->byteStride : element;
    const uint64_t have = ViewBytes(doc, acc.bufferView).size();
    // The byteOffset test must come before the subtraction, which would wrap otherwise. A 36-byte
    // view with 1000 packed VEC3 floats fails here, as it would need 12 * 999 + 12 = 12000 bytes.
    if (stride > 4096 || acc.byteOffset > have || stride * (v.count - 1) + element > have - acc.byteOffset)
      Bad("{} needs more bytes than buffer view {} has ({})", what, acc.bufferView, have);
  }
  // Charged before the vector is made, so a refused accessor does not allocate its floats. The
  // charge is for the floats produced: a VEC3 of bytes takes 3 bytes in the file but 12 here.
  budget.Take(v.count * static_cast<uint64_t>(v.components) * sizeof(float), what.c_str());
  v.data.assign(v.count * static_cast<size_t>(v.components), 0.f);
  if (view) {
    ReadElements(doc, acc.bufferView, acc.byteOffset, v.count, v.components, acc.componentType, acc.normalized,
                 view->byteStride, v.data.data(), what.c_str());
  }
  if (acc.sparse.isSparse) {
    const auto& sp = acc.sparse;
    // Sparse values replace existing elements, so there cannot be more of them than elements. The
    // sign is tested before the cast, which would turn a negative count into a huge one.
    if (sp.count < 0 || static_cast<uint64_t>(sp.count) > v.count) Bad("{}: {} sparse values for {} elements", what, sp.count, v.count);
    const size_t n = static_cast<size_t>(sp.count);
    // One float for each index plus one for each component of its value: 10 sparse VEC3 values
    // take 10 * 4 * 4 = 160 bytes.
    budget.Take(n * (1 + static_cast<uint64_t>(v.components)) * sizeof(float), what.c_str());
    const int indexType = sp.indices.componentType;
    if (indexType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE && indexType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
        indexType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
      Bad("{}: sparse indices of an unknown type", what);
    std::vector<float> indices(n);
    std::vector<float> values(n * static_cast<size_t>(v.components));
    // These offsets are signed in tinygltf's structure, and ReadElements takes them unsigned, so
    // negatives are stopped before the cast.
    if (sp.indices.byteOffset < 0 || sp.values.byteOffset < 0) Bad("{}: negative sparse offset", what);
    ReadElements(doc, sp.indices.bufferView, static_cast<uint64_t>(sp.indices.byteOffset), n, 1, indexType, false, 0,
                 indices.data(), what.c_str());
    ReadElements(doc, sp.values.bufferView, static_cast<uint64_t>(sp.values.byteOffset), n, v.components,
                 acc.componentType, acc.normalized, 0, values.data(), what.c_str());
    for (size_t i = 0; i < n; ++i) {
      const double at = indices[i];
      if (at >= static_cast<double>(v.count)) Bad("{}: sparse index {} past its {} elements", what, at, v.count);
      std::copy_n(values.begin() + static_cast<std::ptrdiff_t>(i) * v.components, v.components,
                  v.data.begin() + static_cast<std::ptrdiff_t>(at) * v.components);
    }
  }
  return v;
}

Values ReadAccessorAs(const tinygltf::Model& doc, int index, std::initializer_list<int> components, const char* what,
                      Budget& budget) {
  Values v = ReadAccessor(doc, index, budget);
  if (std::find(components.begin(), components.end(), v.components) == components.end())
    Bad("{} (accessor {}) has {} components per element", what, index, v.components);
  return v;
}

// Reads an index list by way of ReadAccessor, which does the bounds, budget and sparse work, and
// then repairs what the trip through floats loses for 32-bit indices.
std::vector<uint32_t> ReadIndices(const tinygltf::Model& doc, int index, Budget& budget) {
  const auto& acc = At(doc.accessors, index, "accessor");
  if (acc.type != TINYGLTF_TYPE_SCALAR ||
      (acc.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
       acc.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
       acc.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT))
    Bad("index accessor {} is not of unsigned integer scalars", index);
  const Values v = ReadAccessor(doc, index, budget);
  // Charged in addition to the floats that ReadAccessor took, since both lists exist while the
  // conversion runs.
  budget.Take(v.count * sizeof(uint32_t), "an index list");
  std::vector<uint32_t> out(v.count);
  // 2^32 - 1 rounds up to 2^32 as a float, which no uint32_t holds: keep it the
  // largest index (refused below as past the vertices).
  constexpr float kWide = 4294967296.f;
  // Casting a float of 2^32 or more to uint32_t is undefined behaviour, so the comparison has to
  // come before the cast.
  for (size_t i = 0; i < v.count; ++i)
    out[i] = v.data[i] >= kWide ? std::numeric_limits<uint32_t>::max() : static_cast<uint32_t>(v.data[i]);
  // A float keeps integers exactly only up to 2^24; read wide indices directly.
  if (acc.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT && acc.bufferView >= 0 && !acc.sparse.isSparse) {
    // The bytes can be read without further tests because ReadAccessor has checked this same view,
    // offset and stride. As an example, 16777217 becomes 16777216 as a float, and the copy here
    // restores it.
    const ByteView bytes = ViewBytes(doc, acc.bufferView);
    const auto& view = doc.bufferViews[static_cast<size_t>(acc.bufferView)];
    const size_t stride = view.byteStride ? view.byteStride : 4;
    for (size_t i = 0; i < v.count; ++i) std::memcpy(&out[i], bytes.data() + acc.byteOffset + i * stride, 4);
  }
  return out;
}

/* MESHES */

struct PrimitiveData {
  // One primitive's data, converted and held until the mesh is joined. A channel that is not empty
  // has as many entries as positions; an empty one means the primitive does not have it, and
  // BuildMeshes fills it in when another primitive does.
  std::vector<Vector3> positions, normals;
  std::vector<Vector2> uvs;
  std::vector<Color> colors;
  std::vector<BoneWeight> weights;
  // Both lists get an entry per morph target. A target without normals has an empty entry in
  // targetNormals, while its positions default to zeros.
  std::vector<std::vector<Vector3>> targetPositions, targetNormals;
  std::vector<int> triangles;
  // The glTF material index, or -1 for none, which MaterialFor later answers with the default
  // material.
  int material = -1;
};

std::vector<Vector3> ToPositions(const Values& v) {
  std::vector<Vector3> out(v.count);
  // Reads three components for each element without looking at v.components, so callers must have
  // asked for 3. BuildMeshes uses it for normals and morph deltas as well as for positions.
  for (size_t i = 0; i < v.count; ++i) out[i] = ConvertGltfPosition({v.at(i, 0), v.at(i, 1), v.at(i, 2)});
  return out;
}

// Triangle lists from a primitive's mode, the winding reversed for the mirrored frame.
std::vector<int> Triangles(const std::vector<uint32_t>& indices, int mode, size_t vertexCount, int meshIndex) {
  // All indices are checked before anything is built from them, so the loops below can cast to int
  // and later code can index the vertices directly.
  for (uint32_t i : indices) {
    if (i >= vertexCount) Bad("mesh {}: index {} is past its {} vertices", meshIndex, i, vertexCount);
  }
  std::vector<int> out;
  // Swaps the last two corners, which reverses the winding: (0, 1, 2) is stored as 0, 2, 1.
  // Without it, faces would point inwards after the positions are mirrored.
  auto add = [&](uint32_t a, uint32_t b, uint32_t c) {
    out.push_back(static_cast<int>(a));
    out.push_back(static_cast<int>(c));
    out.push_back(static_cast<int>(b));
  };
  const size_t n = indices.size();
  if (mode == TINYGLTF_MODE_TRIANGLES) {
    // Drops one or two leftover indices that do not make a triangle: 7 indices give 6 entries. The
    // loop below stops at the same place.
    out.resize(n - n % 3);
    for (size_t i = 0; i + 2 < n; i += 3) {
      out[i] = static_cast<int>(indices[i]);
      out[i + 1] = static_cast<int>(indices[i + 2]);
      out[i + 2] = static_cast<int>(indices[i + 1]);
    }
  } else if (mode == TINYGLTF_MODE_TRIANGLE_STRIP) {
    for (size_t i = 0; i + 2 < n; ++i) {
      // Winding alternates along a strip, so odd triangles swap their first two corners before add
      // reverses them. The strip 0, 1, 2, 3 gives (0, 2, 1) and (2, 3, 1).
      if (i % 2 == 0) add(indices[i], indices[i + 1], indices[i + 2]);
      else add(indices[i + 1], indices[i], indices[i + 2]);
    }
  } else {  // fan
    // Triangles of a fan share its first index: 0, 1, 2, 3 gives (0, 2, 1) and (0, 3, 2). Fewer
    // than three indices give none, so indices[0] is not read from an empty list.
    for (size_t i = 1; i + 1 < n; ++i) add(indices[0], indices[i], indices[i + 1]);
  }
  return out;
}

/* ORIGINAL TEXT OF NODE EXTRAS */

// A small forward scanner over JSON text, enough to find where values begin and
// end; it checks structure only as far as it needs to.
class JsonScanner {
 public:
  explicit JsonScanner(std::string_view text) : t_(text) {}
  size_t pos() const { return p_; }
  bool Skip() {
    while (p_ < t_.size() && (t_[p_] == ' ' || t_[p_] == '\t' || t_[p_] == '\n' || t_[p_] == '\r')) ++p_;
    // Besides skipping white space, the result tells whether text is left, so callers can read
    // t_[p_] straight after a true answer.
    return p_ < t_.size();
  }
  bool Eat(char c) {
    if (!Skip() || t_[p_] != c) return false;
    ++p_;
    return true;
  }
  // Moves past white space but leaves the character itself unread, so a following Eat or Value
  // still sees it.
  bool Peek(char c) { return Skip() && t_[p_] == c; }
  // A string's raw text between its quotes.
  bool String(std::string_view& out) {
    // Escapes are skipped, not decoded. A backslash takes the character after it along, so an
    // escaped quote does not end the string.
    if (!Eat('"')) return false;
    const size_t start = p_;
    while (p_ < t_.size() && t_[p_] != '"') p_ += t_[p_] == '\\' ? 2 : 1;
    // A backslash as the last character moves the position one past the end, which is why this
    // tests for >= and not for equality.
    if (p_ >= t_.size()) return false;
    out = t_.substr(start, p_ - start);
    ++p_;
    return true;
  }
  // Skips one value of any kind; brackets are matched without recursion.
  bool Value() {
    if (!Skip()) return false;
    const char c = t_[p_];
    if (c == '"') {
      std::string_view ignored;
      return String(ignored);
    }
    // Numbers, true, false and null are passed over up to the next delimiter without checking how
    // they are spelt; judging that is left to tinygltf.
    if (c != '{' && c != '[') {
      while (p_ < t_.size() && t_[p_] != ',' && t_[p_] != '}' && t_[p_] != ']' && t_[p_] != ' ' && t_[p_] != '\n' &&
             t_[p_] != '\r' && t_[p_] != '\t')
        ++p_;
      return true;
    }
    int depth = 0;
    while (p_ < t_.size()) {
      const char d = t_[p_];
      if (d == '"') {
        // Strings are taken whole, because a bracket inside one must not change the depth.
        std::string_view ignored;
        if (!String(ignored)) return false;
        continue;
      }
      ++p_;
      if (d == '{' || d == '[') ++depth;
      // The value ends where the depth returns to 0. For [1,[2]] the depth goes 1, 2, 1, 0. Square
      // and curly brackets share one counter, so a mismatched pair goes unnoticed here.
      if ((d == '}' || d == ']') && --depth == 0) return true;
    }
    return false;
  }
  std::string_view Slice(size_t from, size_t to) const { return t_.substr(from, to - from); }

 private:
  std::string_view t_;
  size_t p_ = 0;
};

// Calls fn(key, scanner) for each member of the object at the scanner, which must
// consume the member's value. False on malformed text.
template <class F>
bool ForEachMember(JsonScanner& s, F&& fn) {
  if (!s.Eat('{')) return false;
  if (s.Eat('}')) return true;
  do {
    std::string_view key;
    // Stops at the first failure, whether the text is malformed or fn returns false. An fn that
    // leaves its value unread makes the next Eat fail.
    if (!s.String(key) || !s.Eat(':') || !fn(key)) return false;
  } while (s.Eat(','));
  return s.Eat('}');
}

// The text of each node's "extras" value exactly as the file has it, by node
// index (empty for a node without extras); empty when the text is not understood.
std::vector<std::string> NodeExtrasTexts(std::string_view json) {
  // Walks the top-level members and goes into "nodes" alone, passing over the rest with Value().
  // Keys are compared as raw text, so a key written with escapes does not match.
  JsonScanner s(json);
  std::vector<std::string> out;
  bool sawNodes = false;
  const bool ok = ForEachMember(s, [&](std::string_view key) {
    if (key != "nodes" || !s.Peek('[')) return s.Value();
    sawNodes = true;
    // A repeated "nodes" key starts the list over, so the last one counts. LoadAsync drops the
    // list if its length does not match the parser's nodes.
    out.clear();
    s.Eat('[');
    if (s.Eat(']')) return true;
    do {
      std::string extras;
      if (!s.Peek('{')) return false;
      const bool node = ForEachMember(s, [&](std::string_view member) {
        // White space is skipped before the position is taken, so the slice starts at the value's
        // first character. The slice is copied into a string, since the JSON text may be replaced
        // before the extras are used.
        const size_t from = (s.Skip(), s.pos());
        if (!s.Value()) return false;
        if (member == "extras") extras = std::string(s.Slice(from, s.pos()));
        return true;
      });
      if (!node) return false;
      // Pushed for nodes without extras too, as an empty string, so that positions in the list
      // stay equal to node indices.
      out.push_back(std::move(extras));
    } while (s.Eat(','));
    return s.Eat(']');
  });
  if (!ok || !sawNodes) return {};
  return out;
}

}  // namespace

/* THE MODEL */

struct GltfModel::Impl {
  std::shared_ptr<IContentFetcher> fetcher;
  // The current load; a newer load makes the older one's result be dropped.
  uint64_t generation = 0;
  bool loaded = false;
  std::string error;
  tinygltf::Model doc;
  GltfImportSettings settings;
  // Size of the JSON text in bytes. LoadAsync sets it before Build, which counts it among the
  // model's real bytes when it sizes the budget.
  uint64_t jsonBytes = 0;
  // Empty until Build replaces it, so a decode attempted earlier would be refused.
  Budget budget{0};
  uint64_t imagePixels = 0;
  std::vector<std::shared_ptr<Mesh>> meshes;
  std::vector<std::vector<int>> meshMaterials;  // per mesh: glTF material per sub-mesh
  std::vector<std::shared_ptr<Material>> materials;
  std::shared_ptr<Material> defaultMaterial;
  // One slot per image in the file, null where it could not be read. The textures list points to
  // the same objects, so releasing and size counting go through this list to meet each object
  // once.
  std::vector<std::shared_ptr<Texture2D>> images;
  std::vector<std::shared_ptr<Texture2D>> textures;
  // Index of each node's parent, -1 for a root. ValidateNodes fills it, and NodePath climbs it.
  std::vector<int> nodeParent;
  std::vector<std::string> nodeExtras;  // as written in the file, by node
  // Index of the scene to instantiate, or -1 when the file has no scenes; the parentless nodes are
  // then the roots.
  int mainScene = -1;
  std::vector<int> mainRoots;
  GltfImport import;
  Ref<SceneObject> lastRoot;
  std::vector<Ref<SceneObject>> lastNodes;

  // Clears what a load produced but leaves the generation alone, so a running LoadAsync can still
  // tell whether it is the current one. It clears the error as well, so a failure must be recorded
  // after calling this.
  void Reset() {
    loaded = false;
    error.clear();
    doc = tinygltf::Model();
    meshes.clear();
    meshMaterials.clear();
    materials.clear();
    defaultMaterial.reset();
    images.clear();
    textures.clear();
    nodeParent.clear();
    nodeExtras.clear();
    mainScene = -1;
    mainRoots.clear();
    lastNodes.clear();
    import = GltfImport();
  }

  void Build();
  void ValidateNodes();
  void BuildTextures();
  void BuildMaterials();
  void BuildMeshes();
  void BuildAnimations();
  std::shared_ptr<Material> MaterialFor(int index);
  std::string NodePath(int node) const;
};

namespace {

// A load's checks and parse, apart from the model: a worker thread may fill it while
// the model is released or loads again, and the load moves what it made into the model
// once it is back on the main thread.
struct ParseJob {
  // The file: its text, or its bytes when binary; json and glb point into them.
  std::string text;
  // Replacing text or bytes leaves json and glb pointing at freed memory, so both views must be
  // set again afterwards, as CheckAndParse does. The job is shared by pointer and not copied,
  // which would leave the copy's views on the first job's data.
  Bytes bytes;
  bool binary = false;
  GltfLimits limits;
  std::string_view json;
  ByteView glb;
  std::vector<std::string> nodeExtras;
  tinygltf::Model doc;
  bool parsed = false;
  std::string parseError;
  std::string warning;
  // External resources by the path tinygltf asks for; misses are noted and fetched.
  std::map<std::string, Bytes> fetched;
  // Filled by FsExists during a parse and taken by LoadAsync, which fetches these paths. Paths
  // whose fetch went wrong move to failed, so that the second parse does not ask for them again.
  std::set<std::string> missing;
  std::set<std::string> failed;
};

std::string Normalise(std::string path) {
  // tinygltf looks for a file under the base folder and under ".", so one reference can arrive as
  // a.bin and as ./a.bin. Both must give the same key, or one file would be fetched twice and
  // lookups would miss it.
  if (path.rfind("./", 0) == 0) path.erase(0, 2);
  return path;
}

bool FsExists(const std::string& path, void* user) {
  auto* impl = static_cast<ParseJob*>(user);
  const std::string key = Normalise(path);
  if (impl->fetched.count(key)) return true;
  // Answering false makes this parse go without the resource, but the name is kept so that
  // LoadAsync can fetch it and parse again. No network access happens here, as the parse may run
  // on a worker thread.
  if (!impl->failed.count(key)) impl->missing.insert(key);
  return false;
}

// Returns the path unchanged, because references are names to fetch and not files on this machine.
std::string FsExpand(const std::string& path, void*) { return path; }

bool FsRead(std::vector<unsigned char>* out, std::string* err, const std::string& path, void* user) {
  auto* impl = static_cast<ParseJob*>(user);
  auto it = impl->fetched.find(Normalise(path));
  if (it == impl->fetched.end()) {
    if (err) *err = "not fetched";
    return false;
  }
  *out = it->second;
  return true;
}

bool FsWrite(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
  if (err) *err = "writing is not supported";
  return false;
}

// Keeps the encoded bytes; Texture2D decodes them after the parse. An image in a
// buffer view is left for BuildTextures to read with bounds checks (tinygltf hands
// over a pointer it never checked against the buffer).
bool KeepImageBytes(tinygltf::Image* image, const int, std::string*, std::string*, int, int, const unsigned char* bytes,
                    int size, void*) {
  // Copies the bytes, since the pointer belongs to tinygltf. For an image in a buffer view the
  // list stays empty, and BuildTextures sees by the view index where to read.
  if (image->bufferView < 0 && bytes && size > 0) image->image.assign(bytes, bytes + size);
  image->as_is = true;
  // Success is reported even without bytes, so an unreadable image does not fail the whole file;
  // BuildTextures logs it and leaves its slot empty.
  return true;
}

// Parses the job's file into its document; touches nothing else.
void Parse(ParseJob& job) {
  tinygltf::TinyGLTF loader;
  // Makes tinygltf keep the text of extras, which InstantiateMainScene uses when the file's own
  // text from NodeExtrasTexts is not available.
  loader.SetStoreOriginalJSONForExtrasAndExtensions(true);
  loader.SetImageLoader(&KeepImageBytes, &job);
  loader.SetFsCallbacks({&FsExists, &FsExpand, &FsRead, &FsWrite, &job});
  // A job may be parsed twice, before and after fetching, so the document and messages of the
  // first run are cleared here.
  job.doc = tinygltf::Model();
  job.parseError.clear();
  job.warning.clear();
  if (!job.glb.empty()) {
    job.parsed = loader.LoadBinaryFromMemory(&job.doc, &job.parseError, &job.warning, job.glb.data(),
                                             static_cast<unsigned>(job.glb.size()), "");
  } else {
    job.parsed = loader.LoadASCIIFromString(&job.doc, &job.parseError, &job.warning, job.json.data(),
                                            static_cast<unsigned>(job.json.size()), "");
  }
}

}  // namespace

// Joins node names from the root down, climbing nodeParent first and reversing. For Car > Body >
// Wheel the path is Body/Wheel when Car is the single root, and Car/Body/Wheel when the scene has
// several roots, because then a container object sits above them. ValidateNodes must have run, or
// the climb might not end.
std::string GltfModel::Impl::NodePath(int node) const {
  // Below the scene's root object: the single root node's object is the root itself.
  std::vector<int> chain;
  for (int n = node; n >= 0; n = nodeParent[static_cast<size_t>(n)]) chain.push_back(n);
  std::reverse(chain.begin(), chain.end());
  const bool singleRoot = mainRoots.size() == 1;
  std::string path;
  for (size_t i = singleRoot ? 1 : 0; i < chain.size(); ++i) {
    if (!path.empty()) path += '/';
    path += doc.nodes[static_cast<size_t>(chain[i])].name;
  }
  return path;
}

// Establishes what the later steps take for granted: children, meshes and skins exist, a node has
// at most one parent, there are no cycles, and the scene roots are real roots. After it, node
// indices are used without At.
void GltfModel::Impl::ValidateNodes() {
  const int count = static_cast<int>(doc.nodes.size());
  nodeParent.assign(doc.nodes.size(), -1);
  for (int i = 0; i < count; ++i) {
    const auto& node = doc.nodes[static_cast<size_t>(i)];
    for (int child : node.children) {
      if (child < 0 || child >= count) Bad("node {} has a child {} that does not exist", i, child);
      // A child seen a second time already has a parent, whether two nodes claim it or one lists
      // it twice. A node that is its own child is caught by the first half of the test.
      if (child == i || nodeParent[static_cast<size_t>(child)] >= 0) Bad("node {} has more than one parent", child);
      nodeParent[static_cast<size_t>(child)] = i;
    }
    if (node.mesh >= 0) At(doc.meshes, node.mesh, "mesh");
    if (node.skin >= 0) At(doc.skins, node.skin, "skin");
    // tinygltf leaves these lists empty when the file does not give them, so empty is accepted and
    // a wrong length is not. ApplyNodePose tests the same lengths before it reads.
    if (!node.matrix.empty() && node.matrix.size() != 16) Bad("node {} has a matrix of {} numbers", i, node.matrix.size());
    if (!node.translation.empty() && node.translation.size() != 3) Bad("node {}: bad translation", i);
    if (!node.rotation.empty() && node.rotation.size() != 4) Bad("node {}: bad rotation", i);
    if (!node.scale.empty() && node.scale.size() != 3) Bad("node {}: bad scale", i);
  }
  // Every node has at most one parent, so walking down from the parentless nodes
  // reaches each node of a tree once; a node left unreached lies on a cycle.
  std::vector<int> depth(doc.nodes.size(), -1);
  std::vector<int> stack;
  for (int i = 0; i < count; ++i) {
    // Only parentless nodes start the walk. If nodes 0 and 1 are each other's child, neither
    // starts and neither is reached, so both keep depth -1 and the check after the walk reports
    // the cycle.
    if (nodeParent[static_cast<size_t>(i)] < 0) {
      depth[static_cast<size_t>(i)] = 0;
      stack.push_back(i);
    }
  }
  while (!stack.empty()) {
    const int n = stack.back();
    stack.pop_back();
    // Roots have depth 0, so with a limit of 512 a chain of 513 nodes passes and one of 514 is
    // refused. An explicit stack is used so that a deep chain costs heap memory instead of call
    // frames.
    const int d = depth[static_cast<size_t>(n)] + 1;
    for (int child : doc.nodes[static_cast<size_t>(n)].children) {
      if (d > settings.limits.depth) Bad("the node hierarchy is deeper than {} levels", settings.limits.depth);
      depth[static_cast<size_t>(child)] = d;
      stack.push_back(child);
    }
  }
  for (int i = 0; i < count; ++i) {
    if (depth[static_cast<size_t>(i)] < 0) Bad("the node hierarchy has a cycle through node {}", i);
  }
  for (size_t s = 0; s < doc.scenes.size(); ++s) {
    // A scene listing a child node, or the same root twice, would make InstantiateMainScene build
    // that subtree a second time and overwrite its entries in the object list.
    std::set<int> seen;
    for (int n : doc.scenes[s].nodes) {
      At(doc.nodes, n, "node");
      if (nodeParent[static_cast<size_t>(n)] >= 0) Bad("scene {} lists node {}, which has a parent", s, n);
      if (!seen.insert(n).second) Bad("scene {} lists node {} twice", s, n);
    }
  }
  // Uses the file's default scene if that index exists, else the first scene, else -1 when there
  // are no scenes. A default index out of range is thus tolerated, not an error.
  mainScene = doc.defaultScene >= 0 && static_cast<size_t>(doc.defaultScene) < doc.scenes.size() ? doc.defaultScene
              : doc.scenes.empty()                                                               ? -1
                                                                                                 : 0;
  mainRoots.clear();
  if (mainScene >= 0) {
    mainRoots = doc.scenes[static_cast<size_t>(mainScene)].nodes;
  } else {
    for (int i = 0; i < count; ++i) {
      if (nodeParent[static_cast<size_t>(i)] < 0) mainRoots.push_back(i);
    }
  }
}

void GltfModel::Impl::BuildTextures() {
  // A null slot for each image first, so a skipped image does not shift the indices that textures
  // refer to.
  images.assign(doc.images.size(), nullptr);
  uint64_t pixels = 0;
  for (size_t i = 0; i < doc.images.size(); ++i) {
    const auto& image = doc.images[i];
    ByteView bytes = image.image;
    // The bounds check happens here through ViewBytes, which throws for a view outside its buffer.
    // An image without a view uses the bytes KeepImageBytes kept.
    if (image.bufferView >= 0) bytes = ViewBytes(doc, image.bufferView);
    if (bytes.empty()) {
      Debug::LogWarning("glTF: image {} ('{}') could not be read; its textures are missing", i, image.uri);
      continue;
    }
    auto texture = Texture2D::Decode(bytes, settings.generateMipmaps);
    // An image that fails to decode costs its textures and not the model: the slot stays null and
    // the load goes on.
    if (!texture) {
      Debug::LogWarning("glTF: image {} ('{}') does not decode; its textures are missing", i, image.name);
      continue;
    }
    // One image is bounded by the decoder; many (or one view named by many images) by this.
    pixels += uint64_t(texture->width()) * uint64_t(texture->height());
    if (pixels > imagePixels) {
      // The texture is not yet in images, so it has to be destroyed here before the throw; nothing
      // else would reach it afterwards.
      texture->Destroy();
      Bad("the images have more than {} pixels together", imagePixels);
    }
    texture->SetName(image.name);
    images[i] = std::move(texture);
  }
  textures.assign(doc.textures.size(), nullptr);
  for (size_t i = 0; i < doc.textures.size(); ++i) {
    const auto& t = doc.textures[i];
    // A missing or unreadable image leaves the texture null. Materials still accept its index, and
    // SetTextureSlot then sets no texture for it.
    if (t.source < 0 || static_cast<size_t>(t.source) >= images.size() || !images[static_cast<size_t>(t.source)]) continue;
    // Textures share their image's pixels; the first texture's sampler wins.
    auto& texture = images[static_cast<size_t>(t.source)];
    if (t.sampler >= 0 && static_cast<size_t>(t.sampler) < doc.samplers.size()) {
      const auto& s = doc.samplers[static_cast<size_t>(t.sampler)];
      if (s.magFilter == TINYGLTF_TEXTURE_FILTER_NEAREST) texture->SetFilterMode(FilterMode::Point);
      if (s.wrapS == TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE) texture->SetWrapMode(TextureWrapMode::Clamp);
      else if (s.wrapS == TINYGLTF_TEXTURE_WRAP_MIRRORED_REPEAT) texture->SetWrapMode(TextureWrapMode::Mirror);
    }
    textures[i] = texture;
  }
}

namespace {

// Reads an optional number from extension data; a missing member arrives as the null value from
// Member and gives the fallback.
double Number(const tinygltf::Value& v, double fallback) { return v.IsNumber() ? v.GetNumberAsDouble() : fallback; }

// Sets a texture slot and its scale/offset (KHR_texture_transform; rotation is not
// supported). The offset accounts for the flipped V axis.
void SetTextureSlot(Material& m, const std::vector<std::shared_ptr<Texture2D>>& textures, int index,
                    const tinygltf::ExtensionMap& extensions, std::initializer_list<const char*> names) {
  // A negative index means the material has no such texture. An index past the list is an error,
  // while a null entry within it is not.
  if (index < 0) return;
  if (static_cast<size_t>(index) >= textures.size()) Bad("a material names texture {}, which does not exist", index);
  const auto& texture = textures[static_cast<size_t>(index)];
  float sx = 1, sy = 1, ox = 0, oy = 0;
  if (auto it = extensions.find("KHR_texture_transform"); it != extensions.end()) {
    const auto& scale = Member(it->second, "scale");
    const auto& offset = Member(it->second, "offset");
    // A list of the wrong length is ignored as a whole and the defaults of scale 1 and offset 0
    // stay.
    if (scale.IsArray() && scale.ArrayLen() == 2) {
      sx = static_cast<float>(Number(scale.Get(0), 1));
      sy = static_cast<float>(Number(scale.Get(1), 1));
    }
    if (offset.IsArray() && offset.ArrayLen() == 2) {
      ox = static_cast<float>(Number(offset.Get(0), 0));
      oy = static_cast<float>(Number(offset.Get(1), 0));
    }
  }
  // glTF samples at v * sy + oy, but the meshes store V = 1 - v. Putting that in gives V * sy + (1
  // - oy - sy). With sy 0.5 and oy 0.25 the offset is 0.25: V = 1 samples at 0.75, which is 1
  // minus glTF's 0.25. Without a transform the offset is 0.
  const Vector4 st{sx, sy, ox, 1 - oy - sy};
  for (const char* name : names) {
    if (texture) m.SetTexture(name, texture);
    // Set even when the texture is null, so the scale and offset do not depend on whether the
    // image could be read.
    m.SetVector(std::string(name) + "_ST", st);
  }
}

Color ColorOf(const std::vector<double>& v, Color fallback) {
  // Accepts four numbers, or three with alpha taken as 1. Other lengths, including the empty list
  // of a factor the file does not give, yield the fallback.
  if (v.size() == 4) return {float(v[0]), float(v[1]), float(v[2]), float(v[3])};
  if (v.size() == 3) return {float(v[0]), float(v[1]), float(v[2]), 1.f};
  return fallback;
}

}  // namespace

void GltfModel::Impl::BuildMaterials() {
  // Must come before the two lookups, which find the shaders by name. BuildTextures must have run
  // too, since the slots below take their textures from its list.
  GltfShaders::EnsureRegistered();
  auto lit = Shader::Find(GltfShaders::kLit);
  auto unlit = Shader::Find(GltfShaders::kUnlit);
  materials.clear();
  for (size_t i = 0; i < doc.materials.size(); ++i) {
    const auto& src = doc.materials[i];
    // The extension's presence is what counts; its contents are not read. An unlit material gets
    // the base colour and alpha settings, while the metallic, normal, occlusion and emissive parts
    // below are skipped.
    const bool isUnlit = src.extensions.count("KHR_materials_unlit") > 0;
    auto m = std::make_shared<Material>(isUnlit ? unlit : lit);
    m->SetName(src.name);
    const auto& pbr = src.pbrMetallicRoughness;
    const Color base = ColorOf(pbr.baseColorFactor, Color{1, 1, 1, 1});
    m->SetColor("baseColorFactor", base);
    m->SetColor("_Color", base);
    SetTextureSlot(*m, textures, pbr.baseColorTexture.index, pbr.baseColorTexture.extensions,
                   {"baseColorTexture", "_MainTex"});
    if (src.alphaMode == "BLEND") {
      m->SetRenderQueue(GltfShaders::kBlendQueue);
      // The cutoff is written in all three alpha modes, and the file's value is used for MASK
      // alone.
      m->SetFloat("alphaCutoff", 0);
      m->EnableKeyword("_ALPHABLEND_ON");
    } else if (src.alphaMode == "MASK") {
      m->SetRenderQueue(GltfShaders::kMaskQueue);
      m->SetFloat("alphaCutoff", static_cast<float>(src.alphaCutoff));
      m->EnableKeyword("_ALPHATEST_ON");
    } else {
      m->SetRenderQueue(GltfShaders::kOpaqueQueue);
      m->SetFloat("alphaCutoff", 0);
    }
    m->SetFloat("_Cull", src.doubleSided ? 0.f : 2.f);
    if (!isUnlit) {
      const auto metallic = static_cast<float>(pbr.metallicFactor);
      const auto roughness = static_cast<float>(pbr.roughnessFactor);
      m->SetFloat("metallicFactor", metallic);
      m->SetFloat("roughnessFactor", roughness);
      // Glossiness is the inverse of roughness: 0.3 becomes 0.7. Both are set, under separate
      // names.
      m->SetFloat("glossinessFactor", 1.f - roughness);
      SetTextureSlot(*m, textures, pbr.metallicRoughnessTexture.index, pbr.metallicRoughnessTexture.extensions,
                     {"metallicRoughnessTexture"});
      SetTextureSlot(*m, textures, src.normalTexture.index, src.normalTexture.extensions, {"normalTexture"});
      m->SetFloat("normalScale", static_cast<float>(src.normalTexture.scale));
      SetTextureSlot(*m, textures, src.occlusionTexture.index, src.occlusionTexture.extensions, {"occlusionTexture"});
      m->SetFloat("occlusionStrength", static_cast<float>(src.occlusionTexture.strength));
      // The emissive factor has three numbers, so ColorOf supplies the alpha; the line after sets
      // it to 1 explicitly.
      const Color emissive = ColorOf(src.emissiveFactor, Color{0, 0, 0, 1});
      m->SetColor("emissiveFactor", Color{emissive.r, emissive.g, emissive.b, 1});
      SetTextureSlot(*m, textures, src.emissiveTexture.index, src.emissiveTexture.extensions, {"emissiveTexture"});
      float intensity = 1;
      if (auto it = src.extensions.find("KHR_materials_emissive_strength"); it != src.extensions.end())
        intensity = static_cast<float>(Number(Member(it->second, "emissiveStrength"), 1));
      m->SetFloat("_EmissiveIntensity", intensity);
      // Enabled if at least one channel is above zero, so a material with the default black factor
      // does without the emission variant.
      if (emissive.r > 0 || emissive.g > 0 || emissive.b > 0) m->EnableKeyword("_EMISSION");
    }
    materials.push_back(std::move(m));
  }
}

// Answers a primitive's material index. For -1 it makes one default material on first use and
// shares it from then on; Release destroys it along with the others.
std::shared_ptr<Material> GltfModel::Impl::MaterialFor(int index) {
  if (index >= 0 && static_cast<size_t>(index) < materials.size()) return materials[static_cast<size_t>(index)];
  if (!defaultMaterial) {
    GltfShaders::EnsureRegistered();
    defaultMaterial = std::make_shared<Material>(Shader::Find(GltfShaders::kLit));
    defaultMaterial->SetName("Default");
    defaultMaterial->SetFloat("alphaCutoff", 0);
  }
  return defaultMaterial;
}

void GltfModel::Impl::BuildMeshes() {
  // A mesh whose primitives are all skipped keeps its null slot, so mesh indices still match the
  // file. Code that uses the list has to test for null.
  meshes.assign(doc.meshes.size(), nullptr);
  meshMaterials.assign(doc.meshes.size(), {});
  for (size_t mi = 0; mi < doc.meshes.size(); ++mi) {
    const auto& src = doc.meshes[mi];
    const int meshIndex = static_cast<int>(mi);
    std::vector<PrimitiveData> parts;
    for (size_t pi = 0; pi < src.primitives.size(); ++pi) {
      const auto& prim = src.primitives[pi];
      // Points and lines are skipped and not refused. The skip comes before anything is read or
      // charged, so such a primitive costs no budget.
      if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != TINYGLTF_MODE_TRIANGLE_STRIP &&
          prim.mode != TINYGLTF_MODE_TRIANGLE_FAN) {
        Debug::Log("glTF: mesh {} primitive {} has mode {}, not triangles; skipped", mi, pi, prim.mode);
        continue;
      }
      if (prim.material >= 0) At(doc.materials, prim.material, "material");
      // A compressed primitive takes the attributes the extension names from its
      // payload; any others still come from their accessors.
      gltf_detail::DracoPrimitive draco;
      bool compressed = false;
      if (auto it = prim.extensions.find("KHR_draco_mesh_compression"); it != prim.extensions.end()) {
        const auto& ext = it->second;
        const auto& view = Member(ext, "bufferView");
        const auto& attrs = Member(ext, "attributes");
        // ids and the view index are read as integers below, so their kinds are tested first; a
        // malformed extension refuses the file.
        if (!view.IsInt() || !attrs.IsObject()) Bad("mesh {}: malformed KHR_draco_mesh_compression", mi);
        std::vector<std::pair<std::string, int>> ids;
        for (const auto& key : attrs.Keys()) {
          const auto& id = attrs.Get(key);
          if (!id.IsInt()) Bad("mesh {}: Draco attribute {} is not an integer", mi, key);
          ids.emplace_back(key, id.GetNumberAsInt());
        }
        // The accessors the payload stands for bound what it may decode to: they must
        // match the decoded data.
        gltf_detail::DracoBounds bounds;
        bounds.maxElements = std::min(settings.limits.accessorElements, kMaxElements);
        // What is left of the budget is handed to the decoder as its limit, and the decoded size
        // is taken from the budget afterwards.
        bounds.bytes = budget.left();
        std::optional<uint64_t> points;
        for (const auto& [name, id] : ids) {
          auto a = prim.attributes.find(name);
          if (a == prim.attributes.end()) Bad("mesh {}: the Draco attribute {} has no accessor in the primitive", mi, name);
          const uint64_t count = At(doc.accessors, a->second, "accessor").count;
          // The decoder returns one point count for the whole primitive, so accessors standing for
          // its attributes must agree: 100 positions beside 90 normals is refused before decoding.
          if (points && *points != count) Bad("mesh {}: the accessors of the Draco attributes differ in count", mi);
          points = count;
        }
        // Used when the extension names no attributes: the POSITION accessor then supplies the
        // expected number of points. If that is missing as well, the bound below is 0.
        if (auto a = prim.attributes.find("POSITION"); !points && a != prim.attributes.end())
          points = At(doc.accessors, a->second, "accessor").count;
        bounds.points = points.value_or(0);
        // The key was added by DropDracoIndexAccessors, which moved the primitive's index accessor
        // there. The count is taken for triangle lists alone, because a strip's index count would
        // not match the triangle list the payload decodes to.
        if (const auto& index = Member(ext, gltf_detail::kDracoIndicesKey); index.IsInt() && prim.mode == TINYGLTF_MODE_TRIANGLES)
          bounds.indices = At(doc.accessors, index.GetNumberAsInt(), "accessor").count;
        std::string err;
        if (!gltf_detail::DecodeDracoPrimitive(ViewBytes(doc, view.GetNumberAsInt()), ids, bounds, draco, err))
          Bad("mesh {} primitive {}: {}", mi, pi, err);
        // Checked against the budget before decoding; taken as made.
        uint64_t decoded = uint64_t{draco.indices.size()} * sizeof(uint32_t);
        for (const auto& [name, a] : draco.attributes) decoded += uint64_t{a.values.size()} * sizeof(float);
        budget.Take(decoded, "a compressed mesh");
        compressed = true;
      }
      // Finds one attribute in the decoded payload first and in the primitive's accessors second,
      // so a primitive may mix both. No value means it has none. The payload's values are moved
      // out, so each name should be asked for once per primitive.
      auto attribute = [&](const char* name, std::initializer_list<int> comps) -> std::optional<Values> {
        if (compressed) {
          if (auto d = draco.attributes.find(name); d != draco.attributes.end()) {
            if (std::find(comps.begin(), comps.end(), d->second.components) == comps.end())
              Bad("mesh {}: Draco {} has {} components", mi, name, d->second.components);
            Values v;
            v.components = d->second.components;
            v.count = draco.pointCount;
            v.data = std::move(d->second.values);
            return v;
          }
        }
        auto a = prim.attributes.find(name);
        if (a == prim.attributes.end()) return std::nullopt;
        return ReadAccessorAs(doc, a->second, comps, name, budget);
      };
      PrimitiveData part;
      part.material = prim.material;
      auto positions = attribute("POSITION", {3});
      if (!positions) Bad("mesh {} primitive {} has no POSITION", mi, pi);
      // The position count sets the vertex count for this primitive; sameCount holds the other
      // channels to it, so the loops below can index them together.
      const size_t n = positions->count;
      auto sameCount = [&](const Values& v, const char* name) {
        if (v.count != n) Bad("mesh {}: {} has {} elements for {} vertices", mi, name, v.count, n);
      };
      part.positions = ToPositions(*positions);
      if (auto v = attribute("NORMAL", {3})) {
        sameCount(*v, "NORMAL");
        part.normals = ToPositions(*v);
      }
      if (auto v = attribute("TEXCOORD_0", {2})) {
        sameCount(*v, "TEXCOORD_0");
        part.uvs.resize(n);
        // V is flipped, so 0.25 is stored as 0.75. The offset computed in SetTextureSlot relies on
        // this flip; changing one means changing the other.
        for (size_t i = 0; i < n; ++i) part.uvs[i] = {v->at(i, 0), 1.f - v->at(i, 1)};
      }
      if (auto v = attribute("COLOR_0", {3, 4})) {
        sameCount(*v, "COLOR_0");
        part.colors.resize(n);
        for (size_t i = 0; i < n; ++i)
          part.colors[i] = {v->at(i, 0), v->at(i, 1), v->at(i, 2), v->components == 4 ? v->at(i, 3) : 1.f};
      }
      auto joints = attribute("JOINTS_0", {4});
      auto weights = attribute("WEIGHTS_0", {4});
      // Joints without weights, or weights without joints, are left out and the primitive counts
      // as unskinned.
      if (joints && weights) {
        sameCount(*joints, "JOINTS_0");
        sameCount(*weights, "WEIGHTS_0");
        part.weights.resize(n);
        for (size_t i = 0; i < n; ++i) {
          BoneWeight& w = part.weights[i];
          float sum = 0;
          for (int k = 0; k < 4; ++k) {
            w.boneIndex[static_cast<size_t>(k)] = static_cast<int>(joints->at(i, k));
            // Negative weights count as 0, so they cannot shrink or cancel the sum that the
            // weights are divided by.
            w.weight[static_cast<size_t>(k)] = std::max(weights->at(i, k), 0.f);
            sum += w.weight[static_cast<size_t>(k)];
          }
          // Scales the weights to a sum of 1: 2, 1, 1, 0 becomes 0.5, 0.25, 0.25, 0. A vertex
          // whose weights are all 0 stays as it is, which avoids dividing by zero.
          if (sum > 0)
            for (float& x : w.weight) x /= sum;
        }
      }
      if (prim.targets.size() > static_cast<size_t>(std::max(settings.limits.morphTargets, 0)))
        Bad("mesh {} primitive {} has {} morph targets (at most {})", mi, pi, prim.targets.size(), settings.limits.morphTargets);
      for (size_t t = 0; t < prim.targets.size(); ++t) {
        // Charged for each target before its deltas are made, because a target without accessors
        // still gets a full list of zeros, and a short file can list many of those.
        budget.Take(uint64_t{n} * sizeof(Vector3), "a morph target");
        // Position deltas start as zeros and stay so if the target gives none. Normal deltas start
        // empty, which later tells whether normal deltas have to be stored at all.
        std::vector<Vector3> dp(n), dn;
        if (auto a = prim.targets[t].find("POSITION"); a != prim.targets[t].end()) {
          Values v = ReadAccessorAs(doc, a->second, {3}, "morph POSITION", budget);
          sameCount(v, "morph POSITION");
          dp = ToPositions(v);
        }
        if (auto a = prim.targets[t].find("NORMAL"); a != prim.targets[t].end()) {
          Values v = ReadAccessorAs(doc, a->second, {3}, "morph NORMAL", budget);
          sameCount(v, "morph NORMAL");
          dn = ToPositions(v);
        }
        part.targetPositions.push_back(std::move(dp));
        part.targetNormals.push_back(std::move(dn));
      }
      std::vector<uint32_t> indices;
      if (compressed) {
        indices = std::move(draco.indices);
      } else if (prim.indices >= 0) {
        indices = ReadIndices(doc, prim.indices, budget);
      } else {
        // A primitive without indices uses its vertices in order, so the list 0, 1, 2 and so on is
        // made here and the code below needs a single path.
        budget.Take(uint64_t{n} * sizeof(uint32_t), "an index list");
        indices.resize(n);
        for (size_t i = 0; i < n; ++i) indices[i] = static_cast<uint32_t>(i);
      }
      // Three entries per index cover the worst case: a strip of 100 indices gives 98 triangles,
      // or 294 entries, within the 300 charged.
      budget.Take(uint64_t{indices.size()} * 3 * sizeof(int), "a triangle list");
      // A compressed primitive decodes to a triangle list, whatever its mode.
      part.triangles = Triangles(indices, compressed ? TINYGLTF_MODE_TRIANGLES : prim.mode, n, meshIndex);
      parts.push_back(std::move(part));
    }
    // Nothing drawable was found; the mesh stays null and the nodes naming it get no renderer.
    if (parts.empty()) continue;

    // One mesh, one sub-mesh per primitive; a channel any primitive has is filled
    // in for the others.
    size_t total = 0;
    bool anyNormals = false, anyUv = false, anyColors = false, anyWeights = false;
    size_t targetCount = 0;
    for (auto& p : parts) {
      total += p.positions.size();
      anyNormals |= !p.normals.empty();
      anyUv |= !p.uvs.empty();
      anyColors |= !p.colors.empty();
      anyWeights |= !p.weights.empty();
      // The primitive with the most targets sets the number of blend shapes; the others are filled
      // up with zero deltas.
      targetCount = std::max(targetCount, p.targetPositions.size());
    }
    // Vertex positions in the joined mesh are stored as int, so the total must stay well within
    // its range before the bases are added to the triangles.
    if (total > static_cast<size_t>(std::numeric_limits<int>::max() / 2)) Bad("mesh {} has too many vertices", mi);
    // The joined channels and morph deltas, beside the primitives' own.
    budget.Take(uint64_t{total} * (sizeof(Vector3) * 2 + sizeof(Vector2) + sizeof(Color) + sizeof(BoneWeight) +
                                   uint64_t{targetCount} * 2 * sizeof(Vector3)),
                "a mesh");
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uvs;
    std::vector<Color> colors;
    std::vector<BoneWeight> boneWeights;
    std::vector<std::vector<Vector3>> dPos(targetCount), dNorm(targetCount);
    bool anyTargetNormals = false;
    for (auto& p : parts)
      for (auto& tn : p.targetNormals) anyTargetNormals |= !tn.empty();
    vertices.reserve(total);
    auto mesh = std::make_shared<Mesh>();
    mesh->SetName(src.name);
    std::vector<std::vector<int>> subMeshes;
    for (auto& p : parts) {
      const size_t n = p.positions.size();
      const int base = static_cast<int>(vertices.size());
      vertices.insert(vertices.end(), p.positions.begin(), p.positions.end());
      // Appends one primitive's channel, or n copies of a neutral value if it has none, so that a
      // joined channel ends up as long as the vertex list. Missing colours become white and
      // missing normals zero.
      auto fill = [n](auto& dst, auto& src, auto value) {
        if (src.empty()) dst.insert(dst.end(), n, value);
        else dst.insert(dst.end(), src.begin(), src.end());
      };
      if (anyNormals) fill(normals, p.normals, Vector3{});
      if (anyUv) fill(uvs, p.uvs, Vector2{});
      if (anyColors) fill(colors, p.colors, Color{1, 1, 1, 1});
      if (anyWeights) fill(boneWeights, p.weights, BoneWeight{});
      for (size_t t = 0; t < targetCount; ++t) {
        std::vector<Vector3> none;
        fill(dPos[t], t < p.targetPositions.size() ? p.targetPositions[t] : none, Vector3{});
        // Normal deltas are stored if some primitive's target has them; otherwise these lists stay
        // empty and the blend shapes carry no normals.
        if (anyTargetNormals) fill(dNorm[t], t < p.targetNormals.size() ? p.targetNormals[t] : none, Vector3{});
      }
      // Moves the primitive's indices to where its vertices landed: after a first primitive of 4
      // vertices, index 2 of the second becomes 6. base must be taken before the vertices are
      // appended.
      for (int& i : p.triangles) i += base;
      subMeshes.push_back(std::move(p.triangles));
      // Pushed together with the sub-mesh, so entry s of this list is the material of sub-mesh s,
      // skipped primitives left out.
      meshMaterials[mi].push_back(p.material);
    }
    // The vertices are set before the channels, triangles and blend shapes that refer to them.
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetUVs(std::move(uvs));
    mesh->SetColors(std::move(colors));
    mesh->SetBoneWeights(std::move(boneWeights));
    mesh->SetSubMeshCount(static_cast<int>(subMeshes.size()));
    for (size_t s = 0; s < subMeshes.size(); ++s) mesh->SetTriangles(std::move(subMeshes[s]), static_cast<int>(s));
    std::vector<std::string> names;
    // Names of morph targets are an optional list in the mesh's extras. An entry that is not text
    // becomes empty but keeps its place, so the names after it still fit their targets.
    const auto& targetNames = Member(src.extras, "targetNames");
    if (targetNames.IsArray()) {
      for (size_t i = 0; i < targetNames.ArrayLen(); ++i)
        names.push_back(targetNames.Get(static_cast<int>(i)).IsString() ? targetNames.Get(static_cast<int>(i)).Get<std::string>() : "");
    }
    for (size_t t = 0; t < targetCount; ++t) {
      BlendShape shape;
      // A target without a name is called by its position, such as target0.
      shape.name = t < names.size() && !names[t].empty() ? names[t] : fmt::format("target{}", t);
      shape.deltaVertices = std::move(dPos[t]);
      shape.deltaNormals = std::move(dNorm[t]);
      mesh->AddBlendShape(std::move(shape));
    }
    meshes[mi] = std::move(mesh);
  }
}

void GltfModel::Impl::BuildAnimations() {
  if (settings.animations == GltfAnimationImport::None) return;
  // Collects the nodes that will be instantiated. ValidateNodes has ruled out cycles, so this walk
  // ends.
  std::set<int> inScene;
  std::vector<int> stack = mainRoots;
  while (!stack.empty()) {
    const int n = stack.back();
    stack.pop_back();
    inScene.insert(n);
    for (int c : doc.nodes[static_cast<size_t>(n)].children) stack.push_back(c);
  }
  std::set<std::string> usedNames;
  for (size_t ai = 0; ai < doc.animations.size(); ++ai) {
    const auto& src = doc.animations[ai];
    // An unnamed animation is called by its index. If a name is taken, a number is added to it:
    // three clips called Run become Run, Run 1 and Run 2.
    std::string name = src.name.empty() ? fmt::format("animation{}", ai) : src.name;
    // Clips are played by name: keep names unique within the model.
    for (int k = 1; !usedNames.insert(name).second; ++k) name = fmt::format("{} {}", src.name, k);
    std::vector<AnimationCurve> curves;
    float length = 0;
    for (const auto& channel : src.channels) {
      const auto& sampler = At(src.samplers, channel.sampler, "animation sampler");
      At(doc.nodes, channel.target_node, "node");
      AnimationCurve curve;
      curve.interpolation = sampler.interpolation == "STEP"          ? CurveInterpolation::Step
                            : sampler.interpolation == "CUBICSPLINE" ? CurveInterpolation::CubicSpline
                                                                     : CurveInterpolation::Linear;
      const Values input = ReadAccessorAs(doc, sampler.input, {1}, "animation input", budget);
      curve.times = input.data;
      for (size_t i = 1; i < curve.times.size(); ++i) {
        // Written as a negated >= so that a NaN time is refused as well. Equal neighbouring times
        // are allowed.
        if (!(curve.times[i] >= curve.times[i - 1])) Bad("animation {}: key times are not ascending", ai);
      }
      const Values output = ReadAccessor(doc, sampler.output, budget);
      const size_t keys = curve.times.size();
      // A cubic spline stores three values for a key: in-tangent, value and out-tangent.
      const size_t perKey = curve.interpolation == CurveInterpolation::CubicSpline ? 3 : 1;
      if (channel.target_path == "translation" || channel.target_path == "scale") {
        curve.property = channel.target_path == "scale" ? AnimatedProperty::Scale : AnimatedProperty::Translation;
        curve.components = 3;
      } else if (channel.target_path == "rotation") {
        curve.property = AnimatedProperty::Rotation;
        curve.components = 4;
      } else if (channel.target_path == "weights") {
        curve.property = AnimatedProperty::Weights;
        // The number of weights is not written in the file, so it is worked out: 12 output values
        // for 2 cubic spline keys give 12 / (2 * 3) = 2. Without keys it is 0, which the check
        // below refuses.
        curve.components = keys ? static_cast<int>(output.data.size() / (keys * perKey)) : 0;
      } else {
        continue;  // pointer targets of extensions
      }
      if (curve.property != AnimatedProperty::Weights && output.components != curve.components)
        Bad("animation {}: {} output has {} components", ai, channel.target_path, output.components);
      // Needed in addition to the component test: it makes sure the output divides evenly over the
      // keys, so 7 weights for 2 linear keys are refused (7 / 2 = 3, and 2 * 3 is not 7).
      if (curve.components <= 0 || output.data.size() != keys * perKey * static_cast<size_t>(curve.components))
        Bad("animation {}: {} keys do not match {} output values", ai, keys, output.data.size());
      curve.values = output.data;
      if (curve.property == AnimatedProperty::Translation) {
        // Mirrors X as for node positions. Spline tangents sit in the same list and need the same
        // sign change, so the loop goes through them too.
        for (size_t i = 0; i < curve.values.size(); i += 3) curve.values[i] = -curve.values[i];
      } else if (curve.property == AnimatedProperty::Rotation) {
        for (size_t i = 0; i < curve.values.size(); i += 4) {
          // Mirroring along X turns rotations about Y and Z around and leaves X and W as they are.
          curve.values[i + 1] = -curve.values[i + 1];
          curve.values[i + 2] = -curve.values[i + 2];
        }
      }
      // Left until here on purpose: a channel for a node outside the scene has still been checked,
      // so malformed data fails the load whichever scene it belongs to. Its curve is dropped, as
      // there will be no object to move.
      if (!inScene.count(channel.target_node)) continue;
      curve.path = NodePath(channel.target_node);
      // Paths repeat the names above their node: long names on a deep chain add up.
      budget.Take(curve.path.size(), "an animation path");
      // The clip lasts as long as its latest key over the curves that are kept.
      if (!curve.times.empty()) length = std::max(length, curve.times.back());
      curves.push_back(std::move(curve));
    }
    auto clip = std::make_shared<AnimationClip>(name, length);
    for (auto& c : curves) clip->AddCurve(std::move(c));
    import.animationClips.push_back(std::move(clip));
  }
}

void GltfModel::Impl::Build() {
  // Decoded data and pixels may outgrow the bytes they come from (zeros of an accessor
  // without a view, morph targets, compressed images), but only so far: a small file
  // gets a small budget.
  uint64_t realBytes = jsonBytes;
  // Counts bytes that are really there and not the sizes the file declares. Images in buffer views
  // have no bytes of their own here and are counted through their buffer.
  for (const auto& b : doc.buffers) realBytes += b.data.size();
  for (const auto& image : doc.images) realBytes += image.image.size();
  budget = Budget(std::min(settings.limits.decodedBytes, kDecodedFloor + kDecodedPerByte * realBytes));
  imagePixels = std::min(settings.limits.imagePixels, kPixelsFloor + kPixelsPerByte * realBytes);
  // Has to run before the other steps: they follow node, child, mesh and skin indices without
  // checking them, and NodePath needs the parents and main roots it fills in.
  ValidateNodes();
  // Joints name nodes, and every skinned mesh's bone indices must name a joint.
  for (const auto& skin : doc.skins) {
    // InstantiateMainScene looks joints up by index without a test, so they are verified here
    // although they are not used yet.
    for (int j : skin.joints) At(doc.nodes, j, "joint node");
    if (skin.skeleton >= 0) At(doc.nodes, skin.skeleton, "skeleton node");
    if (skin.inverseBindMatrices >= 0) {
      // Read for its checks and then dropped; InstantiateMainScene reads the matrices again when
      // it builds bind poses. More matrices than joints are accepted, fewer are not.
      const Values m = ReadAccessorAs(doc, skin.inverseBindMatrices, {16}, "inverse bind matrices", budget);
      if (m.count < skin.joints.size()) Bad("a skin has {} inverse bind matrices for {} joints", m.count, skin.joints.size());
    }
  }
  BuildTextures();
  BuildMaterials();
  BuildMeshes();
  // The highest joint each mesh's weights name (-1: none), each mesh read once.
  std::vector<int64_t> highestJoint(meshes.size(), -2);
  uint64_t skinnedJoints = 0;
  for (size_t i = 0; i < doc.nodes.size(); ++i) {
    const auto& node = doc.nodes[i];
    // An unskinned node needs no joint check, and a null mesh has no weights to look at. The mesh
    // and skin indices were verified by ValidateNodes.
    if (node.skin < 0 || node.mesh < 0 || !meshes[static_cast<size_t>(node.mesh)]) continue;
    const size_t joints = doc.skins[static_cast<size_t>(node.skin)].joints.size();
    // Each skinned node gets its own bone list when instantiated.
    skinnedJoints += joints;
    if (skinnedJoints > static_cast<uint64_t>(std::max(settings.limits.joints, 0)))
      Bad("the skinned nodes have more than {} joints together", settings.limits.joints);
    int64_t& highest = highestJoint[static_cast<size_t>(node.mesh)];
    // -2 means the mesh has not been looked at yet. Many nodes may share one mesh, and keeping the
    // result avoids going over its vertices again for each of them.
    if (highest == -2) {
      highest = -1;
      for (const BoneWeight& w : meshes[static_cast<size_t>(node.mesh)]->boneWeights()) {
        for (size_t k = 0; k < 4; ++k) {
          // Unused slots are skipped: with a weight of 0 the joint number has no effect and may be
          // anything.
          if (w.weight[k] <= 0) continue;
          if (w.boneIndex[k] < 0) Bad("node {}: a vertex names joint {}", i, w.boneIndex[k]);
          highest = std::max<int64_t>(highest, w.boneIndex[k]);
        }
      }
    }
    // Compared for each node, because the same mesh may be used with skins of different length: a
    // highest joint of 5 fits a skin of 6 joints but not one of 5.
    if (highest >= static_cast<int64_t>(joints)) Bad("node {}: a vertex names joint {} of a skin with {}", i, highest, joints);
  }
  BuildAnimations();
}

/* LOADING */

namespace {

bool IsHttp(std::string_view url) {
  // TryParse gives no value for text that is not a URI, so a relative path or an empty base counts
  // as not http.
  auto u = Uri::TryParse(url);
  return u && (u->Scheme() == "http" || u->Scheme() == "https");
}

// The absolute URL of a reference the file makes, or an error text.
std::string ResolveReference(const std::string& baseUrl, const std::string& path, std::string& error) {
  const std::string reference = Uri::EscapeKeepReserved(path);
  // A data URI that reaches this point is one the parser did not decode itself, and there is
  // nothing to fetch for it.
  if (reference.rfind("data:", 0) == 0) {
    error = "unsupported data: URI";
    return {};
  }
  const auto absolute = Uri::TryParse(reference);
  if (absolute) {
    // An absolute reference may name another host but must be http or https, so a model cannot
    // make the loader open other schemes.
    if (absolute->Scheme() != "http" && absolute->Scheme() != "https") {
      error = fmt::format("'{}': only http and https references are allowed", path);
      return {};
    }
    return absolute->ToString();
  }
  if (!IsHttp(baseUrl)) {
    error = fmt::format("'{}' is relative, and the model's base URL '{}' is not http(s)", path, baseUrl);
    return {};
  }
  const std::string resolved = Uri::Resolve(baseUrl, reference);
  // A relative reference stays within the base URL's folder.
  const auto base = Uri::Parse(baseUrl);
  const auto target = Uri::TryParse(resolved);
  // Everything up to the last slash: /models/m.gltf gives /models/. Keeping the slash matters,
  // since /models alone would also match /models2/a.bin.
  const std::string folder = base.Path().substr(0, base.Path().rfind('/') + 1);
  if (!target || target->Host() != base.Host() || target->Port() != base.Port() ||
      target->Path().rfind(folder, 0) != 0 || reference.rfind("//", 0) == 0 || reference.rfind('/', 0) == 0) {
    // The test is on the resolved target, so dots are already worked in: with the folder /models/,
    // tex/a.png is accepted and ../a.png is refused. References that start with a slash are
    // refused even when they lead back into the folder.
    error = fmt::format("'{}' leaves the model's folder", path);
    return {};
  }
  return target->ToString();
}

}  // namespace

namespace {

// The file's checks before anything is allocated for it, then its first parse. Returns
// why the file is refused, or nothing; touches nothing but the job.
std::string CheckAndParse(ParseJob& job) {
  job.json = job.text;
  job.glb = {};
  try {
    if (job.binary) {
      if (job.bytes.size() > std::numeric_limits<uint32_t>::max()) Bad("binary glTF larger than 4 GB");
      // Checks the framing and narrows json to the first chunk. GlbBinBytes below reads the same
      // header without tests and depends on this having passed.
      job.json = GlbJson(job.bytes);
      job.glb = job.bytes;
    }
    // Placed before the scans and the parse, so that text nested too deeply does not reach them.
    if (JsonTooDeep(job.json)) Bad("the JSON nests deeper than {} levels", kMaxJsonDepth);
    if (job.json.size() > std::numeric_limits<uint32_t>::max()) Bad("glTF JSON larger than 4 GB");
    if (std::string refused =
            gltf_detail::CheckDeclaredSizes(job.json, job.binary ? GlbBinBytes(job.bytes) : 0, job.limits);
        !refused.empty())
      Bad("glTF: {}", refused);
    // Taken from the text before the Draco rewrite below, so handlers get extras as the file has
    // them. The job keeps copies, so replacing the text afterwards does no harm.
    job.nodeExtras = NodeExtrasTexts(job.json);
    if (std::string fixed = gltf_detail::DropDracoIndexAccessors(job.json); !fixed.empty()) {
      if (job.binary) {
        // The same container with the new JSON chunk and the original binary chunk.
        const Bytes& bytes = job.bytes;
        // Where the second chunk starts, or the end of the file without one. The padding added
        // next keeps the new second chunk aligned: 101 bytes of JSON become 104, and the chunk
        // then starts at 124.
        const size_t binAt = 20 + job.json.size();
        while (fixed.size() % 4) fixed.push_back(' ');
        // Rebuilds the container in order: the old header, the new JSON length in little-endian
        // bytes, the old chunk type, the new JSON, and the rest up to the stated length.
        Bytes rebuilt(bytes.begin(), bytes.begin() + 12);
        const uint32_t jsonLength = static_cast<uint32_t>(fixed.size());
        for (int i = 0; i < 4; ++i) rebuilt.push_back(static_cast<uint8_t>(jsonLength >> (8 * i)));
        rebuilt.insert(rebuilt.end(), bytes.begin() + 16, bytes.begin() + 20);
        rebuilt.insert(rebuilt.end(), fixed.begin(), fixed.end());
        rebuilt.insert(rebuilt.end(), bytes.begin() + static_cast<std::ptrdiff_t>(binAt),
                       bytes.begin() + static_cast<std::ptrdiff_t>(ReadU32(bytes.data() + 8)));
        const uint32_t total = static_cast<uint32_t>(rebuilt.size());
        // The copied header still has the old total length, so bytes 8 to 11 are overwritten once
        // the real size is known.
        for (int i = 0; i < 4; ++i) rebuilt[8 + static_cast<size_t>(i)] = static_cast<uint8_t>(total >> (8 * i));
        job.bytes = std::move(rebuilt);
        // json and glb still point into the replaced buffer, so both are set again here. Going
        // through GlbJson also checks the framing of the new container.
        job.json = GlbJson(job.bytes);
        job.glb = job.bytes;
      } else {
        job.text = std::move(fixed);
        job.json = job.text;
      }
    }
  } catch (const GltfError& e) {
    return e.what();
  }
  // The outcome stays in the job and is not returned as a refusal: a first parse may fail just
  // because an external file is not there yet, and LoadAsync decides after fetching.
  Parse(job);
  return {};
}

// Runs work(job) here, or on a worker thread when the settings ask for it.
template <class F, class R = std::invoke_result_t<F, ParseJob&>>
Task<R> RunJob(std::shared_ptr<ParseJob> job, bool onWorker, F work, CancellationToken ct) {
  // Without a worker the job runs on the calling thread before the first suspension.
  if (!onWorker) co_return work(*job);
  // The job is the worker's too: it outlives a load that was cancelled or dropped.
  auto running = RunOnThreadPool([job, work] { return work(*job); }, ct);
  co_return co_await running;
}

Task<bool> LoadAsync(std::shared_ptr<GltfModel::Impl> impl, std::string text, Bytes bytes, bool binary,
                     std::string baseUrl, GltfImportSettings settings, ProgressHandler progress,
                     CancellationToken ct) {
  // Takes a new number, which outdates any load still running on this model. After each wait the
  // load compares the two and leaves quietly if they differ, since the state then belongs to
  // someone else. The shared pointer keeps that state alive even if the model is destroyed
  // meanwhile.
  const uint64_t generation = ++impl->generation;
  impl->Reset();
  impl->settings = settings;
  auto report = [&](float p) {
    if (progress) progress(p);
  };
  auto fail = [&](std::string message) {
    // An overtaken load must not write its error over the state of the newer one.
    if (impl->generation == generation) impl->error = std::move(message);
    return false;
  };
  ct.ThrowIfCancellationRequested();
  report(0.f);
  auto job = std::make_shared<ParseJob>();
  job->text = std::move(text);
  job->bytes = std::move(bytes);
  job->binary = binary;
  job->limits = settings.limits;
  auto checking = RunJob(job, settings.parseOnWorker, [](ParseJob& j) { return CheckAndParse(j); }, ct);
  const std::string refused = co_await checking;
  if (impl->generation != generation) co_return false;
  // Refused by the checks before any network access, so a bad file does not cause a fetch.
  if (!refused.empty()) co_return fail(refused);

  // External buffers and images: fetch what the parse asked for, then parse again.
  if (!job->missing.empty()) {
    // Moved out before the second parse, because FsExists may add to the list again.
    const std::set<std::string> wanted = std::move(job->missing);
    job->missing.clear();
    size_t done = 0;
    for (const std::string& path : wanted) {
      std::string refusal;
      std::string url;
      try {
        url = ResolveReference(baseUrl, path, refusal);
      } catch (const std::exception& e) {
        refusal = fmt::format("'{}' is not a valid reference: {}", path, e.what());
      }
      // A reference that may not be followed fails the whole load. That is stricter than a fetch
      // that goes wrong, which is logged and left to the second parse to judge.
      if (url.empty()) co_return fail("glTF: " + refusal);
      try {
        auto fetch = impl->fetcher->FetchAsync(url, ct);
        Bytes got = co_await fetch;
        if (impl->generation != generation) co_return false;
        // Stored under the path as FsExists noted it, which is already normalised, so that FsRead
        // finds it.
        job->fetched[path] = std::move(got);
      } catch (const OperationCanceledException&) {
        // Has to be caught ahead of std::exception, or a cancelled load would be logged as a
        // failed download and carry on.
        throw;
      } catch (const std::exception& e) {
        if (impl->generation != generation) co_return false;
        Debug::LogWarning("glTF: could not fetch {}: {}", url, e.what());
        job->failed.insert(path);
      }
      // Fetching covers the first half of the progress: one of four files done reports 0.125.
      // Failed fetches count as done too.
      report(0.5f * static_cast<float>(++done) / static_cast<float>(wanted.size()));
    }
    ct.ThrowIfCancellationRequested();
    // The text was checked before the first parse and has not changed since, so this run parses
    // without repeating the checks.
    auto parsing = RunJob(job, settings.parseOnWorker, [](ParseJob& j) { return (Parse(j), true); }, ct);
    co_await parsing;
    if (impl->generation != generation) co_return false;
    // If the parse fails after a fetch did, the missing file is the likelier explanation, so the
    // message names it along with the parser's own text. A file that parses anyway goes on.
    if (!job->parsed && !job->failed.empty())
      co_return fail(fmt::format("glTF: a buffer could not be fetched ({}): {}", *job->failed.begin(), job->parseError));
  }
  if (!job->warning.empty()) Debug::LogDebug("glTF: {}", job->warning);
  if (!job->parsed)
    co_return fail("glTF: " + (job->parseError.empty() ? std::string("the file does not parse") : job->parseError));
  // The job's results enter the model here, after the last wait, so no other load can come in
  // between this line and the end.
  impl->doc = std::move(job->doc);
  impl->nodeExtras = std::move(job->nodeExtras);
  impl->jsonBytes = job->json.size();
  report(0.6f);
  try {
    impl->Build();
  } catch (const GltfError& e) {
    // Drops the half-built model first. The order matters, because Reset clears the error that
    // fail sets next.
    impl->Reset();
    co_return fail(std::string("glTF: ") + e.what());
  } catch (const std::exception& e) {
    // The render data model's own checks (ArgumentException) mean bad data too.
    impl->Reset();
    co_return fail(std::string("glTF: ") + e.what());
  }
  // The scanner's view must agree with the parser's; otherwise use tinygltf's text.
  if (impl->nodeExtras.size() != impl->doc.nodes.size()) impl->nodeExtras.clear();
  // Set last: InstantiateMainScene and byteSize go by this flag and would otherwise work on a
  // partly built model.
  impl->loaded = true;
  report(1.f);
  co_return true;
}

}  // namespace

GltfModel::GltfModel(std::shared_ptr<IContentFetcher> fetcher) : impl_(std::make_shared<Impl>()) {
  // Without a fetcher from the caller, external files are fetched over HTTP.
  impl_->fetcher = fetcher ? std::move(fetcher) : std::make_shared<HttpContentFetcher>();
}

GltfModel::~GltfModel() {
  // A load still in flight finds a newer generation and drops its result.
  ++impl_->generation;
}

Task<bool> GltfModel::LoadJsonAsync(std::string text, std::string baseUrl, GltfImportSettings settings,
                                    ProgressHandler progress, CancellationToken ct) {
  return LoadAsync(impl_, std::move(text), {}, false, std::move(baseUrl), settings, std::move(progress), ct);
}

Task<bool> GltfModel::LoadBinaryAsync(Bytes bytes, std::string baseUrl, GltfImportSettings settings,
                                      ProgressHandler progress, CancellationToken ct) {
  return LoadAsync(impl_, {}, std::move(bytes), true, std::move(baseUrl), settings, std::move(progress), ct);
}

bool GltfModel::isLoaded() const { return impl_->loaded; }
const std::string& GltfModel::error() const { return impl_->error; }
const std::vector<std::shared_ptr<AnimationClip>>& GltfModel::animationClips() const {
  return impl_->import.animationClips;
}
const GltfImport& GltfModel::import() const { return impl_->import; }
const std::vector<std::shared_ptr<Mesh>>& GltfModel::meshes() const { return impl_->meshes; }
const std::vector<std::shared_ptr<Material>>& GltfModel::materials() const { return impl_->materials; }
const std::vector<std::shared_ptr<Texture2D>>& GltfModel::textures() const { return impl_->textures; }
SceneObject* GltfModel::lastSceneRoot() const { return impl_->lastRoot.Get(); }
const std::vector<Ref<SceneObject>>& GltfModel::lastNodeObjects() const { return impl_->lastNodes; }

// Counts what the document holds, not what was built: skipped primitives and unreadable images are
// included. The document is empty until a load has parsed, so the counts are 0 before that and
// after Release.
GltfModel::Counts GltfModel::counts() const {
  const auto& d = impl_->doc;
  Counts c;
  c.scenes = static_cast<int>(d.scenes.size());
  c.nodes = static_cast<int>(d.nodes.size());
  c.meshes = static_cast<int>(d.meshes.size());
  for (const auto& m : d.meshes) c.primitives += static_cast<int>(m.primitives.size());
  c.materials = static_cast<int>(d.materials.size());
  c.textures = static_cast<int>(d.textures.size());
  c.images = static_cast<int>(d.images.size());
  c.animations = static_cast<int>(d.animations.size());
  c.skins = static_cast<int>(d.skins.size());
  return c;
}

// An estimate of the memory the model holds: source buffers, encoded images, built mesh channels
// and decoded pixels. Containers' own overhead, materials and clips are not counted.
size_t GltfModel::byteSize() const {
  const Impl& impl = *impl_;
  if (!impl.loaded) return 0;
  size_t bytes = 0;
  for (const auto& b : impl.doc.buffers) bytes += b.data.size();
  for (const auto& image : impl.doc.images) bytes += image.image.size();
  for (const auto& mesh : impl.meshes) {
    if (!mesh) continue;
    bytes += mesh->vertices().size() * sizeof(Vector3) + mesh->normals().size() * sizeof(Vector3) +
             mesh->uv().size() * sizeof(Vector2) + mesh->colors().size() * sizeof(Color) +
             mesh->boneWeights().size() * sizeof(BoneWeight);
    // Each shape's deltas: positions, normals and tangents per vertex.
    bytes += static_cast<size_t>(mesh->blendShapeCount()) * mesh->vertices().size() * 3 * sizeof(Vector3);
    for (int i = 0; i < mesh->subMeshCount(); ++i) bytes += mesh->GetTriangles(i).size() * sizeof(int);
  }
  // Goes over images and not textures, since several textures can share one image and would count
  // it more than once.
  for (const auto& texture : impl.images) {
    if (texture) bytes += texture->GetRawTextureData().size();
  }
  return bytes;
}

void GltfModel::Release() {
  // A load still running sees the new number and drops its result instead of filling the model
  // after its release.
  ++impl_->generation;
  for (auto& m : impl_->meshes)
    if (m) m->Destroy();
  // The materials list has no null entries, unlike meshes and images, so there is no test here.
  for (auto& m : impl_->materials) m->Destroy();
  if (impl_->defaultMaterial) impl_->defaultMaterial->Destroy();
  for (auto& t : impl_->images)
    if (t) t->Destroy();
  impl_->Reset();
}

/* INSTANTIATION */

namespace {

void ApplyNodePose(Transform& t, const tinygltf::Node& node) {
  if (node.matrix.size() == 16) {
    Matrix4 m;
    // glTF stores matrices column by column, so cell (r, c) is at c * 4 + r; the translation is in
    // numbers 12 to 14.
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) m(r, c) = static_cast<float>(node.matrix[static_cast<size_t>(c * 4 + r)]);
    m = ConvertGltfMatrix(m);
    Vector3 columns[3];
    for (int c = 0; c < 3; ++c) columns[c] = {m(0, c), m(1, c), m(2, c)};
    // A column's length is the scale along that axis. The lengths are positive, so a mirroring
    // shows up only in the determinant and is put on X: lengths 2, 2, 2 with a negative
    // determinant give (-2, 2, 2).
    Vector3 scale{columns[0].magnitude(), columns[1].magnitude(), columns[2].magnitude()};
    if (m.determinant() < 0) scale.x = -scale.x;
    glm::mat3 rotation(1.f);
    for (int c = 0; c < 3; ++c) {
      const float s = c == 0 ? scale.x : c == 1 ? scale.y : scale.z;
      // Dividing by the scale leaves a pure rotation for the quaternion. A column of length 0
      // cannot be divided and keeps its identity column from the start value.
      if (s != 0) rotation[c] = glm::vec3(columns[c].x / s, columns[c].y / s, columns[c].z / s);
    }
    t.SetLocalPosition(m.GetPosition());
    t.SetLocalRotation(Quaternion(glm::normalize(glm::quat_cast(rotation))));
    t.SetLocalScale(scale);
    return;
  }
  if (node.translation.size() == 3)
    t.SetLocalPosition(ConvertGltfPosition(
        {float(node.translation[0]), float(node.translation[1]), float(node.translation[2])}));
  if (node.rotation.size() == 4) {
    Quaternion q{float(node.rotation[0]), float(node.rotation[1]), float(node.rotation[2]), float(node.rotation[3])};
    const float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // A rotation of length 0 or with infinite or NaN parts cannot be normalised, so the object
    // keeps the rotation it was created with.
    if (len > 0 && std::isfinite(len)) {
      q = {q.x / len, q.y / len, q.z / len, q.w / len};
      t.SetLocalRotation(ConvertGltfRotation(q));
    }
  }
  // Mirroring along X does not change scale factors, so these go in unconverted.
  if (node.scale.size() == 3) t.SetLocalScale({float(node.scale[0]), float(node.scale[1]), float(node.scale[2])});
}

}  // namespace

// Works in passes: first the objects, then renderers, then the clip player, then the extras. Skins
// may name joints created later in the tree, so bones can be looked up only once the objects
// exist. A failure destroys the partial tree and sets the error.
bool GltfModel::InstantiateMainScene(Transform& parent, const NodeExtrasHandler& onExtras) {
  Impl& impl = *impl_;
  if (!impl.loaded) {
    impl.error = "glTF: no model is loaded";
    return false;
  }
  impl.error.clear();
  const auto& doc = impl.doc;
  SceneObject* root = nullptr;
  std::vector<SceneObject*> objects(doc.nodes.size(), nullptr);
  std::vector<int> order;
  try {
    SceneObject* container = &parent.object();
    // A single root node becomes the scene root itself. Several roots, or none, get a container
    // object above them, named after the scene if it has a name. NodePath leaves out the single
    // root's name to match.
    if (impl.mainRoots.size() != 1) {
      std::string name = impl.mainScene >= 0 ? doc.scenes[static_cast<size_t>(impl.mainScene)].name : "";
      root = SceneObject::Create(name.empty() ? "Scene" : name, container);
      container = root;
    }
    // Depth first in file order, parents before children; the hierarchy is a
    // checked tree.
    std::vector<std::pair<int, SceneObject*>> stack;
    // Pushed in reverse, because the stack hands out the last entry first; objects are then
    // created in the file's order. Children are pushed the same way below.
    for (auto it = impl.mainRoots.rbegin(); it != impl.mainRoots.rend(); ++it) stack.emplace_back(*it, container);
    while (!stack.empty()) {
      auto [index, under] = stack.back();
      stack.pop_back();
      const auto& node = doc.nodes[static_cast<size_t>(index)];
      SceneObject* obj = SceneObject::Create(node.name.empty() ? fmt::format("Node{}", index) : node.name, under);
      if (!root) root = obj;
      // Nodes outside the main scene keep a null entry here, which the bone lookup has to allow
      // for.
      objects[static_cast<size_t>(index)] = obj;
      order.push_back(index);
      ApplyNodePose(obj->transform(), node);
      for (auto c = node.children.rbegin(); c != node.children.rend(); ++c) stack.emplace_back(*c, obj);
    }
    for (int index : order) {
      const auto& node = doc.nodes[static_cast<size_t>(index)];
      if (node.mesh < 0) continue;
      const auto& mesh = impl.meshes[static_cast<size_t>(node.mesh)];
      if (!mesh) continue;
      SceneObject* obj = objects[static_cast<size_t>(index)];
      std::vector<std::shared_ptr<Material>> mats;
      // One material per sub-mesh, in the order BuildMeshes recorded them; the shared default
      // stands in for -1.
      for (int m : impl.meshMaterials[static_cast<size_t>(node.mesh)]) mats.push_back(impl.MaterialFor(m));
      // Blend shapes need the skinned renderer too, so a mesh with morph targets gets it even
      // without a skin.
      if (node.skin >= 0 || mesh->blendShapeCount() > 0) {
        auto* r = obj->AddComponent<SkinnedModelRenderer>();
        r->SetMesh(mesh);
        r->SetBaseMaterials(std::move(mats));
        if (node.skin >= 0) {
          const auto& skin = doc.skins[static_cast<size_t>(node.skin)];
          std::vector<Ref<Transform>> bones;
          std::vector<Matrix4> poses;
          Values ibm;
          // Read by the load already, within its budget.
          Budget again(std::numeric_limits<uint64_t>::max());
          if (skin.inverseBindMatrices >= 0) ibm = ReadAccessor(doc, skin.inverseBindMatrices, again);
          for (size_t j = 0; j < skin.joints.size(); ++j) {
            SceneObject* bone = objects[static_cast<size_t>(skin.joints[j])];
            // A joint outside the main scene has no object, and its bone is null. It still takes
            // its place in the list, because the vertices refer to bones by position.
            bones.emplace_back(bone ? &bone->transform() : nullptr);
            Matrix4 pose = Matrix4::Identity();
            // Without inverse bind matrices the count is 0, so the pose stays the identity for
            // each joint. Build has refused a matrix list shorter than the joints.
            if (j < ibm.count) {
              for (int c = 0; c < 4; ++c)
                for (int rr = 0; rr < 4; ++rr) pose(rr, c) = ibm.at(j, c * 4 + rr);
              pose = ConvertGltfMatrix(pose);
            }
            poses.push_back(pose);
          }
          r->SetBones(std::move(bones));
          r->SetBindPoses(std::move(poses));
          if (skin.skeleton >= 0 && objects[static_cast<size_t>(skin.skeleton)])
            r->SetRootBone(&objects[static_cast<size_t>(skin.skeleton)]->transform());
        }
        // Weights on the node replace the mesh's defaults as a whole; they are not combined.
        const auto& weights = !node.weights.empty() ? node.weights : doc.meshes[static_cast<size_t>(node.mesh)].weights;
        for (size_t w = 0; w < weights.size(); ++w) r->SetBlendShapeWeight(static_cast<int>(w), float(weights[w]));
      } else {
        auto* r = obj->AddComponent<ModelRenderer>();
        r->SetMesh(mesh);
        r->SetBaseMaterials(std::move(mats));
      }
    }
    if (!impl.import.animationClips.empty()) {
      // Added to the root because the curves' paths are relative to it.
      auto* player = root->AddComponent<ClipPlayer>();
      player->SetPlayAutomatically(false);
      for (auto& clip : impl.import.animationClips) player->AddClip(clip, clip->name());
    }
    // Runs last, so a handler finds the hierarchy, renderers and clip player in place. It is
    // called for parents before their children.
    if (onExtras) {
      for (int index : order) {
        const auto& node = doc.nodes[static_cast<size_t>(index)];
        if (!node.extras.IsObject()) continue;
        std::string_view text = node.extras_json_string;
        // Prefers the text exactly as the file has it. The list is empty when it did not match the
        // parsed nodes, and then tinygltf's own text is used.
        if (!impl.nodeExtras.empty() && !impl.nodeExtras[static_cast<size_t>(index)].empty())
          text = impl.nodeExtras[static_cast<size_t>(index)];
        if (!text.empty()) onExtras(*objects[static_cast<size_t>(index)], text);
      }
    }
  } catch (const OperationCanceledException&) {
    // A handler may throw this to cancel. The partial tree is removed as for other errors, but the
    // exception goes on to the caller and is not turned into an error text.
    if (root) DestroyNow(root);
    throw;
  } catch (const std::exception& e) {
    if (root) DestroyNow(root);
    impl.error = std::string("glTF: instantiation failed: ") + e.what();
    return false;
  }
  // Recorded once everything has succeeded, so a failed attempt leaves the previous root and
  // objects in place. The list has one entry per node of the file, empty for nodes outside the
  // main scene.
  impl.lastRoot = root;
  impl.lastNodes.assign(objects.begin(), objects.end());
  return root != nullptr || impl.mainRoots.empty();
}

}  // namespace engine
