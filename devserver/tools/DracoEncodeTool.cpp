// hv-draco-encode: compresses one triangle mesh with Draco for the sample content's
// KHR_draco_mesh_compression model. The content generator writes the mesh, runs this
// tool and embeds its output in the model's buffer.
//
//   hv-draco-encode MESH_IN DRACO_OUT     prints {"POSITION": id, "NORMAL": id}
//
// MESH_IN, little-endian: "HVMS", vertex count n and index count m (uint32 each),
// n*3 float positions, n*3 float normals, m uint32 indices (m a multiple of 3, each
// below n). The sequential method keeps the vertex and face order, so the model's
// accessors (counts, bounds) stay those of the input mesh. Exit status 0 on success,
// 1 with a message on stderr otherwise.

#include <draco/compression/encode.h>
#include <draco/mesh/mesh.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Far above what the sample needs, small enough that no count overflows.
constexpr std::uint32_t kMaxVertices = 1u << 20;
constexpr std::uint32_t kMaxIndices = 3u << 20;

struct InputMesh {
  std::vector<float> positions;
  std::vector<float> normals;
  std::vector<std::uint32_t> indices;
};

class Reader {
 public:
  explicit Reader(const std::vector<char>& bytes) : bytes_(bytes) {}
  template <class T>
  T Next() {
    if (bytes_.size() - offset_ < sizeof(T)) throw std::runtime_error("the mesh file ends early");
    T value;
    std::memcpy(&value, bytes_.data() + offset_, sizeof(T));
    offset_ += sizeof(T);
    return value;
  }
  bool AtEnd() const { return offset_ == bytes_.size(); }

 private:
  const std::vector<char>& bytes_;
  std::size_t offset_ = 0;
};

InputMesh ReadMesh(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Reader reader(bytes);
  std::array<char, 4> magic{};
  for (char& c : magic) c = reader.Next<char>();
  if (std::string(magic.data(), magic.size()) != "HVMS") throw std::runtime_error("not a mesh file (no HVMS)");
  const auto vertices = reader.Next<std::uint32_t>();
  const auto indexCount = reader.Next<std::uint32_t>();
  if (vertices == 0 || vertices > kMaxVertices) throw std::runtime_error("vertex count out of range");
  if (indexCount == 0 || indexCount > kMaxIndices || indexCount % 3 != 0) {
    throw std::runtime_error("index count must be a positive multiple of 3 in range");
  }
  InputMesh mesh;
  mesh.positions.resize(std::size_t{vertices} * 3);
  mesh.normals.resize(std::size_t{vertices} * 3);
  mesh.indices.resize(indexCount);
  for (float& v : mesh.positions) v = reader.Next<float>();
  for (float& v : mesh.normals) v = reader.Next<float>();
  for (std::uint32_t& i : mesh.indices) {
    i = reader.Next<std::uint32_t>();
    if (i >= vertices) throw std::runtime_error("an index names no vertex");
  }
  if (!reader.AtEnd()) throw std::runtime_error("bytes after the last index");
  return mesh;
}

int AddFloat3Attribute(draco::Mesh& mesh, draco::GeometryAttribute::Type type, const std::vector<float>& values) {
  draco::GeometryAttribute attribute;
  attribute.Init(type, nullptr, 3, draco::DT_FLOAT32, false, sizeof(float) * 3, 0);
  const std::size_t count = values.size() / 3;
  const int id = mesh.AddAttribute(attribute, true, static_cast<std::uint32_t>(count));
  for (std::size_t i = 0; i < count; ++i) {
    mesh.attribute(id)->SetAttributeValue(draco::AttributeValueIndex(static_cast<std::uint32_t>(i)), &values[3 * i]);
  }
  return id;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: hv-draco-encode MESH_IN DRACO_OUT\n";
    return 1;
  }
  try {
    const InputMesh input = ReadMesh(argv[1]);
    draco::Mesh mesh;
    mesh.set_num_points(static_cast<std::uint32_t>(input.positions.size() / 3));
    const int position = AddFloat3Attribute(mesh, draco::GeometryAttribute::POSITION, input.positions);
    const int normal = AddFloat3Attribute(mesh, draco::GeometryAttribute::NORMAL, input.normals);
    for (std::size_t i = 0; i < input.indices.size(); i += 3) {
      mesh.AddFace({draco::PointIndex(input.indices[i]), draco::PointIndex(input.indices[i + 1]),
                    draco::PointIndex(input.indices[i + 2])});
    }

    draco::Encoder encoder;
    encoder.SetEncodingMethod(draco::MESH_SEQUENTIAL_ENCODING);
    encoder.SetAttributeQuantization(draco::GeometryAttribute::POSITION, 14);
    encoder.SetAttributeQuantization(draco::GeometryAttribute::NORMAL, 10);
    draco::EncoderBuffer buffer;
    const draco::Status status = encoder.EncodeMeshToBuffer(mesh, &buffer);
    if (!status.ok()) throw std::runtime_error(std::string("encoding failed: ") + status.error_msg());

    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    out.close();
    if (!out) throw std::runtime_error(std::string("cannot write ") + argv[2]);
    std::cout << "{\"POSITION\": " << mesh.attribute(position)->unique_id()
              << ", \"NORMAL\": " << mesh.attribute(normal)->unique_id() << "}\n";
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "hv-draco-encode: " << error.what() << "\n";
    return 1;
  }
}
