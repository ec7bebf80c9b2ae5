#include "devserver/rooms/RoomThreads.h"

#include <boost/asio/post.hpp>

#include <algorithm>
#include <iterator>
#include <utility>

namespace hv::devserver {

void RoomThreads::Worker::Hand() {
  if (staged_.empty()) return;
  bool wake = false;
  {
    std::lock_guard lock(mutex_);
    for (auto& box : staged_) {
      box->stagedListed_ = false;
      if (stopped_) {
        box->staged_.clear();
        continue;
      }
      box->mail_.insert(box->mail_.end(), std::make_move_iterator(box->staged_.begin()),
                        std::make_move_iterator(box->staged_.end()));
      box->staged_.clear();
      if (!std::exchange(box->mailListed_, true)) ready_.push_back(box);
    }
    if (!ready_.empty()) wake = !std::exchange(draining_, true);
  }
  staged_.clear();
  if (wake) boost::asio::post(*io_, [this] { Drain(); });
}

void RoomThreads::Worker::Drain() {
  // A crowd's relays reach thousands: their connections are taken a batch at a time,
  // with the thread's reads and writes in between.
  constexpr std::size_t kBatch = 64;
  std::vector<std::vector<std::function<void()>>> ready;
  bool more = false;
  {
    std::lock_guard lock(mutex_);
    const std::size_t count = std::min(kBatch, ready_.size());
    ready.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
      Mailbox& box = *ready_.front();
      ready.push_back(std::move(box.mail_));
      box.mail_.clear();
      box.mailListed_ = false;
      ready_.pop_front();
    }
    more = !ready_.empty();
    if (!more) draining_ = false;
  }
  for (auto& mail : ready) {
    for (auto& work : mail) work();
  }
  if (more) boost::asio::post(*io_, [this] { Drain(); });
}

void RoomThreads::Stage(Worker& worker, std::shared_ptr<Mailbox> box, std::function<void()> work) {
  if (worker.Stopped()) return;
  box->staged_.push_back(std::move(work));
  if (!std::exchange(box->stagedListed_, true)) worker.staged_.push_back(std::move(box));
  // A caller that does not flush is flushed right behind.
  if (!std::exchange(flushPosted_, true)) {
    boost::asio::post(strand_, [this] {
      flushPosted_ = false;
      Flush();
    });
  }
}

void RoomThreads::Flush() {
  for (auto& worker : workers_) worker->Hand();
}

RoomThreads::~RoomThreads() {
  Stop();
  Reset();
}

void RoomThreads::Start(std::size_t count, boost::asio::any_io_executor strand) {
  strand_ = std::move(strand);
  flushPosted_ = false;
  if (count == 0) count = std::max(1u, std::thread::hardware_concurrency());
  for (std::size_t i = 0; i < count; ++i) {
    workers_.push_back(std::make_unique<Worker>());
    guards_.push_back(boost::asio::make_work_guard(*workers_.back()->io_));
  }
  for (auto& worker : workers_) threads_.emplace_back([io = worker->io_.get()] { io->run(); });
}

void RoomThreads::Stop() {
  for (auto& worker : workers_) {
    std::lock_guard lock(worker->mutex_);
    worker->stopped_ = true;
    worker->stoppedFlag_ = true;
  }
  guards_.clear();
  for (auto& worker : workers_) worker->io_->stop();
  for (auto& thread : threads_) thread.join();
  threads_.clear();
}

void RoomThreads::Reset() {
  // The mail first: what it holds keeps its own connection, which holds the mail.
  for (auto& worker : workers_) {
    std::vector<std::vector<std::function<void()>>> dropped;
    std::deque<std::shared_ptr<Mailbox>> boxes;
    {
      std::lock_guard lock(worker->mutex_);
      boxes.swap(worker->ready_);
      for (auto& box : boxes) {
        dropped.push_back(std::move(box->mail_));
        box->mail_.clear();
        box->mailListed_ = false;
      }
    }
    for (auto& box : worker->staged_) {
      dropped.push_back(std::move(box->staged_));
      box->staged_.clear();
      box->stagedListed_ = false;
    }
    worker->staged_.clear();
  }
  for (auto& worker : workers_) worker->io_.reset();
  workers_.clear();
  next_ = 0;
}

RoomThreads::Worker& RoomThreads::Next() {
  return *workers_[next_.fetch_add(1, std::memory_order_relaxed) % workers_.size()];
}

}  // namespace hv::devserver
