#pragma once

#include <QDate>
#include <QDialog>
#include <QPointer>

class DateEditBase;
class QLabel;
class QToolButton;
class QWidget;

// Placement and stepping rules of the drop-down calendar, kept apart from the
// form so that they can be checked without showing it.

// The first day of the 7 x 6 grid: the Sunday on or before the 1st of the month.
QDate CalendarGridStart(const QDate& active);
// The month (no modifier), the year (Shift) or ten years (Ctrl) moved by the
// increment; the day is cut to the length of the resulting month.
QDate StepCalendar(const QDate& active, int increment, Qt::KeyboardModifiers modifiers);
// Below the edit, left-aligned with it; flipped to its right edge or above it
// when the form would leave the desktop.
QPoint CalendarPosition(const QPoint& editOrigin, const QSize& editSize, const QSize& formSize, const QRect& desktop);

class TEvCalendarForm;

// The day grid: row 0 the day names, rows 1 to 6 the days; the form draws it
// and answers its clicks.
class TEvCalendarGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int ColWidth = 25;
    static constexpr int RowHeight = 15;

    explicit TEvCalendarGrid(TEvCalendarForm* form);

    int Col() const { return FCol; }
    int Row() const { return FRow; }
    // Moves the cursor and, like a click, tells the form.
    void MoveCursor(int col, int row);
    QRect CellRect(int col, int row) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    friend class TEvCalendarForm;
    TEvCalendarForm* FForm;
    int FCol = 0;
    int FRow = 1;
};

// The small borderless form that shows one month and hands the chosen day
// back to the date edit that opened it. Each edit twin has its own derived
// form, which differ only in how the day is handed back.
class TEvCalendarForm : public QDialog {
    Q_OBJECT
public:
    explicit TEvCalendarForm(QWidget* parent = nullptr);

    DateEditBase* OwnerEdt() const { return FOnwerEdt; }
    // The edit the form serves; the form closes when the edit's window hides.
    void setOwnerEdt(DateEditBase* edit);
    // Makes the form ready to open below the edit at the date (today for an
    // invalid one). The form becomes a window of the edit's own window, so
    // that a modal form holding the edit does not shut the calendar out.
    void PrepareFor(DateEditBase* edit, const QDate& date);
    QDate ActiveDate() const { return FActiveDate; }
    void setActiveDate(const QDate& date) { FActiveDate = date; }

    void FillGrid();
    QString Caption() const;
    QString CellText(int col, int row) const;
    QDate CellDate(int col, int row) const;
    TEvCalendarGrid* StrGrid() const { return FStrGrid; }

    // Handlers of the form's parts.
    void StrGridClick();
    void StrGridDblClick();
    void StrGridKeyPress(QKeyEvent* event);
    void UpDownMonthClick(int increment);
    void PanMonthMouseDown(const QPoint& globalPos);
    void PanMonthMouseMove(const QPoint& globalPos, Qt::MouseButtons buttons);
    void BtnCloseClick() { CloseToOwner(); }
    // Closes the form and gives the activation back to the edit's window.
    void CloseToOwner();
    QToolButton* UpDownPrior() const { return FUpDownPrior; }
    QToolButton* UpDownNext() const { return FUpDownNext; }
    QToolButton* BtnClose() const { return FBtnClose; }

    // The cell's colours as the grid draws them.
    QColor CellTextColor(int col, int row) const;
    QColor CellBackColor(int col, int row) const;

protected:
    // Gives the active date to the owner edit; the form closes afterwards.
    virtual void HandBack() = 0;

    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void FormActivate();
    void FormDeactivate();
    void paintHeader(bool active);

    QWidget* FPanBack = nullptr;
    QLabel* FPanMonth = nullptr;
    QToolButton* FUpDownPrior = nullptr;
    QToolButton* FUpDownNext = nullptr;
    QToolButton* FBtnClose = nullptr;
    TEvCalendarGrid* FStrGrid = nullptr;

    QDate FActiveDate;
    QDate FStart;
    bool FChangingCel = false;
    int FLastX = 0;
    int FLastY = 0;
    QPointer<DateEditBase> FOnwerEdt;
    QPointer<QWidget> FOwnerWindow;
    QString FDayNames[7];
};
