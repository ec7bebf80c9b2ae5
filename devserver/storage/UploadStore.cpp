#include "devserver/storage/UploadStore.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <system_error>
#include <utility>

#include "engine/Image/ImageDecoder.h"

#include <fmt/format.h>

namespace hv::devserver {

namespace fs = std::filesystem;

namespace {

std::string_view TokenOf(std::string_view target) {
  if (target.substr(0, UploadStore::kPrefix.size()) != UploadStore::kPrefix) return {};
  return target.substr(UploadStore::kPrefix.size());
}

// The shape CreateAddress gives tokens: only such names are looked up on the disk.
bool IsTokenShape(std::string_view token) {
  return token.size() == 32 &&
         std::all_of(token.begin(), token.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

}  // namespace

UploadStore::UploadStore(fs::path dataDirectory) : directory_(std::move(dataDirectory) / "uploads") {}

std::string UploadStore::CreateAddress(std::int64_t maxSide) {
  std::random_device random;
  std::string token;
  for (int i = 0; i < 4; ++i) token += fmt::format("{:08x}", static_cast<std::uint32_t>(random()));
  std::lock_guard lock(mutex_);
  tokens_.emplace(token, maxSide);
  return std::string(kPrefix) + token;
}

bool UploadStore::Store(std::string_view target, std::string_view body) {
  // The token names the file; only the ones handed out (plain hex) ever reach the disk.
  std::string token(TokenOf(target));
  {
    std::lock_guard lock(mutex_);
    if (tokens_.find(token) == tokens_.end()) return false;
  }
  fs::create_directories(directory_);
  fs::path partial = directory_ / (token + ".part");
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(body.data(), static_cast<std::streamsize>(body.size()));
    out.close();
    if (!out) {
      throw fs::filesystem_error("cannot write upload", partial, std::make_error_code(std::errc::io_error));
    }
  }
  // Rename so that a reader never sees half a file.
  fs::rename(partial, directory_ / token);
  std::lock_guard lock(mutex_);
  stored_.insert(token);
  return true;
}

std::optional<fs::path> UploadStore::StoredFile(std::string_view address) const {
  const std::string_view token = TokenOf(address);
  {
    std::lock_guard lock(mutex_);
    if (auto it = stored_.find(token); it != stored_.end()) return directory_ / *it;
  }
  // Stored by an earlier run of the server: the accounts still name these addresses.
  if (!IsTokenShape(token)) return std::nullopt;
  std::error_code ec;
  fs::path file = directory_ / std::string(token);
  if (!fs::is_regular_file(file, ec)) return std::nullopt;
  return file;
}

std::string UploadStore::CheckUpload(std::string_view target, std::string_view body) const {
  std::int64_t maxSide = 0;
  {
    std::lock_guard lock(mutex_);
    if (auto it = tokens_.find(TokenOf(target)); it != tokens_.end()) maxSide = it->second;
  }
  return CheckImage(body, maxSide);
}

std::string UploadStore::CheckImage(std::string_view body, std::int64_t maxSide) {
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(body.data()), body.size());
  // The signature, then the header chunk: its length 13 and its type.
  constexpr std::size_t kHeaderEnd = 8 + 8 + 13 + 4;
  if (engine::DetectImageFileKind(bytes) != engine::ImageFileKind::Png || bytes.size() < kHeaderEnd ||
      std::string_view(body.data() + 8, 8) != std::string_view("\0\0\0\x0dIHDR", 8)) {
    return "an upload is a PNG image";
  }
  auto word = [&](std::size_t at) {
    return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 | std::uint32_t{bytes[at + 2]} << 8 |
           std::uint32_t{bytes[at + 3]};
  };
  const std::uint64_t width = word(16), height = word(20);
  if (maxSide > 0 && (width > static_cast<std::uint64_t>(maxSide) || height > static_cast<std::uint64_t>(maxSide))) {
    return fmt::format("the picture is {} x {}: at most {} x {} here", width, height, maxSide, maxSide);
  }
  try {
    engine::ImageLimits::Check(static_cast<std::int64_t>(width), static_cast<std::int64_t>(height));
    engine::CheckPngChunks(bytes);
  } catch (const engine::ImageDecodeException& e) {
    return std::string("the PNG is not one: ") + e.what();
  }
  // Whole up to its end chunk, and nothing after it.
  if (!body.ends_with(std::string_view("\0\0\0\0IEND\xae\x42\x60\x82", 12))) return "the PNG does not end with its end chunk";
  // Compressed pixels are not much larger than raw ones (8 bytes a pixel at most, as
  // 16-bit RGBA): more is padding, not a picture.
  constexpr std::uint64_t kOverhead = 64 * 1024;
  if (bytes.size() > width * height * 8 + kOverhead) return "the PNG holds more than its picture";
  return {};
}

bool UploadStore::IsOpen(std::string_view target) const {
  std::lock_guard lock(mutex_);
  return tokens_.find(TokenOf(target)) != tokens_.end();
}

void UploadStore::Revoke(std::string_view address) {
  const std::string token(TokenOf(address));
  {
    std::lock_guard lock(mutex_);
    auto it = tokens_.find(token);
    if (it == tokens_.end()) return;  // never handed out, or sealed
    tokens_.erase(it);
    stored_.erase(token);
  }
  std::error_code ec;
  fs::remove(directory_ / token, ec);
  fs::remove(directory_ / (token + ".part"), ec);
}

bool UploadStore::Seal(std::string_view address) {
  const std::string_view token = TokenOf(address);
  std::lock_guard lock(mutex_);
  if (stored_.find(token) == stored_.end()) return false;
  if (auto it = tokens_.find(token); it != tokens_.end()) tokens_.erase(it);
  return true;
}

}  // namespace hv::devserver
