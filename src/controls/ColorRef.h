#pragma once

#include <QColor>
#include <cstdint>

// Colours of the kit are given as Windows colour values: $00BBGGRR for a plain
// colour, or $80000000 plus an index for one of the system colours, which we
// take from the application's palette.
using TColor = std::uint32_t;

namespace syscolor {
constexpr TColor clBtnFace = 0x8000000F;
constexpr TColor clWindow = 0x80000005;
constexpr TColor clWindowFrame = 0x80000006;
constexpr TColor clMenuText = 0x80000007;
constexpr TColor clWindowText = 0x80000008;
constexpr TColor clBtnShadow = 0x80000010;
constexpr TColor clGrayText = 0x80000011;
constexpr TColor clBtnText = 0x80000012;
constexpr TColor clBtnHighlight = 0x80000014;
}  // namespace syscolor

QColor colorFromRef(TColor ref);
