/*
 * Work passes from the network thread to the workers in two steps: the staging calls fill vectors
 * that need no lock, then Flush has each worker move them into its locked queues and post a drain
 * if none is pending. Drain takes a batch under the lock, runs it unlocked and posts itself again
 * while log entries remain. Stop has to come before Reset, which destroys what running threads
 * would still use.
 */
#include "devserver/rooms/RoomThreads.h"

#include <boost/asio/post.hpp>

#include <algorithm>
#include <iterator>
#include <utility>

namespace hv::devserver {

void RoomThreads::Worker::Hand() {
  if (staged_.empty() && stagedOwn_.empty()) return;
  bool wake = false;
  {
    // Once stopped, it stays for Reset unrun: a thread may still be running what names
    // the connections it keeps.
    std::lock_guard lock(mutex_);
    own_.insert(own_.end(), std::make_move_iterator(stagedOwn_.begin()), std::make_move_iterator(stagedOwn_.end()));
    log_.insert(log_.end(), std::make_move_iterator(staged_.begin()), std::make_move_iterator(staged_.end()));
    // Only the hand that finds draining_ false posts: three hands before the drain gets to run
    // make one Drain.
    if (!stopped_) wake = !std::exchange(draining_, true);
    behind_.store(!log_.empty(), std::memory_order_relaxed);
  }
  staged_.clear();
  stagedOwn_.clear();
  if (wake) boost::asio::post(*io_, [this] { Drain(); });
}

void RoomThreads::Worker::Drain() {
  // A crowd's relays reach thousands: they are taken some hundreds of deliveries at a
  // time, with the thread's reads and writes in between.
  constexpr std::size_t kDeliveries = 256;
  bool more = false;
  {
    std::lock_guard lock(mutex_);
    std::size_t taken = 0;
    if (stopped_) {
      draining_ = false;
      return;
    }
    for (; !own_.empty(); own_.pop_front(), ++taken) running_.push_back(std::move(own_.front()));
    for (; !log_.empty() && taken < kDeliveries; log_.pop_front()) {
      // An entry is never split, so a batch may pass the limit: with 200, 100 and 50 receivers,
      // the first two are taken (300) and the third waits. Own work counts too: 300 own entries
      // leave no room for the log in this pass.
      taken += std::max<std::size_t>(1, log_.front().receivers.size());
      running_.push_back(std::move(log_.front()));
    }
    more = !log_.empty();
    behind_.store(more, std::memory_order_relaxed);
    // Cleared under the same lock that saw the log empty, so the next Hand knows to post a drain.
    // While more is left it stays set, and the post below carries on.
    if (!more) draining_ = false;
  }
  for (auto& entry : running_) {
    if (entry.work) {
      entry.work();
    } else {
      for (Mailbox* box : entry.receivers) box->Receive(*entry.mail);
    }
  }
  // Owners held by Keep are let go here, once the whole batch has run.
  running_.clear();
  if (more) boost::asio::post(*io_, [this] { Drain(); });
}

// Compares the text by pointer, not content, and only with the last entry: joining an earlier one
// would let a frame overtake what was staged in between. A new entry comes back without mail, for
// the caller to fill in.
RoomThreads::Worker::Entry& RoomThreads::Worker::SharedEntry(SharedMail::Kind kind,
                                                             const std::shared_ptr<const std::string>& text,
                                                             std::int64_t sender) {
  if (!staged_.empty()) {
    Entry& last = staged_.back();
    if (last.mail && last.mail->kind == kind && last.mail->text == text && last.mail->sender == sender) return last;
  }
  return staged_.emplace_back();
}

void RoomThreads::Stage(Worker& worker, std::function<void()> work) {
  if (worker.Stopped()) return;
  worker.stagedOwn_.push_back({std::move(work), nullptr, {}});
  FlushBehind();
}

// Unlike the other staging calls this does not ask Stopped: entries already in the log may name
// the owner's box, so it is held until Reset. The closure does nothing but own its capture.
void RoomThreads::Keep(Worker& worker, std::shared_ptr<void> owner) {
  worker.staged_.push_back({[owner = std::move(owner)] {}, nullptr, {}});
  FlushBehind();
}

void RoomThreads::StageRelayed(Worker& worker, Mailbox& box, const std::shared_ptr<const std::string>& text,
                               std::int64_t sender) {
  if (worker.Stopped()) return;
  Worker::Entry& entry = worker.SharedEntry(SharedMail::Kind::Relayed, text, sender);
  if (!entry.mail) entry.mail = std::make_shared<const SharedMail>(SharedMail{SharedMail::Kind::Relayed, text, nullptr, {}, sender});
  entry.receivers.push_back(&box);
  FlushBehind();
}

void RoomThreads::StagePresence(Worker& worker, Mailbox& box, const std::shared_ptr<const std::string>& frame,
                                const std::shared_ptr<const std::string>& member, const std::string& hn) {
  if (worker.Stopped()) return;
  Worker::Entry& entry = worker.SharedEntry(SharedMail::Kind::Presence, frame, 0);
  if (!entry.mail) entry.mail = std::make_shared<const SharedMail>(SharedMail{SharedMail::Kind::Presence, frame, member, hn, 0});
  entry.receivers.push_back(&box);
  FlushBehind();
}

void RoomThreads::FlushBehind() {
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
  aside_ = std::make_unique<boost::asio::io_context>();
  guards_.push_back(boost::asio::make_work_guard(*aside_));
  for (std::size_t i = 0; i < kAsideThreads; ++i) threads_.emplace_back([io = aside_.get()] { io->run(); });
}

void RoomThreads::Stop() {
  for (auto& worker : workers_) {
    std::lock_guard lock(worker->mutex_);
    worker->stopped_ = true;
    worker->stoppedFlag_ = true;
  }
  guards_.clear();
  if (aside_) aside_->stop();
  for (auto& worker : workers_) worker->io_->stop();
  for (auto& thread : threads_) thread.join();
  threads_.clear();
}

void RoomThreads::Reset() {
  aside_.reset();
  // The logs first: what they hold keeps connections, whose going may stage for others.
  for (auto& worker : workers_) {
    // Swapped into locals, so that the entries are destroyed with the lock released and out of
    // containers their destructors may stage into.
    std::deque<Worker::Entry> log, own;
    {
      std::lock_guard lock(worker->mutex_);
      log.swap(worker->log_);
      own.swap(worker->own_);
    }
    std::vector<Worker::Entry> staged, stagedOwn;
    staged.swap(worker->staged_);
    stagedOwn.swap(worker->stagedOwn_);
    worker->running_.clear();
  }
  for (auto& worker : workers_) worker->io_.reset();
  workers_.clear();
  next_ = 0;
}

// With 3 workers, successive calls give 0, 1, 2, 0. Start must have run: without workers the
// modulo divides by zero.
RoomThreads::Worker& RoomThreads::Next() {
  return *workers_[next_.fetch_add(1, std::memory_order_relaxed) % workers_.size()];
}

}  // namespace hv::devserver
