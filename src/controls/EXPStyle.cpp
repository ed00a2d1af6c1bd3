#include "controls/EXPStyle.h"

#include "controls/XPPainters.h"
#include "platform/ui/ComponentTag.h"

#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QPainter>
#include <QPolygon>
#include <QWidget>

#include <array>

namespace {

struct NamedColor {
    const char* name;
    TColor defaultValue;
};

// In the order of XPColor.
constexpr std::array<NamedColor, XPColorCount> kDefaults{{
    {"clEditBorder", 0x00C39D75},
    {"clBtnFaceShadow", 0x00DBE3E3},
    {"clBtnFaceLight", 0x00EEF4F4},
    {"clBtnBorder", 0x00743C00},
    {"clBtnGrayText", 0x0092A1A1},
    {"clBtnFaceSilver", 0x00DFCCCD},
    {"clCheckBorder", 0x0080511C},
    {"clCheckMark", 0x0021A121},
    {"clCheckMarkGrayed", 0x0072C173},
    {"clGroupBoxBorder", 0x0099A8AC},
    {"clGroupBoxTitle", 0x00A64D28},
    {"clProgressBorder", 0x00686868},
    {"clProgressBackground", 0x00FFFFFF},
    {"clProgressBar", 0x000BAB16},
    {"clArrowBtnBorder", 0x00E7B9A5},
    {"clArrowBtnBorderShadow", 0x00D99285},
    {"clArrowBtnBorderDisable", 0x00DBE5E5},
    {"clArrowBtnFace", 0x00FBD3C1},
    {"clArrowBtnFaceLight", 0x00FEEAD2},
    {"clArrowBtnFaceShadow", 0x00F2AC93},
    {"clArrowBtnFaceDisable", 0x00E6EDED},
    {"clArrow", 0x0085644D},
    {"clArrowDisable", 0x00C2C9C9},
    {"clPageControlBorder", 0x009C9B91},
    {"clPageControlFace", 0x00F6F7F8},
    {"clPageControlTabBorder", 0x00B4A791},
    {"clStatusBarBorder", 0x00859395},
    {"clGridHeaderFace", 0x00D9E5E7},
    {"clGridHeaderBorder", 0x00A7B1B3},
    {"clGridHeaderSelected", 0x000097E5},
}};

std::array<QColor, XPColorCount>& palette() {
    static std::array<QColor, XPColorCount> colors = [] {
        std::array<QColor, XPColorCount> initial;
        for (int i = 0; i < XPColorCount; ++i) initial[i] = colorFromRef(kDefaults[i].defaultValue);
        return initial;
    }();
    return colors;
}

XPFrameSet frameSet(TColor a, TColor b, TColor c, TColor d) {
    return {colorFromRef(a), colorFromRef(b), colorFromRef(c), colorFromRef(d)};
}

TEvXPStyle* gInstance = nullptr;
constexpr const char* kSkinnedProperty = "xpSkinned";

}  // namespace

QColor xpColor(XPColor id) {
    return palette()[int(id)];
}

QString xpColorName(XPColor id) {
    return QString::fromLatin1(kDefaults[int(id)].name);
}

bool xpChangeColor(const QString& id, const QColor& color) {
    for (int i = 0; i < XPColorCount; ++i) {
        if (id == QLatin1String(kDefaults[i].name)) {
            palette()[i] = color;
            return true;
        }
    }
    return false;
}

void xpResetPalette() {
    for (int i = 0; i < XPColorCount; ++i) palette()[i] = colorFromRef(kDefaults[i].defaultValue);
}

QColor xpSortArrowColor() {
    return colorFromRef(0x00C9A164);
}

XPFrameSet xpFrameSet(XPFrame which) {
    switch (which) {
        case XPFrame::Hot:
            return frameSet(0x0095DDFE, 0x0089D8FD, 0x000097E5, 0x003BB7F9);
        case XPFrame::Focus:
            return frameSet(0x00F6D4BC, 0x00F6D4BC, 0x00EE8269, 0x00EBBB9D);
        case XPFrame::Button:
            return frameSet(0x00FFFFFF, 0x00EAF5F5, 0x00D6E1E4, 0x00E8F0F0);
        case XPFrame::Tab:
            return frameSet(0x00FFFFFF, 0x00EAF5F5, 0x00C4D0D5, 0x00D6DFE2);
        case XPFrame::Check:
            return frameSet(0x00D6DFE2, 0x00EAF0F0, 0x00EAF5F5, 0x00EAF5F5);
        case XPFrame::ArrowNormal:
            return frameSet(0x00FCD8C9, 0x00FCD8C9, 0x00FBCDB2, 0x00FBD1B6);
        case XPFrame::ArrowHot:
            return frameSet(0x00FEF0DD, 0x00FDEDDC, 0x00FCE2C2, 0x00FEE8C4);
        case XPFrame::ArrowPressed:
            return frameSet(0x00F0A47C, 0x00F4A683, 0x00EEB2A2, 0x00EEA797);
        case XPFrame::ArrowDisabled:
            return frameSet(0x00ECF1F1, 0x00EAF0F0, 0x00E3EBEB, 0x00E4ECEC);
    }
    return {};
}

QColor MixColors(const QColor& c1, const QColor& c2, int percent) {
    auto mix = [percent](int a, int b) { return a + percent * (b - a) / 100; };
    return QColor(mix(c1.red(), c2.red()), mix(c1.green(), c2.green()), mix(c1.blue(), c2.blue()));
}

void GradientFill(QPainter& painter, const QRect& rect, Qt::Orientation orientation, const QColor& startColor,
                  const QColor& endColor) {
    if (rect.isEmpty()) return;
    auto band = [&](int i) {
        auto ch = [i](int from, int to) { return from + i * (to - from) / 255; };
        return QColor(ch(startColor.red(), endColor.red()), ch(startColor.green(), endColor.green()),
                      ch(startColor.blue(), endColor.blue()));
    };
    const int extent = orientation == Qt::Vertical ? rect.height() : rect.width();
    for (int i = 0; i < 256; ++i) {
        const int from = i * extent / 256;
        const int to = (i + 1) * extent / 256;
        if (to <= from) continue;
        if (orientation == Qt::Vertical)
            painter.fillRect(rect.left(), rect.top() + from, rect.width(), to - from, band(i));
        else
            painter.fillRect(rect.left() + from, rect.top(), to - from, rect.height(), band(i));
    }
}

namespace {

void frame3D(QPainter& painter, const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
    painter.setPen(topLeft);
    painter.drawLine(r.left(), r.top(), r.right(), r.top());
    painter.drawLine(r.left(), r.top(), r.left(), r.bottom());
    painter.setPen(bottomRight);
    painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    painter.drawLine(r.right(), r.top(), r.right(), r.bottom());
}

}  // namespace

void DrawFrames(QPainter& painter, const QRect& rect, const XPFrameSet& frames) {
    if (rect.width() < 2 || rect.height() < 2) return;
    frame3D(painter, rect, frames.outerTopLeft, frames.outerBottomRight);
    const QRect inner = rect.adjusted(1, 1, -1, -1);
    if (inner.width() >= 2 && inner.height() >= 2)
        frame3D(painter, inner, frames.innerTopLeft, frames.innerBottomRight);
}

void SoftenCorners(QPainter& painter, const QRect& rect, const QColor& line, const QColor& background) {
    painter.setPen(MixColors(line, background, 50));
    const int l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
    const QPoint points[] = {
        {l, t + 1}, {l + 1, t + 1}, {l + 1, t}, {r, t + 1}, {r - 1, t + 1}, {r - 1, t},
        {l, b - 1}, {l + 1, b - 1}, {l + 1, b}, {r, b - 1}, {r - 1, b - 1}, {r - 1, b},
    };
    painter.drawPoints(points, 12);
}

void SoftenCornerPixels(QPainter& painter, const QRect& rect, const QColor& line, const QColor& background) {
    painter.setPen(MixColors(line, background, 50));
    const QPoint points[] = {rect.topLeft(), rect.topRight(), rect.bottomLeft(), rect.bottomRight()};
    painter.drawPoints(points, 4);
}

void DrawArrow(QPainter& painter, const QRect& rect, XPArrow kind, int size) {
    // Worked out pointing down, then turned: (along, across) offsets from the
    // centre, the point of the chevron "half" below its arms.
    const int half = size + 1;
    const QPoint c = rect.center();
    const int top = -(half + 2) / 2;
    auto place = [&](int across, int along) {
        switch (kind) {
            case XPArrow::Down:
                return QPoint(c.x() + across, c.y() + along);
            case XPArrow::Up:
                return QPoint(c.x() + across, c.y() - along);
            case XPArrow::Right:
                return QPoint(c.x() + along, c.y() + across);
            case XPArrow::Left:
                return QPoint(c.x() - along, c.y() + across);
        }
        return c;
    };
    for (int t = 0; t < 3; ++t) {
        const QPoint points[] = {place(-half, top + t), place(0, top + half + t), place(half, top + t)};
        painter.drawPolyline(points, 3);
    }
}

void DrawArrowButton(QPainter& painter, const QRect& rect, bool enabled, int size, XPArrow kind, bool pressed,
                     bool hot) {
    if (rect.width() < 2 || rect.height() < 2) return;
    QColor face = xpColor(XPColor::clArrowBtnFace);
    QColor border = xpColor(XPColor::clArrowBtnBorder);
    XPFrame frames = XPFrame::ArrowNormal;
    if (!enabled) {
        face = xpColor(XPColor::clArrowBtnFaceDisable);
        border = xpColor(XPColor::clArrowBtnBorderDisable);
        frames = XPFrame::ArrowDisabled;
    } else if (pressed) {
        face = xpColor(XPColor::clArrowBtnFaceShadow);
        border = xpColor(XPColor::clArrowBtnBorderShadow);
        frames = XPFrame::ArrowPressed;
    } else if (hot) {
        face = xpColor(XPColor::clArrowBtnFaceLight);
        frames = XPFrame::ArrowHot;
    }
    painter.fillRect(rect, face);
    painter.setPen(border);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    SoftenCornerPixels(painter, rect, border, colorFromRef(syscolor::clWindow));
    DrawFrames(painter, rect.adjusted(1, 1, -1, -1), xpFrameSet(frames));
    painter.setPen(xpColor(enabled ? XPColor::clArrow : XPColor::clArrowDisable));
    DrawArrow(painter, rect, kind, size);
}

void DrawTick(QPainter& painter, const QRect& rect, const QColor& color) {
    painter.setPen(color);
    for (int i = 1; i <= 3; ++i) {
        const QPoint points[] = {{rect.left() + 2, rect.top() + i + 3},
                                 {rect.left() + 4, rect.top() + i + 5},
                                 {rect.left() + 9, rect.top() + i}};
        painter.drawPolyline(points, 3);
    }
}

GlyphAndTextPlacement GlyphAndTextLayout(const QSize& area, const QSize& image, const QSize& text, bool centred,
                                         bool pressed, XPGlyphLayout layout, int spacing) {
    const int W = area.width(), H = area.height();
    const bool hasImage = image.width() > 0 && image.height() > 0;
    const bool hasCaption = text.width() > 0;
    const int w = hasImage ? image.width() : 0;
    const int h = hasImage ? image.height() : 0;
    const int tw = hasCaption ? text.width() + 1 : 0;
    const int th = hasCaption ? text.height() : 0;
    if (!hasImage || !hasCaption) spacing = 0;

    QPoint imagePos;
    QPoint textPos;
    switch (layout) {
        case glyphLeft:
            imagePos.setX(centred ? (W - w - tw - spacing) / 2 : 5);
            imagePos.setY((H - h) / 2);
            textPos = QPoint(imagePos.x() + w + spacing, (H - th) / 2);
            break;
        case glyphRight:
            textPos = QPoint((W - w - tw - spacing) / 2, (H - th) / 2);
            imagePos = QPoint(textPos.x() + tw + spacing, (H - h) / 2);
            break;
        case glyphTop:
            imagePos = QPoint((W - w) / 2, (H - h - th - spacing) / 2);
            textPos = QPoint((W - tw) / 2, imagePos.y() + h + spacing);
            break;
        case glyphBottom:
            textPos = QPoint((W - tw) / 2, (H - h - th - spacing) / 2);
            imagePos = QPoint((W - w) / 2, textPos.y() + th + spacing);
            break;
    }
    if (pressed) {
        imagePos += QPoint(1, 1);
        textPos += QPoint(1, 1);
    }
    const int left = std::max(textPos.x(), 3);
    const int right = std::min(textPos.x() + tw, W - 3);
    return {imagePos, QRect(left, textPos.y(), std::max(0, right - left), th)};
}

FlatFaceLook DrawFlatFace(const FlatFaceInput& in) {
    const QColor shadow = xpColor(XPColor::clBtnFaceShadow);
    const QColor light = xpColor(XPColor::clBtnFaceLight);
    const QColor border = xpColor(XPColor::clBtnBorder);
    const QColor grayText = xpColor(XPColor::clBtnGrayText);

    FlatFaceLook look;
    bool fillIsParent = false;
    if (in.flat && !in.enabled) {
        fillIsParent = true;
    } else if (in.pressed) {
        look.fill = MixColors(shadow, light, 50);
    } else if (in.down) {
        look.fill = shadow;
    } else if (in.hot || !in.flat) {
        look.fill = light;
    } else {
        fillIsParent = true;
    }
    if (fillIsParent) look.fill = in.parentColor;

    if (!fillIsParent) {
        if (!in.flat)
            look.outline = border;
        else if (!in.enabled)
            look.outline = in.parentColor;
        else if (in.hot)
            look.outline = border;
        else if (in.down)
            look.outline = grayText;
        else
            look.outline = in.parentColor;
    }

    if (in.enabled && !in.pressed && !in.down) {
        if (in.hot && !in.flat)
            look.frames = XPFrame::Hot;
        else if (in.hot == in.flat)
            look.frames = XPFrame::Button;
    }

    if (!in.flat || (in.hot && in.enabled))
        look.cornerColor = border;
    else if (in.down && in.flat && in.enabled)
        look.cornerColor = grayText;

    if (!in.enabled) look.textColor = grayText;
    return look;
}

int ColumnSortState(bool hasDataset, const QString& fieldName, const QString& indexFieldNames, bool isClientDataset,
                    const std::optional<SortIndexDef>& currentIndex) {
    if (!hasDataset) return 0;
    if (fieldName.compare(indexFieldNames, Qt::CaseInsensitive) == 0) return 1;
    if (!isClientDataset || !currentIndex) return 0;
    if (currentIndex->fields.compare(fieldName, Qt::CaseInsensitive) != 0) return 0;
    return currentIndex->descending ? 2 : 1;
}

QImage GreyedImage(const QImage& image) {
    QImage grey = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const QRgb p = line[x];
            const int g = std::min((qRed(p) + qGreen(p) + qBlue(p)) / 3 + 20, 246);
            line[x] = qRgba(g, g, g, qAlpha(p));
        }
    }
    return grey;
}

QSize MeasureMenuItem(const QSize& platformSize, bool topLevelOfMenuBar) {
    if (topLevelOfMenuBar) return platformSize;
    return platformSize + QSize(74, 5);
}

// --- the skin component -----------------------------------------------------

TEvXPStyle::TEvXPStyle(QObject* owner) : QObject(owner) {
    gInstance = this;
    if (!qobject_cast<XPProxyStyle*>(QApplication::style())) QApplication::setStyle(new XPProxyStyle());
    qApp->installEventFilter(this);
    InitAll();
}

TEvXPStyle::~TEvXPStyle() {
    // The style stays installed but paints the platform's look from now on.
    qApp->removeEventFilter(this);
    if (gInstance == this) gInstance = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) window->update();
}

TEvXPStyle* TEvXPStyle::Instance() {
    return gInstance;
}

void TEvXPStyle::setActive(bool value) {
    if (value == FActive) return;
    FActive = value;
    if (FActive) InitAll();
}

void TEvXPStyle::InitAll() {
    if (!FActive) return;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!qobject_cast<QMenu*>(window)) InitControls(window);
    }
}

void TEvXPStyle::InitControls(QWidget* window) {
    if (!window || window->property(kSkinnedProperty).toBool()) return;
    window->setProperty(kSkinnedProperty, true);
    // Repolish so the widgets pick up hover tracking and the skin's colours.
    window->style()->unpolish(window);
    window->style()->polish(window);
    const auto children = window->findChildren<QWidget*>();
    for (QWidget* child : children) {
        child->style()->unpolish(child);
        child->style()->polish(child);
    }
    window->update();
}

bool TEvXPStyle::IsSkipped(const QWidget* widget) const {
    if (FSkipTag == 0) return false;
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (componentTag(w) == FSkipTag) return true;
        if (w->isWindow()) break;
    }
    return false;
}

bool TEvXPStyle::IsSkinned(const QWidget* widget) const {
    if (!widget || IsSkipped(widget)) return false;
    return widget->window()->property(kSkinnedProperty).toBool();
}

bool TEvXPStyle::IsMenuSkinned(const QWidget* menu) const {
    // Some platform styles draw a drop-down's list with the menu painters; it
    // is a list, sized to its items by the platform, and keeps their look
    // (the skin's wider menu items would not fit it).
    if (!qobject_cast<const QMenu*>(menu)) return false;
    // Sub-menus follow the menu they open from.
    const QWidget* top = menu;
    while (qobject_cast<const QMenu*>(top->parentWidget())) top = top->parentWidget();
    if (FSkipTag != 0 && componentTag(top) == FSkipTag) return false;
    const QWidget* owner = top->parentWidget();
    if (!owner) return true;
    return owner->window()->property(kSkinnedProperty).toBool();
}

bool TEvXPStyle::eventFilter(QObject* watched, QEvent* event) {
    if (FActive && (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show)) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->isWindow() && !qobject_cast<QMenu*>(widget)) InitControls(widget);
    }
    return QObject::eventFilter(watched, event);
}
