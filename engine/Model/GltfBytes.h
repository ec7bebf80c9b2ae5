#pragma once
// Checks shared by the model readers before any JSON or GLB parsing (internal).

#include <cstdint>
#include <string_view>

namespace engine::gltf_bytes {

// Above this nesting depth a document is refused: tinygltf and the JSON reader recurse.
inline constexpr int kMaxJsonDepth = 256;

inline bool JsonTooDeep(std::string_view text) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      if (++depth > kMaxJsonDepth) return true;
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  return false;
}

// Little-endian, as GLB stores its framing.
inline uint32_t ReadU32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

}  // namespace engine::gltf_bytes
