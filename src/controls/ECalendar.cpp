#include "controls/ECalendar.h"

#include "controls/DateEditBase.h"
#include "controls/DateEntry.h"
#include "platform/ui/SlotGuard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

namespace {

const QColor kFormColor(0x00, 0x00, 0x40);          // $00400000
const QColor kActiveHeaderColor(0x2B, 0x44, 0x53);  // $0053442B

// Stand-ins for the system colours the calendar is drawn in.
QColor activeCaption() {
    return QApplication::palette().color(QPalette::Active, QPalette::Highlight);
}
QColor captionText() {
    return QApplication::palette().color(QPalette::Active, QPalette::HighlightedText);
}
QColor inactiveCaption() {
    return QApplication::palette().color(QPalette::Disabled, QPalette::Highlight);
}
QColor inactiveCaptionText() {
    return QApplication::palette().color(QPalette::Disabled, QPalette::HighlightedText);
}

// The buttons of the header (previous, next, close): their mark in the
// header's text colour on the header's own colour, so that they read on the
// dark header whatever the platform draws for a tool button.
class HeaderButton : public QToolButton {
public:
    enum class Mark { Prior, Next, Close };
    HeaderButton(Mark mark, QWidget* header) : QToolButton(header), FMark(mark) {
        if (mark == Mark::Prior) setArrowType(Qt::LeftArrow);
        if (mark == Mark::Next) setArrowType(Qt::RightArrow);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QPalette& header = parentWidget()->palette();
        const QColor ink = header.color(QPalette::WindowText);
        p.fillRect(rect(), header.color(QPalette::Window));
        if (underMouse() || isDown()) {
            p.setPen(ink);
            p.drawRect(rect().adjusted(0, 0, -1, -1));
        }
        const QPointF c = QRectF(rect()).center() + (isDown() ? QPointF(1, 1) : QPointF(0, 0));
        const double half = qMin(width(), height()) / 4.0 + 0.5;
        p.setRenderHint(QPainter::Antialiasing);
        if (FMark == Mark::Close) {
            p.setPen(QPen(ink, 1.6));
            p.drawLine(QPointF(c.x() - half, c.y() - half), QPointF(c.x() + half, c.y() + half));
            p.drawLine(QPointF(c.x() - half, c.y() + half), QPointF(c.x() + half, c.y() - half));
            return;
        }
        const double sign = FMark == Mark::Prior ? -1 : 1;
        const QPointF points[] = {{c.x() + sign * half, c.y()},
                                  {c.x() - sign * half, c.y() - half - 1},
                                  {c.x() - sign * half, c.y() + half + 1}};
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawPolygon(points, 3);
    }

private:
    Mark FMark;
};

}  // namespace

QDate CalendarGridStart(const QDate& active) {
    const QDate first(active.year(), active.month(), 1);
    // Qt counts Monday as 1 and Sunday as 7; the grid starts on Sunday.
    return first.addDays(-(first.dayOfWeek() % 7));
}

QDate StepCalendar(const QDate& active, int increment, Qt::KeyboardModifiers modifiers) {
    int year = active.year();
    int month = active.month();
    if (modifiers & Qt::ShiftModifier) {
        year += increment;
    } else if (modifiers & Qt::ControlModifier) {
        year += 10 * increment;
    } else {
        month += increment;
        if (month > 12) {
            month = 1;
            ++year;
        } else if (month < 1) {
            month = 12;
            --year;
        }
    }
    return QDate(year, month, qMin(active.day(), DaysInMonth(month, year)));
}

QPoint CalendarPosition(const QPoint& editOrigin, const QSize& editSize, const QSize& formSize, const QRect& desktop) {
    const int x = editOrigin.x();
    const int y = editOrigin.y();
    const int left = desktop.right() + 1 < x + 179 ? x + editSize.width() - formSize.width() - 2 : x - 2;
    const int top = desktop.bottom() + 1 < y + 131 ? y - formSize.height() - 2 : y + editSize.height() - 3;
    return {left, top};
}

// ---- grid ----

TEvCalendarGrid::TEvCalendarGrid(TEvCalendarForm* form) : QWidget(form), FForm(form) {
    setFocusPolicy(Qt::StrongFocus);
}

QRect TEvCalendarGrid::CellRect(int col, int row) const {
    return {col * ColWidth, row * RowHeight, ColWidth, RowHeight};
}

void TEvCalendarGrid::MoveCursor(int col, int row) {
    FCol = qBound(0, col, 6);
    FRow = qBound(1, row, 6);
    update();
    FForm->StrGridClick();
}

void TEvCalendarGrid::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    for (int row = 0; row < 7; ++row) {
        for (int col = 0; col < 7; ++col) {
            const QRect cell = CellRect(col, row);
            painter.fillRect(cell, FForm->CellBackColor(col, row));
            painter.setPen(FForm->CellTextColor(col, row));
            painter.drawText(cell, Qt::AlignCenter, FForm->CellText(col, row));
        }
    }
    // The one grid line: under the row of day names.
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, RowHeight - 1, 7 * ColWidth - 1, RowHeight - 1);
}

void TEvCalendarGrid::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Left:
            MoveCursor(FCol - 1, FRow);
            return;
        case Qt::Key_Right:
            MoveCursor(FCol + 1, FRow);
            return;
        case Qt::Key_Up:
            MoveCursor(FCol, FRow - 1);
            return;
        case Qt::Key_Down:
            MoveCursor(FCol, FRow + 1);
            return;
        case Qt::Key_Tab:
            if (FCol < 6)
                MoveCursor(FCol + 1, FRow);
            else if (FRow < 6)
                MoveCursor(0, FRow + 1);
            return;
        case Qt::Key_Backtab:
            if (FCol > 0)
                MoveCursor(FCol - 1, FRow);
            else if (FRow > 1)
                MoveCursor(6, FRow - 1);
            return;
        default:
            FForm->StrGridKeyPress(event);
    }
}

void TEvCalendarGrid::mousePressEvent(QMouseEvent* event) {
    FForm->PanMonthMouseDown(event->globalPosition().toPoint());
    if (event->button() != Qt::LeftButton) return;
    const int col = int(event->position().x()) / ColWidth;
    const int row = int(event->position().y()) / RowHeight;
    if (row >= 1 && row <= 6 && col >= 0 && col <= 6) MoveCursor(col, row);
}

void TEvCalendarGrid::mouseMoveEvent(QMouseEvent* event) {
    FForm->PanMonthMouseMove(event->globalPosition().toPoint(), event->buttons());
}

void TEvCalendarGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) FForm->StrGridDblClick();
}

bool TEvCalendarGrid::focusNextPrevChild(bool) {
    return false;  // Tab moves between cells
}

// ---- form ----

TEvCalendarForm::TEvCalendarForm(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setFixedSize(179, 131);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    QPalette back = palette();
    back.setColor(QPalette::Window, kFormColor);
    setPalette(back);
    setAutoFillBackground(true);

    FPanBack = new QWidget(this);
    FPanBack->setGeometry(0, 0, 179, 131);

    FPanMonth = new QLabel(QStringLiteral("Janeiro/2000"), FPanBack);
    FPanMonth->setGeometry(1, 1, 177, 16);
    FPanMonth->setContentsMargins(3, 0, 3, 0);
    FPanMonth->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    FPanMonth->setAutoFillBackground(true);
    FPanMonth->installEventFilter(this);

    FUpDownPrior = new HeaderButton(HeaderButton::Mark::Prior, FPanMonth);
    FUpDownPrior->setGeometry(126, 1, 15, 13);
    FUpDownNext = new HeaderButton(HeaderButton::Mark::Next, FPanMonth);
    FUpDownNext->setGeometry(141, 1, 15, 13);
    marovia::ui::connectGuarded(FUpDownPrior, &QToolButton::clicked, this, [this] { UpDownMonthClick(-1); });
    marovia::ui::connectGuarded(FUpDownNext, &QToolButton::clicked, this, [this] { UpDownMonthClick(1); });

    FBtnClose = new HeaderButton(HeaderButton::Mark::Close, FPanMonth);
    FBtnClose->setGeometry(158, 1, 15, 13);
    marovia::ui::connectGuarded(FBtnClose, &QToolButton::clicked, this, [this] { BtnCloseClick(); });

    FStrGrid = new TEvCalendarGrid(this);
    FStrGrid->setParent(FPanBack);
    FStrGrid->setGeometry(2, 18, 175, 111);
    FStrGrid->setAutoFillBackground(false);
    setFocusProxy(FStrGrid);

    FormCreate();
    paintHeader(false);
}

void TEvCalendarForm::setOwnerEdt(DateEditBase* edit) {
    FOnwerEdt = edit;
    QWidget* window = edit ? edit->window() : nullptr;
    if (FOwnerWindow == window) return;
    if (FOwnerWindow) FOwnerWindow->removeEventFilter(this);
    FOwnerWindow = window;
    if (FOwnerWindow) FOwnerWindow->installEventFilter(this);
}

void TEvCalendarForm::PrepareFor(DateEditBase* edit, const QDate& date) {
    QWidget* window = edit->window();
    // Reparenting hides a window: only a form that is not showing moves.
    if (window != this && parentWidget() != window && !isVisible()) setParent(window, windowFlags());
    setOwnerEdt(edit);
    move(edit->CalendarOrigin(size()));
    setActiveDate(date.isValid() ? date : QDate::currentDate());
    FillGrid();
}

void TEvCalendarForm::FormCreate() {
    FChangingCel = false;
    const QLocale locale;
    for (int i = 0; i < 7; ++i) FDayNames[i] = locale.dayName(i == 0 ? 7 : i, QLocale::ShortFormat);
}

void TEvCalendarForm::paintHeader(bool active) {
    QPalette pal = FPanMonth->palette();
    pal.setColor(QPalette::Window, active ? kActiveHeaderColor : inactiveCaption());
    pal.setColor(QPalette::WindowText, active ? QColor(Qt::white) : inactiveCaptionText());
    FPanMonth->setPalette(pal);
}

void TEvCalendarForm::FormActivate() {
    paintHeader(true);
}

void TEvCalendarForm::FormDeactivate() {
    paintHeader(false);
    if (FOnwerEdt && FOnwerEdt->AutoHideCalendar()) close();
}

void TEvCalendarForm::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() != QEvent::ActivationChange) return;
    if (isActiveWindow())
        FormActivate();
    else if (isVisible())
        FormDeactivate();
}

void TEvCalendarForm::CloseToOwner() {
    close();
    // Closed from within, the calendar hands the keyboard back to the
    // window of its edit, whatever the window manager would choose.
    QWidget* owner = FOnwerEdt ? FOnwerEdt->window() : nullptr;
    if (owner && owner != this && owner->isVisible()) owner->activateWindow();
}

void TEvCalendarForm::FillGrid() {
    FStart = CalendarGridStart(FActiveDate);
    QString caption = QLocale().toString(FActiveDate, QStringLiteral("MMMM/yyyy"));
    if (!caption.isEmpty() && caption.at(0) >= u'a' && caption.at(0) <= u'z') caption[0] = caption.at(0).toUpper();
    FPanMonth->setText(caption);
    FChangingCel = true;
    const qint64 offset = FStart.daysTo(FActiveDate);
    FStrGrid->MoveCursor(int(offset % 7), int(offset / 7) + 1);
    FChangingCel = false;
}

QString TEvCalendarForm::Caption() const {
    return FPanMonth->text();
}

QString TEvCalendarForm::CellText(int col, int row) const {
    if (row == 0) return FDayNames[col];
    if (!FStart.isValid()) return {};
    return QString::number(CellDate(col, row).day());
}

QDate TEvCalendarForm::CellDate(int col, int row) const {
    if (row < 1 || !FStart.isValid()) return {};
    return FStart.addDays((row - 1) * 7 + col);
}

QColor TEvCalendarForm::CellTextColor(int col, int row) const {
    if (row == 0) return activeCaption();
    if (col == FStrGrid->Col() && row == FStrGrid->Row()) return captionText();
    if (CellDate(col, row).month() != FActiveDate.month())
        return QApplication::palette().color(QPalette::Disabled, QPalette::Text);
    return QApplication::palette().color(QPalette::Active, QPalette::Text);
}

QColor TEvCalendarForm::CellBackColor(int col, int row) const {
    if (row == 0) return QApplication::palette().color(QPalette::Button);
    if (col == FStrGrid->Col() && row == FStrGrid->Row()) return activeCaption();
    return QApplication::palette().color(QPalette::Base);
}

void TEvCalendarForm::StrGridClick() {
    if (FChangingCel) return;
    const QDate previous = FActiveDate;
    FActiveDate = CellDate(FStrGrid->Col(), FStrGrid->Row());
    if (FActiveDate.month() != previous.month() || FActiveDate.year() != previous.year())
        FillGrid();
    else
        FStrGrid->update();
}

void TEvCalendarForm::StrGridDblClick() {
    HandBack();
    CloseToOwner();
}

void TEvCalendarForm::StrGridKeyPress(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape)
        CloseToOwner();
    else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        StrGridDblClick();
}

void TEvCalendarForm::UpDownMonthClick(int increment) {
    FActiveDate = StepCalendar(FActiveDate, increment, QApplication::keyboardModifiers());
    FillGrid();
}

void TEvCalendarForm::PanMonthMouseDown(const QPoint& globalPos) {
    FLastX = globalPos.x();
    FLastY = globalPos.y();
}

void TEvCalendarForm::PanMonthMouseMove(const QPoint& globalPos, Qt::MouseButtons buttons) {
    if (!(buttons & Qt::LeftButton)) return;
    move(x() + globalPos.x() - FLastX, y() + globalPos.y() - FLastY);
    FLastX = globalPos.x();
    FLastY = globalPos.y();
}

bool TEvCalendarForm::eventFilter(QObject* watched, QEvent* event) {
    // The calendar goes away with the window of its edit.
    if (watched == FOwnerWindow && event->type() == QEvent::Hide && isVisible()) close();
    if (watched == FPanMonth) {
        if (event->type() == QEvent::MouseButtonPress)
            PanMonthMouseDown(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        else if (event->type() == QEvent::MouseMove) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            PanMonthMouseMove(mouse->globalPosition().toPoint(), mouse->buttons());
        }
    }
    return QDialog::eventFilter(watched, event);
}
