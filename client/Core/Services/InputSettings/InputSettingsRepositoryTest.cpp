/*
 * Checks how the block counts drive the moving and zoom permissions, and what the handler type
 * answers before and after a world scene's settings arrive. Each test gets its own locator scope
 * and so starts from the repository's defaults.
 */
#include "Core/Services/InputSettings/InputSettingsRepository.h"

#include "Base/ServiceLocatorTestScope.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace hv {
namespace {

class InputSettingsRepositoryTest : public ::testing::Test {
 protected:
  InputSettingsRepository& In() { return *ServiceLocator::Get<InputSettingsRepository>(); }
  testing::ServiceLocatorTestScope services_;
};

TEST_F(InputSettingsRepositoryTest, MovingOpensOnlyWhenTheLastBlockIsRemoved) {
  EXPECT_TRUE(In().IsMovable());
  In().AddMovableFilterCount();
  In().AddMovableFilterCount();
  In().SubMovableFilterCount();
  EXPECT_FALSE(In().IsMovable());
  In().SubMovableFilterCount();
  EXPECT_TRUE(In().IsMovable());
  // An extra removal leaves the count at 0: the next block closes again at once.
  In().SubMovableFilterCount();
  In().AddMovableFilterCount();
  EXPECT_FALSE(In().IsMovable());
  In().SubMovableFilterCount();
  EXPECT_TRUE(In().IsMovable());
}

TEST_F(InputSettingsRepositoryTest, ZoomBlocksCountApartFromMovingBlocks) {
  In().AddCameraZoomableFilterCount();
  In().AddMovableFilterCount();
  EXPECT_FALSE(In().IsCameraZoomable());
  // Both counts are 1 here; forcing moving open clears the moving count and must leave the zoom
  // block standing.
  In().ForceSetMovable();
  EXPECT_TRUE(In().IsMovable());
  EXPECT_FALSE(In().IsCameraZoomable());
  In().SubCameraZoomableFilterCount();
  EXPECT_TRUE(In().IsCameraZoomable());
}

TEST_F(InputSettingsRepositoryTest, InitZeroesTheCountsButKeepsTheFlagsUntilTheNextChange) {
  In().AddMovableFilterCount();
  In().AddMovableFilterCount();
  In().Init();
  EXPECT_FALSE(In().IsMovable());
  // The count goes from 0 to -1, is set back to 0 and moving opens. Without Init the count would
  // only drop from 2 to 1 and moving would stay closed.
  In().SubMovableFilterCount();
  EXPECT_TRUE(In().IsMovable());
}

TEST_F(InputSettingsRepositoryTest, HandlerTypeIsMobileOnceAWorldSceneMadeTheSettings) {
  // This has to come before Constructor, which creates the settings object whose absence makes the
  // getter throw.
  EXPECT_THROW(In().GetVAZInputHandlerType(), std::logic_error);
  auto asset = std::make_shared<InputSettingsMasterData>();
  // A value other than Mobile, so that the Mobile answer below cannot have come from the asset.
  asset->inputHandlerType = VAZInputHandlerType::PCHybrid;
  In().Constructor(asset);
  EXPECT_EQ(In().GetVAZInputHandlerType(), VAZInputHandlerType::Mobile);
  EXPECT_EQ(In().VazInputSettings()->inputSettingsMasterData(), asset);
  EXPECT_EQ(In().VazInputSettings()->currentFlags(), VAZInputSettings::Flags::Default);
}

}  // namespace
}  // namespace hv
