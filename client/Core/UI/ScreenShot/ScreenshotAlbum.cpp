/*
 * Copies a picture file into the album folder under the user's pictures directory and reports
 * where it landed. The directory is worked out afresh for each save, since nothing is cached.
 * Creating the folder and copying report through an error code, which SaveImage turns into a
 * Result.
 */
#include "Core/UI/ScreenShot/ScreenshotAlbum.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace hv {

namespace fs = std::filesystem;

namespace {

fs::path Home() {
  const char* home = std::getenv("HOME");
  return home && *home ? fs::path(home) : fs::temp_directory_path();
}

// The value of XDG_PICTURES_DIR in user-dirs.dirs: "$HOME/Pictures" or an absolute path.
fs::path FromUserDirs() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const fs::path file = (config && *config ? fs::path(config) : Home() / ".config") / "user-dirs.dirs";
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    const std::string key = "XDG_PICTURES_DIR=";
    if (line.rfind(key, 0) != 0) continue;
    std::string value = line.substr(key.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    // For "$HOME/Pictures" the rest is "/Pictures"; relative_path drops its leading slash, because
    // joining an absolute path would discard Home().
    if (value.rfind("$HOME", 0) == 0) return Home() / fs::path(value.substr(5)).relative_path();
    if (fs::path(value).is_absolute()) return value;
  }
  return {};
}

}  // namespace

fs::path ScreenshotAlbum::PicturesDirectory() {
  if (const char* dir = std::getenv("XDG_PICTURES_DIR"); dir && fs::path(dir).is_absolute()) return dir;
  if (fs::path fromFile = FromUserDirs(); !fromFile.empty()) return fromFile;
  return Home() / "Pictures";
}

ScreenshotAlbum::Saved ScreenshotAlbum::SaveImage(const fs::path& filePath, const std::string& name) {
  std::error_code ec;
  if (!fs::is_regular_file(filePath, ec)) return {};
  const fs::path album = AlbumFolder();
  fs::create_directories(album, ec);
  if (ec) return {ec == std::errc::permission_denied ? Result::PermissionDenied : Result::Failed, {}};
  // Directories in the name are dropped: "a/b.png" is saved as "b.png".
  const fs::path base = fs::path(name).filename();
  fs::path target = album / base;
  // With "b.png" and "b_2.png" present the copy becomes "b_3.png".
  for (int n = 2; fs::exists(target, ec); ++n) {
    target = album / (base.stem().string() + "_" + std::to_string(n) + base.extension().string());
  }
  // copy_options::none makes an existing target an error, so a file that appears after the loop is
  // not overwritten.
  fs::copy_file(filePath, target, fs::copy_options::none, ec);
  if (ec) return {ec == std::errc::permission_denied ? Result::PermissionDenied : Result::Failed, {}};
  return {Result::Succeed, target};
}

}  // namespace hv
