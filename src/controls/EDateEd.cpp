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
    if (hasFocus()) selectAll();
    update();
}

// The date a text shows. A text that still shows the current date keeps it:
// with a two-digit year, reading it back would lose its century. A complete
// text is read with the four-digit year the entry rules chose for it.
double TEvDateEdit::DateOfText(const QString& text) const {
    const DateEntryRules rules = Rules();
    if (FDate != EmptyDate && text == FormatDate(FDate, rules)) return FDate;
    const QString normalized = NormalizeDateText(text, rules);
    if (IsEmptyDateText(normalized) || !IsValidDateText(normalized, rules.today))
        return TextToDate(normalized, rules.today);
    DateEntryRules fourDigits = rules;
    fourDigits.century = true;
    return TextToDate(CompleteDateText(normalized, fourDigits), rules.today);
}

void TEvDateEdit::SetMask() {
    const double remembered = DateOfText(Text());
    const bool wasSetting = FSettingMask;
    const bool wasUpdating = FUpdatingText;
    FSettingMask = true;
    // The date is the one remembered, not a reading of the texts in between.
    FUpdatingText = true;
    clear();
    ApplyMask();
    if (remembered != EmptyDate) setText(FormatDate(remembered, Rules()));
    FDate = remembered;
    FUpdatingText = wasUpdating;
    FSettingMask = wasSetting;
}

void TEvDateEdit::FormatChanged() {
    SetMask();
    UpdateText();
}

void TEvDateEdit::Change() {
    // Typing moves the date with the text: it reads empty while incomplete.
    if (!FUpdatingText) FDate = DateOfText(Text());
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
    if (!FFocused) SetMask();
    DateEditBase::focusInEvent(event);
    selectAll();
    FFocused = true;
    update();
    FSettingMask = false;
}

bool TEvDateEdit::FinishExit(QFocusEvent* event) {
    FFocused = false;
    FDate = DateOfText(Text());
    update();
    QLineEdit::focusOutEvent(event);
    return true;
}

QString TEvDateEdit::UnfocusedText() const {
    return FDate == EmptyDate ? QString() : displayText();
}

void TEvDateEdit::ShowCalendar() {
    TFrmDateEdCal* form = TFrmDateEdCal::Instance();
    PrepareCalendar(form, FDate == EmptyDate ? QDate() : DaysToDate(FDate));
    form->exec();
}

TFrmDateEdCal* TFrmDateEdCal::Instance() {
    // Made on first use and kept for the rest of the run.
    static QPointer<TFrmDateEdCal> instance;
    if (!instance) instance = new TFrmDateEdCal;
    return instance;
}

void TFrmDateEdCal::HandBack() {
    auto* edit = qobject_cast<TEvDateEdit*>(OwnerEdt());
    if (!edit) return;
    edit->setDateValue(DateToDays(ActiveDate()));
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
}
