#pragma once

// What the expense execution and extra-budget generators share: the course
// every court file follows and the amount field.

#include "platform/dataset/ClientDataSet.h"
#include "platform/db/Decimal.h"
#include "sagres/CourtFileWriter.h"
#include "sagres/funcoes_tce.h"
#include "sagres/uDm_GeraArquivoTxt.h"

#include <QDate>

#include <functional>

namespace geradores_despesa {

// An amount field: sixteen characters, zeros on the left, two decimals, and
// the sign only when `comSinal`.
inline QString Valor16(const marovia::db::Decimal& valor, bool comSinal = false) {
    const QString texto = funcoes_tce::ValorFixo(2, valor);
    return funcoes_tce::CampoTexto(
        16, comSinal ? funcoes_tce::CampoNumericoSinal(texto, 16) : funcoes_tce::CampoNumerico(texto, 16));
}

// A date column: a null date is the empty date (30 December 1899).
inline QDate Data(const marovia::dataset::Field& campo) {
    const QDate d = campo.asDate();
    return d.isValid() ? d : QDate(1899, 12, 30);
}

inline QString Texto(const marovia::dataset::ClientDataSet& ds, const QString& campo) {
    return ds.fieldByName(campo).asString();
}

// One court file: STATUS_TXT "1"; the file recreated; the statement opened on
// the module's command dataset; no row leaves the empty file and "3";
// otherwise ARQUIVOEXPORTAR, `antes` once, and one record per row from
// `registro`. The file takes its name only when every record is written.
inline void EscreveArquivo(TdmGeraArquivoTxt& m, const QString& assunto, const QString& sql,
                           const std::function<QStringList(marovia::dataset::ClientDataSet&)>& registro,
                           const std::function<void()>& antes = {}) {
    m.STATUS_TXT = QStringLiteral("1");
    CourtFileWriter arquivo(CourtFileWriter::path(m.CaminhoTXT, assunto));
    marovia::dataset::ClientDataSet& ds = *m.cdsAux;
    ds.close();
    ds.setCommandText(sql);
    ds.open();
    if (ds.eof()) {
        m.STATUS_TXT = QStringLiteral("3");
    } else {
        m.ARQUIVOEXPORTAR = true;
        if (antes) antes();
        for (ds.first(); !ds.eof(); ds.next()) arquivo.writeRecord(registro(ds));
    }
    ds.close();
    arquivo.commit();
}

// FILTRO_EMPRESA for the alias that stands for the entity's table.
inline QString FiltroEmpresa(const TdmGeraArquivoTxt& m, const QString& alias) {
    return QString(m.FILTRO_EMPRESA).replace(QStringLiteral("TABEMPRESA"), alias);
}

}  // namespace geradores_despesa
