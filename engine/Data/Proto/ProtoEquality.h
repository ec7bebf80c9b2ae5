#pragma once
// ProtoEquality: value equality and a matching hash for every protobuf message,
// on reflection, with the semantics the client's messages define. They differ from
// the library's MessageDifferencer:
//   - an `optional` scalar compares by the value it reads, not by its presence:
//     unset equals set to 0, "" or false;
//   - floats and doubles compare by their bits, so a NaN equals the same NaN and
//     0.0 differs from -0.0 (equality stays an equivalence, which a hash needs);
//   - a message field that is absent differs from one present but empty;
//   - lists compare in order, maps as key-to-value sets in any order;
//   - the two messages must be of the same type, and their unknown fields count.
//
//   if (engine::ProtoEquality::Equals(latest, received)) return;
//   std::unordered_set<Record, engine::ProtoMessageHash, engine::ProtoMessageEqual> seen;
//
// Stateless; safe on any thread for messages no other thread is writing.

#include <google/protobuf/message.h>

#include "engine/Reactive/ReactiveEquality.h"

#include <concepts>

#include <cstddef>

namespace engine {

class ProtoEquality {
 public:
  static bool Equals(const google::protobuf::Message& a, const google::protobuf::Message& b);
  // Equal messages hash alike. Not stable across builds: never store or send it.
  static std::size_t Hash(const google::protobuf::Message& message);
};

struct ProtoMessageEqual {
  bool operator()(const google::protobuf::Message& a, const google::protobuf::Message& b) const {
    return ProtoEquality::Equals(a, b);
  }
};

struct ProtoMessageHash {
  std::size_t operator()(const google::protobuf::Message& m) const { return ProtoEquality::Hash(m); }
};

// Reactive properties holding messages publish only when the content changes.
template <class T>
  requires std::derived_from<T, google::protobuf::Message>
struct ReactiveEquality<T> {
  static bool Equals(const T& a, const T& b) { return ProtoEquality::Equals(a, b); }
};

}  // namespace engine
