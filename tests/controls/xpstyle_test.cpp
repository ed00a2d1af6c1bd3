#include "controls/EXPStyle.h"

#include "controls/ColorRef.h"
#include "controls/EGauge.h"
#include "platform/ui/ComponentTag.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStyleOption>

#include <gtest/gtest.h>

#include "KitApp.h"

#include <memory>

namespace {

class XPStyleTest : public ::testing::Test {
protected:
    void SetUp() override {
        xpResetPalette();
        skin = std::make_unique<TEvXPStyle>();
        skin->setSkipTag(99);
    }
    void TearDown() override {
        skin.reset();
        xpResetPalette();
    }
    std::unique_ptr<TEvXPStyle> skin;
};

QImage grab(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::magenta);
    widget.render(&image);
    return image;
}

TEST(ColorRef, ReadsWindowsColourValuesAsBlueGreenRed) {
    EXPECT_EQ(colorFromRef(0x00C39D75), QColor(0x75, 0x9D, 0xC3));
    EXPECT_EQ(colorFromRef(0x00800000), QColor(0, 0, 0x80));
    EXPECT_EQ(colorFromRef(syscolor::clWindow), QApplication::palette().color(QPalette::Base));
}

TEST(XPPalette, ChangeColorMatchesNamesExactly) {
    xpResetPalette();
    EXPECT_EQ(xpColor(XPColor::clArrow), colorFromRef(0x0085644D));
    EXPECT_EQ(xpColorName(XPColor::clGridHeaderSelected), QStringLiteral("clGridHeaderSelected"));

    TEvXPStyle skin;
    skin.ChangeColor(QStringLiteral("clarrow"), Qt::red);
    skin.ChangeColor(QStringLiteral("clNoSuchColour"), Qt::red);
    EXPECT_EQ(xpColor(XPColor::clArrow), colorFromRef(0x0085644D));

    skin.ChangeColor(QStringLiteral("clArrow"), Qt::red);
    EXPECT_EQ(xpColor(XPColor::clArrow), QColor(Qt::red));

    // Arrows drawn afterwards take the new colour.
    QImage image(17, 17, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    DrawArrowButton(painter, image.rect(), true, 1, XPArrow::Down, false, false);
    painter.end();
    bool redFound = false;
    for (int y = 0; y < 17 && !redFound; ++y)
        for (int x = 0; x < 17 && !redFound; ++x) redFound = QColor(image.pixel(x, y)) == QColor(Qt::red);
    EXPECT_TRUE(redFound);
    xpResetPalette();
}

TEST(XPHelpers, MixColorsTruncatesPerChannel) {
    EXPECT_EQ(MixColors(Qt::black, Qt::white, 50), QColor(127, 127, 127));
    EXPECT_EQ(MixColors(Qt::white, Qt::black, 50), QColor(128, 128, 128));
    EXPECT_EQ(MixColors(QColor(10, 20, 30), QColor(110, 20, 0), 33), QColor(43, 20, 21));
}

TEST(XPHelpers, DrawFramesPaintsTwoNestedFrames) {
    QImage image(10, 10, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    const XPFrameSet hot = xpFrameSet(XPFrame::Hot);
    DrawFrames(painter, image.rect(), hot);
    painter.end();
    EXPECT_EQ(QColor(image.pixel(5, 0)), colorFromRef(0x0095DDFE));
    EXPECT_EQ(QColor(image.pixel(5, 1)), colorFromRef(0x0089D8FD));
    EXPECT_EQ(QColor(image.pixel(5, 9)), colorFromRef(0x000097E5));
    EXPECT_EQ(QColor(image.pixel(8, 5)), colorFromRef(0x003BB7F9));
    EXPECT_EQ(QColor(image.pixel(5, 5)), QColor(Qt::black));
}

TEST(XPHelpers, GlyphAndTextLayoutCentresAndPresses) {
    // 100 x 30 button, 16 x 16 image, caption 39 wide (40 with its extra pixel), spacing 4.
    const auto left = GlyphAndTextLayout({100, 30}, {16, 16}, {39, 14}, true, false, glyphLeft, 4);
    EXPECT_EQ(left.imagePos, QPoint(20, 7));
    EXPECT_EQ(left.textRect, QRect(40, 8, 40, 14));
    const auto pressed = GlyphAndTextLayout({100, 30}, {16, 16}, {39, 14}, true, true, glyphLeft, 4);
    EXPECT_EQ(pressed.imagePos, QPoint(21, 8));
    const auto textOnly = GlyphAndTextLayout({100, 30}, {}, {39, 14}, true, false, glyphLeft, 4);
    EXPECT_EQ(textOnly.textRect.left(), 30) << "no spacing without an image";
    const auto above = GlyphAndTextLayout({100, 40}, {16, 16}, {39, 14}, true, false, glyphTop, 4);
    EXPECT_EQ(above.imagePos, QPoint(42, 3));
    EXPECT_EQ(above.textRect.top(), 23);
    const auto wide = GlyphAndTextLayout({40, 20}, {}, {99, 14}, true, false, glyphLeft, 0);
    EXPECT_EQ(wide.textRect.left(), 3);
    EXPECT_EQ(wide.textRect.right(), 36) << "caption box kept 3 pixels from the sides";
}

TEST(XPDecisions, DrawFlatFace) {
    const QColor parent(Qt::darkCyan);
    const QColor light = xpColor(XPColor::clBtnFaceLight);
    const QColor shadow = xpColor(XPColor::clBtnFaceShadow);
    const QColor border = xpColor(XPColor::clBtnBorder);
    const QColor gray = xpColor(XPColor::clBtnGrayText);
    struct Case {
        const char* what;
        FlatFaceInput in;
        QColor fill;
        std::optional<QColor> outline;
        std::optional<XPFrame> frames;
        std::optional<QColor> corner;
    };
    const Case cases[] = {
        {"flat at rest", {false, false, false, true, true, parent}, parent, {}, {}, {}},
        {"flat hot", {true, false, false, true, true, parent}, light, border, XPFrame::Button, border},
        {"flat down", {false, false, true, true, true, parent}, shadow, gray, {}, gray},
        {"flat disabled", {true, false, false, false, true, parent}, parent, {}, {}, {}},
        {"raised at rest", {false, false, false, true, false, parent}, light, border, XPFrame::Button, border},
        {"raised hot", {true, false, false, true, false, parent}, light, border, XPFrame::Hot, border},
        {"raised pressed", {true, true, false, true, false, parent}, MixColors(shadow, light, 50), border, {}, border},
    };
    for (const Case& c : cases) {
        const FlatFaceLook look = DrawFlatFace(c.in);
        EXPECT_EQ(look.fill, c.fill) << c.what;
        EXPECT_EQ(look.outline, c.outline) << c.what;
        EXPECT_EQ(look.frames, c.frames) << c.what;
        EXPECT_EQ(look.cornerColor, c.corner) << c.what;
    }
    EXPECT_EQ(DrawFlatFace({false, false, false, false, false, parent}).textColor, gray);
}

TEST(XPDecisions, ColumnSortState) {
    struct Case {
        const char* what;
        bool hasDataset;
        const char* indexFieldNames;
        bool clientDataset;
        std::optional<SortIndexDef> index;
        int expected;
    };
    const Case cases[] = {
        {"no dataset", false, "NOME", true, {}, 0},
        {"index field names, any case", true, "nome", false, {}, 1},
        {"plain dataset, other field", true, "CODIGO", false, SortIndexDef{"NOME", false}, 0},
        {"client dataset without index", true, "", true, {}, 0},
        {"index on another field", true, "", true, SortIndexDef{"CODIGO", false}, 0},
        {"ascending index", true, "", true, SortIndexDef{"NOME", false}, 1},
        {"descending index", true, "", true, SortIndexDef{"NOME", true}, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColumnSortState(c.hasDataset, QStringLiteral("NOME"), QString::fromLatin1(c.indexFieldNames),
                                  c.clientDataset, c.index),
                  c.expected)
            << c.what;
}

TEST(XPDecisions, GreyedImageAveragesPlusTwentyCappedAt246) {
    QImage image(3, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(10, 20, 30, 255));
    image.setPixel(1, 0, qRgba(250, 250, 250, 255));
    image.setPixel(2, 0, qRgba(100, 0, 0, 0));
    const QImage grey = GreyedImage(image);
    EXPECT_EQ(grey.pixel(0, 0), qRgba(40, 40, 40, 255));
    EXPECT_EQ(grey.pixel(1, 0), qRgba(246, 246, 246, 255));
    EXPECT_EQ(qAlpha(grey.pixel(2, 0)), 0) << "the transparent colour stays transparent";
}

TEST_F(XPStyleTest, PopupMenuItemsGrowButTaggedMenusKeepThePlatformSize) {
    EXPECT_EQ(MeasureMenuItem({100, 20}, true), QSize(100, 20));
    EXPECT_EQ(MeasureMenuItem({100, 20}, false), QSize(174, 25));

    QMenu skinned;
    QMenu plain;
    setComponentTag(&plain, 99);
    for (QMenu* menu : {&skinned, &plain}) {
        menu->addAction(QStringLiteral("Abrir"));
        menu->addAction(QStringLiteral("Fechar"));
    }
    const QSize grown = skinned.sizeHint();
    const QSize platform = plain.sizeHint();
    EXPECT_EQ(grown.width() - platform.width(), 74);
    EXPECT_EQ(grown.height() - platform.height(), 10);
}

// A drop-down's list is a list, not a menu: its items keep the platform's
// measure, which the list's width is made for, so the longest month is read
// whole ("09 - Setembr" under the skin's wider menu items).
TEST_F(XPStyleTest, DropDownListsKeepThePlatformsMeasure) {
    QWidget form;
    auto* layout = new QHBoxLayout(&form);
    auto* skinned = new QComboBox(&form);
    auto* plain = new QComboBox(&form);
    setComponentTag(plain, 99);
    for (QComboBox* combo : {skinned, plain}) {
        combo->addItems(
            {QStringLiteral("01 - Janeiro"), QStringLiteral("09 - Setembro"), QStringLiteral("12 - Dezembro")});
        layout->addWidget(combo);
    }
    form.show();
    QApplication::processEvents();
    ASSERT_TRUE(skin->IsSkinned(skinned));
    ASSERT_FALSE(skin->IsSkinned(plain));
    EXPECT_EQ(skinned->view()->sizeHintForColumn(0), plain->view()->sizeHintForColumn(0));
}

TEST_F(XPStyleTest, TaggedPanelAndItsChildrenKeepThePlatformLook) {
    QWidget form;
    auto* layout = new QHBoxLayout(&form);
    auto* flat = new QLineEdit(&form);
    auto* panel = new QWidget(&form);
    setComponentTag(panel, 99);
    auto* native = new QLineEdit(panel);
    (new QHBoxLayout(panel))->addWidget(native);
    layout->addWidget(flat);
    layout->addWidget(panel);
    form.resize(300, 60);
    form.show();
    QApplication::processEvents();

    EXPECT_TRUE(skin->IsSkinned(flat));
    EXPECT_FALSE(skin->IsSkinned(native));
    const QColor editBorder = xpColor(XPColor::clEditBorder);
    EXPECT_EQ(QColor(grab(*flat).pixel(flat->width() / 2, 0)), editBorder);
    EXPECT_NE(QColor(grab(*native).pixel(native->width() / 2, 0)), editBorder);
}

TEST_F(XPStyleTest, WindowsShownWhileInactiveAreNotSkinned) {
    skin->setActive(false);
    QLineEdit later;
    later.show();
    QApplication::processEvents();
    EXPECT_FALSE(skin->IsSkinned(&later));

    skin->setActive(true);
    EXPECT_TRUE(skin->IsSkinned(&later)) << "switching on takes in every window";
}

TEST_F(XPStyleTest, ButtonShowsHotFramesUnlessPressed) {
    QPushButton button(QStringLiteral("OK"));
    button.resize(80, 26);
    button.show();
    QApplication::processEvents();

    auto paintWith = [&](QStyle::State extra) {
        QStyleOptionButton option;
        option.initFrom(&button);
        option.text = button.text();
        option.state |= extra;
        QImage image(button.size(), QImage::Format_ARGB32);
        image.fill(Qt::magenta);
        QPainter painter(&image);
        button.style()->drawControl(QStyle::CE_PushButton, &option, &painter, &button);
        return image;
    };
    const QImage hot = paintWith(QStyle::State_MouseOver);
    EXPECT_EQ(QColor(hot.pixel(10, 1)), xpFrameSet(XPFrame::Hot).outerTopLeft);
    const QImage pressed = paintWith(QStyle::State_MouseOver | QStyle::State_Sunken);
    EXPECT_EQ(QColor(pressed.pixel(10, 1)), xpColor(XPColor::clBtnFaceSilver));
    EXPECT_EQ(QColor(pressed.pixel(10, 0)), xpColor(XPColor::clBtnBorder));
}

TEST_F(XPStyleTest, ListOnlyComboLightsItsButtonAnywhereEditableOnlyOverIt) {
    QComboBox listOnly;
    QComboBox editable;
    editable.setEditable(true);
    for (QComboBox* combo : {&listOnly, &editable}) {
        combo->resize(120, 24);
        combo->show();
    }
    QApplication::processEvents();

    auto buttonFace = [](QComboBox& combo) {
        QStyleOptionComboBox option;
        option.initFrom(&combo);
        option.editable = combo.isEditable();
        option.frame = true;
        option.state |= QStyle::State_MouseOver;
        option.activeSubControls = QStyle::SC_None;
        QImage image(combo.size(), QImage::Format_ARGB32);
        image.fill(Qt::magenta);
        QPainter painter(&image);
        combo.style()->drawComplexControl(QStyle::CC_ComboBox, &option, &painter, &combo);
        painter.end();
        const int extent = combo.style()->pixelMetric(QStyle::PM_ScrollBarExtent, &option, &combo);
        return QColor(image.pixel(combo.width() - 2 - extent + 3, 5));
    };
    EXPECT_EQ(buttonFace(listOnly), xpColor(XPColor::clArrowBtnFaceLight));
    EXPECT_EQ(buttonFace(editable), xpColor(XPColor::clArrowBtnFace));
}

TEST_F(XPStyleTest, ProgressBarFillsWithTheSkinsBarColourOnEveryPaint) {
    QProgressBar bar;
    bar.setTextVisible(false);
    bar.setRange(0, 10);
    bar.setValue(10);
    bar.resize(100, 20);
    bar.show();
    QApplication::processEvents();
    for (int paint = 0; paint < 3; ++paint) {
        const QImage image = grab(bar);
        EXPECT_EQ(QColor(image.pixel(50, 10)), xpColor(XPColor::clProgressBar)) << paint;
        EXPECT_EQ(QColor(image.pixel(50, 0)), xpColor(XPColor::clProgressBorder)) << paint;
    }
}

TEST_F(XPStyleTest, GaugeOnASkinnedFormGetsTheProgressFrame) {
    QWidget form;
    auto* gauge = new TEvGauge(&form);
    auto* plain = new TEvGauge(&form);
    setComponentTag(plain, 99);
    plain->move(0, 30);
    form.resize(300, 60);
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(QColor(grab(*gauge).pixel(50, 0)), xpColor(XPColor::clProgressBorder));
    EXPECT_EQ(grab(*plain).pixel(50, 0), colorFromRef(syscolor::clBtnShadow).rgb()) << "the gauge's own bevel";
}

}  // namespace
