/*
 * Gives bools, the cube id and the Twitter token their text forms in the preference store and
 * checks those forms on reading. The token is encrypted and then Base64-encoded; reading undoes
 * the two steps in reverse order. A stored token that does not unseal is returned as it stands and
 * written back through SaveTwitterToken, so a load can also write.
 */
#include "Core/Services/SaveData/SaveDataService.h"

#include "Core/Services/SaveData/UserDataKey.h"

#include "Base/Security/CryptoService.h"

#include "engine/Text/Unicode.h"
#include "engine/Core/Exception.h"
#include "engine/Data/Base64.h"
#include "engine/Data/Bytes.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace hv {

namespace {

std::string_view Trimmed(std::string_view text) {
  // The cast matters because std::isspace is undefined for a negative char, which bytes of
  // non-ASCII text can be. NUL counts as blank here too.
  auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0 || c == '\0'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

bool SaveDataService::ParseBool(std::string_view text) {
  const std::string_view word = Trimmed(text);
  if (engine::Unicode::EqualsIgnoringAsciiCase(word, "True")) return true;
  if (engine::Unicode::EqualsIgnoringAsciiCase(word, "False")) return false;
  throw engine::FormatException("String '" + std::string(text) + "' was not recognized as a valid Boolean.");
}

void SaveDataService::SaveCubeId(int64_t cubeId) { Store().SetString(UserDataKey::GetCubeKey(), std::to_string(cubeId)); }

int64_t SaveDataService::LoadCubeId() {
  const std::string text = Store().GetString(UserDataKey::GetCubeKey(), "0");
  const std::string_view digits = Trimmed(text);
  int64_t id = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
  // from_chars stops at the first character it can't use, so the end check is what rejects "12x"
  // instead of reading it as 12. A number beyond 64 bits sets the error. Both give 0.
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return 0;
  return id;
}

void SaveDataService::SaveTwitterToken(std::string_view token) {
  CryptoService* crypto = crypto_;
  const engine::Bytes sealed = crypto->EncryptWithinDevice(engine::AsBytes(token));
  Store().SetString(UserDataKey::GetUserTwitterTokenKey(), engine::Base64::Encode(sealed));
}

std::optional<std::string> SaveDataService::LoadTwitterToken() {
  const std::string key = UserDataKey::GetUserTwitterTokenKey();
  if (!Store().HasKey(key)) return std::nullopt;
  const std::string stored = Store().GetString(key);
  // An empty text under an existing key is returned as an empty string, not as nullopt, and never
  // reaches the cipher.
  if (stored.empty()) return stored;
  engine::Bytes plain;
  try {
    plain = crypto_->DecryptWithinDevice(engine::Base64::Decode(stored));
  } catch (const std::exception&) {
    plain.clear();  // not Base64: a plain token from before the store was sealed
  }
  if (!plain.empty()) return engine::AsText(plain);
  SaveTwitterToken(stored);
  return stored;
}

}  // namespace hv
