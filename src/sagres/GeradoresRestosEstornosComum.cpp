/*
 * Runs one export statement and writes each returned row as a record, alongside small helpers for
 * the company filter, the year and amounts. GeraArquivo sets the module's status flags and reuses
 * its shared auxiliary dataset.
 */
#include "sagres/GeradoresRestosEstornosComum.h"

#include "platform/dataset/ClientDataSet.h"
#include "sagres/CourtFileWriter.h"
#include "sagres/funcoes_tce.h"
#include "sagres/uDm_GeraArquivoTxt.h"

using marovia::dataset::ClientDataSet;

namespace restos_estornos {

void GeraArquivo(TdmGeraArquivoTxt& m, const QString& assunto, const QString& sql,
                 const std::function<QStringList(ClientDataSet&)>& registro,
                 const std::function<void(ClientDataSet&)>& aposAbrir) {
    m.STATUS_TXT = QStringLiteral("1");
    CourtFileWriter arquivo(CourtFileWriter::path(m.CaminhoTXT, assunto));
    ClientDataSet& ds = *m.cdsAux;
    // Closed first because cdsAux is the module's shared dataset and an earlier use may have left
    // it open.
    ds.close();
    ds.setCommandText(sql);
    ds.open();
    // Runs before the emptiness check, so the callback sees the freshly opened rows.
    if (aposAbrir) aposAbrir(ds);
    if (ds.isEmpty()) {
        m.STATUS_TXT = QStringLiteral("3");
    } else {
        m.ARQUIVOEXPORTAR = true;
        for (ds.first(); !ds.eof(); ds.next()) arquivo.writeRecord(registro(ds));
    }
    ds.close();
    // Reached on both branches, so an empty result still commits a file with no records.
    arquivo.commit();
}

QString Filtro(const TdmGeraArquivoTxt& m, const QString& alias) {
    // Works on a copy, so the module's filter stays unchanged; "TABEMPRESA.ID = 1" with alias "R"
    // gives "R.ID = 1".
    return QString(m.FILTRO_EMPRESA).replace(QStringLiteral("TABEMPRESA"), alias);
}

QString Ano(const QDate& data) {
    // Years below 1000 are zero-padded, so 987 becomes "0987".
    return data.isNull() ? QStringLiteral("1899") : QString::number(data.year()).rightJustified(4, u'0');
}

QString Valor(const marovia::db::Decimal& valor) {
    return funcoes_tce::CampoTexto(16, funcoes_tce::CampoNumerico(funcoes_tce::ValorFixo(2, valor), 16));
}

QString ValorComSinal(const marovia::db::Decimal& valor) {
    return funcoes_tce::CampoTexto(16, funcoes_tce::CampoNumericoSinal(funcoes_tce::ValorFixo(2, valor), 16));
}

QString Texto(ClientDataSet& ds, const QString& campo) {
    return ds.fieldByName(campo).asString();
}

}  // namespace restos_estornos
