#include "controls/EDateEd.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPointer>

TEvDateEdit::TEvDateEdit(QWidget* parent) : DateEditBase(parent) {}

void TEvDateEdit::setDateValue(double value) {
    FDate = value;
    UpdateText();
}

QString TEvDateEdit::DateText() const {
    return FormatDate(FDate, Rules());
}

void TEvDateEdit::setDateText(const QString& value) {
    const DateEntryRules rules = Rules();
    FDate = TextToDate(NormalizeDateText(value, rules), rules.today);
    UpdateText();
}

void TEvDateEdit::UpdateText() {
    FUpdatingText = true;
    if (FDate == EmptyDate) {
        RemoveMask();
        clear();
    } else if (FFocused) {
        SetMaskedText(FormatDate(FDate, Rules()));
    } else {
        setText(FormatDate(FDate, Rules()));
    }
    FUpdatingText = false;
    if (hasFocus())
        selectAll();
    update();
}

void TEvDateEdit::SetMask() {
    const double remembered = TextToDate(NormalizeDateText(Text(), Rules()), QDate::currentDate());
    const bool wasSetting = FSettingMask;
    FSettingMask = true;
    clear();
    ApplyMask();
    if (remembered != EmptyDate)
        setText(FormatDate(remembered, Rules()));
    FSettingMask = wasSetting;
}

void TEvDateEdit::FormatChanged() {
    SetMask();
    UpdateText();
}

void TEvDateEdit::Change() {
    // Typing moves the date with the text: it reads empty while incomplete.
    if (!FUpdatingText) {
        const DateEntryRules rules = Rules();
        FDate = TextToDate(NormalizeDateText(Text(), rules), rules.today);
    }
    DateEditBase::Change();
}

void TEvDateEdit::focusInEvent(QFocusEvent* event) {
    // A window that gets activated again gives the focus back to an edit
    // still in entry; the first edit of a window shown is entered anew.
    if (IsWindowFocusChange(event) && FFocused) {
        DateEditBase::focusInEvent(event);
        return;
    }
    FSettingMask = true;
    if (!FFocused)
        SetMask();
    DateEditBase::focusInEvent(event);
    selectAll();
    FFocused = true;
    update();
    FSettingMask = false;
}

bool TEvDateEdit::FinishExit(QFocusEvent* event) {
    FFocused = false;
    FDate = TextToDate(Text(), QDate::currentDate());
    update();
    QLineEdit::focusOutEvent(event);
    return true;
}

QString TEvDateEdit::UnfocusedText() const {
    return FDate == EmptyDate ? QString() : displayText();
}

void TEvDateEdit::ShowCalendar() {
    TFrmDateEdCal* form = TFrmDateEdCal::Instance();
    form->move(CalendarOrigin(form->size()));
    form->setOwnerEdt(this);
    form->setActiveDate(FDate == EmptyDate ? QDate::currentDate() : DaysToDate(FDate));
    form->FillGrid();
    form->exec();
}

TFrmDateEdCal* TFrmDateEdCal::Instance() {
    // Made on first use and kept for the rest of the run.
    static QPointer<TFrmDateEdCal> instance;
    if (!instance)
        instance = new TFrmDateEdCal;
    return instance;
}

void TFrmDateEdCal::HandBack() {
    auto* edit = qobject_cast<TEvDateEdit*>(OwnerEdt());
    if (!edit)
        return;
    edit->setDateValue(DateToDays(ActiveDate()));
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
}
