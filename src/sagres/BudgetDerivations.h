#pragma once

#include "platform/db/Decimal.h"

#include <QString>
#include <QStringList>

namespace marovia::dataset {
class ClientDataSet;
}

// Derivations shared by the generators of the budget, planning, account,
// revenue and budget-update files: values the court reads in more than one
// file, kept in one place so the files cannot disagree.
namespace BudgetDerivations {

// A law or decree number: its digits padded to five, the exercise year
// appended, in nine characters (a longer number pushes the year out).
QString numberWithYear(const QString& numero, const QString& Mexer);

// The element of an allocation as the court expects it. A blank element or
// "00" is "99"; any other is written as read, and `conhecido` tells whether
// the court's element table holds it.
QString expenseElement(marovia::dataset::ClientDataSet& cdsElemXML, const QString& ELEMENTO, bool* conhecido);

// The kind of a budget update from the line's initial allocation, the kind
// of change (IE) and the amount. Empty when no rule applies.
QString updateKind(const marovia::db::Decimal& DOTAC, const QString& IE, const marovia::db::Decimal& VALOR);

// Level ("1" to "7") and superior account of a court account code of
// digits; both empty when the code's zeros fit no level.
struct AccountLevel {
    QString nivel;
    QString superior;
};
AccountLevel accountLevel(const QString& conta);

// The court revenue codes whose detail the court does not take: such a code
// is sent as its first nine characters followed by ".0".
const QStringList& summarizedRevenueCodes();

}  // namespace BudgetDerivations
