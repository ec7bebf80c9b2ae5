#pragma once
// AvatarLayers: the render layers avatars are drawn on. Skins and items of the own
// avatar go on "Player", those of every other avatar on "OnlinePlayer"; voxel cubes
// use the fixed layer numbers 11 (own avatar) and 12 (others).
//
//   hv::AvatarLayers::EnsureNamed();
//   int layer = hv::AvatarLayers::Resolve(hv::AvatarLayers::kPlayer);   // 8
//
// Plain functions; main thread only (the layer table is the frame loop's).

#include <string_view>

namespace hv {

class AvatarLayers {
 public:
  AvatarLayers() = delete;

  static constexpr std::string_view kPlayer = "Player";
  static constexpr std::string_view kOnlinePlayer = "OnlinePlayer";
  static constexpr int kPlayerLayer = 8;
  static constexpr int kOnlinePlayerLayer = 9;
  static constexpr int kLocalCubeLayer = 11;
  static constexpr int kOnlineCubeLayer = 12;

  // Names the two avatar layers in the layer table unless the names are known already.
  static void EnsureNamed();
  // The layer of a name; Default (0) for a name the table does not know.
  static int Resolve(std::string_view layerName);
};

}  // namespace hv
