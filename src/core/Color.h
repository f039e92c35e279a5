#pragma once

#include <cstdint>

// Colours are 0x00BBGGRR (red in the low byte) everywhere, as project files store them.
using TColor = std::uint32_t;

constexpr TColor RgbToColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return static_cast<TColor>(r) | (static_cast<TColor>(g) << 8) | (static_cast<TColor>(b) << 16);
}

constexpr TColor clBlack = RgbToColor(0, 0, 0);
constexpr TColor clWhite = RgbToColor(255, 255, 255);
constexpr TColor clYellow = RgbToColor(255, 255, 0);
constexpr TColor clLime = RgbToColor(0, 255, 0);
constexpr TColor clGreen = RgbToColor(0, 128, 0);
constexpr TColor clRed = RgbToColor(255, 0, 0);
constexpr TColor clSilver = RgbToColor(192, 192, 192);
constexpr TColor clGray = RgbToColor(128, 128, 128);
constexpr TColor clOrange = RgbToColor(255, 128, 0);
// The light grey of panels and the dark grey of buttons, edit frames and bar backgrounds.
constexpr TColor clFace = RgbToColor(240, 240, 240);
constexpr TColor clShadow = RgbToColor(112, 112, 112);
