#pragma once

// How well one colour reads on another: the contrast ratio of two colours by
// their relative luminance (1 for the same colour, 21 for black on white).
// Text needs at least 4.5, a drawn mark such as an arrow at least 3.

#include <QColor>
#include <QImage>

#include <algorithm>
#include <cmath>

namespace marovia::test {

inline double relativeLuminance(const QColor& c) {
    const auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

inline double contrastRatio(const QColor& a, const QColor& b) {
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The strongest contrast any pixel of the picture makes with the background.
inline double strongestContrast(const QImage& picture, const QColor& background) {
    double best = 1;
    const QImage img = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) best = std::max(best, contrastRatio(QColor(img.pixel(x, y)), background));
    return best;
}

}  // namespace marovia::test
