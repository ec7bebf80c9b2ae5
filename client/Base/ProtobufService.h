/*
 * Shares one loader through the locator: Initialize stores it, and Loader returns a null pointer
 * until then.
 */
#pragma once
// ProtobufService: keeps the protobuf loader that start-up installs.

#include "Base/ServiceLocator.h"

#include <memory>
#include <utility>

namespace hv {

class IProtobufLoader {
 public:
  virtual ~IProtobufLoader() = default;
};

class DefaultProtobufLoader final : public IProtobufLoader {};

class ProtobufService final : public Service<ProtobufService> {
 public:
  // A second call replaces the loader and drops this service's share of the earlier one.
  void Initialize(std::shared_ptr<IProtobufLoader> loader) { loader_ = std::move(loader); }
  // Returns a reference to the member; copy the pointer to keep a loader alive across another
  // Initialize.
  const std::shared_ptr<IProtobufLoader>& Loader() const { return loader_; }

 private:
  std::shared_ptr<IProtobufLoader> loader_;
};

}  // namespace hv
