#pragma once
// Color: a float RGBA colour (usually 0..1 per channel), and Color8, its 8-bit form
// (0..255 per channel) for pixels and authored constants.
//
//   engine::Color tint = engine::Color::Lerp(normalColor, engine::Color::White(), 0.5f);
//   engine::Color8 button(76, 190, 230, 255);
//   engine::Color c = button.ToColor();          // (0.298, 0.745, 0.902, 1)
//   engine::Color8 back = c.ToColor8();          // rounds, clamps to 0..255
//
// Plain values: copy freely, use on any thread. Default construction gives all
// zeros (transparent black). Color equality is approximate (squared distance of
// the four channels below 1e-10); Color8 equality is exact.

#include <glm/vec4.hpp>

#include <cmath>
#include <cstdint>

#include "engine/Math/Scalar.h"
#include "engine/Math/Vector4.h"

namespace engine {

struct Color8;

struct Color {
  float r = 0.f;
  float g = 0.f;
  float b = 0.f;
  float a = 0.f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}
  explicit constexpr Color(Vector4 v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
  explicit constexpr operator Vector4() const { return {r, g, b, a}; }
  constexpr glm::vec4 ToGlm() const { return {r, g, b, a}; }

  static constexpr Color White() { return {1.f, 1.f, 1.f, 1.f}; }
  static constexpr Color Black() { return {0.f, 0.f, 0.f, 1.f}; }
  static constexpr Color Transparent() { return {0.f, 0.f, 0.f, 0.f}; }
  static constexpr Color Red() { return {1.f, 0.f, 0.f, 1.f}; }
  static constexpr Color Green() { return {0.f, 1.f, 0.f, 1.f}; }
  static constexpr Color Blue() { return {0.f, 0.f, 1.f, 1.f}; }
  static constexpr Color Yellow() { return {1.f, 0.92156863f, 0.015686275f, 1.f}; }
  static constexpr Color Cyan() { return {0.f, 1.f, 1.f, 1.f}; }
  static constexpr Color Magenta() { return {1.f, 0.f, 1.f, 1.f}; }
  static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1.f}; }
  static constexpr Color Grey() { return Gray(); }

  static constexpr Color LerpUnclamped(Color x, Color y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
  }
  static constexpr Color Lerp(Color x, Color y, float t) { return LerpUnclamped(x, y, math::Clamp01(t)); }

  // sRGB to linear and back on r, g and b; alpha is kept.
  Color linear() const {
    return {math::GammaToLinearSpace(r), math::GammaToLinearSpace(g), math::GammaToLinearSpace(b), a};
  }
  Color gamma() const {
    return {math::LinearToGammaSpace(r), math::LinearToGammaSpace(g), math::LinearToGammaSpace(b), a};
  }

  // Each channel clamped to 0..1, scaled to 0..255 and rounded.
  Color8 ToColor8() const;

  friend constexpr Color operator+(Color x, Color y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
  friend constexpr Color operator-(Color x, Color y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
  friend constexpr Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
  friend constexpr Color operator*(Color x, float s) { return {x.r * s, x.g * s, x.b * s, x.a * s}; }
  friend constexpr Color operator*(float s, Color x) { return x * s; }
  friend constexpr Color operator/(Color x, float s) { return {x.r / s, x.g / s, x.b / s, x.a / s}; }
  friend constexpr bool operator==(Color x, Color y) { return Vector4(x) == Vector4(y); }
};

struct Color8 {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 0;

  constexpr Color8() = default;
  constexpr Color8(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_)
      : r(r_), g(g_), b(b_), a(a_) {}

  constexpr Color ToColor() const { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }
  // Interpolates channel by channel and rounds; t clamped to 0..1.
  static Color8 Lerp(Color8 x, Color8 y, float t) {
    return Color::Lerp(x.ToColor(), y.ToColor(), t).ToColor8();
  }

  friend constexpr bool operator==(Color8 x, Color8 y) = default;
};

inline Color8 Color::ToColor8() const {
  auto channel = [](float v) {
    return static_cast<std::uint8_t>(std::lround(math::Clamp01(v) * 255.f));
  };
  return {channel(r), channel(g), channel(b), channel(a)};
}

}  // namespace engine
