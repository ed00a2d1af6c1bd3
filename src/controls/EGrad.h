#pragma once

#include <QList>
#include <QPainter>
#include <QWidget>

#include "controls/ColorRef.h"

enum TEvFillDirection { fdTopToBottom, fdBottomToTop, fdLeftToRight, fdRightToLeft };

// Fills its area with a colour gradient drawn line by line from a palette of
// 255 colours between BeginColor and EndColor. Accepts child widgets (a title
// band holding a button).
class TEvGradient : public QWidget {
    Q_OBJECT
public:
    static constexpr int PaletteSize = 255;

    explicit TEvGradient(QWidget* parent = nullptr);

    QColor BeginColor() const { return FBeginColor; }
    void setBeginColor(const QColor& value);
    QColor EndColor() const { return FEndColor; }
    void setEndColor(const QColor& value);
    TEvFillDirection Direction() const { return FDirection; }
    void setDirection(TEvFillDirection value);

    const QList<QColor>& GradientPalette() const { return FPalette; }
    // Palette entry of each line, from the start edge (0) to the far edge
    // (extent) inclusive; empty for a zero extent, which is left unpainted.
    static QList<int> LineEntries(int extent);
    // Draws the gradient over a w x h area from the painter's origin; what
    // paintEvent does on the widget.
    void paintGradient(QPainter& painter, int w, int h) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void CreateGradientPalette();

    QColor FBeginColor;
    QColor FEndColor;
    TEvFillDirection FDirection = fdTopToBottom;
    QList<QColor> FPalette;
};
