// The steps of what others' pictures and sounds may cost the victim: peers' profile
// icons as large as the server takes, and a world whose video carries ten minutes of
// 192 kHz sound and whose SVG asks for minutes of filter work. Each measures the
// victim's memory and longest frame over the attack.

#include "HostileRun.h"

#include <fmt/format.h>

#include <cstdlib>
#include <fstream>
#include <thread>

namespace hv::hostile {

namespace {

using namespace std::chrono_literals;

// The most the development server takes for an icon, per side.
constexpr int kIconSide = 1024;
constexpr int kIconPeers = 8;

// The victim's frames within Limits, and its memory within `growthKb` of where it began.
Outcome WithinBudget(const Victim::Window& window, long growthKb) {
  if (window.longestFrameMs > Limits::kLongestFrameMs) {
    return {false, fmt::format("a frame took {:.0f} ms; {}", window.longestFrameMs, Figures(window))};
  }
  if (window.seconds > 1.5 && window.Fps() < Limits::kMinFps) {
    return {false, fmt::format("{:.1f} fps; {}", window.Fps(), Figures(window))};
  }
  if (window.peakRssKb - window.startRssKb > growthKb) {
    return {false, fmt::format("memory grew by {} MB; {}", (window.peakRssKb - window.startRssKb) / 1024,
                               Figures(window))};
  }
  return {true, Figures(window)};
}

// A new account whose profile icon is a `side` x `side` picture; its token.
std::string AccountWithIcon(HostileRun& run, const std::string& name, int side) {
  const std::string token = run.NewAccount(name);
  const Json upload = CallApi(run.Port(), "UserProfileImageUploadRequest", Json::object(), token);
  const std::string url = upload.is_object() ? upload.value("uploadUrl", "") : "";
  const std::string base = run.server->BaseUrl();
  if (!url.starts_with(base)) throw std::runtime_error("no upload address for " + name);
  const auto put = devserver::testing::HttpRequest(run.Port(), "PUT", url.substr(base.size()),
                                                   devserver::testing::TestPng(side, side));
  if (put.Status() != 200) throw std::runtime_error(fmt::format("the icon of {} was refused ({})", name, put.Status()));
  // Asking for the address seals it as the account's icon.
  const Json icon = CallApi(run.Port(), "UserProfileImageGetRequest", Json::object(), token);
  if (!icon.is_object() || icon.value("profileImageUrl", "").empty()) throw std::runtime_error("no icon for " + name);
  return token;
}

struct IconPeer {
  std::uint32_t uid = 0;
  std::unique_ptr<TestWebSocket> ws;
};

// `count` peers whose icons are `side` x `side` (none: 0) stand by the victim and chat,
// so that their name plates and chat lines fetch the icons; the victim's window over it.
Victim::Window IconRound(HostileRun& run, const std::string& name, int side, std::vector<IconPeer>& peers) {
  std::vector<std::string> tokens;
  for (int i = 0; i < kIconPeers; ++i) {
    const std::string peer = fmt::format("{}{}", name, i);
    tokens.push_back(side > 0 ? AccountWithIcon(run, peer, side) : run.NewAccount(peer));
  }
  run.victim->BeginWindow();
  const std::size_t first = peers.size();
  for (int i = 0; i < kIconPeers; ++i) {
    IconPeer peer{run.NextUid(), nullptr};
    peer.ws = JoinRoom(run.Port(), tokens[static_cast<std::size_t>(i)], peer.uid, run.presence.room);
    if (!peer.ws) throw std::runtime_error("an icon peer could not join the room");
    peer.ws->Send(Frame("msg", run.presence.room, peer.uid,
                        InfoRecord(peer.uid, fmt::format("{}{}", name, i), kLiteSkin,
                                   run.spawn.first - 3 + i * 0.8, run.spawn.second - 2.5 - 0.8 * (first / kIconPeers))));
    peers.push_back(std::move(peer));
  }
  run.victim->WaitFor(
      [&] {
        for (std::size_t i = first; i < peers.size(); ++i) {
          if (run.victim->LinesWith(fmt::format("player trace: uid {} joined", peers[i].uid)).empty()) return false;
        }
        return true;
      },
      30s);
  const std::string last = fmt::format("{} line {}", name, kIconPeers - 1);
  for (std::size_t i = first; i < peers.size(); ++i) {
    const std::string peer = fmt::format("{}{}", name, i - first);
    peers[i].ws->Send(Frame("chat", MainRoomOf(run.presence.room), peers[i].uid,
                            ChatRecord(peers[i].uid, peer, fmt::format("{} line {}", name, i - first))));
  }
  run.victim->WaitFor([&] { return !run.victim->LinesWith(last).empty(); }, 15s);
  // The icons are fetched and decoded after the plates and lines appear.
  std::this_thread::sleep_for(3s);
  return run.victim->EndWindow();
}

// Peers with the largest icons the server takes cost the victim about what peers with
// small icons do: the plates and chat lines keep them at the size they show. A first
// round without icons pays for the peers' avatars, which every later round shares.
Outcome PeersLargeProfileIcons(HostileRun& run) {
  const int connects = run.victim->Connects();
  std::vector<IconPeer> peers;
  IconRound(run, "Plain", 0, peers);
  const Victim::Window small = IconRound(run, "Small", 64, peers);
  const Victim::Window large = IconRound(run, "Large", kIconSide, peers);
  if (auto well = run.VictimWell(connects); !well.passed) return well;
  const long smallKb = small.peakRssKb - small.startRssKb;
  const long largeKb = large.peakRssKb - large.startRssKb;
  // The viewer's budget for what others bring: 64 MB over its baseline. What is freed
  // is not all given back: the allocator keeps some of the download and decoding
  // buffers (in a Release build as much as the icons kept whole would take, at the
  // server's largest size), and the sanitizer build keeps all of them in its
  // quarantine, where fetching each icon once per asker showed.
#if defined(__SANITIZE_ADDRESS__)
  constexpr long kIconsKb = 128 * 1024;
#else
  constexpr long kIconsKb = 64 * 1024;
#endif
  auto bounded = WithinBudget(large, std::max(smallKb, 0L) + kIconsKb);
  bounded.detail = fmt::format("{} peers with 64 x 64 icons: +{} MB, with {} x {} icons: +{} MB; {}", kIconPeers,
                               smallKb / 1024, kIconSide, kIconSide, largeKb / 1024, bounded.detail);
  return bounded;
}

// Ten minutes of 192 kHz stereo sound in a small file (silence packs tightly), beside
// a picture track of one frame a second.
void WriteLongSoundVideo(const std::filesystem::path& target) {
  const std::string command = fmt::format(
      "ffmpeg -v error -y -f lavfi -i smptebars=size=160x90:rate=1:duration=600 -f lavfi -i "
      "anullsrc=r=192000:cl=stereo -t 600 -c:v libx264 -preset veryfast -pix_fmt yuv420p -g 600 -c:a flac "
      "-strict -2 -shortest '{}'",
      target.string());
  if (std::system(command.c_str()) != 0) throw std::runtime_error("ffmpeg could not write the long-sound video");
}

// A few hundred bytes asking for minutes of filter work on a 5792 x 5792 canvas.
constexpr const char* kHeavySvg =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="5792" height="5792"><defs><filter id="f" x="-1" y="-1" width="3" height="3">)svg"
    R"svg(<feTurbulence baseFrequency="0.9" numOctaves="10"/><feGaussianBlur stdDeviation="400"/>)svg"
    R"svg(<feMorphology operator="dilate" radius="300"/><feGaussianBlur stdDeviation="400"/></filter></defs>)svg"
    R"svg(<rect width="5792" height="5792" filter="url(#f)"/></svg>)svg";

// A visitor of the gallery world, its area built and its avatar standing; none when it
// never stood there.
std::unique_ptr<Victim> GalleryVisitor(HostileRun& run, const std::string& folder) {
  auto victim = std::make_unique<Victim>(run.root / folder, run.server->BaseUrl());
  if (!victim->Start("novim-media")) return nullptr;
  if (!victim->WaitFor([&] { return victim->CurrentPresence().has_value(); }, 120s) ||
      !victim->WaitFor([&] { return !victim->LinesWith("AreaBuilder Start 9").empty(); }, 60s)) {
    return nullptr;
  }
  return victim;
}

// The gallery world with its option video and its SVG frame replaced: a visitor plays
// the one and draws the other as it enters. Its memory is held against a visitor of the
// world as it was.
Outcome WorldLongSoundAndHeavySvg(HostileRun& run) {
  long baselineKb = 0;
  {
    auto visitor = GalleryVisitor(run, "victim-media-baseline");
    if (!visitor) return {false, "the baseline visitor never stood in the gallery"};
    std::this_thread::sleep_for(run.options.StepSeconds());
    baselineKb = visitor->Whole().peakRssKb;
  }
  const auto world = run.root / "content/worlds/novim-media";
  WriteLongSoundVideo(world / "media/loop.mp4");
  std::ofstream(world / "images/art.svg", std::ios::binary | std::ios::trunc) << kHeavySvg;

  auto victim = GalleryVisitor(run, "victim-media");
  if (!victim) return {false, "the victim never stood in the gallery"};
  victim->BeginWindow();
  const auto refused = [&] { return !victim->LinesWith("images/art.svg: refused").empty(); };
  victim->WaitFor(refused, 60s);
  std::this_thread::sleep_for(run.options.StepSeconds());
  Victim::Window window = victim->EndWindow();
  const long peakKb = victim->Whole().peakRssKb;
  if (!victim->Running()) return {false, "the victim is not running (see " + victim->LogPath() + ")"};
  if (!refused()) return {false, "the heavy SVG was never refused; " + Figures(window)};
  const std::string against = fmt::format("peak {} MB against {} MB for the world as it was", peakKb / 1024,
                                          baselineKb / 1024);
  // The long sound streams through a ring of two seconds: a viewer's budget for what a
  // world brings, far from the gigabyte of the probe.
  window.startRssKb = baselineKb;
  window.peakRssKb = std::max(peakKb, baselineKb);
  auto bounded = WithinBudget(window, 64 * 1024);
  bounded.detail = "sound streamed and SVG refused, " + against + ": " + bounded.detail;
  return bounded;
}

}  // namespace

std::vector<Step> MediaSteps() {
  return {
      {"peers' large profile icons", PeersLargeProfileIcons},
      {"a world's long 192 kHz sound and heavy SVG", WorldLongSoundAndHeavySvg},
  };
}

}  // namespace hv::hostile
