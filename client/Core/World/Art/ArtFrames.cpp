#include "Core/World/Art/ArtFrames.h"

#include "Core/World/Art/AuctionScreen.h"
#include "Core/World/Art/PictureArt.h"
#include "Core/World/Art/VideoArt.h"

#include "engine/Math/Quaternion.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Label.h"

#include <algorithm>

namespace hv {

namespace {

// The canvas stands in the frame's x-z plane (see the header), its front towards -y.
const engine::Quaternion kCanvasTurn = engine::Quaternion::Euler(90, 0, 0) * engine::Quaternion::Euler(0, 180, 0);

engine::SceneObject* Rect(const char* name, engine::SceneObject* parent) {
  return engine::SceneObject::Create<engine::RectTransform>(name, parent);
}

void Stretch(engine::SceneObject* o) {
  auto* rect = engine::RectTransform::Of(o);
  rect->SetAnchors({0, 0}, {1, 1});
  rect->SetSizeDelta({0, 0});
}

engine::Label* MakeLabel(const char* name, engine::SceneObject* parent, engine::Vector2 anchorMin,
                         engine::Vector2 anchorMax, float fontSize, engine::Color colour) {
  auto* o = Rect(name, parent);
  auto* rect = engine::RectTransform::Of(o);
  rect->SetAnchors(anchorMin, anchorMax);
  rect->SetSizeDelta({0, 0});
  auto* label = o->AddComponent<engine::Label>();
  label->SetFontSize(fontSize);
  // A frame's size comes from its world object: the text shrinks to fit it, never
  // growing past the size it was made for.
  label->SetAutoSize(true, std::min(6.f, fontSize), fontSize);
  label->SetColor(colour);
  label->SetAlignment(engine::Alignment::MiddleCenter);
  return label;
}

// The canvas of a frame: its kinds go under the image parent.
ArtCanvas* MakeCanvas(engine::SceneObject* frame) {
  auto* canvasObject = Rect("ArtCanvas", frame);
  // World space first: a screen canvas lays its rectangle over the screen.
  canvasObject->AddComponent<engine::Canvas>()->SetRenderMode(engine::RenderMode::WorldSpace);
  auto* rect = engine::RectTransform::Of(canvasObject);
  rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rect->SetPivot({0.5f, 0.5f});
  rect->SetAnchoredPosition3D({0, 0, 0});
  canvasObject->transform().SetLocalRotation(kCanvasTurn);
  const float scale = 1.f / ArtCanvas::PixelsPerUnit;
  canvasObject->transform().SetLocalScale({scale, scale, scale});
  auto* imageParent = Rect("NFTImageParent", canvasObject);
  Stretch(imageParent);
  auto* canvas = frame->AddComponent<ArtCanvas>();
  canvas->SetParts(engine::RectTransform::Of(canvasObject), imageParent, nullptr);
  return canvas;
}

// A kind on its own object, with its graphics (off until a record of its type).
template <class Kind>
Kind* AddKind(engine::SceneObject* parent, const char* name, ArtExtensionType type) {
  auto* o = Rect(name, parent);
  Stretch(o);
  auto* graphics = Rect("Graphics", o);
  Stretch(graphics);
  graphics->SetActive(false);
  auto* kind = o->AddComponent<Kind>();
  kind->Configure(type, graphics);
  return kind;
}

engine::RawImage* AddPicture(NFTArt* kind) {
  auto* o = Rect("RawImage", kind->Graphics());
  Stretch(o);
  auto* image = o->AddComponent<engine::RawImage>();
  image->SetColor(engine::Color(0, 0, 0, 1));
  return image;
}

template <class Kind>
Kind* AddPictureKind(engine::SceneObject* parent, const char* name, ArtExtensionType type) {
  auto* kind = AddKind<Kind>(parent, name, type);
  kind->SetRawImage(AddPicture(kind));
  return kind;
}

engine::RawImage* AddBackground(NFTArt* kind, engine::Color colour) {
  auto* o = Rect("BackGroundImage", kind->Graphics());
  Stretch(o);
  auto* image = o->AddComponent<engine::RawImage>();
  image->SetColor(colour);
  return image;
}

// The picture kinds, made by the hub when a record of their type first arrives.
template <class Kind>
void SetPictureMaker(ArtHub* hub, const char* name, ArtExtensionType type) {
  hub->SetKindMaker(type, [name, type](engine::SceneObject* images) -> NFTArt* {
    return AddPictureKind<Kind>(images, name, type);
  });
}

void SetPictureMakers(ArtHub* hub) {
  SetPictureMaker<NFTArtPng>(hub, "NFTArtPng", ArtExtensionType::PNG);
  SetPictureMaker<NFTArtJpeg>(hub, "NFTArtJpeg", ArtExtensionType::JPEG);
  SetPictureMaker<NFTArtGif>(hub, "NFTArtGif", ArtExtensionType::GIF);
  SetPictureMaker<NFTArtSvg>(hub, "NFTArtSvg", ArtExtensionType::SVG);
}

}  // namespace

NFTArtHub* MakeArtFrame(engine::SceneObject* parent) {
  auto* frame = engine::SceneObject::Create("NFTArtFrame", parent);
  ArtCanvas* canvas = MakeCanvas(frame);
  auto* hub = frame->AddComponent<NFTArtHub>();
  hub->SetArtCanvas(canvas);
  SetPictureMakers(hub);
  SetPictureMaker<NFTArtMP4>(hub, "NFTArtMP4", ArtExtensionType::MP4);
  return hub;
}

StageScreenHub* MakeScreenFrame(engine::SceneObject* parent) {
  auto* frame = engine::SceneObject::Create("StageScreenFrame", parent);
  ArtCanvas* canvas = MakeCanvas(frame);
  engine::SceneObject* images = canvas->NFTImageParent();
  auto* hub = frame->AddComponent<StageScreenHub>();
  hub->SetArtCanvas(canvas);
  SetPictureMakers(hub);
  SetPictureMaker<ScreenVideo>(hub, "ScreenVideo", ArtExtensionType::ScreenVideo);

  // The panels are made up front: their controllers listen from the start, also while
  // another kind shows.
  std::vector<NFTArt*> kinds;

  // Text chat: the last lines on black, newest at the bottom.
  auto* chat = AddKind<NFTArtPanel>(images, "NFTArtChat", ArtExtensionType::TextChat);
  AddBackground(chat, engine::Color(0, 0, 0, 1));
  auto* lines = Rect("ChatLines", chat->Graphics());
  Stretch(lines);
  chat->object().AddComponent<ScreenTextChatCellController>()->SetParts(hub, lines);
  kinds.push_back(chat);

  // Auction board: the price at the top, the bidders' cells below, the waiting count.
  auto* auction = AddKind<NFTArtPanel>(images, "NFTArtAuction", ArtExtensionType::Auction);
  AddBackground(auction, engine::Color(0, 0, 0, 1));
  auto* price = MakeLabel("PriceText", auction->Graphics(), {0, 0.8f}, {1, 1}, 36, engine::Color(1, 0.9f, 0.4f, 1));
  auto* over = MakeLabel("OverCountText", auction->Graphics(), {0.8f, 0}, {1, 0.15f}, 24, engine::Color(1, 1, 1, 1));
  auto* cellBox = Rect("CellBox", auction->Graphics());
  engine::RectTransform::Of(cellBox)->SetAnchors({0, 0.1f}, {1, 0.8f});
  engine::RectTransform::Of(cellBox)->SetSizeDelta({0, 0});
  auction->object().AddComponent<AuctionScreenController>()->SetParts(hub, price, over, cellBox);
  kinds.push_back(auction);

  // Visitor count: the message, the count and up to three names, on white.
  auto* visitors = AddKind<NFTArtPanel>(images, "NFTArtAvatarCount", ArtExtensionType::Avatar_Count);
  AddBackground(visitors, engine::Color(1, 1, 1, 1));
  const engine::Color ink(0.1f, 0.1f, 0.15f, 1);
  auto* message = MakeLabel("MessageText", visitors->Graphics(), {0, 0.65f}, {1, 1}, 28, ink);
  auto* count = MakeLabel("CountText", visitors->Graphics(), {0, 0.3f}, {1, 0.65f}, 40, ink);
  std::vector<engine::Label*> survivors;
  for (int i = 0; i < 3; ++i) {
    const float x = static_cast<float>(i) / 3.f;
    survivors.push_back(MakeLabel("SurvivorText", visitors->Graphics(), {x, 0}, {x + 1.f / 3.f, 0.3f}, 20, ink));
  }
  visitors->object().AddComponent<AvatarCountScreenController>()->SetParts(hub, message, count, survivors);
  kinds.push_back(visitors);

  hub->Constructor(kinds);
  return hub;
}

}  // namespace hv
