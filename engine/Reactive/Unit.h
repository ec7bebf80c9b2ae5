#pragma once
// Unit: the value of a stream whose events carry nothing (a click, a close).
//
//   engine::Subject<engine::Unit> onClosed;
//   onClosed.Subscribe([](engine::Unit) { ... });
//   onClosed.OnNext();            // Subject<Unit> publishes without an argument
//
// A plain value; any thread.

namespace engine {

struct Unit {
  constexpr bool operator==(const Unit&) const = default;
};

}  // namespace engine
