#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

#include "controls/ColorRef.h"

class QPainter;
class QProxyStyle;
class QWidget;

// The flat skin's palette: one set of 30 named colours for the whole
// application, changed only through ChangeColor.
enum class XPColor {
    clEditBorder,
    clBtnFaceShadow,
    clBtnFaceLight,
    clBtnBorder,
    clBtnGrayText,
    clBtnFaceSilver,
    clCheckBorder,
    clCheckMark,
    clCheckMarkGrayed,
    clGroupBoxBorder,
    clGroupBoxTitle,
    clProgressBorder,
    clProgressBackground,
    clProgressBar,
    clArrowBtnBorder,
    clArrowBtnBorderShadow,
    clArrowBtnBorderDisable,
    clArrowBtnFace,
    clArrowBtnFaceLight,
    clArrowBtnFaceShadow,
    clArrowBtnFaceDisable,
    clArrow,
    clArrowDisable,
    clPageControlBorder,
    clPageControlFace,
    clPageControlTabBorder,
    clStatusBarBorder,
    clGridHeaderFace,
    clGridHeaderBorder,
    clGridHeaderSelected,
};
constexpr int XPColorCount = int(XPColor::clGridHeaderSelected) + 1;

QColor xpColor(XPColor id);
QString xpColorName(XPColor id);
// Sets the named colour; the name must match exactly. False for a name that is
// none of the palette's.
bool xpChangeColor(const QString& id, const QColor& color);
// Back to the built-in colours (tests and a fresh start).
void xpResetPalette();

// Pen of the sort arrow in grid titles.
QColor xpSortArrowColor();

// Two nested one-pixel frames.
struct XPFrameSet {
    QColor outerTopLeft;
    QColor innerTopLeft;
    QColor outerBottomRight;
    QColor innerBottomRight;
};

enum class XPFrame { Hot, Focus, Button, Tab, Check, ArrowNormal, ArrowHot, ArrowPressed, ArrowDisabled };
XPFrameSet xpFrameSet(XPFrame which);

// Drawing helpers shared by the painters.
QColor MixColors(const QColor& c1, const QColor& c2, int percent);
// 256 bands from startColor (top or left) to endColor (bottom or right).
void GradientFill(QPainter& painter, const QRect& rect, Qt::Orientation orientation, const QColor& startColor,
                  const QColor& endColor);
void DrawFrames(QPainter& painter, const QRect& rect, const XPFrameSet& frames);
void SoftenCorners(QPainter& painter, const QRect& rect, const QColor& line, const QColor& background);
void SoftenCornerPixels(QPainter& painter, const QRect& rect, const QColor& line, const QColor& background);
enum class XPArrow { Down, Up, Right, Left };
void DrawArrow(QPainter& painter, const QRect& rect, XPArrow kind, int size);
void DrawArrowButton(QPainter& painter, const QRect& rect, bool enabled, int size, XPArrow kind, bool pressed,
                     bool hot);
void DrawTick(QPainter& painter, const QRect& rect, const QColor& color);

// Where DrawGlyphAndText puts the image and the caption's box inside a
// rectangle of the given size.
struct GlyphAndTextPlacement {
    QPoint imagePos;
    QRect textRect;
};
enum XPGlyphLayout { glyphLeft = 0, glyphRight = 1, glyphTop = 2, glyphBottom = 3 };
GlyphAndTextPlacement GlyphAndTextLayout(const QSize& area, const QSize& image, const QSize& text, bool centred,
                                         bool pressed, XPGlyphLayout layout, int spacing);

// The face of speed and tool buttons: which fill, outline, inner frames and
// corner colour a state gets. Missing values are not drawn.
struct FlatFaceInput {
    bool hot = false;
    bool pressed = false;
    bool down = false;
    bool enabled = true;
    bool flat = false;
    QColor parentColor;
};
struct FlatFaceLook {
    QColor fill;
    std::optional<QColor> outline;
    std::optional<XPFrame> frames;
    std::optional<QColor> cornerColor;
    QColor textColor;  // invalid: the button's own text colour
};
FlatFaceLook DrawFlatFace(const FlatFaceInput& in);

// Sort arrow of a grid column title: 0 none, 1 ascending, 2 descending.
struct SortIndexDef {
    QString fields;
    bool descending = false;
};
int ColumnSortState(bool hasDataset, const QString& fieldName, const QString& indexFieldNames, bool isClientDataset,
                    const std::optional<SortIndexDef>& currentIndex);

// A disabled item's image: each pixel a grey of its channels' mean plus 20,
// at most 246.
QImage GreyedImage(const QImage& image);

// Pop-up menu items grow by this much over the platform's measure; top-level
// items of a menu bar keep theirs.
QSize MeasureMenuItem(const QSize& platformSize, bool topLevelOfMenuBar);

// The flat skin. One instance on the main window: every window shown while it
// is active gets the flat look, except widgets (and their children) whose tag
// equals SkipTag. Menus become flat too unless tagged so themselves.
class TEvXPStyle : public QObject {
    Q_OBJECT
public:
    explicit TEvXPStyle(QObject* owner = nullptr);
    ~TEvXPStyle() override;

    bool Active() const { return FActive; }
    void setActive(bool value);
    int SkipTag() const { return FSkipTag; }
    void setSkipTag(int value) { FSkipTag = value; }

    void ChangeColor(const QString& id, const QColor& color) { xpChangeColor(id, color); }

    // Skins every window that exists now.
    void InitAll();
    void InitControls(QWidget* window);

    // Whether a widget is painted by the skin: its window was taken in and
    // neither it nor a parent within the window carries SkipTag.
    bool IsSkinned(const QWidget* widget) const;
    // Whether a menu is painted by the skin; a drop-down's list never is.
    bool IsMenuSkinned(const QWidget* menu) const;

    // The skin of the running application, when one exists.
    static TEvXPStyle* Instance();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool IsSkipped(const QWidget* widget) const;

    bool FActive = true;
    int FSkipTag = 0;
    QPointer<QProxyStyle> FStyle;
};
