#include "controls/EGauge.h"

#include <QLayout>
#include <QPainter>
#include <QResizeEvent>
#include <QStyleOption>

#include <algorithm>
#include <cmath>

namespace {

// Rounds to the nearest integer, halves to the even neighbour, as the gauge's
// arithmetic always has.
int roundEven(double value) {
    return int(std::nearbyint(value));
}

// The item that places a widget in one of the layouts under `layout`.
QLayoutItem* itemOf(QLayout* layout, const QWidget* widget) {
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == widget) return item;
        if (QLayout* inner = item->layout())
            if (QLayoutItem* found = itemOf(inner, widget)) return found;
    }
    return nullptr;
}

// A layout that places a widget without a horizontal alignment of its own
// stretches it across its place: the width is the layout's, as a docked
// control's is its parent's.
bool widthFromLayout(const QWidget* widget) {
    const QWidget* parent = widget->isWindow() ? nullptr : widget->parentWidget();
    QLayout* layout = parent ? parent->layout() : nullptr;
    if (!layout) return false;
    const QLayoutItem* item = itemOf(layout, widget);
    return item && !(item->alignment() & Qt::AlignHorizontal_Mask);
}

}  // namespace

TEvGauge::TEvGauge(QWidget* parent)
    : QWidget(parent),
      FBoxColor(colorFromRef(0x00800000)),
      FColor(colorFromRef(syscolor::clBtnFace)),
      FFontColor(colorFromRef(0x00FFFFFF)) {
    resize(200, 18);
}

void TEvGauge::setAutoSize(bool value) {
    if (value == FAutoSize) return;
    FAutoSize = value;
    if (FAutoSize) AdjustGaugeSize();
}

void TEvGauge::setBevelStyle(TEvGaugeBevel value) {
    if (value == FBevelStyle) return;
    FBevelStyle = value;
    sizeChanged();
}

void TEvGauge::setBorderStyle(TEvBorderStyle value) {
    if (value == FBorderStyle) return;
    FBorderStyle = value;
    sizeChanged();
}

void TEvGauge::setBoxColor(const QColor& value) {
    if (value == FBoxColor) return;
    FBoxColor = value;
    update();
}

void TEvGauge::setBoxNumber(int value) {
    if (value == FBoxNumber || value < 2 || value > 100) return;
    FBoxNumber = value;
    if (FAutoSize) {
        AdjustGaugeSize();
    } else {
        // Without AutoSize the control keeps its width, so the count becomes
        // as many boxes of the resulting width as fill it.
        const int step = BoxWidth() + FBoxSpace;
        if (step > 0) {
            const float x = float(width() - 2 * BorderInset()) / float(step);
            const float whole = std::trunc(x);
            FBoxNumber = int(whole) + (x > whole ? 1 : 0);
        }
    }
    update();
}

void TEvGauge::setBoxSpace(int value) {
    if (value == FBoxSpace || value < 1 || value > 10) return;
    FBoxSpace = value;
    sizeChanged();
}

void TEvGauge::setColor(const QColor& value) {
    if (value == FColor) return;
    FColor = value;
    update();
}

void TEvGauge::setFontColor(const QColor& value) {
    if (value == FFontColor) return;
    FFontColor = value;
    update();
}

void TEvGauge::setGaugeStyle(TEvGaugeStyle value) {
    if (value == FGaugeStyle) return;
    FGaugeStyle = value;
    sizeChanged();
}

void TEvGauge::setImage(const QImage& value) {
    FImage = value;
    sizeChanged();
}

void TEvGauge::setMargin(int value) {
    if (value == FMargin || value < 0 || value > 9) return;
    FMargin = value;
    sizeChanged();
}

// A new range re-clamps Progress: a value left outside it would draw past the
// gauge's end or give a negative fill.
void TEvGauge::setMaxValue(int value) {
    if (value == FMaxValue || value <= FMinValue) return;
    FMaxValue = value;
    FProgress = std::clamp(FProgress, FMinValue, FMaxValue);
    update();
}

void TEvGauge::setMinValue(int value) {
    if (value == FMinValue || value >= FMaxValue) return;
    FMinValue = value;
    FProgress = std::clamp(FProgress, FMinValue, FMaxValue);
    update();
}

void TEvGauge::setProgress(int value) {
    const int clamped = std::clamp(value, FMinValue, FMaxValue);
    if (clamped == FProgress) return;
    FProgress = clamped;
    repaint();
}

void TEvGauge::setShowPercent(bool value) {
    if (value == FShowPercent) return;
    FShowPercent = value;
    update();
}

void TEvGauge::Add(int value) {
    setProgress(FProgress + value);
    repaint();
}

void TEvGauge::Initialize(int minValue, int maxValue) {
    setMinValue(minValue);
    setMaxValue(maxValue);
    setProgress(0);
    repaint();
}

int TEvGauge::BorderInset() const {
    return (FBevelStyle != bvNone ? 1 : 0) + (FBorderStyle == bsSingle ? 1 : 0) + FMargin;
}

// Kept as a full integer: a box wider than 255 pixels must not wrap around.
int TEvGauge::BoxWidth() const {
    const int w = width() - 2 * BorderInset() - FBoxSpace * (FBoxNumber - 1);
    const int boxWidth = w / FBoxNumber + (w % FBoxNumber > 0 ? 1 : 0);
    return std::max(0, boxWidth);
}

// Measured from MinValue, so that a range that does not start at 0 fills
// from empty to full.
float TEvGauge::FilledFraction() const {
    return float(FProgress - FMinValue) / float(FMaxValue - FMinValue);
}

int TEvGauge::FilledBoxes() const {
    return roundEven(FilledFraction() * float(FBoxNumber));
}

int TEvGauge::BarWidth() const {
    const int barArea = width() - 2 * BorderInset();
    return roundEven(float(barArea) * FilledFraction());
}

QString TEvGauge::PercentText() const {
    return QString::number(roundEven(FilledFraction() * 100.0f)) + QLatin1Char('%');
}

QSize TEvGauge::sizeHint() const {
    return size();
}

void TEvGauge::sizeChanged() {
    if (FAutoSize) AdjustGaugeSize();
    update();
}

void TEvGauge::AdjustGaugeSize() {
    if (FAdjusting) return;
    FAdjusting = true;
    const int inset = BorderInset();
    QSize target = size();
    if (FGaugeStyle == gsBoxes) {
        target.setWidth(BoxWidth() * FBoxNumber + 2 * inset + FBoxSpace * (FBoxNumber - 1));
    } else if (FGaugeStyle == gsImage && !FImage.isNull()) {
        target = QSize(FImage.width() + 2 * inset, FImage.height() + 2 * inset);
    }
    // Stretched by a layout, the gauge keeps the width it was given (the last
    // box is cut at the edge instead): sized to its boxes it ran past its
    // place, over the window's edge when the window was maximized.
    if (widthFromLayout(this)) target.setWidth(width());
    resize(target);
    FAdjusting = false;
    // Telling a layout of a size it then overrides would start the two
    // resizing each other for ever: it hears only of a new size.
    if (target == FAutoSizeTarget) return;
    FAutoSizeTarget = target;
    updateGeometry();
}

void TEvGauge::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (FAutoSize) AdjustGaugeSize();
}

void TEvGauge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QRect rect(0, 0, width(), height());
    painter.fillRect(rect, FColor);
    DrawFrame(painter, rect);
    DrawBar(painter);

    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(PE_EvGaugeFrame, &option, &painter, this);
}

void TEvGauge::DrawFrame(QPainter& painter, QRect& rect) const {
    auto frame = [&](const QColor& topLeft, const QColor& bottomRight) {
        if (rect.width() <= 0 || rect.height() <= 0) return;
        painter.setPen(topLeft);
        painter.drawLine(rect.left(), rect.top(), rect.right(), rect.top());
        painter.drawLine(rect.left(), rect.top(), rect.left(), rect.bottom());
        painter.setPen(bottomRight);
        painter.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
        painter.drawLine(rect.right(), rect.top(), rect.right(), rect.bottom());
        rect.adjust(1, 1, -1, -1);
    };
    if (FBorderStyle == bsSingle) {
        const QColor frameColor = colorFromRef(syscolor::clWindowFrame);
        frame(frameColor, frameColor);
    }
    const QColor shadow = colorFromRef(syscolor::clBtnShadow);
    const QColor highlight = colorFromRef(syscolor::clBtnHighlight);
    if (FBevelStyle == bvLowered)
        frame(shadow, highlight);
    else if (FBevelStyle == bvRaised)
        frame(highlight, shadow);
}

void TEvGauge::DrawBar(QPainter& painter) const {
    const int inset = BorderInset();
    const int bmpWidth = width() - 2 * inset;
    const int bmpHeight = height() - 2 * inset;
    if (bmpWidth <= 0 || bmpHeight <= 0) return;

    QImage bmp(bmpWidth, bmpHeight, QImage::Format_ARGB32_Premultiplied);
    bmp.fill(FColor);
    QPainter canvas(&bmp);
    const float fraction = FilledFraction();

    switch (FGaugeStyle) {
        case gsBoxes: {
            const int boxWidth = BoxWidth();
            const int boxes = FilledBoxes();
            for (int i = 0, x = 0; i < boxes; ++i, x += boxWidth + FBoxSpace)
                canvas.fillRect(x, 0, boxWidth, bmpHeight, FBoxColor);
            break;
        }
        case gsBar:
            canvas.fillRect(0, 0, roundEven(float(bmpWidth) * fraction), bmpHeight, FBoxColor);
            break;
        case gsImage:
            if (!FImage.isNull()) {
                const int srcWidth = roundEven(float(FImage.width()) * fraction);
                const int dstWidth = roundEven(float(bmpWidth) * fraction);
                if (srcWidth > 0 && dstWidth > 0)
                    canvas.drawImage(QRect(0, 0, dstWidth, bmpHeight), FImage, QRect(0, 0, srcWidth, FImage.height()));
            }
            break;
    }

    if (FShowPercent) {
        canvas.setFont(font());
        canvas.setPen(FFontColor);
        const QString text = PercentText();
        const QFontMetrics metrics(font());
        const int x = (bmpWidth - metrics.horizontalAdvance(text)) / 2;
        const int y = (bmpHeight - metrics.height()) / 2;
        canvas.drawText(x, y + metrics.ascent(), text);
    }
    canvas.end();
    painter.drawImage(inset, inset, bmp);
}
