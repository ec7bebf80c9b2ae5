#pragma once
// The two frame templates of the media copier, built in code: the art frame (an
// NFTArtHub with the PNG, JPEG, GIF, SVG and MP4 kinds) and the screen frame (a
// StageScreenHub with the PNG, JPEG, GIF, SVG, screen-video, text-chat, auction and
// visitor-count kinds). The picture kinds are made when a record of their type first
// reaches the hub; the screen's panels are there from the start. Each is a world-space
// canvas that lies in the frame's local x-z plane, facing -y: the plane a world node's
// upright face lies in before the node's own turn (node scales are x, depth, height;
// the copier swaps y and z).
//
//   hv::NFTArtHub* art = hv::MakeArtFrame(parent);
//   hv::StageScreenHub* screen = hv::MakeScreenFrame(parent);
//
// Main thread only.

#include "Core/World/Art/ArtHub.h"
#include "Core/World/Art/StageScreen.h"

namespace hv {

NFTArtHub* MakeArtFrame(engine::SceneObject* parent);
StageScreenHub* MakeScreenFrame(engine::SceneObject* parent);

}  // namespace hv
