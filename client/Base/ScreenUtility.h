#pragma once
// ScreenUtility: the orientation test that orientation-dependent views switch on.

namespace hv {

class ScreenUtility {
 public:
  // True for landscape-left and landscape-right; false for the portraits and for
  // automatic rotation.
  static bool GetScreenOrientationIsLandscape();
};

}  // namespace hv
