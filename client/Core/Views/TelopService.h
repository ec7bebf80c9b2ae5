#pragma once
// TelopService: the fortress game's caption stream as far as the caption strip
// needs it: captions published to the subscribers present, nothing replayed. The
// fortress game's own service publishes through ShowTelop. Main thread only.

#include "engine/Reactive/Observable.h"
#include "engine/Reactive/Subject.h"

#include <functional>
#include <string>

namespace hv {

struct TelopData {
  std::string TitleKey;    // localisation key of the title
  std::string MessageKey;  // localisation key of the message
  std::function<void()> OnClicked;  // run when the caption is tapped; may be empty
};

class TelopService {
 public:
  static engine::Observable<TelopData> OnTelop() { return Subject().AsObservable(); }
  static void ShowTelop(const TelopData& data) { Subject().OnNext(data); }

 private:
  // Made at first use, lives as long as the process.
  static engine::Subject<TelopData>& Subject() {
    static auto* subject = new engine::Subject<TelopData>();
    return *subject;
  }
};

}  // namespace hv
