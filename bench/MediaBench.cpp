// Media on world screens and frames.
//
// BM_ScreenVideoFrame: a 720p MP4 on a screen, as the player shows it: the main
// thread's cost of one picture (taking the decoded frame from the queue, writing it
// into the texture and uploading it on the software renderer), the decoding itself on
// the decoder's thread; against BM_BareTextureUpload, the same picture given to GL
// alone (glTexImage2D on the same context). BM_ScreenVideoDecode: the decoder's own
// work, the first 300 pictures taken in turn as fast as it gives them (decoded, turned
// to RGBA and queued), against BM_BareVideoDecode: the same pictures through
// libavformat, libavcodec and swscale alone, to the same RGBA rows. BM_ScreenVideo30s:
// the same video played for 30 s of real time at 60 frames a second, counting the
// pictures passed over because they came late (its budget: none).
// BM_AreaEntryImages: the 20 framed pictures of an area entry (PNG, JPEG, GIF) decoded
// to textures as the frames do, against BM_AreaEntryImagesBare: the same files through
// stb and giflib alone, to the same pixels (rows bottom first, the GIF's first frame
// composited into its screen as RGBA).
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
#include <epoxy/gl.h>
#include <gif_lib.h>
#include <stb_image.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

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

// False, with the benchmark skipped, when this machine has no GL.
bool Usable(const Renderer& gl, benchmark::State& state) {
  if (!gl.cache) state.SkipWithError(gl.problem.c_str());
  return gl.cache != nullptr;
}

std::unique_ptr<engine::VideoDecoder> StartedVideo() {
  auto decoder = engine::VideoDecoder::Open((Folder() / "720p.mp4").string(), {.allowFiles = true});
  decoder->Start(0);
  return decoder;
}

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
  if (!Usable(gl, state)) return;
  auto decoder = StartedVideo();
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
    texture->SwapRawTextureData(frame.rgba);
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

// The pictures BM_ScreenVideoFrame uploads, given to GL alone: one glTexImage2D of the
// decoded RGBA rows into a texture of the same context. A played picture is new to the
// processor's caches (its decoder wrote it on another core), so the uploads cycle through
// more pictures than the last-level cache holds rather than send one warm picture again.
void BM_BareTextureUpload(benchmark::State& state) {
  Renderer gl;
  if (!Usable(gl, state)) return;
  auto decoder = StartedVideo();
  constexpr int kPictures = 24;  // 24 x 3.5 MiB at 720p, past a 32 MiB cache
  std::vector<engine::VideoFrame> frames(kPictures);
  for (int i = 0; i < kPictures; ++i) {
    if (!WaitForFrame(*decoder, (i + 0.5) / 30.0, frames[static_cast<size_t>(i)])) {
      state.SkipWithError("no frame");
      return;
    }
  }
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  size_t next = 0;
  for (auto _ : state) {
    const auto& frame = frames[next];
    next = (next + 1) % frames.size();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, frame.width, frame.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, frame.rgba.data());
    benchmark::DoNotOptimize(name);
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  glDeleteTextures(1, &name);
}
BENCHMARK(BM_BareTextureUpload)->Unit(benchmark::kMillisecond)->Iterations(bench::Short(300));

// Pictures decoded in both decode benchmarks, each iteration.
int DecodedPictures() { return bench::ShortForm() ? 5 : 300; }

void BM_ScreenVideoDecode(benchmark::State& state) {
  const int pictures = DecodedPictures();
  for (auto _ : state) {
    auto decoder = StartedVideo();
    engine::VideoFrame frame;
    for (int i = 0; i < pictures; ++i) {
      // Each picture's own time: the one due is taken, none passed over.
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (!decoder->TakeFrame((i + 0.5) / 30.0, frame)) {
        if (std::chrono::steady_clock::now() > until) {
          state.SkipWithError("no frame");
          return;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(20));
      }
      benchmark::DoNotOptimize(frame.rgba.data());
    }
    state.counters["dropped"] = static_cast<double>(decoder->droppedFrames());
  }
  state.SetItemsProcessed(state.iterations() * pictures);
}
BENCHMARK(BM_ScreenVideoDecode)->Unit(benchmark::kMillisecond)->Iterations(bench::Short(3))->UseRealTime();

// The same pictures with FFmpeg alone: the demuxer, the decoder on the decoder's two
// threads, and swscale to RGBA written from the last row up, as textures keep them.
void BM_BareVideoDecode(benchmark::State& state) {
  const int pictures = DecodedPictures();
  const std::string file = (Folder() / "720p.mp4").string();
  for (auto _ : state) {
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, file.c_str(), nullptr, nullptr) < 0 || avformat_find_stream_info(format, nullptr) < 0) {
      state.SkipWithError("the file does not open");
      return;
    }
    const AVCodec* codecType = nullptr;
    const int stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &codecType, 0);
    AVCodecContext* codec = avcodec_alloc_context3(codecType);
    avcodec_parameters_to_context(codec, format->streams[stream]->codecpar);
    codec->thread_count = 2;
    avcodec_open2(codec, codecType, nullptr);
    const int w = codec->width, h = codec->height;
    SwsContext* scale = sws_getContext(w, h, codec->pix_fmt, w, h, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    uint8_t* rows[1] = {rgba.data() + static_cast<size_t>(h - 1) * w * 4};
    const int strides[1] = {-w * 4};
    AVPacket* packet = av_packet_alloc();
    AVFrame* picture = av_frame_alloc();
    int done = 0;
    const auto take = [&] {
      while (done < pictures && avcodec_receive_frame(codec, picture) == 0) {
        sws_scale(scale, picture->data, picture->linesize, 0, h, rows, strides);
        benchmark::DoNotOptimize(rgba.data());
        ++done;
      }
    };
    while (done < pictures && av_read_frame(format, packet) >= 0) {
      if (packet->stream_index == stream && avcodec_send_packet(codec, packet) == 0) take();
      av_packet_unref(packet);
    }
    if (done < pictures) {
      avcodec_send_packet(codec, nullptr);
      take();
    }
    av_frame_free(&picture);
    av_packet_free(&packet);
    sws_freeContext(scale);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
    if (done < pictures) {
      state.SkipWithError("the file holds fewer pictures");
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * pictures);
}
BENCHMARK(BM_BareVideoDecode)->Unit(benchmark::kMillisecond)->Iterations(bench::Short(3))->UseRealTime();

void BM_ScreenVideo30s(benchmark::State& state) {
  Renderer gl;
  if (!Usable(gl, state)) return;
  for (auto _ : state) {
    auto decoder = StartedVideo();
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

// The first frame of a GIF with giflib alone, composited into its screen as RGBA (the
// frame's transparent index left clear), rows bottom first.
std::vector<uint8_t> BareGifFirstFrame(const std::vector<uint8_t>& bytes) {
  std::pair<const std::vector<uint8_t>*, size_t> at{&bytes, 0};
  int error = 0;
  GifFileType* gif = DGifOpen(&at, ReadGif, &error);
  const int width = gif->SWidth, height = gif->SHeight;
  std::vector<uint8_t> screen(static_cast<size_t>(width) * height * 4, 0);
  int transparent = NO_TRANSPARENT_COLOR;
  GifRecordType record = UNDEFINED_RECORD_TYPE;
  while (DGifGetRecordType(gif, &record) == GIF_OK && record != TERMINATE_RECORD_TYPE) {
    if (record == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      DGifGetExtension(gif, &code, &block);
      GraphicsControlBlock gcb;
      if (code == GRAPHICS_EXT_FUNC_CODE && block && DGifExtensionToGCB(block[0], block + 1, &gcb) == GIF_OK)
        transparent = gcb.TransparentColor;
      while (block) DGifGetExtensionNext(gif, &block);
      continue;
    }
    if (record != IMAGE_DESC_RECORD_TYPE || DGifGetImageDesc(gif) != GIF_OK) continue;
    const GifImageDesc& frame = gif->Image;
    const ColorMapObject* colors = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
    std::vector<GifPixelType> line(static_cast<size_t>(frame.Width));
    const auto paint = [&](int row) {
      DGifGetLine(gif, line.data(), frame.Width);
      uint8_t* out = &screen[(static_cast<size_t>(height - 1 - frame.Top - row) * width + frame.Left) * 4];
      for (int x = 0; x < frame.Width; ++x, out += 4) {
        if (line[x] == transparent || line[x] >= colors->ColorCount) continue;
        const GifColorType& c = colors->Colors[line[x]];
        out[0] = c.Red, out[1] = c.Green, out[2] = c.Blue, out[3] = 255;
      }
    };
    if (frame.Interlace) {
      static constexpr int kStart[4] = {0, 4, 2, 1};
      static constexpr int kStep[4] = {8, 8, 4, 2};
      for (int pass = 0; pass < 4; ++pass)
        for (int row = kStart[pass]; row < frame.Height; row += kStep[pass]) paint(row);
    } else {
      for (int row = 0; row < frame.Height; ++row) paint(row);
    }
    break;
  }
  DGifCloseFile(gif, &error);
  return screen;
}

void BM_AreaEntryImagesBare(benchmark::State& state) {
  const auto files = Images();
  // Bottom row first, as the textures keep it.
  stbi_set_flip_vertically_on_load(1);
  for (auto _ : state) {
    for (const auto& bytes : files) {
      if (bytes.size() > 3 && bytes[0] == 'G') {
        benchmark::DoNotOptimize(BareGifFirstFrame(bytes).data());
      } else {
        int w = 0, h = 0, n = 0;
        stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 0);
        benchmark::DoNotOptimize(pixels);
        stbi_image_free(pixels);
      }
    }
  }
  stbi_set_flip_vertically_on_load(0);
  state.counters["files"] = static_cast<double>(files.size());
}
BENCHMARK(BM_AreaEntryImagesBare)->Unit(benchmark::kMillisecond);

}  // namespace
