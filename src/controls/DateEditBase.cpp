#include "controls/DateEditBase.h"

#include "controls/ECalendar.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/SlotGuard.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>

bool IsWindowFocusChange(const QFocusEvent* event) {
    return event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason;
}

QPixmap DefaultCalendarGlyph() {
    QPixmap glyph(26, 13);
    glyph.fill(Qt::transparent);
    QPainter p(&glyph);
    const auto drawPage = [&p](int left, QColor band, QColor ink) {
        p.setPen(ink);
        p.setBrush(Qt::white);
        p.drawRect(left + 1, 1, 10, 10);
        p.fillRect(left + 2, 2, 9, 3, band);
        for (int row = 0; row < 2; ++row) {
            for (int col = 0; col < 3; ++col) p.fillRect(left + 3 + col * 3, 6 + row * 3, 2, 2, ink);
        }
    };
    drawPage(0, QColor(0xC0, 0x20, 0x20), QColor(0x20, 0x20, 0x20));
    drawPage(13, QColor(0xA0, 0xA0, 0xA0), QColor(0x80, 0x80, 0x80));
    return glyph;
}

// ---- button ----

TEvBtnDateEdit::TEvBtnDateEdit(QWidget* parent) : QToolButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAutoRaise(true);
}

void TEvBtnDateEdit::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPalette& pal = palette();
    p.fillRect(rect(), pal.color(QPalette::Button));
    const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    const QPixmap pixmap = icon().pixmap(iconSize(), mode);
    const QSize logical = pixmap.deviceIndependentSize().toSize();
    const int shift = isDown() ? 1 : 0;
    p.drawPixmap((width() - logical.width()) / 2 + shift, (height() - logical.height()) / 2 + shift, pixmap);
    if (isDown()) return;
    // Raised look: outer frame button face over window frame, inner
    // highlight over shadow.
    const QRect r = rect().adjusted(0, 0, -1, -1);
    const auto frame = [&p](const QRect& box, const QColor& topLeft, const QColor& bottomRight) {
        p.setPen(topLeft);
        p.drawLine(box.topLeft(), box.topRight());
        p.drawLine(box.topLeft(), box.bottomLeft());
        p.setPen(bottomRight);
        p.drawLine(box.bottomLeft(), box.bottomRight());
        p.drawLine(box.topRight(), box.bottomRight());
    };
    frame(r, pal.color(QPalette::Button), pal.color(QPalette::Shadow));
    frame(r.adjusted(1, 1, -1, -1), pal.color(QPalette::Light), pal.color(QPalette::Dark));
}

// ---- edit ----

DateEditBase::DateEditBase(QWidget* parent) : QLineEdit(parent) {
    FWinBack = new QWidget(this);
    FWinBack->setFocusPolicy(Qt::NoFocus);
    FButton = new TEvBtnDateEdit(FWinBack);
    marovia::ui::connectGuarded(FButton, &QToolButton::clicked, this, [this] { BtnClick(); });
    marovia::ui::connectGuarded(this, &QLineEdit::textChanged, this, [this] { Change(); });
    FGlyph = DefaultCalendarGlyph();
    UpdateButtonIcon();
    PlaceButton();
    SetEditRect();
}

DateEntryRules DateEditBase::Rules(const QDate& today) const {
    DateEntryRules rules;
    rules.separator = DateSeparator();
    rules.century = FCentury;
    rules.overCentury = FOverCentury;
    rules.today = today;
    return rules;
}

QString DateEditBase::DateFormat() const {
    return DateDisplayFormat(Rules());
}

QString DateEditBase::DateMask() const {
    // Optional digits ('0' in Qt's masks); the separator escaped, since a
    // locale's separator may be one of the mask's own characters.
    const QString s = QStringLiteral("\\") + DateSeparator();
    return QStringLiteral("00") + s + QStringLiteral("00") + s + QStringLiteral("00") +
           (FCentury ? QStringLiteral("00") : QString()) + u';' + FBaseChar;
}

QString DateEditBase::Text() const {
    if (inputMask().isEmpty()) return text();
    QString shown = displayText();
    shown.replace(FBaseChar, u' ');
    return shown;
}

void DateEditBase::ApplyMask() {
    setInputMask(DateMask());
}

void DateEditBase::RemoveMask() {
    setInputMask(QString());
}

void DateEditBase::SetMaskedText(const QString& value) {
    if (inputMask().isEmpty()) ApplyMask();
    setText(value);
}

void DateEditBase::setBaseChar(QChar value) {
    if (value.isNull() || value == FBaseChar) return;
    FBaseChar = value;
    FormatChanged();
}

void DateEditBase::setCentury(bool value) {
    if (value == FCentury) return;
    FCentury = value;
    FormatChanged();
}

bool DateEditBase::EnabledBtn() const {
    return FButton && FButton->isEnabled();
}

void DateEditBase::setEnabledBtn(bool value) {
    FButton->setEnabled(value);
}

void DateEditBase::setGlyph(const QPixmap& value) {
    FGlyph = value.isNull() ? DefaultCalendarGlyph() : value;
    UpdateButtonIcon();
}

void DateEditBase::setHintBtn(const QString& value) {
    FHintBtn = value;
    FButton->setToolTip(value);
}

void DateEditBase::setShowButton(bool value) {
    FShowButton = value;
    PlaceButton();
    SetEditRect();
}

void DateEditBase::UpdateButtonIcon() {
    // A strip of square images: normal first, disabled second.
    int count = 1;
    const int w = FGlyph.width();
    const int h = FGlyph.height();
    if (h > 0 && w % h == 0 && w / h <= 4) count = w / h;
    const int imageWidth = w / count;
    QIcon icon;
    icon.addPixmap(FGlyph.copy(0, 0, imageWidth, h), QIcon::Normal);
    if (count >= 2) icon.addPixmap(FGlyph.copy(imageWidth, 0, imageWidth, h), QIcon::Disabled);
    FButton->setIcon(icon);
    FButton->setIconSize(QSize(imageWidth, h));
}

void DateEditBase::PlaceButton() {
    if (!FShowButton) {
        FWinBack->setGeometry(0, 0, 0, 0);
        FButton->setGeometry(0, 0, 0, 0);
        return;
    }
    const int frame = hasFrame() ? style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this) : 0;
    const int clientWidth = width() - 2 * frame;
    const int clientHeight = height() - 2 * frame;
    FWinBack->setGeometry(frame + clientWidth - clientHeight - 1, frame, clientHeight + 1, clientHeight);
    FButton->setGeometry(1, 0, clientHeight, clientHeight);
    FWinBack->show();
    FButton->show();
}

void DateEditBase::SetEditRect() {
    // Typed text never runs under the button.
    setTextMargins(0, 0, FShowButton ? FButton->width() + 2 : 0, 0);
}

void DateEditBase::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    PlaceButton();
    SetEditRect();
}

void DateEditBase::BtnClick() {
    if (OnBtnClick)
        OnBtnClick(this);
    else
        ShowCalendar();
}

void DateEditBase::Change() {
    if (!FSettingMask && OnChange) OnChange(this);
}

void DateEditBase::PrepareCalendar(TEvCalendarForm* form, const QDate& date) {
    FCalendar = form;
    form->PrepareFor(this, date);
}

void DateEditBase::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // While its calendar is open, Esc is meant for the calendar: it closes
    // the calendar alone and goes no further (a form must not take it as
    // its own cancel).
    if (key == Qt::Key_Escape && FCalendar && FCalendar->isVisible() && FCalendar->OwnerEdt() == this) {
        event->accept();
        FCalendar->close();
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
        EnterOrEscape(event);
        return;
    }
    const QString typed = event->text();
    if ((typed == QStringLiteral("c") || typed == QStringLiteral("C")) && EnabledBtn()) {
        event->accept();
        BtnClick();
        return;
    }
    if (typed == QStringLiteral(".")) {
        // The keypad's point types the separator.
        QKeyEvent separator(event->type(), event->key(), event->modifiers(), QString(DateSeparator()),
                            event->isAutoRepeat(), ushort(event->count()));
        QLineEdit::keyPressEvent(&separator);
        AfterKeyPress(&separator);
        event->setAccepted(separator.isAccepted());
        return;
    }
    QLineEdit::keyPressEvent(event);
    AfterKeyPress(event);
}

void DateEditBase::focusInEvent(QFocusEvent* event) {
    if (!IsWindowFocusChange(event)) FSelectOnClick = event->reason() == Qt::MouseFocusReason;
    QLineEdit::focusInEvent(event);
}

void DateEditBase::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    if (FSelectOnClick) selectAll();
    FSelectOnClick = false;
}

void DateEditBase::focusOutEvent(QFocusEvent* event) {
    if (IsWindowFocusChange(event)) {
        QLineEdit::focusOutEvent(event);
        return;
    }
    const DateEntryRules rules = Rules();
    const QString normalized = NormalizeDateText(Text(), rules);
    const bool empty = IsEmptyDateText(normalized);
    if (empty || IsValidDateText(normalized, rules.today)) {
        if (!empty) SetMaskedText(CompleteDateText(normalized, rules));
    } else if (FAssumeDefault) {
        SetMaskedText(CompleteDateText(normalized, rules));
    } else {
        DateError();
        return;
    }
    if (!FinishExit(event)) return;
    if (OnExit) OnExit(this);
}

void DateEditBase::DateError() {
    if (OnDateError)
        OnDateError(this);
    else
        marovia::ui::MessageService::beep();
    selectAll();
    setFocus(Qt::OtherFocusReason);
}

QPoint DateEditBase::CalendarOrigin(const QSize& formSize) const {
    const QScreen* shown = screen();
    const QRect desktop = shown ? shown->availableGeometry() : QRect(0, 0, 1 << 15, 1 << 15);
    return CalendarPosition(mapToGlobal(QPoint(0, 0)), size(), formSize, desktop);
}

void DateEditBase::paintEvent(QPaintEvent* event) {
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    // Unfocused, the edit shows its date or nothing, never the mask's blanks.
    QPainter p(this);
    QStyleOptionFrame option;
    initStyleOption(&option);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &p, this);
    QRect area = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    area = area.marginsRemoved(textMargins()).adjusted(2, 0, -2, 0);
    p.setFont(font());
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    const Qt::Alignment horizontal = QStyle::visualAlignment(layoutDirection(), alignment()) & Qt::AlignHorizontal_Mask;
    p.drawText(area, int(horizontal | Qt::AlignVCenter), UnfocusedText());
}
