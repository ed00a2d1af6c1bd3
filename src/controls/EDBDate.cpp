#include "controls/EDBDate.h"

#include "platform/Error.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/FieldDataLink.h"
#include "platform/ui/SlotGuard.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>

using marovia::dataset::ClientDataSet;
using marovia::dataset::FieldDataLink;

TEvDBDateEdit::TEvDBDateEdit(QWidget* parent) : DateEditBase(parent) {
    FDataLink = new FieldDataLink(this);
    marovia::ui::connectGuarded(FDataLink, &FieldDataLink::dataChanged, this, [this] { DataChange(); });
    marovia::ui::connectGuarded(FDataLink, &FieldDataLink::stateChanged, this, [this] { EditingChange(); });
    // Not guarded: a text that is no date refuses the post (Abort), so the
    // exception must reach the dataset that is posting.
    connect(FDataLink, &FieldDataLink::updateData, this, [this] { UpdateData(); });
    DataChange();
    EditingChange();
}

ClientDataSet* TEvDBDateEdit::DataSource() const {
    return FDataLink->dataSet();
}

void TEvDBDateEdit::setDataSource(ClientDataSet* dataSet) {
    FDataLink->setDataSet(dataSet);
}

QString TEvDBDateEdit::DataField() const {
    return FDataLink->fieldName();
}

void TEvDBDateEdit::setDataField(const QString& name) {
    FDataLink->setFieldName(name);
    EditingChange();
}

marovia::dataset::Field* TEvDBDateEdit::Field() const {
    return FDataLink->field();
}

void TEvDBDateEdit::setAutoEdit(bool value) {
    FAutoEdit = value;
}

void TEvDBDateEdit::setReadOnly(bool value) {
    FReadOnly = value;
    EditingChange();
}

bool TEvDBDateEdit::Editing() const {
    return FDataLink->editing() && !FReadOnly;
}

bool TEvDBDateEdit::CanModify() const {
    return !FReadOnly && FDataLink->canModify();
}

bool TEvDBDateEdit::EditCanModify() {
    if (!CanModify()) return false;
    // A browsing dataset goes into edit mode only when it may do so by itself.
    if (!FDataLink->editing() && !FAutoEdit) return false;
    return FDataLink->edit();
}

double TEvDBDateEdit::DateValue() const {
    const DateEntryRules rules = Rules();
    return TextToDate(NormalizeDateText(Text(), rules), rules.today);
}

void TEvDBDateEdit::DataChange() {
    const bool wasSetting = FSettingText;
    FSettingText = true;
    const marovia::dataset::Field* field = Field();
    if (field && FDataLink->active()) {
        const QString shown =
            FDataLink->text().isEmpty() ? QString() : FormatDate(DateToDays(field->asDate()), Rules());
        // The same date shown again (the dataset going into edit mode under
        // the first key) keeps the cursor and selection the key works on.
        const QString before = displayText();
        const int start = selectionStart();
        const int length = selectionLength();
        const int cursor = cursorPosition();
        ApplyMask();
        setText(shown);
        if (displayText() == before) {
            if (length > 0)
                setSelection(start, length);
            else
                setCursorPosition(cursor);
        }
    } else {
        RemoveMask();
        clear();
    }
    FSettingText = wasSetting;
    // Without a field the calendar has nowhere to write.
    setEnabledBtn(field != nullptr);
    if (hasFocus() && !Editing()) selectAll();
    update();
}

void TEvDBDateEdit::EditingChange() {
    // The edit is locked whenever the field cannot take what is typed now;
    // typing itself asks the link for edit mode first (keyPressEvent).
    QLineEdit::setReadOnly(!(Editing() && CanModify()));
}

void TEvDBDateEdit::UpdateData() {
    const DateEntryRules rules = Rules();
    const QString normalized = NormalizeDateText(Text(), rules);
    if (IsEmptyDateText(normalized)) {
        FDataLink->setValue(QVariant());
        return;
    }
    if (IsValidDateText(normalized, rules.today) || AssumeDefault()) {
        // The date goes in as a value, with the year the entry window chose:
        // a two-digit text read back would lose that century.
        DateEntryRules fourDigits = rules;
        fourDigits.century = true;
        const double date = TextToDate(CompleteDateText(normalized, fourDigits), rules.today);
        FDataLink->setValue(DaysToDate(date));
        return;
    }
    DateError();
    throw marovia::Abort();
}

void TEvDBDateEdit::Reset() {
    FDataLink->reset();
    selectAll();
}

void TEvDBDateEdit::SetFocused(bool value) {
    if (FFocused == value) return;
    FFocused = value;
    update();
    FDataLink->reset();
}

void TEvDBDateEdit::Change() {
    if (!FSettingText) FDataLink->setModified(true);
    DateEditBase::Change();
}

bool TEvDBDateEdit::ModifiesText(const QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete) return true;
    if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut)) return true;
    if (key == Qt::Key_Insert && event->modifiers().testFlag(Qt::ShiftModifier)) return true;
    const QString typed = event->text();
    if (typed.size() != 1) return false;
    const QChar c = typed.front();
    return (c >= u'0' && c <= u'9') || c == DateSeparator() || c == u'.';
}

void TEvDBDateEdit::keyPressEvent(QKeyEvent* event) {
    // The dataset goes into edit mode before the key changes the text; when
    // it cannot, the edit stays locked and the key changes nothing.
    if (ModifiesText(event)) EditCanModify();
    DateEditBase::keyPressEvent(event);
}

void TEvDBDateEdit::EnterOrEscape(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) Reset();
    // The form sees both keys too (its default and cancel buttons).
    event->ignore();
}

void TEvDBDateEdit::focusInEvent(QFocusEvent* event) {
    // Coming back from another window (the calendar) the entry goes on.
    if (IsWindowFocusChange(event) && FFocused) {
        DateEditBase::focusInEvent(event);
        return;
    }
    SetFocused(true);
    DateEditBase::focusInEvent(event);
    selectAll();
}

bool TEvDBDateEdit::FinishExit(QFocusEvent* event) {
    try {
        if (FDataLink->modified()) UpdateData();
    } catch (...) {
        // The dataset refused: the user stays on the date and the handler
        // of the application reports why.
        selectAll();
        setFocus(Qt::OtherFocusReason);
        throw;
    }
    SetFocused(false);
    QLineEdit::focusOutEvent(event);
    return true;
}

QString TEvDBDateEdit::UnfocusedText() const {
    return DateValue() == EmptyDate ? QString() : displayText();
}

void TEvDBDateEdit::ShowCalendar() {
    if (!Field()) return;
    if (!FAutoEdit && !FDataLink->editing()) return;
    TFrmDBDateEdCal* form = TFrmDBDateEdCal::Instance();
    const double date = DateValue();
    PrepareCalendar(form, date == EmptyDate ? QDate() : DaysToDate(date));
    // The data-aware calendar does not wait: the form goes on meanwhile.
    form->show();
    form->raise();
    form->activateWindow();
}

void TEvDBDateEdit::EnterDate(const QDate& date) {
    // A field that cannot be changed now does not take the day.
    if (!EditCanModify()) return;
    setFocus(Qt::OtherFocusReason);
    // The entry starts here even while the calendar still holds the window
    // activation, so that coming back does not show the field again.
    SetFocused(true);
    SetMaskedText(FormatDate(DateToDays(date), Rules()));
    selectAll();
}

TFrmDBDateEdCal* TFrmDBDateEdCal::Instance() {
    // Made on first use and kept for the rest of the run.
    static QPointer<TFrmDBDateEdCal> instance;
    if (!instance) instance = new TFrmDBDateEdCal;
    return instance;
}

void TFrmDBDateEdCal::HandBack() {
    if (auto* edit = qobject_cast<TEvDBDateEdit*>(OwnerEdt())) edit->EnterDate(ActiveDate());
}
