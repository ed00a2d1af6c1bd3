#pragma once

#include <QImage>
#include <QStyle>
#include <QWidget>

#include "controls/ColorRef.h"

// Drawn by the gauge over its own painting through its style, so that an
// application skin can frame it; the platform's styles draw nothing for it.
constexpr QStyle::PrimitiveElement PE_EvGaugeFrame = QStyle::PrimitiveElement(QStyle::PE_CustomBase + 1);

enum TEvGaugeBevel { bvLowered, bvNone, bvRaised };
enum TEvGaugeStyle { gsBoxes, gsBar, gsImage };
enum TEvBorderStyle { bsNone, bsSingle };

// Progress gauge: a row of boxes, a solid bar or a revealed picture, with an
// optional percentage. Writing Progress repaints at once, because callers step
// it inside loops that do not always let the event loop run. AutoSize fits the
// width to the boxes or the picture, except where a layout stretches the
// gauge across its place: there the layout decides the width.
class TEvGauge : public QWidget {
    Q_OBJECT
public:
    explicit TEvGauge(QWidget* parent = nullptr);

    bool AutoSize() const { return FAutoSize; }
    void setAutoSize(bool value);
    TEvGaugeBevel BevelStyle() const { return FBevelStyle; }
    void setBevelStyle(TEvGaugeBevel value);
    TEvBorderStyle BorderStyle() const { return FBorderStyle; }
    void setBorderStyle(TEvBorderStyle value);
    QColor BoxColor() const { return FBoxColor; }
    void setBoxColor(const QColor& value);
    int BoxNumber() const { return FBoxNumber; }
    void setBoxNumber(int value);
    int BoxSpace() const { return FBoxSpace; }
    void setBoxSpace(int value);
    QColor Color() const { return FColor; }
    void setColor(const QColor& value);
    QColor FontColor() const { return FFontColor; }
    void setFontColor(const QColor& value);
    TEvGaugeStyle GaugeStyle() const { return FGaugeStyle; }
    void setGaugeStyle(TEvGaugeStyle value);
    const QImage& Image() const { return FImage; }
    void setImage(const QImage& value);
    int Margin() const { return FMargin; }
    void setMargin(int value);
    int MaxValue() const { return FMaxValue; }
    void setMaxValue(int value);
    int MinValue() const { return FMinValue; }
    void setMinValue(int value);
    int Progress() const { return FProgress; }
    void setProgress(int value);
    bool ShowPercent() const { return FShowPercent; }
    void setShowPercent(bool value);

    void Add(int value);
    void Initialize(int minValue, int maxValue);

    // Measures shared by painting and sizing.
    int BorderInset() const;
    int BoxWidth() const;
    float FilledFraction() const;
    int FilledBoxes() const;
    int BarWidth() const;
    QString PercentText() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void AdjustGaugeSize();
    void DrawFrame(QPainter& painter, QRect& rect) const;
    void DrawBar(QPainter& painter) const;
    void sizeChanged();

    bool FAutoSize = true;
    TEvGaugeBevel FBevelStyle = bvLowered;
    TEvBorderStyle FBorderStyle = bsNone;
    QColor FBoxColor;
    int FBoxNumber = 20;
    int FBoxSpace = 1;
    TEvGaugeStyle FGaugeStyle = gsBoxes;
    QImage FImage;
    int FMargin = 1;
    int FMaxValue = 100;
    int FMinValue = 0;
    int FProgress = 20;
    bool FShowPercent = false;
    QColor FColor;
    QColor FFontColor;
    bool FAdjusting = false;
    // The size the auto size last asked for; the layout is told only when it changes.
    QSize FAutoSizeTarget;
};
