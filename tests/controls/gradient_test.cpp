#include "controls/EGrad.h"

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

#include "KitApp.h"

#include <memory>

namespace {

TEST(Gradient, PaletteRunsFromBeginToEndRoundedPerChannel) {
    TEvGradient gradient;
    gradient.setBeginColor(QColor(0, 10, 255));
    gradient.setEndColor(QColor(100, 10, 0));
    const QList<QColor>& palette = gradient.GradientPalette();
    ASSERT_EQ(palette.size(), 255);
    EXPECT_EQ(palette[0], QColor(0, 10, 255));
    EXPECT_EQ(palette[1], QColor(0, 10, 254));    // 100/255 = 0.39 rounds down
    EXPECT_EQ(palette[2], QColor(1, 10, 253));    // 0.78 rounds up
    EXPECT_EQ(palette[254], QColor(100, 10, 1));  // the end colour itself is never reached
}

TEST(Gradient, HundredHighTopToBottomDrawsEntriesOneTo254) {
    const QList<int> entries = TEvGradient::LineEntries(100);
    ASSERT_EQ(entries.size(), 101);
    EXPECT_EQ(entries.first(), 1);
    EXPECT_EQ(entries.last(), 254);
    EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end()));
    EXPECT_TRUE(TEvGradient::LineEntries(0).isEmpty());
}

TEST(Gradient, EachDirectionStartsAtItsOwnEdge) {
    struct Case {
        TEvFillDirection direction;
        QPoint start;
        QPoint end;
    };
    const Case cases[] = {
        {fdTopToBottom, {50, 0}, {50, 99}},
        {fdBottomToTop, {50, 99}, {50, 0}},
        {fdLeftToRight, {0, 50}, {99, 50}},
        {fdRightToLeft, {99, 50}, {0, 50}},
    };
    for (const Case& c : cases) {
        TEvGradient gradient;
        gradient.setDirection(c.direction);
        QImage image(100, 100, QImage::Format_ARGB32);
        image.fill(Qt::magenta);
        gradient.render(&image);
        const QList<QColor>& palette = gradient.GradientPalette();
        const QList<int> entries = TEvGradient::LineEntries(100);
        // The start edge shows entry 1, the far edge the entry of line 99 (or 1 for the
        // reversed directions, whose line 0 lies just outside).
        EXPECT_EQ(QColor(image.pixel(c.start)),
                  palette[entries[c.direction == fdTopToBottom || c.direction == fdLeftToRight ? 0 : 1]])
            << int(c.direction);
        EXPECT_EQ(QColor(image.pixel(c.end)),
                  palette[entries[c.direction == fdTopToBottom || c.direction == fdLeftToRight ? 99 : 100]])
            << int(c.direction);
    }
}

// A zero extent has no lines to draw (and no palette step to divide by):
// the painter is called directly, since a widget of zero height is never
// asked to paint.
TEST(Gradient, ZeroExtentDrawsNothing) {
    for (TEvFillDirection direction : {fdTopToBottom, fdLeftToRight}) {
        TEvGradient gradient;
        gradient.setDirection(direction);
        QImage image(20, 20, QImage::Format_ARGB32);
        image.fill(Qt::magenta);
        QPainter painter(&image);
        gradient.paintGradient(painter, direction == fdTopToBottom ? 20 : 0, direction == fdTopToBottom ? 0 : 20);
        painter.end();
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                ASSERT_EQ(QColor(image.pixel(x, y)), QColor(Qt::magenta)) << int(direction) << " at " << x << "," << y;
    }
    // The same painter with an extent draws: the test above can fail.
    TEvGradient gradient;
    QImage image(20, 20, QImage::Format_ARGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    gradient.paintGradient(painter, 20, 1);
    painter.end();
    EXPECT_NE(QColor(image.pixel(5, 0)), QColor(Qt::magenta));
}

}  // namespace
