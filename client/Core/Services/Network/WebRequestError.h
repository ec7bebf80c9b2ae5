#pragma once
// WebRequestError: the failure of a web transfer that ended as a connection error
// (time-out, which says so, and abort included), with an HTTP status of 400 or above, or with a body
// its handler could not process.
//
// The text names the method, the result kind and the status only: addresses may
// carry upload tokens, so they stay out of messages and logs.

#include "engine/Core/Exception.h"
#include "engine/Net/WebRequest.h"

#include <string>

namespace hv {

class WebRequestError : public engine::Exception {
 public:
  WebRequestError(std::string method, engine::WebRequestResult result, long responseCode, bool timedOut = false);
  // Reads the outcome of a finished request.
  static WebRequestError From(const engine::WebRequest& request);

  engine::WebRequestResult Result() const { return result_; }
  long ResponseCode() const { return responseCode_; }
  // A connection error because the request's time-out elapsed.
  bool TimedOut() const { return timedOut_; }
  std::string TypeName() const override { return "hv::WebRequestError"; }

 private:
  engine::WebRequestResult result_;
  long responseCode_;
  bool timedOut_;
};

}  // namespace hv
