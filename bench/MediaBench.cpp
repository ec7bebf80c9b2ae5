// Media on world screens and frames.
//
// BM_ScreenVideoFrame: a 720p MP4 on a screen, as the player shows it: the main
// thread's cost of one picture (taking the decoded frame from the queue, writing it
// into the texture and uploading it on the software renderer), the decoding itself on
// the decoder's thread. BM_ScreenVideo30s: the same video played for 30 s of real
// time at 60 frames a second, counting the pictures passed over because they came late.
// BM_AreaEntryImages: the 20 framed pictures of an area entry (PNG, JPEG, GIF) decoded
// to textures as the frames do, against BM_AreaEntryImagesBare: the same files through
// stb and giflib alone.
//
// The files are made once by the ffmpeg tool (FFmpeg's test sources) in a temporary
// folder.

#include "engine/Image/ImageDecoder.h"
#include "engine/Media/VideoDecoder.h"
#include "engine/Render/GL/GlContext.h"
#include "engine/Render/GL/GlTextureCache.h"
#include "engine/Render/Texture2D.h"

#include "BenchShort.h"

#include <benchmark/benchmark.h>
#include <gif_lib.h>
#include <stb_image.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path& Folder() {
  static const fs::path folder = [] {
    fs::path dir = fs::temp_directory_path() / ("media-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const auto make = [&](const std::string& args) {
      const std::string command = "ffmpeg -v error -y " + args;
      if (std::system(command.c_str()) != 0) std::abort();
    };
    make("-f lavfi -i testsrc2=size=1280x720:rate=30:duration=32 -f lavfi -i sine=frequency=440:duration=32 "
         "-c:v libx264 -preset veryfast -pix_fmt yuv420p -g 30 -c:a aac -shortest " + (dir / "720p.mp4").string());
    for (int i = 0; i < 8; ++i) {
      make("-f lavfi -i testsrc=size=512x512:rate=1:duration=1 -frames:v 1 " + (dir / ("a" + std::to_string(i) + ".png")).string());
      make("-f lavfi -i testsrc=size=512x512:rate=1:duration=1 -frames:v 1 " + (dir / ("b" + std::to_string(i) + ".jpg")).string());
    }
    for (int i = 0; i < 4; ++i) {
      make("-f lavfi -i testsrc=size=256x256:rate=5:duration=1 " + (dir / ("c" + std::to_string(i) + ".gif")).string());
    }
    return dir;
  }();
  return folder;
}

std::vector<std::vector<uint8_t>> Images() {
  std::vector<std::vector<uint8_t>> files;
  for (const auto& entry : fs::directory_iterator(Folder())) {
    if (entry.path().extension() == ".mp4") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return files;
}

struct Renderer {
  std::unique_ptr<engine::gl::GlContext> context;
  std::unique_ptr<engine::gl::GlTextureCache> cache;
  std::string problem;
  Renderer() {
    context = engine::gl::GlContext::CreateOffscreen(64, 64, &problem);
    if (context) {
      context->MakeCurrent();
      cache = std::make_unique<engine::gl::GlTextureCache>(*context);
    }
  }
};

bool WaitForFrame(engine::VideoDecoder& decoder, double time, engine::VideoFrame& frame) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!decoder.TakeFrame(time, frame)) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

void BM_ScreenVideoFrame(benchmark::State& state) {
  Renderer gl;
  if (!gl.cache) {
    state.SkipWithError(gl.problem.c_str());
    return;
  }
  auto decoder = engine::VideoDecoder::Open((Folder() / "720p.mp4").string(), {.allowFiles = true});
  decoder->Start(0);
  auto texture = engine::Texture2D::Create(16, 16);
  engine::VideoFrame frame;
  double time = 0;
  for (auto _ : state) {
    state.PauseTiming();  // the decoder's thread has its own time
    if (!WaitForFrame(*decoder, time + 0.5 / 30.0, frame)) {
      state.SkipWithError("no frame");
      break;
    }
    state.ResumeTiming();
    if (texture->width() != frame.width) texture->Reinitialize(frame.width, frame.height, engine::TextureFormat::RGBA32, false);
    texture->LoadRawTextureData(frame.rgba);
    texture->Apply();
    benchmark::DoNotOptimize(gl.cache->NameFor(texture));
    time += 1.0 / 30.0;
    if (time > 30) {
      state.PauseTiming();
      decoder->Seek(0);
      time = 0;
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_ScreenVideoFrame)->Unit(benchmark::kMillisecond)->Iterations(bench::Short(300));

void BM_ScreenVideo30s(benchmark::State& state) {
  Renderer gl;
  if (!gl.cache) {
    state.SkipWithError(gl.problem.c_str());
    return;
  }
  for (auto _ : state) {
    auto decoder = engine::VideoDecoder::Open((Folder() / "720p.mp4").string(), {.allowFiles = true});
    decoder->Start(0);
    auto texture = engine::Texture2D::Create(16, 16);
    engine::VideoFrame frame;
    uint64_t shown = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int tick = 0; tick < 30 * 60; ++tick) {
      const double time = tick / 60.0;
      if (decoder->TakeFrame(time + 0.5 / 30.0, frame)) {
        if (texture->width() != frame.width) texture->Reinitialize(frame.width, frame.height, engine::TextureFormat::RGBA32, false);
        texture->LoadRawTextureData(frame.rgba);
        texture->Apply();
        gl.cache->NameFor(texture);
        ++shown;
      }
      std::this_thread::sleep_until(start + std::chrono::microseconds(static_cast<int64_t>((tick + 1) * 1e6 / 60)));
    }
    state.counters["frames_shown"] = static_cast<double>(shown);
    state.counters["frames_dropped"] = static_cast<double>(decoder->droppedFrames());
    state.counters["frames_due"] = 30 * 30;
  }
}
BENCHMARK(BM_ScreenVideo30s)->Unit(benchmark::kSecond)->Iterations(1);

void BM_AreaEntryImages(benchmark::State& state) {
  const auto files = Images();
  for (auto _ : state) {
    for (const auto& bytes : files) {
      auto image = engine::DecodeImage(bytes);
      benchmark::DoNotOptimize(engine::Texture2D::FromImage(*image));
    }
  }
  state.counters["files"] = static_cast<double>(files.size());
}
BENCHMARK(BM_AreaEntryImages)->Unit(benchmark::kMillisecond);

int ReadGif(GifFileType* gif, GifByteType* out, int length) {
  auto* at = static_cast<std::pair<const std::vector<uint8_t>*, size_t>*>(gif->UserData);
  const size_t n = std::min<size_t>(static_cast<size_t>(length), at->first->size() - at->second);
  std::memcpy(out, at->first->data() + at->second, n);
  at->second += n;
  return static_cast<int>(n);
}

void BM_AreaEntryImagesBare(benchmark::State& state) {
  const auto files = Images();
  for (auto _ : state) {
    for (const auto& bytes : files) {
      if (bytes.size() > 3 && bytes[0] == 'G') {
        std::pair<const std::vector<uint8_t>*, size_t> at{&bytes, 0};
        int error = 0;
        GifFileType* gif = DGifOpen(&at, ReadGif, &error);
        DGifSlurp(gif);
        benchmark::DoNotOptimize(gif->SavedImages);
        DGifCloseFile(gif, &error);
      } else {
        int w = 0, h = 0, n = 0;
        stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 0);
        benchmark::DoNotOptimize(pixels);
        stbi_image_free(pixels);
      }
    }
  }
  state.counters["files"] = static_cast<double>(files.size());
}
BENCHMARK(BM_AreaEntryImagesBare)->Unit(benchmark::kMillisecond);

}  // namespace
