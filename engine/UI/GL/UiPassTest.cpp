#include "engine/UI/GL/UiPass.h"

#include "engine/Core/Testing.h"
#include "engine/Model/GltfModel.h"
#include "engine/Render/GL/GlContext.h"
#include "engine/Render/GL/GlRenderer.h"
#include "engine/Render/GL/GlTestSupport.h"
#include "engine/Render/GL/GlTextureCache.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Display.h"
#include "engine/Render/RenderTexture.h"
#include "engine/Render/Texture2D.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"
#include "engine/UI/Label.h"
#include "engine/UI/Mask.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Screen.h"
#include "engine/UI/UIEvents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

// A texture of four coloured quarters, for sprites whose placement shows in the pixels.
std::shared_ptr<Texture2D> Quarters(int size) {
  auto t = Texture2D::Create(size, size);
  const Color8 colours[4] = {{230, 40, 40, 255}, {40, 200, 60, 255}, {40, 80, 230, 255}, {240, 220, 40, 255}};
  std::vector<Color8> px(static_cast<size_t>(size * size));
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) px[static_cast<size_t>(y * size + x)] = colours[(y >= size / 2) * 2 + (x >= size / 2)];
  }
  t->SetPixels32(px);
  t->Apply();
  return t;
}

class UiPassTest : public ::testing::Test {
 protected:
  static constexpr int kW = 240;
  static constexpr int kH = 160;

  void SetUp() override {
    std::string error;
    context = gl::GlContext::CreateOffscreen(kW, kH, &error);
    if (!context) GTEST_SKIP() << "no offscreen OpenGL context on this machine: " << error;
    renderer = std::make_unique<gl::GlRenderer>(*context);
    ASSERT_TRUE(renderer->isReady());
    pass = UiPass::Create(*renderer, &error);
    ASSERT_TRUE(pass) << error;
    overlay = renderer->AddOverlayPass([this](gl::GlContext& c) { pass->Draw(c); });
    Screen::SetSize(kW, kH);
  }
  void TearDown() override {
    overlay.Dispose();
    pass.reset();
    renderer.reset();
  }

  SceneObject* MakeCanvas(int order = 0, SceneObject* parent = nullptr) {
    auto* root = SceneObject::Create<RectTransform>("Canvas", parent);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->SetSortingOrder(order);
    if (parent) {
      Place(root, {0, 0, kW, kH});
      canvas->SetOverrideSorting(order != 0);
    }
    return root;
  }
  // x, y, width, height from the parent's bottom left corner.
  static void Place(SceneObject* o, Rect r) {
    auto* rt = RectTransform::Of(o);
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetAnchoredPosition(r.position());
    rt->SetSizeDelta(r.size());
  }
  static SceneObject* Box(SceneObject* parent, Rect r, Color c, const char* name = "Box") {
    auto* o = SceneObject::Create<RectTransform>(name, parent);
    Place(o, r);
    o->AddComponent<Image>()->SetColor(c);
    return o;
  }

  // The main camera, 3 m before the origin looking along +z, clearing to black.
  static Camera* MakeMainCamera() {
    auto* cameraObject = SceneObject::Create("Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform().SetPosition({0, 0, -3});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->SetClearFlags(CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(Color::Black());
    return camera;
  }
  // A white world canvas `width` points (1 cm each) wide and 2 m high, 5 m before the camera.
  static SceneObject* MakeBoard(float width) {
    auto* board = SceneObject::Create<RectTransform>("Board");
    board->AddComponent<Canvas>()->SetRenderMode(RenderMode::WorldSpace);
    RectTransform::Of(board)->SetSizeDelta({width, 200});
    board->transform().SetPosition({0, 0, 2});
    board->transform().SetLocalScale({0.01f, 0.01f, 0.01f});
    auto* face = SceneObject::Create<RectTransform>("Face", board);
    RectTransform::Of(face)->SetSizeDelta({width, 200});
    face->AddComponent<Image>();
    return board;
  }

  // A frame of the loop, drawn by the renderer with the UI as its overlay (no camera:
  // the screen is cleared to black).
  const Texture2D& Render() {
    testing::RunFrames(1);
    renderer->RenderFrame();
    frame = renderer->CaptureFrame();
    return *frame;
  }
  // The pixel at (x, y) from the bottom left of the last frame.
  Color8 At(int x, int y) const { return frame->GetPixel32(x, y); }
  // The box of pixels brighter than the clear colour, in [x0, x1) × [y0, y1).
  Rect Ink(Rect within) const {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1.f, y1 = -1.f;
    for (int y = static_cast<int>(within.yMin()); y < static_cast<int>(within.yMax()); ++y) {
      for (int x = static_cast<int>(within.xMin()); x < static_cast<int>(within.xMax()); ++x) {
        const Color8 c = At(x, y);
        if (c.r + c.g + c.b < 60) continue;
        x0 = std::min(x0, static_cast<float>(x));
        y0 = std::min(y0, static_cast<float>(y));
        x1 = std::max(x1, static_cast<float>(x + 1));
        y1 = std::max(y1, static_cast<float>(y + 1));
      }
    }
    return x1 < 0 ? Rect() : Rect::MinMaxRect(x0, y0, x1, y1);
  }

  testing::TestLoop loop;
  std::unique_ptr<gl::GlContext> context;
  std::unique_ptr<gl::GlRenderer> renderer;
  std::unique_ptr<UiPass> pass;
  Disposable overlay;
  std::shared_ptr<Texture2D> frame;
};

// The golden tests go by this name, so that scripts/update-goldens renews them too.
using GlGoldenUi = UiPassTest;

TEST_F(UiPassTest, CanvasesDrawBySortingLayerThenOrderAndNestedCanvasesJoinTheirParent) {
  auto* low = MakeCanvas(0);
  Box(low, {0, 0, kW, kH}, Color(0, 1, 0));
  // Joins its parent's order: under the higher canvas although made later.
  auto* joined = MakeCanvas(0, low);
  Box(joined, {10, 10, 40, 40}, Color(1, 1, 0));
  // Overrides: above everything of order 5.
  auto* raised = MakeCanvas(10, low);
  Box(raised, {100, 60, 40, 40}, Color(0, 0, 1));
  auto* high = MakeCanvas(5);
  Box(high, {0, 0, 200, kH}, Color(1, 0, 0));
  auto* layered = MakeCanvas(-100);
  layered->GetComponent<Canvas>()->SetSortingLayer(1);
  Box(layered, {180, 120, 40, 30}, Color(1, 0, 1));

  Render();
  EXPECT_EQ(At(20, 20), Color8(255, 0, 0, 255)) << "the nested canvas draws in its parent's order";
  EXPECT_EQ(At(120, 80), Color8(0, 0, 255, 255)) << "an overriding canvas takes its own order";
  EXPECT_EQ(At(220, 20), Color8(0, 255, 0, 255));
  EXPECT_EQ(At(200, 130), Color8(255, 0, 255, 255)) << "a higher sorting layer wins over any order";
  EXPECT_EQ(pass->lastStats().drawCalls, 1) << "plain graphics share the white texture and batch across canvases";
}

TEST_F(UiPassTest, MasksClipTheirChildrenNestAndEndWithTheirSubtree) {
  auto* root = MakeCanvas();
  auto* outer = Box(root, {40, 40, 120, 80}, Color(1, 1, 1));
  outer->AddComponent<Mask>()->SetShowMaskGraphic(false);
  Box(outer, {-40, -40, kW, kH}, Color(0, 1, 0));  // covers the screen, shows in the mask only
  auto* inner = Box(outer, {100, 20, 60, 40}, Color(0.5f, 0.5f, 0.5f));  // overhangs the outer mask
  inner->AddComponent<Mask>();                                          // its graphic shows
  Box(inner, {-100, -20, kW, kH}, Color(0, 0, 1, 0.5f));
  Box(root, {0, 0, 20, 20}, Color(1, 0, 0));  // after the mask: unclipped

  Render();
  EXPECT_EQ(At(10, 100), Color8(0, 0, 0, 255)) << "outside the mask";
  EXPECT_EQ(At(60, 60), Color8(0, 255, 0, 255)) << "inside the mask";
  const Color8 both = At(150, 80);  // inside both masks: inner graphic, then half blue over it
  EXPECT_NEAR(both.r, 64, 3);
  EXPECT_NEAR(both.b, 191, 3);
  EXPECT_EQ(At(180, 80), Color8(0, 0, 0, 255)) << "the inner mask is clipped by the outer one";
  EXPECT_EQ(At(5, 5), Color8(255, 0, 0, 255)) << "the stencil is restored after the mask's subtree";
}

TEST_F(UiPassTest, GroupAlphaMultipliesDownAndHiddenThingsAreSkipped) {
  auto* root = MakeCanvas();
  auto* a = SceneObject::Create<RectTransform>("A", root);
  Place(a, {0, 0, kW, kH});
  a->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  auto* b = Box(a, {0, 0, 100, 100}, Color(1, 1, 1));
  b->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  auto* fresh = Box(a, {120, 0, 40, 40}, Color(1, 1, 1));
  auto* own = fresh->AddComponent<CanvasGroup>();
  own->SetIgnoreParentGroups(true);
  own->SetAlpha(1.f);
  Box(root, {170, 0, 30, 30}, Color(1, 1, 1))->SetActive(false);
  auto* disabled = Box(root, {200, 0, 40, 40}, Color(1, 1, 1));
  disabled->GetComponent<Image>()->SetEnabled(false);
  Box(disabled, {10, 10, 20, 20}, Color(0, 1, 0));  // the children of a disabled graphic still draw

  Render();
  EXPECT_NEAR(At(50, 50).r, 64, 2) << "0.5 × 0.5";
  EXPECT_EQ(At(140, 20).r, 255) << "ignoreParentGroups starts afresh";
  EXPECT_EQ(At(185, 15).r, 0) << "inactive";
  EXPECT_EQ(At(205, 5), Color8(0, 0, 0, 255)) << "disabled";
  EXPECT_EQ(At(220, 20), Color8(0, 255, 0, 255));
}

TEST_F(UiPassTest, SpritesShowTheirRectAndAChangedTextureIsUploadedAgain) {
  auto tex = Quarters(64);
  auto* root = MakeCanvas();
  // The sprite is the texture's top right quarter (yellow): the whole image is yellow.
  auto* img = SceneObject::Create<RectTransform>("Sprite", root);
  Place(img, {0, 0, 50, 50});
  img->AddComponent<Image>()->SetSprite(std::make_shared<Sprite>("q", Rect(32, 32, 32, 32), Vector2{0.5f, 0.5f}, 100.f,
                                                                  Vector4{}, tex));
  auto* raw = SceneObject::Create<RectTransform>("Raw", root);
  Place(raw, {100, 0, 60, 60});
  auto* rawImage = raw->AddComponent<RawImage>();
  rawImage->SetTexture(tex);
  rawImage->SetUvRect(Rect(0.f, 0.f, 0.5f, 1.f));  // the left half: red below, blue above

  Render();
  EXPECT_EQ(At(10, 10), Color8(240, 220, 40, 255));
  EXPECT_EQ(At(40, 40), Color8(240, 220, 40, 255));
  EXPECT_EQ(At(110, 10), Color8(230, 40, 40, 255));
  EXPECT_EQ(At(150, 50), Color8(40, 80, 230, 255));
  EXPECT_EQ(pass->lastStats().drawCalls, 1) << "one texture, one command";

  std::vector<Color8> white(64 * 64, Color8(255, 255, 255, 255));
  tex->SetPixels32(white);
  tex->Apply();
  Render();
  EXPECT_EQ(At(110, 10), Color8(255, 255, 255, 255));
}

// The vertex and index buffers keep their storage: an unchanged interface sends nothing,
// a changed one is sent into the storage it has, and only a bigger one grows it.
TEST_F(UiPassTest, AnUnchangedInterfaceUploadsNothingAndAChangedOneReusesTheBuffers) {
  auto* root = MakeCanvas();
  auto* box = Box(root, {10, 10, 40, 40}, Color(1, 0, 0, 1));
  Render();
  EXPECT_GT(pass->lastStats().bufferUploadBytes, 0u);
  EXPECT_EQ(pass->lastStats().bufferAllocations, 2) << "vertices and indices";
  Render();
  EXPECT_EQ(pass->lastStats().bufferUploadBytes, 0u);
  EXPECT_EQ(At(20, 20), Color8(255, 0, 0, 255)) << "drawn from what the buffers hold";

  box->GetComponent<Image>()->SetColor(Color(0, 0, 1, 1));
  Render();
  EXPECT_GT(pass->lastStats().bufferUploadBytes, 0u);
  EXPECT_EQ(pass->lastStats().bufferAllocations, 0);
  EXPECT_EQ(At(20, 20), Color8(0, 0, 255, 255));

  for (int i = 0; i < 20; ++i) Box(root, {static_cast<float>(100 + i), 100, 4, 4}, Color(0, 1, 0, 1));
  Render();
  EXPECT_EQ(pass->lastStats().bufferAllocations, 2);
  EXPECT_EQ(At(101, 101), Color8(0, 255, 0, 255));
  EXPECT_EQ(At(20, 20), Color8(0, 0, 255, 255));
}

// One GL copy per texture, whichever passes draw it: uploaded once, again once per
// change, and freed in the frame after the texture is destroyed.
TEST_F(UiPassTest, ATextureTheWorldAndTheUiBothDrawIsUploadedOnceAndFreedWhenItGoes) {
  auto tex = Quarters(64);
  auto* cameraObject = SceneObject::Create("Camera");
  cameraObject->transform().SetPosition({0, 0, -3});
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->SetClearFlags(CameraClearFlags::SolidColor);
  camera->SetBackgroundColor(Color::Black());
  GltfShaders::EnsureRegistered();
  auto material = std::make_shared<Material>(Shader::Find(GltfShaders::kUnlit));
  material->SetColor("_Color", Color::White());
  material->SetTexture("_MainTex", tex);
  auto* quad = SceneObject::Create("Quad");
  quad->transform().SetLocalScale({2, 2, 1});
  auto* model = quad->AddComponent<ModelRenderer>();
  model->SetMesh(gl::testing::QuadMesh());
  model->SetBaseMaterial(material);
  auto* root = MakeCanvas();
  auto* raw = SceneObject::Create<RectTransform>("Raw", root);
  Place(raw, {0, 0, 40, 40});
  raw->AddComponent<RawImage>()->SetTexture(tex);
  const gl::GlTextureCache& textures = *renderer->textureCache();
  auto near = [this](int x, int y, Color8 want) {
    const Color8 got = At(x, y);
    return std::abs(got.r - want.r) <= 2 && std::abs(got.g - want.g) <= 2 && std::abs(got.b - want.b) <= 2;
  };

  Render();
  EXPECT_TRUE(near(kW / 2 + 10, kH / 2 + 10, {240, 220, 40, 255})) << "the world's quad shows the texture";
  EXPECT_TRUE(near(5, 5, {230, 40, 40, 255})) << "the UI's image shows it";
  EXPECT_EQ(textures.uploads(), 1);
  EXPECT_EQ(textures.size(), 1u);
  Render();
  EXPECT_EQ(textures.uploads(), 1) << "an unchanged texture is not uploaded again";

  tex->SetPixels32(std::vector<Color8>(64 * 64, Color8(255, 255, 255, 255)));
  tex->Apply();
  Render();
  EXPECT_TRUE(near(kW / 2 + 10, kH / 2 + 10, {255, 255, 255, 255}));
  EXPECT_TRUE(near(5, 5, {255, 255, 255, 255}));
  EXPECT_EQ(textures.uploads(), 2) << "a change is uploaded once for both passes";

  tex->Destroy();
  Render();
  EXPECT_EQ(textures.size(), 0u);
}

// A world canvas stands in the scene: a wall between the main camera and a board hides
// the part of the board behind it, the rest of the board shows; a screen canvas is drawn
// over everything.
TEST_F(UiPassTest, AWallInFrontOfAWorldCanvasHidesItUnlessItIsOnTopAndTheScreenCanvasStaysOverBoth) {
  MakeMainCamera();
  GltfShaders::EnsureRegistered();
  auto material = std::make_shared<Material>(Shader::Find(GltfShaders::kUnlit));
  material->SetColor("_Color", Color(1, 0, 0));
  auto* wall = SceneObject::Create("Wall");  // 1 m square at z 0, left of the centre
  wall->transform().SetPosition({-0.5f, 0, 0});
  auto* model = wall->AddComponent<ModelRenderer>();
  model->SetMesh(gl::testing::QuadMesh());
  model->SetBaseMaterial(material);
  SceneObject* board = MakeBoard(400);  // 4 m wide, 2 m behind the wall
  auto* root = MakeCanvas();
  auto* box = SceneObject::Create<RectTransform>("Box", root);
  Place(box, {kW / 2.f - 50, kH / 2.f - 5, 10, 10});  // over the wall
  box->AddComponent<Image>()->SetColor(Color(0, 0, 1));

  Render();
  const Color8 behindWall = At(kW / 2 - 20, kH / 2 + 20);
  EXPECT_GT(behindWall.r, 200);
  EXPECT_LT(behindWall.g, 40) << "the wall, not the board behind it";
  const Color8 open = At(kW / 2 + 30, kH / 2 + 20);
  EXPECT_GT(open.g, 200) << "the board where no wall stands before it";
  const Color8 hud = At(kW / 2 - 45, kH / 2);
  EXPECT_GT(hud.b, 200);
  EXPECT_LT(hud.r, 40) << "the screen canvas over the wall";

  // Asked to, the board shows over the wall and over a nearer world canvas, and the
  // screen canvas still over both.
  Canvas* boardCanvas = board->GetComponent<Canvas>();
  boardCanvas->SetDrawsOverScene(true);
  auto* nearer = SceneObject::Create<RectTransform>("Nearer");
  nearer->AddComponent<Canvas>()->SetRenderMode(RenderMode::WorldSpace);
  RectTransform::Of(nearer)->SetSizeDelta({100, 100});
  nearer->transform().SetPosition({0.3f, 0, -1});
  nearer->transform().SetLocalScale({0.01f, 0.01f, 0.01f});
  nearer->AddComponent<Image>()->SetColor(Color(1, 0, 0));
  Render();
  EXPECT_GT(At(kW / 2 - 20, kH / 2 + 20).g, 200) << "the board over the wall";
  EXPECT_GT(At(kW / 2 + 30, kH / 2 + 20).g, 200) << "the board over the nearer canvas";
  EXPECT_GT(At(kW / 2 - 45, kH / 2).b, 200);
  EXPECT_LT(At(kW / 2 - 45, kH / 2).g, 40) << "the screen canvas over the board";
  boardCanvas->SetDrawsOverScene(false);
  Render();
  EXPECT_LT(At(kW / 2 - 20, kH / 2 + 20).g, 40) << "switched off: behind the wall again";
  EXPECT_LT(At(kW / 2 + 30, kH / 2 + 20).g, 40) << "and behind the nearer canvas";
}

// A main camera narrowed to the left half (a panel's camera has the right): a world
// canvas seen through it stays inside that half.
TEST_F(UiPassTest, AWorldCanvasStaysInsideItsCamerasViewport) {
  Camera* camera = MakeMainCamera();
  camera->SetRect({0, 0, 0.5f, 1});
  MakeBoard(1000);  // 10 m wide: wider than the view

  Render();
  EXPECT_GT(At(kW / 4, kH / 2).g, 200) << "the board in the camera's half";
  EXPECT_GT(At(kW / 2 - 1, kH / 2).g, 200) << "up to its edge";
  EXPECT_LT(At(kW / 2, kH / 2).g, 40) << "and not past it";
  EXPECT_LT(At(kW * 3 / 4, kH / 2).g, 40) << "nothing of it in the other half";
}

// A raw image of a camera's render texture shows what the camera drew this frame,
// straight from the GL texture (no upload, no read-back), and nothing before it drew.
TEST_F(UiPassTest, ARawImageShowsARenderTextureAsItsCameraDrewItThisFrame) {
  auto target = std::make_shared<RenderTexture>(32, 32);
  auto* root = MakeCanvas();
  auto* raw = SceneObject::Create<RectTransform>("Raw", root);
  Place(raw, {0, 0, 40, 40});
  raw->AddComponent<RawImage>()->SetRenderTexture(target);
  Box(root, {50, 0, 20, 20}, Color(0, 0, 1));  // a plain box after it, in another command
  Render();
  EXPECT_EQ(At(20, 20), Color8(0, 0, 0, 255)) << "no camera has drawn into it: nothing shows";
  EXPECT_EQ(At(60, 10), Color8(0, 0, 255, 255));

  auto* cameraObject = SceneObject::Create("Camera");
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->SetClearFlags(CameraClearFlags::SolidColor);
  camera->SetCullingMask(0);
  camera->SetTargetTexture(target);
  for (const Color c : {Color(1, 0.5f, 0, 1), Color(0, 1, 0, 1)}) {
    camera->SetBackgroundColor(c);
    Render();
    const Color8 want = c.ToColor8();
    const Color8 got = At(20, 20);
    EXPECT_LE(std::abs(got.r - want.r) + std::abs(got.g - want.g) + std::abs(got.b - want.b), 3)
        << "got " << int(got.r) << "," << int(got.g) << "," << int(got.b);
    EXPECT_EQ(pass->lastStats().textureUploads, 0);
  }
  EXPECT_EQ(renderer->textureCache()->uploads(), 0) << "the render texture is never copied";
}

TEST_F(UiPassTest, LabelInkSitsWhereTheLayoutPutsItsLines) {
  auto* root = MakeCanvas();
  auto* o = SceneObject::Create<RectTransform>("Label", root);
  Place(o, {20, 20, 200, 120});
  auto* label = o->AddComponent<Label>();
  label->SetFontSize(24);
  label->SetAlignment(Alignment::UpperRight);
  label->SetText("Hi");
  Render();
  Rect ink = Ink({0, 0, kW, kH});
  ASSERT_GT(ink.width, 0.f) << "the label drew nothing";
  EXPECT_NEAR(ink.xMax(), 220.f, 4.f) << "right aligned: ends at the right edge";
  EXPECT_NEAR(ink.xMax() - ink.xMin(), label->preferredWidth(), 6.f);
  EXPECT_LE(ink.yMax(), 140.f);
  EXPECT_GT(ink.yMax(), 140.f - 24.f) << "the first line starts at the top";

  label->SetAlignment(Alignment::LowerLeft);
  label->SetText("あいうえおかきくけこさしすせそ");  // wraps into two lines at 24 px in 200
  ASSERT_EQ(label->lineCount(), 2);
  Render();
  ink = Ink({0, 0, kW, kH});
  EXPECT_NEAR(ink.xMin(), 20.f, 4.f);
  EXPECT_NEAR(ink.yMin(), 20.f + 0.f, 10.f) << "the last line sits on the bottom (with its descent)";
  EXPECT_GT(ink.height, 30.f) << "two lines of ink";
  EXPECT_LE(ink.xMax(), 221.f) << "wrapped within the rectangle";
}

TEST_F(GlGoldenUi, WidgetsOfEveryKind) {
  auto tex = Quarters(32);
  auto* root = MakeCanvas();
  auto* scaler = root->AddComponent<CanvasScaler>();
  scaler->SetScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler->SetScaleWithScreenSize({480, 320}, 0.f);  // everything at half size
  Box(root, {0, 0, 480, 320}, Color(0.15f, 0.15f, 0.2f));
  auto* sliced = SceneObject::Create<RectTransform>("Sliced", root);
  Place(sliced, {20, 180, 180, 120});
  auto* s = sliced->AddComponent<Image>();
  s->SetSprite(std::make_shared<Sprite>("frame", Rect(0, 0, 32, 32), Vector2{0.5f, 0.5f}, 100.f, Vector4{8, 8, 8, 8}, tex));
  s->SetType(Image::Type::Sliced);
  auto* radial = Box(root, {220, 200, 100, 100}, Color(1, 1, 1));
  radial->GetComponent<Image>()->SetType(Image::Type::Filled);
  radial->GetComponent<Image>()->SetFillAmount(0.7f);
  auto* mask = Box(root, {340, 180, 120, 120}, Color(1, 1, 1));
  mask->GetComponent<Image>()->SetSprite(std::make_shared<Sprite>("q", Rect(0, 0, 32, 32), Vector2{0.5f, 0.5f}, 100.f,
                                                                   Vector4{}, tex));
  mask->AddComponent<Mask>()->SetShowMaskGraphic(false);
  mask->transform().SetLocalEulerDegrees({0, 0, 20});
  auto* faded = Box(mask, {-40, -40, 200, 200}, Color(0.9f, 0.5f, 0.1f));
  faded->AddComponent<CanvasGroup>()->SetAlpha(0.6f);
  auto* text = SceneObject::Create<RectTransform>("Text", root);
  Place(text, {20, 20, 440, 140});
  auto* label = text->AddComponent<Label>();
  label->SetFontSize(30);
  label->SetAlignment(Alignment::MiddleCenter);
  label->SetText("Hello <b>world</b> <color=#4CBEE6>blue</color>\nこんにちは、<size=40>世界</size>");
  gl::testing::ExpectGolden(Render(), "ui_widgets");
}

TEST(UiMeshBuilder, GraphicsBatchByTextureAndGlyphPagesGrowOnDemand) {
  testing::TestLoop loop;
  Screen::SetSize(800, 600);
  auto a = Texture2D::Create(4, 4);
  auto b = Texture2D::Create(4, 4);
  auto* root = SceneObject::Create<RectTransform>("Canvas");
  root->AddComponent<Canvas>();
  auto add = [&](const std::shared_ptr<Texture2D>& t) {
    auto* o = SceneObject::Create<RectTransform>("I", root);
    o->AddComponent<RawImage>()->SetTexture(t);
  };
  for (int i = 0; i < 50; ++i) add(a);
  for (int i = 0; i < 50; ++i) add(b);
  GlyphAtlas glyphs(128);  // small pages: a long Japanese text needs several
  UiMeshBuilder builder(glyphs);
  UiMesh mesh;
  builder.Build(UIEvents::Current().canvases(), mesh);
  EXPECT_EQ(mesh.commands.size(), 2u);
  EXPECT_EQ(mesh.vertices.size(), 400u);

  for (int i = 0; i < 10; ++i) add(i % 2 ? a : b);
  builder.Build(UIEvents::Current().canvases(), mesh);
  EXPECT_EQ(mesh.commands.size(), 11u) << "interleaved textures cannot share commands (the first joins the last b)";

  auto* o = SceneObject::Create<RectTransform>("Label", root);
  RectTransform::Of(o)->SetSizeDelta({700, 500});
  auto* label = o->AddComponent<Label>();
  label->SetFontSize(40);
  label->SetText("いろはにほへとちりぬるをわかよたれそつねならむうゐのおくやまけふこえてあさきゆめみしゑひもせす");
  builder.Build(UIEvents::Current().canvases(), mesh);
  EXPECT_GT(glyphs.pages().size(), 1u);
  EXPECT_GE(glyphs.glyphCount(), 40u);
  for (const auto& cmd : mesh.commands) {
    if (cmd.glyphPage >= 0) {
      EXPECT_LT(cmd.glyphPage, static_cast<int>(glyphs.pages().size()));
    }
  }
  for (const auto& v : mesh.vertices) {
    ASSERT_TRUE(v.u >= 0.f && v.u <= 1.f && v.v >= 0.f && v.v <= 1.f);
  }
}

// What shows nothing costs nothing: a transparent hit area, and a faded panel with its
// mask and its contents, add no vertices; a group under the fade that ignores it draws.
TEST(UiMeshBuilder, TransparentAndFadedGraphicsAddNothing) {
  testing::TestLoop loop;
  Screen::SetSize(800, 600);
  auto* root = SceneObject::Create<RectTransform>("Canvas");
  root->AddComponent<Canvas>();
  auto image = [](SceneObject* parent, Color color) {
    auto* o = SceneObject::Create<RectTransform>("I", parent);
    RectTransform::Of(o)->SetSizeDelta({800, 600});
    o->AddComponent<Image>()->SetColor(color);
    return o;
  };
  image(root, Color(1, 1, 1, 0));
  auto* panel = image(root, Color(1, 1, 1, 1));
  panel->AddComponent<CanvasGroup>()->SetAlpha(0.f);
  auto* viewport = image(panel, Color(1, 1, 1, 0));
  viewport->AddComponent<Mask>();
  image(viewport, Color(1, 0, 0, 1));
  GlyphAtlas glyphs(128);
  UiMeshBuilder builder(glyphs);
  UiMesh mesh;
  builder.Build(UIEvents::Current().canvases(), mesh);
  EXPECT_TRUE(mesh.vertices.empty());
  EXPECT_FALSE(mesh.usesStencil);

  auto* own = image(viewport, Color(0, 1, 0, 1))->AddComponent<CanvasGroup>();
  own->SetIgnoreParentGroups(true);
  builder.Build(UIEvents::Current().canvases(), mesh);
  EXPECT_TRUE(mesh.usesStencil) << "its mask still clips it";
  EXPECT_EQ(mesh.vertices.size(), 12u) << "the mask's push and pop and the green quad";
}

TEST(UiMeshBuilder, WorldCanvasesAreSeenThroughTheMainCameraUnderTheScreenAndNotFromBehind) {
  testing::TestLoop loop;
  Screen::SetSize(800, 600);
  Display::Current().SetSize(800, 600);  // the renderer keeps it at the framebuffer's size
  auto* eye = SceneObject::Create("Eye");
  eye->SetTag("MainCamera");
  eye->AddComponent<Camera>();  // at the origin, looking along +Z, 60 degrees high
  // A 1 m square 5 m ahead (100 units at 0.01 m each), and a screen box drawn last.
  auto* label = SceneObject::Create<RectTransform>("Label");
  label->AddComponent<Canvas>()->SetRenderMode(RenderMode::WorldSpace);
  RectTransform::Of(label)->SetSizeDelta({100, 100});
  label->transform().SetPosition({0, 0, 5});
  label->transform().SetLocalScale({0.01f, 0.01f, 0.01f});
  auto* square = SceneObject::Create<RectTransform>("Square", label);
  RectTransform::Of(square)->SetSizeDelta({100, 100});
  square->AddComponent<Image>();
  auto* hud = SceneObject::Create<RectTransform>("Hud");
  hud->AddComponent<Canvas>();
  auto* box = SceneObject::Create<RectTransform>("Box", hud);
  RectTransform::Of(box)->SetSizeDelta({10, 10});
  box->AddComponent<Image>()->SetColor(Color(1, 0, 0));

  GlyphAtlas glyphs(128);
  UiMeshBuilder builder(glyphs);
  UiMesh mesh;
  builder.Build(UIEvents::Current().canvases(), mesh);
  ASSERT_EQ(mesh.vertices.size(), 8u);
  float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
  for (size_t i = 0; i < 4; ++i) {
    x0 = std::min(x0, mesh.vertices[i].x);
    x1 = std::max(x1, mesh.vertices[i].x);
    y0 = std::min(y0, mesh.vertices[i].y);
    y1 = std::max(y1, mesh.vertices[i].y);
  }
  // Half a metre at 5 m is 0.5 / (5 tan 30°) of the half-height of 300 pixels.
  const float half = 0.5f / (5.f * std::tan(30.f * std::numbers::pi_v<float> / 180.f)) * 300.f;
  EXPECT_NEAR((x0 + x1) / 2, 400.f, 0.5f);
  EXPECT_NEAR((y0 + y1) / 2, 300.f, 0.5f);
  EXPECT_NEAR(x1 - x0, 2 * half, 0.5f);
  EXPECT_NEAR(y1 - y0, 2 * half, 0.5f);
  EXPECT_EQ(mesh.vertices[4].r, 255) << "the screen canvas comes after the world";
  EXPECT_EQ(mesh.vertices[4].g, 0);

  label->transform().SetPosition({0, 0, -5});
  builder.Build(UIEvents::Current().canvases(), mesh);
  EXPECT_EQ(mesh.vertices.size(), 4u) << "behind the eye nothing of the label is drawn";
}

}  // namespace
}  // namespace engine
