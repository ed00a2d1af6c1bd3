#pragma once

#include "controls/DateEntry.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QToolButton>

#include <QPointer>

#include <functional>

class TEvCalendarForm;

// The calendar button of a date edit: a flat button that, when up, adds a
// raised double frame.
class TEvBtnDateEdit : public QToolButton {
    Q_OBJECT
public:
    explicit TEvBtnDateEdit(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
using TEvBtnDBDateEdit = TEvBtnDateEdit;

// What the two date edits share: the mask, the keys, the exit rules, the
// calendar button and the painting of an unfocused edit. The plain edit keeps
// the date itself, the data-aware one leaves it in its field; they tell the
// difference through the virtual hooks below.
//
// Qt's own date edit does not fit: it has no empty date and other entry rules.
class DateEditBase : public QLineEdit {
    Q_OBJECT
public:
    using NotifyEvent = std::function<void(QObject* sender)>;

    explicit DateEditBase(QWidget* parent = nullptr);

    bool AssumeDefault() const { return FAssumeDefault; }
    void setAssumeDefault(bool value) { FAssumeDefault = value; }
    bool AutoHideCalendar() const { return FAutoHideCalendar; }
    void setAutoHideCalendar(bool value) { FAutoHideCalendar = value; }
    QChar BaseChar() const { return FBaseChar; }
    void setBaseChar(QChar value);
    bool Century() const { return FCentury; }
    void setCentury(bool value);
    bool EnabledBtn() const;
    void setEnabledBtn(bool value);
    const QPixmap& Glyph() const { return FGlyph; }
    // A null pixmap brings back the built-in calendar picture.
    void setGlyph(const QPixmap& value);
    const QString& HintBtn() const { return FHintBtn; }
    void setHintBtn(const QString& value);
    int OverCentury() const { return FOverCentury; }
    void setOverCentury(int value) { FOverCentury = qBound(0, value, 99); }
    bool ShowButton() const { return FShowButton; }
    void setShowButton(bool value);

    NotifyEvent OnBtnClick;   // replaces the calendar when assigned
    NotifyEvent OnDateError;  // replaces the beep when an invalid date is refused
    NotifyEvent OnChange;
    NotifyEvent OnExit;

    // "dd/mm/yyyy" with the machine's separator ("dd/mm/yy" without century).
    QString DateFormat() const;
    // The edit mask: optional digits and the separators, blanks shown as BaseChar.
    QString DateMask() const;
    // The edit's text as the program reads it: the blanks of the mask as spaces.
    QString Text() const;

    virtual void ShowCalendar() = 0;
    TEvBtnDateEdit* Button() const { return FButton; }
    // Where the calendar of the given size opens: below the edit, or where
    // the desktop leaves room.
    QPoint CalendarOrigin(const QSize& formSize) const;

    // The rules with this edit's settings and the given today.
    DateEntryRules Rules(const QDate& today = QDate::currentDate()) const;

protected:
    // The date the calendar starts from; EmptyDate for none.
    virtual double CalendarDate() const = 0;
    // What the unfocused edit shows.
    virtual QString UnfocusedText() const = 0;
    // A Century or BaseChar change shows itself again.
    virtual void FormatChanged() = 0;
    // Runs after the entry rules accepted the text: true lets the exit go on.
    virtual bool FinishExit(QFocusEvent* event) = 0;
    // The key after the usual masked-edit handling (data-aware edit mode).
    virtual void AfterKeyPress(QKeyEvent* event) { Q_UNUSED(event); }
    // Enter and Esc: the plain edit hands them to its form untouched.
    virtual void EnterOrEscape(QKeyEvent* event) { event->ignore(); }
    virtual void Change();

    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    // Refuses the date: OnDateError or the beep, then text selected and focus kept.
    void DateError();
    void BtnClick();
    void ApplyMask();
    void RemoveMask();
    // Sets the text through the mask.
    void SetMaskedText(const QString& text);
    // Readies the calendar form for this edit at the date; the edit then
    // shows it, modally or not.
    void PrepareCalendar(TEvCalendarForm* form, const QDate& date);

    bool FFocused = false;
    bool FSettingMask = false;

private:
    void PlaceButton();
    void SetEditRect();
    void UpdateButtonIcon();

    bool FAssumeDefault = true;
    bool FAutoHideCalendar = true;
    QChar FBaseChar = u'_';
    TEvBtnDateEdit* FButton = nullptr;
    bool FCentury = true;
    QPixmap FGlyph;
    QString FHintBtn;
    bool FShowButton = false;
    QWidget* FWinBack = nullptr;
    int FOverCentury = 0;
    bool FSelectOnClick = false;
    // The calendar this edit opened last.
    QPointer<TEvCalendarForm> FCalendar;
};

// The built-in calendar picture: two 13 x 13 images, normal and disabled.
QPixmap DefaultCalendarGlyph();

// Reasons of a focus change that are not an exit: the window lost activation
// (another form, a menu, the calendar) and the focus will come back.
bool IsWindowFocusChange(const QFocusEvent* event);
