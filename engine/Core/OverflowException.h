#pragma once
// OverflowException: a number that does not fit the type it is read into (a
// configuration text beyond 32 bits, say). One of the standard kinds of
// engine/Core/Exception.h, kept in its own header.
//
//   if (value > INT32_MAX) throw engine::OverflowException("out of range");
//
// Thread-safe as any exception object.

#include "engine/Core/Exception.h"

namespace engine {

HV_ENGINE_EXCEPTION(OverflowException, Exception)

}  // namespace engine
