#include "controls/TaxNumberCheck.h"

#include "platform/ui/MessageService.h"

#include <QEvent>
#include <QFocusEvent>

#include <vector>

TEvTaxNumberCheck::TEvTaxNumberCheck(int digitCount, QObject* owner) : QObject(owner), FDigitCount(digitCount) {}

bool TEvTaxNumberCheck::IsValid(const QString& text) const {
    std::vector<int> digits;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9') {
            digits.push_back(u - u'0');
            continue;
        }
        if (u != u' ' && u != u'-' && u != u'.' && u != u'/' && u != u'_') return false;
    }
    // An empty or wholly blank masked field passes: the required-field checks
    // are the forms' business, not the validator's.
    if (digits.empty()) return true;
    if (int(digits.size()) != FDigitCount) return false;
    bool allEqual = true;
    for (int d : digits) allEqual = allEqual && d == digits.front();
    if (allEqual) return false;
    return CheckDigitsMatch(digits.data());
}

void TEvTaxNumberCheck::setNumber(const QString& text) {
    if (text == FNumber) return;
    FNumber = text;
    FValid = IsValid(FNumber);
}

void TEvTaxNumberCheck::setValid(bool) {
    FValid = IsValid(FNumber);
}

void TEvTaxNumberCheck::setAssociate(QLineEdit* edit) {
    if (edit == FAssociate) return;
    if (FAssociate) FAssociate->removeEventFilter(this);
    FAssociate = edit;
    // The filter runs before the edit's own focus-out handling (and so before
    // editingFinished and any exit handler behind it), which is what lets an
    // invalid number hold the exit back. QPointer forgets a destroyed edit.
    if (FAssociate) FAssociate->installEventFilter(this);
}

bool TEvTaxNumberCheck::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && watched == FAssociate) {
        // Only leaving the edit inside its window is an exit; a window that
        // loses activation (a menu, another form) keeps the edit focused.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) return AssociateExit(FAssociate);
    }
    return QObject::eventFilter(watched, event);
}

bool TEvTaxNumberCheck::AssociateExit(QLineEdit* edit) {
    if (IsValid(edit->text())) return false;
    if (OnError)
        OnError(edit);
    else
        marovia::ui::MessageService::beep();
    edit->selectAll();
    edit->setFocus(Qt::OtherFocusReason);
    return true;
}
