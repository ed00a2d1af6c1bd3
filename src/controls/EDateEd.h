#pragma once

#include "controls/DateEditBase.h"
#include "controls/ECalendar.h"

// Date edit that keeps the date itself. The report menus and forms set and
// read it through DateValue, DateText and DateEmpty.
class TEvDateEdit : public DateEditBase {
    Q_OBJECT
public:
    explicit TEvDateEdit(QWidget* parent = nullptr);

    // The stored day number; EmptyDate when there is none. Writing stores the
    // value unchanged (a time fraction stays) and shows it.
    double DateValue() const { return FDate; }
    void setDateValue(double value);
    // "dd/mm/yyyy", or "00/00/0000" for the empty date. Writing a text that
    // is not a valid date stores the empty date, without a message.
    QString DateText() const;
    void setDateText(const QString& value);
    bool DateEmpty() const { return FDate == EmptyDate; }

    // Opens the calendar below the edit and waits for it.
    void ShowCalendar() override;

protected:
    double CalendarDate() const override { return FDate; }
    QString UnfocusedText() const override;
    void FormatChanged() override;
    bool FinishExit(QFocusEvent* event) override;
    void Change() override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void UpdateText();
    void SetMask();
    double DateOfText(const QString& text) const;

    double FDate = EmptyDate;
    // The text is being rebuilt from FDate, which must not be read back.
    bool FUpdatingText = false;
};

// The calendar of the plain date edits: one for the application.
class TFrmDateEdCal : public TEvCalendarForm {
    Q_OBJECT
public:
    explicit TFrmDateEdCal(QWidget* parent = nullptr) : TEvCalendarForm(parent) {}

    static TFrmDateEdCal* Instance();

protected:
    void HandBack() override;
};
