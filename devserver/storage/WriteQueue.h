#pragma once
// WriteQueue: a thread of a store's own that runs its writes in the order queued, so
// that a slow disk holds no request on the network thread.
//
//   WriteQueue writes("accounts");
//   writes.Push([record] { Save(record); });   // returns at once
//   writes.Flush();                            // waits until everything queued ran
//
// A write that throws is logged with the queue's name and the rest go on (the caller
// has already answered from what it holds in memory). The destructor runs what is
// queued before it returns. Thread-safe.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace hv::devserver {

class WriteQueue {
 public:
  explicit WriteQueue(std::string name);
  ~WriteQueue();
  WriteQueue(const WriteQueue&) = delete;
  WriteQueue& operator=(const WriteQueue&) = delete;

  void Push(std::function<void()> write);
  void Flush();

 private:
  void Loop();

  std::string name_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::function<void()>> queue_;
  bool running_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace hv::devserver
