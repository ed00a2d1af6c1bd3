#include "controls/EGauge.h"

#include <QApplication>
#include <QImage>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "KitApp.h"

#include <memory>

namespace {

class CountingGauge : public TEvGauge {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override {
        ++paints;
        TEvGauge::paintEvent(event);
    }
};

QImage render(TEvGauge& gauge) {
    QImage image(gauge.size(), QImage::Format_ARGB32);
    image.fill(Qt::magenta);
    gauge.render(&image);
    return image;
}

TEST(Gauge, DefaultsFillFourOfTwentyBoxesAndAutoSizeTo203) {
    TEvGauge gauge;
    gauge.show();
    EXPECT_EQ(gauge.width(), 203);
    EXPECT_EQ(gauge.BoxWidth(), 9);
    EXPECT_EQ(gauge.FilledBoxes(), 4);

    // Boxes start at the inset (2) and step by box width plus gap (10).
    const QImage image = render(gauge);
    const QRgb box = gauge.BoxColor().rgb();
    const QRgb face = gauge.Color().rgb();
    EXPECT_EQ(image.pixel(2 + 3 * 10 + 4, 9), box);
    EXPECT_EQ(image.pixel(2 + 3 * 10 + 9, 9), face) << "gap after the fourth box";
    EXPECT_EQ(image.pixel(2 + 4 * 10 + 4, 9), face) << "fifth box stays empty";

    // The width found stays on the next size message.
    gauge.resize(203, 18);
    EXPECT_EQ(gauge.width(), 203);
}

TEST(Gauge, RejectedWritesKeepTheOldValue) {
    struct Case {
        const char* what;
        void (*write)(TEvGauge&);
        int (*read)(const TEvGauge&);
        int expected;
    };
    const Case cases[] = {
        {"MaxValue not above MinValue", [](TEvGauge& g) { g.setMaxValue(0); },
         [](const TEvGauge& g) { return g.MaxValue(); }, 100},
        {"MinValue not below MaxValue", [](TEvGauge& g) { g.setMinValue(100); },
         [](const TEvGauge& g) { return g.MinValue(); }, 0},
        {"BoxNumber 1", [](TEvGauge& g) { g.setBoxNumber(1); }, [](const TEvGauge& g) { return g.BoxNumber(); }, 20},
        {"BoxNumber 101", [](TEvGauge& g) { g.setBoxNumber(101); }, [](const TEvGauge& g) { return g.BoxNumber(); },
         20},
        {"BoxSpace 0", [](TEvGauge& g) { g.setBoxSpace(0); }, [](const TEvGauge& g) { return g.BoxSpace(); }, 1},
        {"BoxSpace 11", [](TEvGauge& g) { g.setBoxSpace(11); }, [](const TEvGauge& g) { return g.BoxSpace(); }, 1},
        {"Margin 10", [](TEvGauge& g) { g.setMargin(10); }, [](const TEvGauge& g) { return g.Margin(); }, 1},
        {"Progress above the range", [](TEvGauge& g) { g.setProgress(150); },
         [](const TEvGauge& g) { return g.Progress(); }, 100},
        {"Progress below the range", [](TEvGauge& g) { g.setProgress(-5); },
         [](const TEvGauge& g) { return g.Progress(); }, 0},
    };
    for (const Case& c : cases) {
        TEvGauge gauge;
        c.write(gauge);
        EXPECT_EQ(c.read(gauge), c.expected) << c.what;
    }
}

TEST(Gauge, FractionCountsFromMinValueAndRangeChangesReclamp) {
    TEvGauge gauge;
    gauge.setMinValue(10);
    gauge.setMaxValue(110);
    gauge.setProgress(60);
    EXPECT_FLOAT_EQ(gauge.FilledFraction(), 0.5f);
    EXPECT_EQ(gauge.PercentText(), QStringLiteral("50%"));

    gauge.setProgress(10);
    EXPECT_EQ(gauge.FilledBoxes(), 0) << "the bottom of the range is an empty gauge";

    gauge.setProgress(100);
    gauge.setMaxValue(50);
    EXPECT_EQ(gauge.Progress(), 50);
    EXPECT_FLOAT_EQ(gauge.FilledFraction(), 1.0f);
    gauge.setProgress(20);
    gauge.setMinValue(30);
    EXPECT_EQ(gauge.Progress(), 30);
}

TEST(Gauge, WideBoxesAreNotCutToEightBits) {
    TEvGauge gauge;
    gauge.setAutoSize(false);
    gauge.resize(604, 18);
    gauge.setBoxNumber(2);
    EXPECT_EQ(gauge.BoxWidth(), 300);
    gauge.setProgress(100);
    const QImage image = render(gauge);
    EXPECT_EQ(image.pixel(2 + 299, 9), gauge.BoxColor().rgb());
}

TEST(Gauge, BoxNumberWithoutAutoSizeFillsTheWidth) {
    TEvGauge gauge;
    gauge.setAutoSize(false);
    gauge.resize(200, 18);
    // 30 boxes would be 6 wide (167 / 30 rounded up); 196 / 7 makes 28 of them.
    gauge.setBoxNumber(30);
    EXPECT_EQ(gauge.BoxNumber(), 28);
    EXPECT_EQ(gauge.width(), 200);
}

TEST(Gauge, AutoSizeFitsThePicture) {
    TEvGauge gauge;
    QImage picture(50, 10, QImage::Format_RGB32);
    picture.fill(Qt::red);
    gauge.setGaugeStyle(gsImage);
    gauge.setImage(picture);
    EXPECT_EQ(gauge.size(), QSize(54, 14));

    gauge.setProgress(50);
    const QImage image = render(gauge);
    EXPECT_EQ(image.pixel(2 + 10, 7), QColor(Qt::red).rgb());
    EXPECT_EQ(image.pixel(2 + 40, 7), gauge.Color().rgb());
}

TEST(Gauge, BarStyleFillsToTheFraction) {
    TEvGauge gauge;
    gauge.setGaugeStyle(gsBar);
    gauge.setAutoSize(false);
    gauge.setBevelStyle(bvNone);
    gauge.setMargin(0);
    gauge.resize(100, 10);
    gauge.setProgress(25);
    EXPECT_EQ(gauge.BarWidth(), 25);
    const QImage image = render(gauge);
    EXPECT_EQ(image.pixel(24, 5), gauge.BoxColor().rgb());
    EXPECT_EQ(image.pixel(25, 5), gauge.Color().rgb());
}

// Stretched by a layout, the gauge stays in the place it is given at any
// window width; placed with an alignment of its own, it still fits its boxes.
TEST(Gauge, ALayoutThatStretchesItDecidesItsWidth) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* stretched = new TEvGauge(&window);
    auto* aligned = new TEvGauge(&window);
    layout->addWidget(stretched);
    layout->addWidget(aligned, 0, Qt::AlignLeft);
    window.show();
    for (int width : {300, 517, 1283, 1601}) {
        window.resize(width, 100);
        QApplication::processEvents();
        EXPECT_EQ(stretched->geometry().left(), layout->contentsRect().left()) << width;
        EXPECT_EQ(stretched->geometry().right(), layout->contentsRect().right()) << width;
        EXPECT_EQ(aligned->width(), 203) << width;
    }
}

TEST(Gauge, WritingProgressPaintsWithoutTheEventLoop) {
    CountingGauge gauge;
    gauge.show();
    QApplication::processEvents();
    const int before = gauge.paints;
    for (int i = 21; i <= 25; ++i) gauge.setProgress(i);
    EXPECT_EQ(gauge.paints, before + 5);

    gauge.setProgress(25);
    EXPECT_EQ(gauge.paints, before + 5) << "an unchanged value does not repaint";
}

}  // namespace
