#pragma once
// Conversions from glTF's right-handed axes (+Y up, +Z forward of the model, +X
// left of it) to the engine's left-handed ones, by negating X. Importers apply them
// to every node translation, rotation and matrix, and to vertex positions and
// normals; mirroring also reverses the winding, so the importer must swap two
// indices of each triangle.
//
//   node.localPosition = engine::ConvertGltfPosition(translation);
//   node.localRotation = engine::ConvertGltfRotation(rotation);
//   auto pose = engine::ConvertGltfMatrix(matrix);
//
// Each conversion is its own inverse, so the same functions also export. Pure
// functions, safe on any thread.

#include "engine/Math/Matrix4.h"
#include "engine/Math/Quaternion.h"
#include "engine/Math/Vector3.h"

namespace engine {

constexpr Vector3 ConvertGltfPosition(Vector3 p) { return {-p.x, p.y, p.z}; }

// Mirroring across the YZ plane keeps the angle and mirrors the axis as a
// pseudovector: (x, y, z) becomes (x, -y, -z).
constexpr Quaternion ConvertGltfRotation(Quaternion q) { return {q.x, -q.y, -q.z, q.w}; }

// M' = S * M * S with S = diag(-1, 1, 1, 1): the elements of row 0 and column 0
// other than the corner change sign.
inline Matrix4 ConvertGltfMatrix(const Matrix4& m) {
  Matrix4 r = m;
  for (int i = 1; i < 4; ++i) {
    r(0, i) = -m(0, i);
    r(i, 0) = -m(i, 0);
  }
  return r;
}

}  // namespace engine
