#include "Base/Settings/SettingsService.h"

#include "Base/Security/CryptoService.h"

#include "engine/Data/Base64.h"
#include "engine/Data/Crypto.h"
#include "engine/Storage/Preferences.h"
#include "engine/Text/Unicode.h"

#include <bit>
#include <cstring>
#include <exception>
#include <string>
#include <unordered_map>

namespace hv {

namespace {

constexpr std::string_view kKeyPrefix = "__hv_settings___";

engine::Bytes LittleEndian(std::uint32_t v) {
  return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16),
          static_cast<std::uint8_t>(v >> 24)};
}

std::uint32_t FromLittleEndian(const engine::Bytes& b) {
  return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
         static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

}  // namespace

std::string SettingsService::KeyText(std::string_view enumName, std::string_view memberName) {
  std::string name(kKeyPrefix);
  name.append(enumName).append("_").append(memberName);
  // A pure function of the name, asked again by every presenter that reads a setting at
  // its start: each name is hashed once per thread.
  static thread_local std::unordered_map<std::string, std::string> known;  // cache: keyed by its whole input
  if (auto it = known.find(name); it != known.end()) return it->second;
  const engine::Bytes digest = engine::Crypto::Sha256(engine::AsBytes(name));
  std::string key = engine::Unicode::FromCodePoints(engine::Unicode::ToCodePoints(engine::AsText(digest)));
  return known.emplace(std::move(name), std::move(key)).first->second;
}

bool SettingsService::TryGetValue(const std::string& keyText, engine::Bytes& bytes) const {
  const std::string text = engine::Preferences::Default().GetString(keyText, "");
  if (text.empty()) return false;
  engine::Bytes sealed;
  try {
    sealed = engine::Base64::Decode(text);
  } catch (const std::exception&) {
    // Damaged text: read like a value that does not decrypt.
    bytes.clear();
    return true;
  }
  bytes = crypto_->DecryptWithinDevice(sealed);
  return true;
}

std::string SettingsService::GenerateSaveData(const engine::Bytes& bytes) const {
  return engine::Base64::Encode(crypto_->EncryptWithinDevice(bytes));
}

// No Save(): that would commit at once; the store commits the frame's writes together.
void SettingsService::Save(const std::string& keyText, const std::string& text) {
  engine::Preferences::Default().SetString(keyText, text);
}

engine::Bytes SettingsService::Encode(bool value) { return {static_cast<std::uint8_t>(value ? 1 : 0)}; }
engine::Bytes SettingsService::Encode(std::int32_t value) { return LittleEndian(static_cast<std::uint32_t>(value)); }
engine::Bytes SettingsService::Encode(float value) { return LittleEndian(std::bit_cast<std::uint32_t>(value)); }
engine::Bytes SettingsService::Encode(const std::string& value) {
  const engine::ByteView view = engine::AsBytes(value);
  return engine::Bytes(view.begin(), view.end());
}

// Too few bytes means a value from another device or a damaged one: the caller's
// default, never an error.
bool SettingsService::Decode(const engine::Bytes& bytes, bool defaultValue) {
  return bytes.empty() ? defaultValue : bytes[0] != 0;
}
std::int32_t SettingsService::Decode(const engine::Bytes& bytes, std::int32_t defaultValue) {
  return bytes.size() < 4 ? defaultValue : static_cast<std::int32_t>(FromLittleEndian(bytes));
}
float SettingsService::Decode(const engine::Bytes& bytes, float defaultValue) {
  return bytes.size() < 4 ? defaultValue : std::bit_cast<float>(FromLittleEndian(bytes));
}
// A text that does not decrypt reads as the empty text, not the default, as stored
// texts always have: only an absent value gives the default.
std::string SettingsService::Decode(const engine::Bytes& bytes, std::string /*defaultValue*/) {
  return engine::AsText(bytes);
}

}  // namespace hv
