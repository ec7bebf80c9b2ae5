#pragma once
// InputSettingsRepository: the local player's input permissions for the whole run.
// Moving and camera zoom are each closed by counted blocks: the first block closes the
// permission, removing the last opens it again, and the count never goes below 0.
// Also holds the character controller's input settings of the current world scene.
//
//   auto* input = hv::ServiceLocator::Get<hv::InputSettingsRepository>();
//   input->AddMovableFilterCount();     // screenshot mode starts
//   ...
//   input->SubMovableFilterCount();     // and ends
//   if (input->IsMovable()) Move();
//
// Blocks survive scene changes until removed. Main thread only.

#include "Core/Records/Input/InputSettingsMasterData.h"

#include "Base/ServiceLocator.h"

#include <cstdint>
#include <memory>

namespace hv {

// The kind of input the avatar and the camera read.
using InputHandlerType = VAZInputHandlerType;

// The character controller's input settings, made per world scene from its asset.
class VAZInputSettings {
 public:
  enum class Flags : std::int32_t { Default = 0, VR = 1 };

  explicit VAZInputSettings(std::shared_ptr<const InputSettingsMasterData> inputSettingsMasterData)
      : inputSettingsMasterData_(std::move(inputSettingsMasterData)) {}

  // Mobile on this platform, whatever the asset holds.
  VAZInputHandlerType GetVAZInputHandlerType() const { return VAZInputHandlerType::Mobile; }
  Flags currentFlags() const { return currentFlags_; }
  const std::shared_ptr<const InputSettingsMasterData>& inputSettingsMasterData() const {
    return inputSettingsMasterData_;
  }

 private:
  std::shared_ptr<const InputSettingsMasterData> inputSettingsMasterData_;
  Flags currentFlags_ = Flags::Default;
};

class InputSettingsRepository : public Service<InputSettingsRepository> {
 public:
  // The world scene's scope hands over its input settings asset; replaces the settings
  // of an earlier world scene.
  void Constructor(std::shared_ptr<const InputSettingsMasterData> inputSettingsMasterData);

  // Raises std::logic_error before a world scene has constructed the settings.
  VAZInputHandlerType GetVAZInputHandlerType() const;
  const VAZInputSettings* VazInputSettings() const { return vazInputSettings_.get(); }

  bool IsMovable() const { return isMovable_; }
  bool IsCameraZoomable() const { return isCameraZoomable_; }

  void AddMovableFilterCount();
  void SubMovableFilterCount();
  // Opens moving at once, whatever blocks are open (the player respawned).
  void ForceSetMovable();
  void AddCameraZoomableFilterCount();
  void SubCameraZoomableFilterCount();
  // Both counts back to 0; the permissions stay as they are until the next change.
  void Init();

  // The kind of input the brain and the camera read: Mobile unless the desktop shell
  // (or a test) chose another. Unlike GetVAZInputHandlerType it needs no world scene,
  // because the input sources ask every frame from the moment they exist.
  InputHandlerType CurrentInputHandlerType() const { return inputHandlerType_; }
  void SetInputHandlerType(InputHandlerType type) { inputHandlerType_ = type; }

  // Whether the local player's movement input is non-zero (the brain writes it each update).
  bool IsMoving() const { return isMoving_; }
  void SetIsMoving(bool moving) { isMoving_ = moving; }
  void SetIsMovableMiniature(bool movable) { isMovableMiniature_ = movable; }

 private:
  std::int32_t movableFilterCount_ = 0;
  std::int32_t cameraZoomFilterCount_ = 0;
  bool isMovable_ = true;
  bool isMoving_ = false;
  bool isCameraZoomable_ = true;
  bool isMovableMiniature_ = true;
  InputHandlerType inputHandlerType_ = InputHandlerType::Mobile;
  std::unique_ptr<VAZInputSettings> vazInputSettings_;
};

}  // namespace hv
