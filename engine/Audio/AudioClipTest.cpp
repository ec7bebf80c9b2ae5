/*
 * Builds WAV files in memory and reads Ogg and MP3 fixtures, then checks decoding, refusal of bad
 * bytes, release of samples, the download handler and the asset loaders. Wav assembles each file
 * from the Put helpers, so the WAV, download and asset tests all depend on its layout. Bad WAV
 * input comes from odd header arguments or from editing Wav's result. The last two tests write
 * files into a temporary directory and run the loop until the request or the loads complete.
 */
#include "engine/Audio/AudioAssets.h"
#include "engine/Audio/AudioClip.h"
#include "engine/Audio/AudioClipDownloadHandler.h"
#include "engine/Audio/AudioMixer.h"
#include "engine/Core/Exception.h"
#include "engine/Core/Testing.h"
#include "engine/Net/NetTestPeers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

using engine::AudioClip;
using engine::AudioType;
using Bytes = std::vector<uint8_t>;

// Binary mode and istreambuf_iterator keep each byte as stored; a formatted iterator would skip
// bytes that look like whitespace. A file that cannot be opened gives an empty vector.
Bytes ReadFixture(const std::string& name) {
  std::ifstream in(std::string(HV_SOURCE_ROOT) + "/engine/Audio/testdata/" + name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Low byte first, as WAV stores numbers: 0x1234 becomes 34 12. Bits above the lower 16 are
// dropped.
void Put16(Bytes& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
// Low half first, so 22050 (0x5622) becomes 22 56 00 00.
void Put32(Bytes& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
// Copies exactly four characters without the terminator, so a shorter tag must be padded, as in
// "fmt ".
void PutTag(Bytes& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

// A RIFF/WAVE file of `format` (1 PCM, 3 float, 0xFFFE extensible PCM) whose data
// chunk holds `payload`; an odd "LIST" chunk before it checks the padding rule.
Bytes Wav(uint16_t format, int channels, int rate, int bits, const Bytes& payload) {
  // Built apart from the file so that its size is known before it is appended: 16 bytes for the
  // plain formats, 40 for the extensible one.
  Bytes fmt;
  Put16(fmt, format);
  Put16(fmt, static_cast<uint32_t>(channels));
  Put32(fmt, static_cast<uint32_t>(rate));
  // Bytes per second, then bytes per frame: 22050 Hz, stereo, 16 bit gives 88200 and 4.
  Put32(fmt, static_cast<uint32_t>(rate * channels * bits / 8));
  Put16(fmt, static_cast<uint32_t>(channels * bits / 8));
  Put16(fmt, static_cast<uint32_t>(bits));
  if (format == 0xFFFE) {
    // Size of the extension that follows: 2 bytes of valid bits, 4 of channel mask and 16 of
    // sub-format.
    Put16(fmt, 22);
    Put16(fmt, static_cast<uint32_t>(bits));
    Put32(fmt, 0);
    Put16(fmt, 1);  // sub-format GUID begins with the PCM code
    fmt.insert(fmt.end(), 14, 0);
  }
  Bytes b;
  PutTag(b, "RIFF");
  Put32(b, 0);  // patched below
  PutTag(b, "WAVE");
  PutTag(b, "fmt ");
  Put32(b, static_cast<uint32_t>(fmt.size()));
  b.insert(b.end(), fmt.begin(), fmt.end());
  PutTag(b, "LIST");
  // The chunk declares 3 bytes but 4 are written, the last being padding. A reader that skips only
  // 3 looks for the next tag one byte early and misses "data".
  Put32(b, 3);
  b.insert(b.end(), {'a', 'b', 'c', 0});
  PutTag(b, "data");
  Put32(b, static_cast<uint32_t>(payload.size()));
  b.insert(b.end(), payload.begin(), payload.end());
  // The RIFF size leaves out its own tag and size field. With a plain header and a 4-byte payload
  // the file is 60 bytes and the field holds 52.
  const auto riff = static_cast<uint32_t>(b.size() - 8);
  std::memcpy(b.data() + 4, &riff, 4);
  return b;
}

// Copies the floats in the host's byte order, which matches WAV on a little-endian machine.
Bytes FloatBytes(std::initializer_list<float> values) {
  Bytes b(values.size() * 4);
  std::memcpy(b.data(), std::data(values), b.size());
  return b;
}

// Each row stores the same two frames in another encoding, so one set of checks fits all rows.
struct WavCase {
  const char* label;
  uint16_t format;
  int bits;
  Bytes payload;  // two stereo frames: (full scale negative, 0), (half positive, 0)
  float expected[4];
};

TEST(AudioClip, DecodesEveryWavSampleFormatToFloats) {
  // 8-bit samples are unsigned around 0x80, so 0xC0 is 64/128 = 0.5. The wider PCM rows are signed
  // and low byte first: 00 40 is 0x4000, and 16384/32768 = 0.5.
  const WavCase cases[] = {
      {"pcm8", 1, 8, {0x00, 0x80, 0xC0, 0x80}, {-1.f, 0.f, 0.5f, 0.f}},
      {"pcm16", 1, 16, {0x00, 0x80, 0, 0, 0x00, 0x40, 0, 0}, {-1.f, 0.f, 0.5f, 0.f}},
      {"pcm24", 1, 24, {0, 0, 0x80, 0, 0, 0, 0, 0, 0x40, 0, 0, 0}, {-1.f, 0.f, 0.5f, 0.f}},
      {"pcm32", 1, 32, {0, 0, 0, 0x80, 0, 0, 0, 0, 0, 0, 0, 0x40, 0, 0, 0, 0}, {-1.f, 0.f, 0.5f, 0.f}},
      {"float32", 3, 32, FloatBytes({-1.f, 0.f, 0.5f, 0.f}), {-1.f, 0.f, 0.5f, 0.f}},
      {"extensible16", 0xFFFE, 16, {0x00, 0x80, 0, 0, 0x00, 0x40, 0, 0}, {-1.f, 0.f, 0.5f, 0.f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // No type is passed, so each row goes through sniffing as well as decoding.
    auto clip = AudioClip::Decode(Wav(c.format, 2, 22050, c.bits, c.payload));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_EQ(clip->samples(), 2);
    ASSERT_EQ(clip->Data().size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(clip->Data()[static_cast<size_t>(i)], c.expected[i]) << i;
  }
}

TEST(AudioClip, DecodesFloat64WavAndDropsAPartialLastFrame) {
  // Three doubles make 24 bytes; the stray byte makes 25, which still holds only three whole
  // 8-byte frames.
  Bytes payload(8 * 3);
  const double values[3] = {0.25, -0.75, 0.5};
  std::memcpy(payload.data(), values, payload.size());
  payload.push_back(0x11);  // a stray byte that is no whole frame
  auto clip = AudioClip::DecodeWav(Wav(3, 1, 8000, 64, payload));
  EXPECT_EQ(clip->samples(), 3);
  EXPECT_FLOAT_EQ(clip->Data()[1], -0.75f);
  EXPECT_DOUBLE_EQ(clip->length(), 3.0 / 8000);
}

TEST(AudioClip, RefusesWavFilesItCannotRead) {
  const Bytes pcm = {0, 0, 0, 0};
  Bytes noData = Wav(1, 1, 8000, 16, pcm);
  // The data chunk comes last, so its tag starts 8 header bytes before the payload. The edit turns
  // "data" into "xata".
  noData[noData.size() - pcm.size() - 8] = 'x';  // rename the data chunk
  // The three middle rows each change one argument of a plain 16-bit mono file: the format code,
  // the bit depth or the channel count.
  const std::pair<const char*, Bytes> cases[] = {
      {"not riff", Bytes{'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}},
      {"adpcm", Wav(2, 1, 8000, 16, pcm)},
      {"12-bit", Wav(1, 1, 8000, 12, pcm)},
      {"no channels", Wav(1, 0, 8000, 16, pcm)},
      {"no data chunk", noData},
  };
  for (const auto& [label, bytes] : cases) {
    SCOPED_TRACE(label);
    EXPECT_THROW(AudioClip::DecodeWav(bytes), engine::FormatException);
  }
}

TEST(AudioClip, DecodesTheOggAndMp3Fixtures) {
  // The Ogg file is recognised by sniffing, while the MP3 below is decoded by its stated type. 0.1
  // s at 11025 Hz is 1102.5 frames, hence 1103.
  auto ogg = AudioClip::Decode(ReadFixture("tone-stereo-11025.ogg"));
  EXPECT_EQ(ogg->channels(), 2);
  EXPECT_EQ(ogg->frequency(), 11025);
  EXPECT_EQ(ogg->samples(), 1103);  // 0.1 s, as written

  auto mp3 = AudioClip::Decode(ReadFixture("tone-mono-8000.mp3"), AudioType::Mpeg);
  EXPECT_EQ(mp3->channels(), 1);
  EXPECT_EQ(mp3->frequency(), 8000);
  // 800 frames written; the decoder gives whole MPEG frames: four of 576 samples
  // (the encoder's delay and padding included).
  EXPECT_EQ(mp3->samples(), 4 * 576);
  // Takes the largest magnitude, since the near-silent delay and padding would pull an average
  // down.
  float peak = 0.f;
  for (float s : mp3->Data()) peak = std::max(peak, std::abs(s));
  EXPECT_GT(peak, 0.3f) << "the tone decodes to sound, not silence";
}

TEST(AudioClip, RefusesBytesOfTheWrongFormat) {
  const Bytes text = {'h', 'e', 'l', 'l', 'o'};
  EXPECT_EQ(AudioClip::Sniff(text), AudioType::Unknown);
  EXPECT_THROW(AudioClip::Decode(text), engine::FormatException);
  EXPECT_THROW(AudioClip::DecodeOggVorbis(text), engine::FormatException);
  EXPECT_THROW(AudioClip::DecodeMpeg(text), engine::FormatException);
  // A sound of another format is refused too: a decoder called by name does not fall back to
  // sniffing.
  EXPECT_THROW(AudioClip::DecodeOggVorbis(ReadFixture("tone-mono-8000.mp3")), engine::FormatException);
  // A setup header the decoder gives up on half-way: refused, and (under the leak
  // checker) without losing the decoder's scratch memory. A comment header that ends
  // inside the fields it declares: refused before the decoder reads past it.
  EXPECT_THROW(AudioClip::DecodeOggVorbis(ReadFixture("broken-setup.ogg")), engine::FormatException);
  EXPECT_THROW(AudioClip::DecodeOggVorbis(ReadFixture("short-comments.ogg")), engine::FormatException);
}

TEST(AudioClip, TypeOfPathReadsOnlyTheLastSegmentsExtension) {
  EXPECT_EQ(AudioClip::TypeOfPath("Audio/SE/tap.WAV"), AudioType::Wav);
  EXPECT_EQ(AudioClip::TypeOfPath("a/b.ogg"), AudioType::OggVorbis);
  EXPECT_EQ(AudioClip::TypeOfPath("x.mp3"), AudioType::Mpeg);
  // The last dot here belongs to a directory, so a search over the whole path would wrongly find
  // an extension.
  EXPECT_EQ(AudioClip::TypeOfPath("dir.mp3/file"), AudioType::Unknown);
  EXPECT_EQ(AudioClip::TypeOfPath("noext"), AudioType::Unknown);
}

TEST(AudioClip, DestroyFreesTheSamplesAndCountsTheClipGone) {
  // The counter is shared by the whole process, so the test compares with a starting value instead
  // of zero.
  const int before = AudioClip::LiveCount();
  auto clip = std::make_shared<AudioClip>("c", 1, 100, std::vector<float>{0.1f, 0.2f, 0.3f});
  EXPECT_EQ(AudioClip::LiveCount(), before + 1);
  // 9 lies outside the sample range, which makes an untouched slot easy to tell. From frame 2 of 3
  // only one sample is left to copy.
  std::vector<float> out(2, 9.f);
  ASSERT_TRUE(clip->GetData(out, 2));
  EXPECT_EQ(out, (std::vector<float>{0.3f, 9.f}));  // past the end stays untouched
  clip->Destroy();
  // The second call must not lower the live count again.
  clip->Destroy();
  EXPECT_FALSE(clip->IsAlive());
  EXPECT_EQ(AudioClip::LiveCount(), before);
  EXPECT_FALSE(clip->GetData(out, 0));
  EXPECT_THROW(clip->Data(), engine::InvalidOperationException);
  // The destructor must not count an already destroyed clip a second time.
  clip.reset();
  EXPECT_EQ(AudioClip::LiveCount(), before);
}

TEST(AudioClipDownloadHandler, DecodesTheBodyOrFailsTheRequest) {
  engine::testing::TestLoop loop;
  engine::nettest::TempDir dir;
  const Bytes wav = Wav(1, 1, 8000, 16, {0, 0x40, 0, 0x40});
  dir.Write("tone.wav", std::string(wav.begin(), wav.end()));
  dir.Write("junk.wav", "not audio");

  // Sends one file request and returns its result. The caller shares the handler, so Clip() and
  // Error() can still be read after the request is gone.
  auto run = [&](const std::string& file, std::shared_ptr<engine::AudioClipDownloadHandler> handler) {
    engine::WebRequest req = engine::WebRequest::Get("file://" + dir.Path() + "/" + file);
    req.SetDownloadHandler(handler);
    auto send = req.SendWebRequest();
    EXPECT_TRUE(engine::testing::RunUntilReal([&] { return send.IsCompleted(); }));
    return req.Result();
  };
  auto good = std::make_shared<engine::AudioClipDownloadHandler>(AudioType::Wav, "tone");
  ASSERT_EQ(run("tone.wav", good), engine::WebRequestResult::Success);
  ASSERT_NE(good->Clip(), nullptr);
  EXPECT_EQ(good->Clip()->samples(), 2);
  EXPECT_EQ(good->Clip()->name(), "tone");

  // The junk file transfers in full and fails only when CompleteContent decodes it. Decode throws
  // before clip_ is assigned, so the clip stays null.
  auto bad = std::make_shared<engine::AudioClipDownloadHandler>();
  EXPECT_EQ(run("junk.wav", bad), engine::WebRequestResult::DataProcessingError);
  EXPECT_EQ(bad->Clip(), nullptr);
  EXPECT_FALSE(bad->Error().empty());
  // The query is cut first, then everything up to the last slash, then the extension.
  EXPECT_EQ(engine::AudioClipDownloadHandler::ClipNameOf("http://h/a/bgm_01.mp3?hoge=1"), "bgm_01");
}

TEST(AudioAssets, CatalogEntriesLoadAsClipsAndMixers) {
  engine::testing::TestLoop loop;
  engine::nettest::TempDir dir;
  // Four bytes are one stereo frame of 16-bit samples.
  const Bytes wav = Wav(1, 2, 16000, 16, {0, 0, 0, 0});
  dir.Write("SE/tap.wav", std::string(wav.begin(), wav.end()));
  dir.Write("mixer.json", R"({"groups":["Master","Master/SE"],"exposed":{"SEVolume":"Master/SE"}})");
  engine::AssetCatalog catalog("audio", dir.Path() + "/catalog.json");
  catalog.Add({"Audio/SE/tap.wav", engine::AudioAssets::kClipType, "SE/tap.wav", {}, {}});
  catalog.Add({"Audio/Mixer", engine::AudioAssets::kMixerType, "mixer.json", {}, {}});
  auto& assets = engine::AssetRegistry::Instance();
  assets.AddCatalog(std::move(catalog));
  engine::AudioAssets::RegisterLoaders(assets);

  auto clipLoad = assets.LoadAsync<AudioClip>("Audio/SE/tap.wav");
  auto mixerLoad = assets.LoadAsync<engine::AudioMixer>("Audio/Mixer");
  ASSERT_TRUE(engine::testing::RunUntil([&] { return clipLoad.IsCompleted() && mixerLoad.IsCompleted(); }));
  auto clip = clipLoad.Result();
  EXPECT_EQ(clip->name(), "tap");
  EXPECT_EQ(clip->channels(), 2);
  auto mixer = mixerLoad.Result();
  // SetFloat returns true only for an exposed name, so this shows that the "exposed" part of the
  // JSON was read.
  EXPECT_TRUE(mixer->SetFloat("SEVolume", -6.f));
}

}  // namespace
