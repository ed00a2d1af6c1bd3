#include "controls/EGrad.h"

#include <QPainter>

#include <cmath>

TEvGradient::TEvGradient(QWidget* parent)
    : QWidget(parent), FBeginColor(colorFromRef(0x00FF0000)), FEndColor(colorFromRef(0)) {
    resize(100, 100);
    CreateGradientPalette();
}

void TEvGradient::setBeginColor(const QColor& value) {
    if (value == FBeginColor) return;
    FBeginColor = value;
    CreateGradientPalette();
    update();
}

void TEvGradient::setEndColor(const QColor& value) {
    if (value == FEndColor) return;
    FEndColor = value;
    CreateGradientPalette();
    update();
}

void TEvGradient::setDirection(TEvFillDirection value) {
    if (value == FDirection) return;
    FDirection = value;
    update();
}

void TEvGradient::CreateGradientPalette() {
    auto channel = [](int begin, int end, int i) {
        return int(std::nearbyint(begin + double(i) * double(end - begin) / 255.0));
    };
    FPalette.clear();
    FPalette.reserve(PaletteSize);
    for (int i = 0; i < PaletteSize; ++i) {
        FPalette.append(QColor(channel(FBeginColor.red(), FEndColor.red(), i),
                               channel(FBeginColor.green(), FEndColor.green(), i),
                               channel(FBeginColor.blue(), FEndColor.blue(), i)));
    }
}

QList<int> TEvGradient::LineEntries(int extent) {
    QList<int> entries;
    if (extent <= 0) return entries;
    entries.reserve(extent + 1);
    for (int pos = 0; pos <= extent; ++pos)
        entries.append(int(std::nearbyint(253.0 / double(extent) * double(pos) + 1.0)));
    return entries;
}

void TEvGradient::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintGradient(painter, width(), height());
}

void TEvGradient::paintGradient(QPainter& painter, int w, int h) const {
    const bool vertical = FDirection == fdTopToBottom || FDirection == fdBottomToTop;
    const QList<int> entries = LineEntries(vertical ? h : w);
    for (int pos = 0; pos < entries.size(); ++pos) {
        painter.setPen(FPalette.at(entries.at(pos)));
        switch (FDirection) {
            case fdTopToBottom:
                painter.drawLine(0, pos, w, pos);
                break;
            case fdBottomToTop:
                painter.drawLine(0, h - pos, w, h - pos);
                break;
            case fdLeftToRight:
                painter.drawLine(pos, 0, pos, h);
                break;
            case fdRightToLeft:
                painter.drawLine(w - pos, 0, w - pos, h);
                break;
        }
    }
}
