#pragma once

// The course the carried-over payables and reversal generators share: one
// statement on the export module's command-text dataset, one record per row,
// and the few field readings their layouts repeat.

#include "platform/db/Decimal.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

class TdmGeraArquivoTxt;

namespace marovia::dataset {
class ClientDataSet;
}

namespace restos_estornos {

// STATUS_TXT "1", the file recreated empty, `sql` opened on the module's
// cdsAux; no row leaves the empty file and status "3"; otherwise
// ARQUIVOEXPORTAR is set and `registro` gives the fields of each row's record
// (between the framing zeros), in the statement's order. `aposAbrir` runs
// right after the statement opened, before the first record.
void GeraArquivo(TdmGeraArquivoTxt& m, const QString& assunto, const QString& sql,
                 const std::function<QStringList(marovia::dataset::ClientDataSet&)>& registro,
                 const std::function<void(marovia::dataset::ClientDataSet&)>& aposAbrir = {});

// FILTRO_EMPRESA with the table name replaced by the statement's alias.
QString Filtro(const TdmGeraArquivoTxt& m, const QString& alias);

// The year of a date as four digits; the empty date is day zero, in 1899.
QString Ano(const QDate& data);

// An amount as the court reads it: two decimals, zero-filled to 16, without
// sign (Valor) or with a leading minus kept (ValorComSinal).
QString Valor(const marovia::db::Decimal& valor);
QString ValorComSinal(const marovia::db::Decimal& valor);

// A field's text as the platform reads it ("" for null).
QString Texto(marovia::dataset::ClientDataSet& ds, const QString& campo);

}  // namespace restos_estornos
