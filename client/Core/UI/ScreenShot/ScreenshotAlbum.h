#pragma once
// ScreenshotAlbum: the desktop's device gallery: the album folder "Ovra" under the
// user's pictures directory (XDG_PICTURES_DIR, else the "XDG_PICTURES_DIR" line of
// the user's user-dirs.dirs, else ~/Pictures). Saving copies a picture file there.
//
//   auto result = hv::ScreenshotAlbum::SaveImage(path, "25-12-31_23.59.59.png");
//   if (result.result == hv::ScreenshotAlbum::Result::Succeed) ... result.path ...
//
// A name already in the album gets "_2", "_3", … before its extension: nothing in the
// album is replaced. Main thread only.

#include <filesystem>
#include <string>

namespace hv {

class ScreenshotAlbum {
 public:
  static constexpr const char* AlbumName = "Ovra";
  enum class Result { Succeed = 0, PermissionDenied = 1, Failed = 2 };
  struct Saved {
    Result result = Result::Failed;
    std::filesystem::path path;
  };

  static std::filesystem::path PicturesDirectory();
  static std::filesystem::path AlbumFolder() { return PicturesDirectory() / AlbumName; }
  static Saved SaveImage(const std::filesystem::path& filePath, const std::string& name);
};

}  // namespace hv
