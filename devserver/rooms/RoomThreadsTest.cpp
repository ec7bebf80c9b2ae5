#include "devserver/rooms/RoomThreads.h"

#include <gtest/gtest.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace hv::devserver {
namespace {

// What the room threads ran, in order, from any thread.
struct Notes {
  void Add(std::string note) {
    std::lock_guard lock(mutex);
    notes.push_back(std::move(note));
    changed.notify_all();
  }
  // Waits until `note` is among them; then all of them.
  std::vector<std::string> Until(const std::string& note) {
    std::unique_lock lock(mutex);
    changed.wait_for(lock, std::chrono::seconds(5), [&] { return std::find(notes.begin(), notes.end(), note) != notes.end(); });
    return notes;
  }
  std::vector<std::string> All() {
    std::lock_guard lock(mutex);
    return notes;
  }
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::string> notes;
};

class NotingBox : public Mailbox {
 public:
  NotingBox(Notes& notes, std::string name) : notes_(notes), name_(std::move(name)) {}
  ~NotingBox() override { notes_.Add(name_ + " gone"); }
  void Receive(const SharedMail& mail) override {
    if (mail.kind == SharedMail::Kind::Presence) {
      notes_.Add(name_ + " presence " + *mail.text + " " + *mail.member + " of " + mail.hn);
    } else {
      notes_.Add(name_ + " relay " + *mail.text + " of " + std::to_string(mail.sender));
    }
  }

 private:
  Notes& notes_;
  std::string name_;
};

// One room thread; the test's own thread is the network thread, running `network`.
struct OneThread {
  OneThread() { threads.Start(1, network.get_executor()); }
  ~OneThread() {
    threads.Stop();
    threads.Reset();
  }
  // Runs `stage` as a handler of the network thread, with its flush behind.
  void OnNetwork(std::function<void()> stage) {
    boost::asio::post(network, std::move(stage));
    network.restart();
    network.run();
  }
  boost::asio::io_context network;
  RoomThreads threads;
};

std::shared_ptr<const std::string> Text(const char* text) { return std::make_shared<const std::string>(text); }

// Relays and presence reach each receiver in the order they were staged, one frame
// shared by its receivers in a row; a connection's own work runs ahead of them in its
// own order; a connection kept stays until what names it has run.
TEST(RoomThreadsMail, MailRunsInItsOrderWithEachConnectionsOwnWorkAhead) {
  Notes notes;
  OneThread t;
  auto a = std::make_shared<NotingBox>(notes, "a");
  auto b = std::make_shared<NotingBox>(notes, "b");
  NotingBox c(notes, "c");
  t.OnNetwork([&] {
    RoomThreads::Worker& worker = t.threads.Next();
    const auto first = Text("r1"), second = Text("r2"), presence = Text("p1"), entry = Text("m1");
    t.threads.StageRelayed(worker, *a, first, 7);
    t.threads.StageRelayed(worker, *b, first, 7);
    t.threads.Stage(worker, [&] { notes.Add("a own 1"); });
    t.threads.StagePresence(worker, *a, presence, entry, "5");
    t.threads.StagePresence(worker, c, presence, entry, "5");
    t.threads.StageRelayed(worker, *b, second, 8);
    t.threads.StageRelayed(worker, *a, second, 8);
    t.threads.Stage(worker, [&] { notes.Add("a own 2"); });
    // The channel let them go: only the log holds them now.
    t.threads.Keep(worker, std::exchange(a, nullptr));
    t.threads.Keep(worker, std::exchange(b, nullptr));
  });
  EXPECT_EQ(notes.Until("b gone"), (std::vector<std::string>{
                                       "a own 1", "a own 2", "a relay r1 of 7", "b relay r1 of 7",
                                       "a presence p1 m1 of 5", "c presence p1 m1 of 5", "b relay r2 of 8",
                                       "a relay r2 of 8", "a gone", "b gone"}));
}

// After Stop nothing staged runs, and Reset lets go of the connections it kept.
TEST(RoomThreadsMail, NothingRunsAfterStopAndResetLetsGoOfWhatWasKept) {
  Notes notes;
  OneThread t;
  RoomThreads::Worker& worker = t.threads.Next();
  t.threads.Stop();
  EXPECT_TRUE(worker.Stopped());
  t.OnNetwork([&] {
    auto a = std::make_shared<NotingBox>(notes, "a");
    t.threads.StageRelayed(worker, *a, Text("r1"), 7);
    t.threads.Stage(worker, [&] { notes.Add("own"); });
    t.threads.Keep(worker, std::move(a));
    t.threads.Flush();
  });
  EXPECT_TRUE(notes.All().empty());
  t.threads.Reset();
  EXPECT_EQ(notes.All(), (std::vector<std::string>{"a gone"}));
}

}  // namespace
}  // namespace hv::devserver
