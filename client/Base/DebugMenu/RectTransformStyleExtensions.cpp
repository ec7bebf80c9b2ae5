/*
 * Writes fixed anchors, pivots, positions and sizes into the rectangles of the debug screens.
 * Where the anchors span the parent, the size is a difference from the parent's size, so 0 fills
 * it and a negative value leaves margins; where they meet in a point, it is the size itself.
 * Presets that do not set a pivot or position keep the one the rectangle had, so the result can
 * depend on what was applied before.
 */
#include "Base/DebugMenu/RectTransformStyleExtensions.h"

#include "Base/RectTransformExtensions.h"

#include "engine/UI/Screen.h"

#include <algorithm>

namespace hv {

namespace {

using engine::RectTransform;
using engine::Vector2;

void Set(RectTransform& rt, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot) {
  rt.SetAnchors(anchorMin, anchorMax);
  rt.SetPivot(pivot);
}

// A screen of 1080 x 1920 gives 0.75 * 1080 = 810, and so does the same screen turned sideways. A
// rectangle already styled does not follow a later change of screen size.
float ScreenBasedSize() {
  return 0.75f * static_cast<float>(std::min(engine::Screen::width(), engine::Screen::height()));
}

}  // namespace

float RectTransformStyleExtensions::DefaultRootSize() { return ScreenBasedSize(); }
float RectTransformStyleExtensions::DefaultMenuSize() { return ScreenBasedSize(); }

// Unlike the other presets, this one also resets the scale to 1.
void RectTransformStyleExtensions::Stretch(RectTransform& rt) {
  Set(rt, {0, 0}, {1, 1}, {0.5f, 0.5f});
  rt.SetOffsetMin({0, 0});
  rt.SetOffsetMax({0, 0});
  rt.SetLocalScale({1, 1, 1});
}

void RectTransformStyleExtensions::ApplyRootStyle(RectTransform& rt) {
  rt.SetAnchoredPosition({0, 0});
  const float s = DefaultRootSize();
  rt.SetSizeDelta({s, s});
}

void RectTransformStyleExtensions::ApplyMenuStyle(RectTransform& rt) {
  const float s = DefaultMenuSize();
  rt.SetSizeDelta({s, s});
}

void RectTransformStyleExtensions::ApplyButtonStyleDefault(RectTransform& rt) { rt.SetSizeDelta({900, 100}); }

void RectTransformStyleExtensions::ApplyDropdownStyle(RectTransform& rt) {
  Set(rt, {0, 1}, {1, 1}, {0.5f, 1});
  rt.SetSizeDelta({1000, 100});
}

// The pivot on the top edge makes the content grow downwards when its height changes.
void RectTransformStyleExtensions::ApplyDropdownContentStyle(RectTransform& rt) {
  Set(rt, {0, 1}, {1, 1}, {0.5f, 1});
  rt.SetAnchoredPosition({0, 0});
  rt.SetSizeDelta({0, 28});
}

// With a centred pivot, this leaves margins of 35 / 2 - 7.5 = 10 on the left and 35 / 2 + 7.5 = 25
// on the right.
void RectTransformStyleExtensions::ApplyDropdownCaptionStyle(RectTransform& rt) {
  rt.SetAnchors({0, 0}, {1, 1});
  rt.SetAnchoredPosition({-7.5f, -0.5f});
  rt.SetSizeDelta({-35, -13});
}

// Half the width of 100 is 50, so with a centred pivot the arrow ends flush with the right edge.
void RectTransformStyleExtensions::ApplyDropdownArrowStyle(RectTransform& rt) {
  rt.SetAnchors({1, 0.5f}, {1, 0.5f});
  rt.SetAnchoredPosition({-50, 0});
  rt.SetSizeDelta({100, 100});
}

void RectTransformStyleExtensions::ApplyDropdownItemCheckmarkStyle(RectTransform& rt) {
  rt.SetAnchors({0, 0.5f}, {0, 0.5f});
  rt.SetAnchoredPosition({10, 0});
  rt.SetSizeDelta({20, 20});
}

// With a centred pivot the left margin is 30 / 2 + 5 = 20, just the strip taken by the 20-wide
// checkmark; change the two together.
void RectTransformStyleExtensions::ApplyDropdownItemLabelStyle(RectTransform& rt) {
  rt.SetAnchors({0, 0}, {1, 1});
  rt.SetAnchoredPosition({5, -0.5f});
  rt.SetSizeDelta({-30, -3});
}

void RectTransformStyleExtensions::ApplyDropdownItemStyleDefault(RectTransform& rt) {
  rt.SetAnchors({0, 0.5f}, {1, 0.5f});
  rt.SetAnchoredPosition({0, 0});
  rt.SetSizeDelta({0, 60});
}

// Anchored to the parent's bottom edge with the pivot on top, so the list hangs below its parent
// and overlaps it by 2.
void RectTransformStyleExtensions::ApplyDropdownScrollRectStyle(RectTransform& rt) {
  Set(rt, {0, 0}, {1, 0}, {0.5f, 1});
  rt.SetAnchoredPosition({0, 2});
  rt.SetSizeDelta({0, 900});
}

void RectTransformStyleExtensions::ApplyMenuItemButtonStyle(RectTransform& rt) {
  rt.SetAnchors({0, 0}, {1, 1});
  rt.SetAnchoredPosition({0, 0});
  rt.SetSizeDelta({0, 0});
}

void RectTransformStyleExtensions::ApplyDebugMenuContentStyle(RectTransform& rt) { rt.SetAnchoredPosition({0, 0}); }
void RectTransformStyleExtensions::ApplyMessageBox(RectTransform& rt) { rt.SetSizeDelta({900, 900}); }
void RectTransformStyleExtensions::ApplyMessageBoxTitleStyle(RectTransform& rt) { rt.SetSizeDelta({900, 64}); }
void RectTransformStyleExtensions::ApplyMessageBoxScrollViewStyle(RectTransform& rt) { rt.SetSizeDelta({900, 900}); }

void RectTransformStyleExtensions::ApplyScrollbarStyle(RectTransform& rt) {
  Set(rt, {1, 0}, {1, 1}, {1, 1});
  rt.SetAnchoredPosition({0, 0});
  rt.SetSizeDelta({20, 0});
}

// Shrinks the area by 10 on each side; the handle's extra 20 makes up for it, so the handle can
// reach the bar's edges.
void RectTransformStyleExtensions::ApplyScrollbarSlidingAreaStyle(RectTransform& rt) {
  rt.SetAnchors({0, 0}, {1, 1});
  rt.SetAnchoredPosition({0, 0});
  rt.SetSizeDelta({-20, -20});
}

void RectTransformStyleExtensions::ApplyScrollbarHandleStyle(RectTransform& rt) {
  rt.SetAnchors({0, 0}, {0.2f, 1});
  rt.SetAnchoredPosition({0, 0});
  rt.SetSizeDelta({20, 20});
}

void RectTransformStyleExtensions::ApplyFPSTextStyle(RectTransform& rt) {
  Set(rt, {0, 0}, {0, 0}, {0, 0});
  rt.SetAnchoredPosition({0, 0});
  rt.SetSizeDelta({500, 200});
}

// Keeps the meter inside the safe area, clear of notches and rounded corners.
void RectTransformStyleExtensions::ApplyFPSRootStyle(RectTransform& rt, const engine::Canvas& canvas) {
  RectTransformExtensions::ApplyRect(rt, canvas, engine::Screen::safeArea());
}

}  // namespace hv
