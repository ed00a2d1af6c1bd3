#pragma once

// What every court-file generator shares: the course a file follows from the
// statement to the committed file, and the field readings the layouts repeat.
// Kept in one place so two files cannot drift apart in how they mark an
// empty month or write an amount.

#include "platform/db/Decimal.h"
#include "sagres/CourtFileWriter.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class TdmGeraArquivoTxt;

namespace marovia::dataset {
class ClientDataSet;
class Field;
}  // namespace marovia::dataset

namespace marovia::db {
class Query;
}

namespace generators {

// Named parameters of a statement, bound in order.
using QueryParams = QList<QPair<QString, QVariant>>;

// The fields of one row's record, between the framing zeros.
using RecordFields = std::function<QStringList(marovia::dataset::ClientDataSet&)>;

// What a file does with the opened statement before its first record.
using AfterOpen = std::function<void(marovia::dataset::ClientDataSet&)>;

// Opens `sql` on `ds` afresh, with its parameters bound.
void openOn(marovia::dataset::ClientDataSet& ds, const QString& sql, const QueryParams& parametros = {});

// The field `campo` of the first row of a single-row statement run on `q`
// with its parameters bound; invalid when no row comes back.
QVariant singleValue(marovia::db::Query& q, const QString& sql, const QString& campo, const QueryParams& params = {});

// A statement value as an amount: null is zero with two decimals.
marovia::db::Decimal amountOf(const QVariant& value);

// What sets a file apart from the plain course: the statement's parameters,
// a step right after the statement opened (with or without rows, before the
// first record), what a statement without rows means when it is more than a
// file without data, and the record's end field when the layout gives its own.
struct FileOptions {
    QueryParams params;
    AfterOpen afterOpen;
    std::function<void()> whenEmpty;  // in place of status "3"
    QString recordEnd = CourtFileWriter::zeros;
};

// One court file: STATUS_TXT "1"; the file recreated; `sql` opened on the
// module's cdsAux; no row leaves the empty file and status "3" (or what
// `whenEmpty` decides); otherwise
// ARQUIVOEXPORTAR is set and `registro` gives each row's record in the
// statement's order. The file takes its name only when every record is
// written.
void writeCourtFile(TdmGeraArquivoTxt& m, const QString& assunto, const QString& sql, const RecordFields& registro,
                    const FileOptions& opcoes = {});

// A file the run sends empty without reading anything (not this month, or
// switched off on the form): STATUS_TXT "1", then `status` when given.
void writeEmptyFile(TdmGeraArquivoTxt& m, const QString& assunto, const QString& status = {});

// FILTRO_EMPRESA with the entity table's name replaced by the statement's alias.
QString entityFilter(const TdmGeraArquivoTxt& m, const QString& alias);

// The settlement a payment row is of, as the settlements view gives it, so
// that a payment names a settlement the settlements file sent: the row's
// commitment (alias B) settled on itself, with a settlement date of its own,
// is settlement `zero` whichever sub-commitment the row names; any other is
// the sub-commitment the expression `numsub` names. `zero` is 0 written in
// the type of `numsub`.
QString paymentSettlement(const QString& numsub, const QString& zero = QStringLiteral("0"));

// An amount field: two decimals, sixteen characters, zeros on the left, and
// the sign only when `comSinal`.
QString amountField(const marovia::db::Decimal& valor, bool comSinal = false);

// A date column: a null date is the empty date (30 December 1899).
QDate dateField(const marovia::dataset::Field& campo);

// The year of a date as four digits; the empty date is day zero, in 1899.
QString yearText(const QDate& data);

// A field's text as the platform reads it ("" for null).
QString fieldText(const marovia::dataset::ClientDataSet& ds, const QString& campo);

// The exercise of the client record, read into the module's ANO the first
// time a file asks for it and not again while the file is written.
class ExerciseYear {
public:
    explicit ExerciseYear(TdmGeraArquivoTxt& m) : m_(m) {}
    int operator()();

private:
    TdmGeraArquivoTxt& m_;
    bool lido_ = false;
};

}  // namespace generators
