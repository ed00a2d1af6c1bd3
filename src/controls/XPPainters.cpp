#include "controls/XPPainters.h"

#include "controls/EGauge.h"
#include "controls/EXPStyle.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QStyleOption>
#include <QTabBar>

namespace {

QColor windowColor() {
    return colorFromRef(syscolor::clWindow);
}

// The colour behind the control: its parent's background.
QColor parentColor(const QStyleOption* option, const QWidget* widget) {
    if (widget && widget->parentWidget()) return widget->parentWidget()->palette().color(QPalette::Window);
    return option->palette.color(QPalette::Window);
}

bool isHot(const QStyleOption* option) {
    return (option->state & QStyle::State_MouseOver) && (option->state & QStyle::State_Enabled);
}

void outline(QPainter& p, const QRect& r, const QColor& color) {
    p.setPen(color);
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

void roundedOutline(QPainter& p, const QRect& r, const QColor& color, qreal radius) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(color);
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r.adjusted(0, 0, -1, -1), radius, radius);
    p.restore();
}

void drawEditBorder(QPainter& p, const QRect& r, const QColor& controlColor) {
    outline(p, r, xpColor(XPColor::clEditBorder));
    outline(p, r.adjusted(1, 1, -1, -1), controlColor);
}

void drawProgressFrame(QPainter& p, const QRect& r, const QColor& parent) {
    outline(p, r, parent);
    roundedOutline(p, r, xpColor(XPColor::clProgressBorder), 2);
    DrawFrames(p, r.adjusted(1, 1, -1, -1), xpFrameSet(XPFrame::Check));
    SoftenCorners(p, r, xpColor(XPColor::clProgressBorder), parent);
}

void drawButton(const QStyleOptionButton* opt, QPainter& p, const QWidget* widget) {
    const QRect r = opt->rect;
    const bool enabled = opt->state & QStyle::State_Enabled;
    const bool hot = isHot(opt);
    const bool pressed = opt->state & QStyle::State_Sunken;
    const bool focused = opt->state & QStyle::State_HasFocus;
    const QColor parent = parentColor(opt, widget);
    const QColor white(Qt::white);
    const QColor silver = xpColor(XPColor::clBtnFaceSilver);
    const QColor light = xpColor(XPColor::clBtnFaceLight);
    const QColor border = xpColor(XPColor::clBtnBorder);

    p.fillRect(r, parent);
    const QRect face = r.adjusted(1, 1, -1, -1);
    p.fillRect(face, pressed ? silver : white);
    const int gradientTop = (hot && !pressed) ? face.height() / 2 : face.height() / 4;
    GradientFill(p, QRect(face.left(), face.top() + gradientTop, face.width(), face.height() - gradientTop),
                 Qt::Vertical, pressed ? silver : light, pressed ? white : silver);
    roundedOutline(p, r, border, 4);
    if (!pressed) {
        const QRect inner = r.adjusted(1, 1, -1, -1);
        // A default button shows the focus frames only while no other button
        // holds the focus, since Enter then goes to that other button.
        const bool isDefault = (opt->features & QStyleOptionButton::DefaultButton) &&
                               !qobject_cast<QAbstractButton*>(QApplication::focusWidget());
        if (hot)
            DrawFrames(p, inner, xpFrameSet(XPFrame::Hot));
        else if (focused || isDefault)
            DrawFrames(p, inner, xpFrameSet(XPFrame::Focus));
    }
    SoftenCorners(p, r, border, parent);
    if (focused) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(*opt);
        focus.rect = r.adjusted(4, 4, -4, -4);
        p.setPen(QPen(opt->palette.color(QPalette::WindowText), 1, Qt::DotLine));
        p.drawRect(focus.rect.adjusted(0, 0, -1, -1));
    }

    // Caption, with the image beside it when the button carries one.
    const QSize iconSize = opt->icon.isNull() ? QSize() : opt->iconSize;
    const QString caption = opt->text;
    const QFontMetrics metrics = opt->fontMetrics;
    // Measured as shown: the "&" that marks the mnemonic takes no room.
    QString shown = caption;
    shown.replace(QLatin1String("&&"), QStringLiteral("\x01")).remove(u'&').replace(u'\x01', u'&');
    const QSize textSize = caption.isEmpty() ? QSize() : QSize(metrics.horizontalAdvance(shown), metrics.height());
    const GlyphAndTextPlacement place = GlyphAndTextLayout(r.size(), iconSize, textSize, true, pressed, glyphLeft, 4);
    if (!iconSize.isEmpty()) {
        const QPixmap pixmap = opt->icon.pixmap(iconSize, enabled ? QIcon::Normal : QIcon::Disabled);
        p.drawPixmap(r.topLeft() + place.imagePos, pixmap);
    }
    if (!caption.isEmpty()) {
        p.setPen(enabled ? opt->palette.color(QPalette::ButtonText) : xpColor(XPColor::clBtnGrayText));
        const QRect textRect = place.textRect.translated(r.topLeft());
        const int flags = Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
        // Cut only a caption that does not fit; a cut one loses its mnemonic.
        const bool fits = metrics.horizontalAdvance(shown) <= textRect.width() + 1;
        p.drawText(textRect.adjusted(0, 0, 1, 0), flags,
                   fits ? caption : metrics.elidedText(shown, Qt::ElideRight, textRect.width() + 1));
    }
}

void drawCheckBox(const QStyleOption* opt, QPainter& p) {
    const bool enabled = opt->state & QStyle::State_Enabled;
    const bool hot = isHot(opt);
    const QRect box(opt->rect.left(), opt->rect.top() + (opt->rect.height() - 13) / 2, 13, 13);
    p.fillRect(opt->rect, opt->palette.color(QPalette::Window));
    QColor fill = xpColor(XPColor::clBtnFaceLight);
    if (!enabled)
        fill = windowColor();
    else if (opt->state & QStyle::State_Sunken)
        fill = xpColor(XPColor::clBtnFaceShadow);
    p.fillRect(box, fill);
    outline(p, box, enabled ? xpColor(XPColor::clCheckBorder) : colorFromRef(syscolor::clBtnShadow));
    DrawFrames(p, box.adjusted(1, 1, -1, -1), xpFrameSet(hot ? XPFrame::Hot : XPFrame::Check));
    if (opt->state & QStyle::State_NoChange) {
        p.fillRect(box.adjusted(3, 3, -3, -3), xpColor(hot ? XPColor::clCheckMark : XPColor::clCheckMarkGrayed));
    } else if (opt->state & QStyle::State_On) {
        DrawTick(p, box, enabled ? colorFromRef(0x0021A121) : colorFromRef(syscolor::clBtnShadow));
    }
}

void drawRadio(const QStyleOption* opt, QPainter& p) {
    const bool hot = isHot(opt);
    const bool enabled = opt->state & QStyle::State_Enabled;
    const QColor control = opt->palette.color(QPalette::Window);
    const QRect box(opt->rect.left(), opt->rect.top() + (opt->rect.height() - 14) / 2, 14, 14);
    p.fillRect(QRect(opt->rect.left(), opt->rect.top(), 14, opt->rect.height()), control);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF ring = QRectF(box).adjusted(0.5, 0.5, -1.5, -1.5);
    QLinearGradient face(ring.topLeft(), ring.bottomRight());
    face.setColorAt(0, enabled ? xpColor(XPColor::clBtnFaceLight) : windowColor());
    face.setColorAt(1, enabled ? xpColor(XPColor::clBtnFaceShadow) : windowColor());
    p.setBrush(face);
    p.setPen(QPen(MixColors(control, colorFromRef(0x00815421), 50), 1));
    p.drawEllipse(ring);
    if (hot) {
        p.setPen(QPen(xpFrameSet(XPFrame::Hot).outerBottomRight, 1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(ring.adjusted(1, 1, -1, -1));
    }
    if (opt->state & QStyle::State_On) {
        p.setPen(Qt::NoPen);
        p.setBrush(enabled ? colorFromRef(0x0021A121) : colorFromRef(syscolor::clBtnShadow));
        p.drawEllipse(ring.center(), 2.5, 2.5);
    }
    p.restore();
}

void drawComboBox(const QStyleOptionComboBox* opt, QPainter& p, const QStyle* style, const QWidget* widget) {
    const QColor base = opt->palette.color(QPalette::Base);
    p.fillRect(opt->rect, base);
    drawEditBorder(p, opt->rect, base);
    const QRect client = opt->rect.adjusted(2, 2, -2, -2);
    const int buttonWidth = style->pixelMetric(QStyle::PM_ScrollBarExtent, opt, widget);
    const QRect button(client.right() - buttonWidth + 1, client.top(), buttonWidth, client.height());
    // A list-only combo is one target: the button lights up wherever the
    // mouse is over it; an editable one lights up only over the button.
    const bool overButton = opt->editable ? (opt->activeSubControls & QStyle::SC_ComboBoxArrow) : true;
    const bool hot = isHot(opt) && overButton;
    const bool pressed = opt->state & QStyle::State_Sunken;
    DrawArrowButton(p, button, opt->state & QStyle::State_Enabled, 1, XPArrow::Down, pressed, hot);
}

void drawSpinBox(const QStyleOptionSpinBox* opt, QPainter& p, const QStyle* style, const QWidget* widget) {
    const QColor base = opt->palette.color(QPalette::Base);
    p.fillRect(opt->rect, base);
    if (opt->frame) drawEditBorder(p, opt->rect, base);
    if (opt->buttonSymbols == QAbstractSpinBox::NoButtons) return;
    const bool enabled = opt->state & QStyle::State_Enabled;
    const bool hot = isHot(opt);
    const bool sunken = opt->state & QStyle::State_Sunken;
    const QRect up = style->subControlRect(QStyle::CC_SpinBox, opt, QStyle::SC_SpinBoxUp, widget);
    const QRect down = style->subControlRect(QStyle::CC_SpinBox, opt, QStyle::SC_SpinBoxDown, widget);
    p.fillRect(up.united(down), windowColor());
    const bool inUp = opt->activeSubControls & QStyle::SC_SpinBoxUp;
    const bool inDown = opt->activeSubControls & QStyle::SC_SpinBoxDown;
    DrawArrowButton(p, up, enabled && (opt->stepEnabled & QAbstractSpinBox::StepUpEnabled), 0, XPArrow::Up,
                    sunken && inUp, hot && inUp);
    DrawArrowButton(p, down, enabled && (opt->stepEnabled & QAbstractSpinBox::StepDownEnabled), 0, XPArrow::Down,
                    sunken && inDown, hot && inDown);
}

void drawGroupBox(const QStyleOptionGroupBox* opt, QPainter& p, const QWidget* widget) {
    const QColor control = opt->palette.color(QPalette::Window);
    const QFontMetrics metrics = opt->fontMetrics;
    const int frameTop = opt->rect.top() + metrics.height() / 2;
    const QRect frame(opt->rect.left(), frameTop, opt->rect.width(), opt->rect.bottom() - frameTop + 1);
    roundedOutline(p, frame, xpColor(XPColor::clGroupBoxBorder), 6);
    if (opt->text.isEmpty()) return;
    const int textWidth = metrics.horizontalAdvance(opt->text) + 2;
    const QRect title(opt->rect.left() + 8, opt->rect.top(), textWidth, metrics.height());
    p.fillRect(title, control);
    const bool parentFont = widget && !widget->testAttribute(Qt::WA_SetFont);
    p.setPen(parentFont ? xpColor(XPColor::clGroupBoxTitle) : opt->palette.color(QPalette::WindowText));
    p.drawText(title, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, opt->text);
}

void drawTab(const QStyleOptionTab* opt, QPainter& p, const QWidget* widget) {
    const bool active = opt->state & QStyle::State_Selected;
    const bool hot = isHot(opt);
    QRect r = opt->rect;
    if (!active) r.adjust(0, 2, 0, 0);
    p.fillRect(opt->rect, parentColor(opt, widget));
    p.fillRect(r.adjusted(1, 1, -1, 0), xpColor(active ? XPColor::clPageControlFace : XPColor::clBtnFaceLight));
    roundedOutline(p, r.adjusted(0, 0, 0, 1), xpColor(XPColor::clPageControlTabBorder), 4);
    if (!active) DrawFrames(p, r.adjusted(1, 1, -1, 0), xpFrameSet(XPFrame::Tab));
    if (active || hot) {
        const QRect strip(r.left(), r.top(), r.width(), 3);
        p.fillRect(strip, colorFromRef(0x003BB7F9));
        p.setPen(colorFromRef(0x000097E5));
        p.drawLine(strip.left() + 1, strip.top(), strip.right() - 1, strip.top());
        p.drawLine(strip.left(), strip.top() + 1, strip.left(), strip.bottom());
        p.drawLine(strip.right(), strip.top() + 1, strip.right(), strip.bottom());
        p.setPen(colorFromRef(0x0089D8FD));
        p.drawLine(strip.left() + 1, strip.bottom(), strip.right() - 1, strip.bottom());
        SoftenCornerPixels(p, QRect(r.topLeft(), QSize(r.width(), 3)), colorFromRef(0x000097E5),
                           parentColor(opt, widget));
    } else {
        SoftenCornerPixels(p, QRect(r.topLeft(), QSize(r.width(), 3)), xpColor(XPColor::clPageControlTabBorder),
                           parentColor(opt, widget));
    }
}

void drawHeaderCell(const QStyleOptionHeader* opt, QPainter& p) {
    const QRect r = opt->rect;
    const bool pressed = opt->state & QStyle::State_Sunken;
    const bool selected = opt->state & QStyle::State_On;
    const QColor border = xpColor(XPColor::clGridHeaderBorder);
    const QColor face =
        pressed ? MixColors(xpColor(XPColor::clGridHeaderFace), border, 50) : xpColor(XPColor::clGridHeaderFace);
    p.fillRect(r, face);
    GradientFill(p, QRect(r.left(), r.top(), r.width(), r.height() - 3), Qt::Vertical,
                 MixColors(face, windowColor(), 40), face);
    const QColor underline = selected ? xpColor(XPColor::clGridHeaderSelected) : border;
    for (int i = 1; i <= 3; ++i) {
        p.setPen(MixColors(face, underline, 33 * i));
        const int y = r.bottom() + 1 - (5 - i);
        p.drawLine(r.left(), y, r.right(), y);
    }
    if (opt->position != QStyleOptionHeader::Beginning && opt->position != QStyleOptionHeader::OnlyOneSection) {
        p.setPen(MixColors(border, windowColor(), 90));
        p.drawLine(r.left(), r.top() + 2, r.left(), r.bottom() - 5);
    }
    p.setPen(border);
    p.drawLine(r.right() - 2, r.top() + 2, r.right() - 2, r.bottom() - 5);
}

void drawMenuItem(const QStyleOptionMenuItem* opt, QPainter& p, const QWidget* widget) {
    constexpr int iconColumn = 24;
    const QRect r = opt->rect;
    const bool enabled = opt->state & QStyle::State_Enabled;
    const bool selected = (opt->state & QStyle::State_Selected) && enabled;
    p.fillRect(r, windowColor());
    GradientFill(p, QRect(r.left(), r.top(), iconColumn, r.height()), Qt::Horizontal, windowColor(),
                 colorFromRef(0x00E4AD87));
    const QRect text = r.adjusted(iconColumn, 0, 0, 0);

    if (opt->menuItemType == QStyleOptionMenuItem::Separator) {
        p.setPen(colorFromRef(0x00CB8C6A));
        const int y = r.top() + r.height() / 2;
        p.drawLine(text.left() + 6, y, text.right(), y);
        return;
    }
    if (selected) {
        outline(p, r, colorFromRef(0x00800000));
        p.fillRect(r.adjusted(1, 1, -1, -1), colorFromRef(0x00C2EEFF));
    }
    const QRect column(r.left(), r.top(), iconColumn, r.height());
    if (opt->checkType != QStyleOptionMenuItem::NotCheckable && opt->checked) {
        const QRect box = column.adjusted(3, 3, -3, -3);
        p.fillRect(box, colorFromRef(selected ? 0x003E80FE : 0x006FC0FF));
        outline(p, box, colorFromRef(0x00800000));
        DrawTick(p, QRect(box.center() - QPoint(6, 5), QSize(12, 12)), Qt::black);
    } else if (!opt->icon.isNull()) {
        const int side = 16;
        QImage image = opt->icon.pixmap(QSize(side, side)).toImage();
        if (!enabled) image = GreyedImage(image);
        p.drawImage(column.left() + (iconColumn - image.width()) / 2,
                    column.top() + (column.height() - image.height()) / 2, image);
    }

    QString caption = opt->text;
    QString shortcut;
    const int tab = caption.indexOf(QLatin1Char('\t'));
    if (tab >= 0) {
        shortcut = caption.mid(tab + 1);
        caption.truncate(tab);
    }
    QFont font = opt->font;
    if (opt->menuItemType == QStyleOptionMenuItem::DefaultItem) font.setBold(true);
    p.setFont(font);
    p.setPen(enabled ? opt->palette.color(QPalette::Active, QPalette::WindowText) : colorFromRef(syscolor::clGrayText));
    const QRect textArea = text.adjusted(6, 0, -6, 0);
    const int flags = Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
    p.drawText(textArea, flags | Qt::AlignLeft, caption);
    if (!shortcut.isEmpty()) p.drawText(textArea.adjusted(0, 0, -10, 0), flags | Qt::AlignRight, shortcut);
    if (opt->menuItemType == QStyleOptionMenuItem::SubMenu) {
        p.setPen(p.pen().color());
        DrawArrow(p, QRect(r.right() - 12, r.top(), 10, r.height()), XPArrow::Right, 1);
    }
    Q_UNUSED(widget);
}

void drawMenuBarItem(const QStyleOptionMenuItem* opt, QPainter& p) {
    const QRect r = opt->rect;
    const bool enabled = opt->state & QStyle::State_Enabled;
    p.fillRect(r, windowColor());
    const bool open = opt->state & QStyle::State_Sunken;
    const bool hot = (opt->state & QStyle::State_Selected) && enabled;
    if (open || hot) {
        const QColor bottom = colorFromRef(open ? 0x00E4AD87 : 0x0097D4FF);
        outline(p, r, colorFromRef(0x00800000));
        GradientFill(p, r.adjusted(1, 1, -1, -1), Qt::Vertical, MixColors(windowColor(), bottom, 25), bottom);
    }
    p.setFont(opt->font);
    p.setPen(enabled ? opt->palette.color(QPalette::Active, QPalette::WindowText) : colorFromRef(syscolor::clGrayText));
    p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, opt->text);
}

}  // namespace

XPProxyStyle::XPProxyStyle() = default;

bool XPProxyStyle::skinned(const QWidget* widget) const {
    const TEvXPStyle* skin = TEvXPStyle::Instance();
    return skin && skin->IsSkinned(widget);
}

bool XPProxyStyle::menuSkinned(const QWidget* widget) const {
    const TEvXPStyle* skin = TEvXPStyle::Instance();
    return skin && skin->IsMenuSkinned(widget);
}

void XPProxyStyle::polish(QWidget* widget) {
    QProxyStyle::polish(widget);
    // Hover states come from the platform only for widgets that ask for them.
    if (qobject_cast<QAbstractButton*>(widget) || qobject_cast<QComboBox*>(widget) ||
        qobject_cast<QAbstractSpinBox*>(widget) || qobject_cast<QTabBar*>(widget) || qobject_cast<QHeaderView*>(widget))
        widget->setAttribute(Qt::WA_Hover, true);
}

void XPProxyStyle::polish(QPalette& palette) {
    QProxyStyle::polish(palette);
    // Browse mode greys the values of a form (0xE8E8E8 behind disabled
    // controls); they must still be read, so disabled text is a dark grey
    // with at least 4.5:1 against that grey and against white, still set
    // apart from the black of text that can be edited.
    const QColor legible(0x60, 0x60, 0x60);
    palette.setColor(QPalette::Disabled, QPalette::Text, legible);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, legible);
}

void XPProxyStyle::unpolish(QWidget* widget) {
    QProxyStyle::unpolish(widget);
}

void XPProxyStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const {
    if (element == PE_EvGaugeFrame) {
        if (skinned(widget)) drawProgressFrame(*painter, option->rect, parentColor(option, widget));
        return;
    }
    if (!skinned(widget)) return QProxyStyle::drawPrimitive(element, option, painter, widget);

    switch (element) {
        case PE_PanelLineEdit: {
            const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
            const QColor base = option->palette.color(QPalette::Base);
            painter->fillRect(option->rect, base);
            if (frame && frame->lineWidth > 0) drawEditBorder(*painter, option->rect, base);
            return;
        }
        case PE_FrameLineEdit:
            drawEditBorder(*painter, option->rect, option->palette.color(QPalette::Base));
            return;
        case PE_Frame:
            if (qobject_cast<const QAbstractScrollArea*>(widget) && (option->state & (State_Sunken | State_Raised))) {
                drawEditBorder(*painter, option->rect, option->palette.color(QPalette::Base));
                return;
            }
            break;
        case PE_PanelButtonTool: {
            FlatFaceInput in;
            in.hot = isHot(option);
            in.pressed = option->state & State_Sunken;
            in.down = option->state & State_On;
            in.enabled = option->state & State_Enabled;
            in.flat = option->state & State_AutoRaise;
            in.parentColor = parentColor(option, widget);
            const FlatFaceLook look = DrawFlatFace(in);
            const QRect r = option->rect;
            painter->fillRect(r, in.parentColor);
            if (look.outline) {
                painter->fillRect(r.adjusted(1, 1, -1, -1), look.fill);
                roundedOutline(*painter, r, *look.outline, 4);
            } else {
                painter->fillRect(r, look.fill);
            }
            if (look.frames) DrawFrames(*painter, r.adjusted(1, 1, -1, -1), xpFrameSet(*look.frames));
            if (look.cornerColor) SoftenCorners(*painter, r, *look.cornerColor, in.parentColor);
            return;
        }
        case PE_IndicatorCheckBox:
            drawCheckBox(option, *painter);
            return;
        case PE_IndicatorRadioButton:
            drawRadio(option, *painter);
            return;
        case PE_FrameTabWidget:
            painter->fillRect(option->rect, xpColor(XPColor::clPageControlFace));
            outline(*painter, option->rect, xpColor(XPColor::clPageControlBorder));
            return;
        case PE_PanelStatusBar: {
            const QColor bar = option->palette.color(QPalette::Window);
            const QColor border = xpColor(XPColor::clStatusBarBorder);
            painter->fillRect(option->rect, bar);
            QRect r = option->rect;
            for (int percent : {0, 38, 76}) {
                outline(*painter, r, MixColors(border, bar, percent));
                r.adjust(1, 1, -1, -1);
            }
            return;
        }
        case PE_FrameStatusBarItem: {
            const QRect r = option->rect;
            const QColor line =
                MixColors(xpColor(XPColor::clStatusBarBorder), option->palette.color(QPalette::Window), 50);
            painter->setPen(line);
            painter->drawLine(r.right() - 1, r.top(), r.right() - 1, r.bottom());
            painter->setPen(windowColor());
            painter->drawLine(r.right(), r.top(), r.right(), r.bottom());
            return;
        }
        case PE_IndicatorHeaderArrow: {
            const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option);
            if (!header) break;
            painter->setPen(xpSortArrowColor());
            const QRect arrow(option->rect.center() - QPoint(6, 6), QSize(12, 12));
            DrawArrow(*painter, arrow,
                      header->sortIndicator == QStyleOptionHeader::SortDown ? XPArrow::Down : XPArrow::Up, 2);
            return;
        }
        default:
            break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void XPProxyStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const {
    if (element == CE_ComboBoxLabel && !(option->state & State_Enabled)) {
        // A locked drop-down shows a value, as a locked edit does: in the
        // same legible disabled text, not in a disabled button's grey.
        if (const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option)) {
            QStyleOptionComboBox value(*combo);
            value.palette.setColor(QPalette::Disabled, QPalette::ButtonText,
                                   value.palette.color(QPalette::Disabled, QPalette::Text));
            return QProxyStyle::drawControl(element, &value, painter, widget);
        }
    }
    if (element == CE_MenuItem || element == CE_MenuBarItem || element == CE_MenuBarEmptyArea ||
        element == CE_MenuEmptyArea) {
        const QWidget* menu = widget;
        if (element == CE_MenuBarItem || element == CE_MenuBarEmptyArea) {
            // A menu bar belongs to its window; it is skipped only with it.
            if (!skinned(widget)) return QProxyStyle::drawControl(element, option, painter, widget);
        } else if (!menuSkinned(menu)) {
            return QProxyStyle::drawControl(element, option, painter, widget);
        }
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        switch (element) {
            case CE_MenuItem:
                if (item) return drawMenuItem(item, *painter, widget);
                break;
            case CE_MenuBarItem:
                if (item) return drawMenuBarItem(item, *painter);
                break;
            case CE_MenuBarEmptyArea:
                painter->fillRect(option->rect, Qt::white);
                return;
            case CE_MenuEmptyArea:
                painter->fillRect(option->rect, windowColor());
                return;
            default:
                break;
        }
        return QProxyStyle::drawControl(element, option, painter, widget);
    }
    if (!skinned(widget)) return QProxyStyle::drawControl(element, option, painter, widget);

    switch (element) {
        case CE_PushButton:
            if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
                if (!(button->features & QStyleOptionButton::Flat) || (option->state & (State_Sunken | State_On)))
                    return drawButton(button, *painter, widget);
            }
            break;
        case CE_ProgressBarGroove:
            painter->fillRect(option->rect, xpColor(XPColor::clProgressBackground));
            drawProgressFrame(*painter, option->rect, parentColor(option, widget));
            return;
        case CE_ProgressBarContents:
            if (const auto* bar = qstyleoption_cast<const QStyleOptionProgressBar*>(option)) {
                const bool horizontal = bar->state & State_Horizontal;
                const qint64 range = qint64(bar->maximum) - bar->minimum;
                if (!horizontal || range <= 0) break;
                const QRect area = option->rect.adjusted(3, 3, -3, -3);
                const qint64 done = qint64(bar->progress) - bar->minimum;
                const int filled = int(area.width() * std::clamp<qint64>(done, 0, range) / range);
                const QRect chunk = bar->invertedAppearance
                                        ? QRect(area.right() - filled + 1, area.top(), filled, area.height())
                                        : QRect(area.left(), area.top(), filled, area.height());
                painter->fillRect(chunk, xpColor(XPColor::clProgressBar));
                return;
            }
            break;
        case CE_TabBarTabShape:
            if (const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option)) {
                if (tab->shape == QTabBar::RoundedNorth || tab->shape == QTabBar::TriangularNorth)
                    return drawTab(tab, *painter, widget);
            }
            break;
        case CE_HeaderSection:
            if (const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option))
                return drawHeaderCell(header, *painter);
            break;
        default:
            break;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void XPProxyStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                      const QWidget* widget) const {
    if (!skinned(widget)) return QProxyStyle::drawComplexControl(control, option, painter, widget);
    switch (control) {
        case CC_ComboBox:
            if (const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option); combo && combo->frame)
                return drawComboBox(combo, *painter, this, widget);
            break;
        case CC_SpinBox:
            if (const auto* spin = qstyleoption_cast<const QStyleOptionSpinBox*>(option))
                return drawSpinBox(spin, *painter, this, widget);
            break;
        case CC_GroupBox:
            if (const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option)) {
                if (!(box->subControls & SC_GroupBoxCheckBox)) return drawGroupBox(box, *painter, widget);
            }
            break;
        default:
            break;
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

QSize XPProxyStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                     const QWidget* widget) const {
    const QSize platform = QProxyStyle::sizeFromContents(type, option, size, widget);
    if (type == CT_MenuItem && menuSkinned(widget)) return MeasureMenuItem(platform, false);
    return platform;
}
