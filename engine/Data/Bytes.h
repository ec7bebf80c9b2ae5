#pragma once
// Bytes: the byte buffer type of engine/Data, and a view of text as bytes.
//
//   engine::Bytes digest = engine::Crypto::Sha256(engine::AsBytes("abc"));
//   std::string text = engine::AsText(digest);
//
// AsBytes returns a view: it must not outlive the text it views.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

inline ByteView AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

inline std::string AsText(ByteView bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace engine
