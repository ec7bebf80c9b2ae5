#pragma once
// TelopService: the fortress game's caption stream as far as the caption strip
// needs it: captions published to the subscribers present, nothing replayed. The
// fortress game's own service publishes through ShowTelop. Main thread only.

#include "Base/ServiceLocator.h"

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

// The stream behind TelopService, one per locator.
class TelopStream : public Service<TelopStream> {
 public:
  engine::Subject<TelopData> subject;
};

class TelopService {
 public:
  static engine::Observable<TelopData> OnTelop(TelopStream& stream) { return stream.subject.AsObservable(); }
  static void ShowTelop(TelopStream& stream, const TelopData& data) { stream.subject.OnNext(data); }
};

}  // namespace hv
