/*
 * Checks drawings through both RasterizeSvg, which draws in this process, and RasterizeSvgWithin,
 * which hands the text to a separate program and reads pixels or an error back. Most tests append
 * shapes or references to one shared opening tag, draw the result and look at single pixels, the
 * picture's size or the place of the origin. Others expect an exception and tell a text that fails
 * to parse from a size or budget refusal by its type. The last two need the drawing program to be
 * startable, since they compare its answer with the direct one, overrun its budget and start it
 * from several threads at once.
 */
#include "engine/Image/SvgRasterizer.h"

#include "engine/Data/Base64.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

using namespace engine;

namespace {

// RGBA of the pixel at x, y counted from the bottom row, as the image stores it.
std::vector<uint8_t> At(const SvgImage& svg, int x, int y) {
  // Four bytes a pixel, rows without padding: in an 8 pixel wide image (0, 7) starts at byte (7 *
  // 8 + 0) * 4 = 224. The caller keeps x and y inside the image.
  const uint8_t* p = &svg.image.pixels[(static_cast<size_t>(y) * svg.image.width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

// Looks at alpha alone, every fourth byte from index 3, so colour bytes don't matter. An image
// without pixels counts as clear.
bool AllClear(const SvgImage& svg) {
  for (size_t i = 3; i < svg.image.pixels.size(); i += 4)
    if (svg.image.pixels[i] != 0) return false;
  return true;
}

// Encodes a 4 x 4 opaque red picture in memory: 16 pixels of 3 bytes, hence a row stride of 12.
// The callback appends, so the result doesn't depend on how many pieces the encoder hands over.
std::vector<uint8_t> RedPng() {
  std::vector<uint8_t> rgb;
  for (int i = 0; i < 16; ++i) rgb.insert(rgb.end(), {255, 0, 0});
  std::vector<uint8_t> out;
  stbi_write_png_to_func(
      [](void* ctx, void* data, int size) {
        auto* v = static_cast<std::vector<uint8_t>*>(ctx);
        v->insert(v->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
      },
      &out, 4, 4, 3, rgb.data(), 12);
  return out;
}

// A directory with a random number in its name, removed with its contents by the destructor. The
// paths Write returns are good only while the object lives.
class TempFiles {
 public:
  TempFiles() {
    dir_ = std::filesystem::temp_directory_path() / ("hv_svg_test_" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir_);
  }
  ~TempFiles() { std::filesystem::remove_all(dir_); }
  std::string Write(const std::string& name, const std::string& bytes) {
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // path is handed out.
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
    return (dir_ / name).string();
  }

 private:
  std::filesystem::path dir_;
};

// Left open on purpose: each user appends content and the closing tag. With no viewBox, one user
// unit is one pixel of the 8 x 8 canvas. The xlink and xi prefixes are declared here so that
// references using them parse.
const char* kDoc = R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" xmlns:xi="http://www.w3.org/2001/XInclude" width="8" height="8">)";

}  // namespace

TEST(SvgRasterizer, DrawsAtTheDocumentsOwnSizeOrTheSizeAsked) {
  struct Case {
    const char* root;
    SvgRasterOptions options;
    int w, h;
    Rect viewport;
  };
  // Fractions round up, so 7.2 gives 8 pixels while the viewport keeps 7.2; 50% of the 256 window
  // gives 128. For the bound of 10000 on 400 x 100, the scale is sqrt(10000 / 40000) = 0.5, giving
  // 200 x 50. A bound of 360 equals 30 * 12 and so changes nothing.
  const std::vector<Case> cases = {
      {R"(width="30" height="12")", {}, 30, 12, Rect(0, 0, 30, 12)},
      {R"(width="7.2px" height="3")", {}, 8, 3, Rect(0, 0, 7.2f, 3)},
      {R"(viewBox="5 6 40 20")", {}, 40, 20, Rect(5, 6, 40, 20)},
      {R"(width="50%" height="25%")", {}, 128, 64, Rect(0, 0, 128, 64)},
      {"", {}, 256, 256, Rect(0, 0, 256, 256)},
      {R"(viewBox="0 0 40 20")", {.width = 10, .height = 5}, 10, 5, Rect(0, 0, 40, 20)},
      // Past a pixel bound the document is drawn scaled down, its shape kept; a size
      // asked for and a document within the bound are drawn as they are.
      {R"(width="5792" height="5792")", {.maxPixels = 64 * 64}, 64, 64, Rect(0, 0, 5792, 5792)},
      {R"(viewBox="0 0 400 100")", {.maxPixels = 100 * 100}, 200, 50, Rect(0, 0, 400, 100)},
      {R"(width="30" height="12")", {.maxPixels = 360}, 30, 12, Rect(0, 0, 30, 12)},
      {R"(viewBox="0 0 40 20")", {.width = 10, .height = 5, .maxPixels = 4}, 10, 5, Rect(0, 0, 40, 20)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.root);
    const std::string text = std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" )") + c.root + "/>";
    SvgImage svg = RasterizeSvg(text, c.options);
    EXPECT_EQ(svg.image.width, c.w);
    EXPECT_EQ(svg.image.height, c.h);
    EXPECT_EQ(svg.image.channels, 4);
    EXPECT_EQ(svg.image.pixels.size(), static_cast<size_t>(c.w) * c.h * 4);
    EXPECT_FLOAT_EQ(svg.viewport.x, c.viewport.x);
    EXPECT_FLOAT_EQ(svg.viewport.width, c.viewport.width);
    EXPECT_FLOAT_EQ(svg.viewport.height, c.viewport.height);
  }
}

TEST(SvgRasterizer, GivesStraightAlphaWithTheTopOfTheDrawingInTheLastRow) {
  SvgImage svg = RasterizeSvg(std::string(kDoc) +
                              R"(<rect width="4" height="4" fill="#ff0000"/>)"
                              R"(<rect x="4" y="4" width="4" height="4" fill="#0000ff" fill-opacity="0.5"/></svg>)");
  EXPECT_EQ(At(svg, 0, 7), (std::vector<uint8_t>{255, 0, 0, 255}));  // drawing's top-left
  EXPECT_EQ(At(svg, 0, 0), (std::vector<uint8_t>{0, 0, 0, 0}));      // bottom-left: nothing
  const auto blue = At(svg, 7, 0);                                     // bottom-right, half covered
  // Full blue shows that the colour was divided by alpha: premultiplied, it would be near 128.
  EXPECT_EQ(blue[2], 255);
  // Half of 255 is 127.5, which may round either way.
  EXPECT_NEAR(blue[3], 128, 1);
}

TEST(SvgRasterizer, PlacesTheOriginOfUserSpace) {
  // Without a viewBox the origin is the top-left corner, 8 pixels above the bottom.
  EXPECT_EQ(RasterizeSvg(std::string(kDoc) + "</svg>").origin, Vector2(0, 8));
  // viewBox -10 -5 40 20: user (0, 0) lies 10 right and 5 down of the top-left corner.
  SvgImage shifted = RasterizeSvg(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="-10 -5 40 20"/>)");
  EXPECT_EQ(shifted.origin, Vector2(10, 15));
  SvgImage half = RasterizeSvg(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="-10 -5 40 20"/>)", {20, 10});
  // The scale is min(20 / 40, 10 / 20) = 0.5, so the origin lies 5 right and 2.5 down, which is 10
  // - 2.5 = 7.5 from the bottom.
  EXPECT_EQ(half.origin, Vector2(5, 7.5f));
}

TEST(SvgRasterizer, NeverReadsAFileTheDocumentPointsTo) {
  TempFiles files;
  const auto png = RedPng();
  const std::string image = files.Write("red.png", std::string(png.begin(), png.end()));
  const std::string fragment = files.Write(
      "part.svg", R"(<svg xmlns="http://www.w3.org/2000/svg"><rect id="r" width="8" height="8" fill="red"/></svg>)");
  const std::string markup = files.Write("part.xml", R"(<rect xmlns="http://www.w3.org/2000/svg" width="8" height="8" fill="red"/>)");
  const std::string cover = R"( width="8" height="8"/>)";

  // The control: the same picture inside the text is drawn.
  const std::string dataUri = "data:image/png;base64," + Base64::Encode(png);
  SvgImage inline_ = RasterizeSvg(std::string(kDoc) + R"(<image href=")" + dataUri + '"' + cover + "</svg>");
  // Without this, the clear canvases below could just mean that images are never drawn.
  EXPECT_EQ(At(inline_, 3, 3), (std::vector<uint8_t>{255, 0, 0, 255}));

  // The targets exist and would paint red if loaded, so a clear canvas means the reference was not
  // followed.
  const std::vector<std::string> references = {
      R"(<image href=")" + image + '"' + cover,
      R"(<image href="file://)" + image + '"' + cover,
      R"(<image xlink:href="file://)" + image + '"' + cover,
      R"(<use href="file://)" + fragment + R"(#r"/>)",
      R"(<use href=")" + fragment + R"(#r"/>)",
      R"(<xi:include href="file://)" + markup + R"(" parse="xml"/>)",
      R"(<xi:include href=")" + markup + R"(" parse="xml"/>)",
  };
  for (const std::string& ref : references) {
    SCOPED_TRACE(ref);
    // The document must still draw: an exception here fails the test too.
    EXPECT_TRUE(AllClear(RasterizeSvg(std::string(kDoc) + ref + "</svg>")));
  }
  // An external entity is not loaded, so the reference to it does not parse.
  const std::string entity = R"(<!DOCTYPE svg [<!ENTITY part SYSTEM "file://)" + markup + R"(">]>)";
  EXPECT_THROW(RasterizeSvg(entity + kDoc + "&part;</svg>"), FormatException);
}

TEST(SvgRasterizer, TextThatDoesNotParseThrowsTheParsersMessage) {
  // The empty text is turned down before the parser runs, under the same message prefix; the last
  // one uses a prefix it never declares.
  for (const char* bad : {"", "<svg", "not xml at all",
                          R"(<svg xmlns="http://www.w3.org/2000/svg"><use xlink:href="#a"/></svg>)"}) {
    SCOPED_TRACE(bad);
    try {
      (void)RasterizeSvg(bad);
      ADD_FAILURE() << "parsed";
    } catch (const FormatException& e) {
      EXPECT_NE(std::string(e.what()).find("the SVG text does not parse: "), std::string::npos) << e.what();
    }
  }
  // Well formed, so it passes the parser and is refused for its size before a surface is created.
  EXPECT_THROW(RasterizeSvg(R"(<svg xmlns="http://www.w3.org/2000/svg" width="20000" height="20000"/>)"),
               ImageDecodeException);
}

TEST(SvgRasterizer, ADrawingWithinItsBudgetMatchesTheDirectOneAndAnEndlessOneIsStopped) {
  const std::string square = std::string(kDoc) + R"(<rect x="2" y="0" width="4" height="4" fill="#00ff00"/></svg>)";
  const SvgImage direct = RasterizeSvg(square);
  const SvgImage bounded = RasterizeSvgWithin(square, {.seconds = 20});
  EXPECT_EQ(bounded.image.width, direct.image.width);
  EXPECT_EQ(bounded.image.pixels, direct.image.pixels);
  EXPECT_EQ(bounded.origin.y, direct.origin.y);
  EXPECT_EQ(bounded.viewport.width, direct.viewport.width);
  // The parse failure happens in the other process and comes back as a status, from which the same
  // exception type is thrown here.
  EXPECT_THROW(RasterizeSvgWithin("<svg", {.seconds = 20}), FormatException);

  // A small text asking for minutes of filter work on a large canvas.
  const std::string heavy =
      R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="5792" height="5792"><defs><filter id="f" x="-1" y="-1" width="3" height="3">)svg"
      R"svg(<feTurbulence baseFrequency="0.9" numOctaves="10"/><feGaussianBlur stdDeviation="400"/>)svg"
      R"svg(<feMorphology operator="dilate" radius="300"/><feGaussianBlur stdDeviation="400"/></filter></defs>)svg"
      R"svg(<rect width="5792" height="5792" filter="url(#f)"/><rect width="5792" height="5792" filter="url(#f)"/></svg>)svg";
  try {
    (void)RasterizeSvgWithin(heavy, {.seconds = 1});
    ADD_FAILURE() << "the heavy drawing ended within a second";
  } catch (const ImageDecodeException& e) {
    // Other failures, such as a program that ends without an answer, throw this type too; only the
    // message tells an overrun apart.
    EXPECT_NE(std::string(e.what()).find("budget"), std::string::npos) << e.what();
  }
}

// Drawings started from several threads while others allocate and free all the time:
// a drawing forked from this process could find the allocator's lock taken by a thread
// that its copy lacks, and wait for it until the budget's backstop.
TEST(SvgRasterizer, DrawingsStartedBesideBusyThreadsAllEndWithTheirPicture) {
  const std::string square = std::string(kDoc) + R"(<rect width="4" height="4" fill="#00ff00"/></svg>)";
  std::atomic<bool> stop{false};
  std::vector<std::thread> busy;
  for (int i = 0; i < 3; ++i) {
    busy.emplace_back([&] {
      while (!stop) {
        // Strings of 256 characters don't fit inside the string object, so each one goes to the
        // allocator.
        std::vector<std::string> churn(64, std::string(256, 'x'));
        churn.clear();
      }
    });
  }
  std::atomic<int> drawn{0};
  std::vector<std::thread> drawers;
  for (int i = 0; i < 4; ++i) {
    drawers.emplace_back([&] {
      for (int n = 0; n < 4; ++n) {
        try {
          if (RasterizeSvgWithin(square, {.seconds = 20}).image.width > 0) ++drawn;
        } catch (const std::exception& e) {
          // An exception leaving a thread's function would end the whole test program, so it is
          // recorded here instead.
          ADD_FAILURE() << e.what();
        }
      }
    });
  }
  // The drawers are joined before stop is set, so the allocating threads stay busy until the last
  // drawing has ended.
  for (auto& t : drawers) t.join();
  stop = true;
  for (auto& t : busy) t.join();
  // Four threads with four drawings each.
  EXPECT_EQ(drawn, 16);
}
