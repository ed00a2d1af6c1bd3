/*
 * Implements the course that generators share. writeCourtFile creates the CourtFileWriter before
 * it opens the statement on cdsAux, writes one record per row, and commits. It sets STATUS_TXT and
 * ARQUIVOEXPORTAR on the module as it goes. The other helpers turn statement values into amounts,
 * dates and years, and build SQL fragments.
 */
#include "sagres/GeneratorSupport.h"

#include "app/BaseDados.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/Field.h"
#include "platform/db/Query.h"
#include "sagres/CourtFileWriter.h"
#include "sagres/funcoes_tce.h"
#include "sagres/uDm_GeraArquivoTxt.h"

using marovia::dataset::ClientDataSet;

namespace generators {

void openOn(ClientDataSet& ds, const QString& sql, const QueryParams& parametros) {
    // Closing first makes open() run the new text and parameters instead of keeping an earlier
    // result set.
    ds.close();
    ds.setCommandText(sql);
    for (const auto& [nome, valor] : parametros) ds.setParam(nome, valor);
    ds.open();
}

QVariant singleValue(marovia::db::Query& q, const QString& sql, const QString& campo, const QueryParams& params) {
    q.close();
    q.setSql(sql);
    for (const auto& [nome, valor] : params) q.setParam(nome, valor);
    q.open();
    // Read before close(); a statement with no rows gives an invalid QVariant.
    const QVariant v = q.eof() ? QVariant() : q.value(campo);
    q.close();
    return v;
}

marovia::db::Decimal amountOf(const QVariant& v) {
    using marovia::db::Decimal;
    // Null becomes Decimal(0, 2). A Decimal is kept as it is, a double is rounded to two decimals,
    // and any other type is parsed from its text.
    if (!v.isValid() || v.isNull()) return Decimal(0, 2);
    if (v.userType() == qMetaTypeId<Decimal>()) return v.value<Decimal>();
    if (v.userType() == QMetaType::Double) return Decimal::fromDouble(v.toDouble(), 2);
    return Decimal::fromString(v.toString());
}

void writeCourtFile(TdmGeraArquivoTxt& m, const QString& assunto, const QString& sql, const RecordFields& registro,
                    const FileOptions& opcoes) {
    m.STATUS_TXT = QStringLiteral("1");
    // Created before the statement opens, so the old file is gone even if openOn or registro
    // throws. The uncommitted writer then discards its partial file, and STATUS_TXT stays "1".
    CourtFileWriter arquivo(CourtFileWriter::path(m.CaminhoTXT, assunto));
    ClientDataSet& ds = *m.cdsAux;
    openOn(ds, sql, opcoes.params);
    if (opcoes.afterOpen) opcoes.afterOpen(ds);
    // Checked after afterOpen, so that step runs for an empty result too.
    if (ds.isEmpty()) {
        if (opcoes.whenEmpty)
            opcoes.whenEmpty();
        else
            m.STATUS_TXT = QStringLiteral("3");
    } else {
        m.ARQUIVOEXPORTAR = true;
        for (ds.first(); !ds.eof(); ds.next()) arquivo.writeRecord(registro(ds), opcoes.recordEnd);
    }
    ds.close();
    // Also reached with no rows, which commits the empty file.
    arquivo.commit();
}

void writeEmptyFile(TdmGeraArquivoTxt& m, const QString& assunto, const QString& status) {
    m.STATUS_TXT = QStringLiteral("1");
    CourtFileWriter arquivo(CourtFileWriter::path(m.CaminhoTXT, assunto));
    if (!status.isEmpty()) m.STATUS_TXT = status;
    arquivo.commit();
}

QString entityFilter(const TdmGeraArquivoTxt& m, const QString& alias) {
    // Replaces on a copy, so the module's filter keeps its placeholder for the next file.
    return QString(m.FILTRO_EMPRESA).replace(QStringLiteral("TABEMPRESA"), alias);
}

QString paymentSettlement(const QString& numsub, const QString& zero) {
    // For numsub "B.NUMSUB" this gives "CASE WHEN B.DTLIQ IS NOT NULL THEN 0 ELSE B.NUMSUB END".
    return QStringLiteral("CASE WHEN B.DTLIQ IS NOT NULL THEN ") + zero + QStringLiteral(" ELSE ") + numsub +
           QStringLiteral(" END");
}

QString amountField(const marovia::db::Decimal& valor, bool comSinal) {
    const QString texto = funcoes_tce::ValorFixo(2, valor);
    return funcoes_tce::CampoTexto(
        16, comSinal ? funcoes_tce::CampoNumericoSinal(texto, 16) : funcoes_tce::CampoNumerico(texto, 16));
}

QDate dateField(const marovia::dataset::Field& campo) {
    const QDate d = campo.asDate();
    return d.isValid() ? d : QDate(1899, 12, 30);
}

QString yearText(const QDate& data) {
    // A null date gives "1899"; years below 1000 are padded, so 999 becomes "0999".
    return data.isNull() ? QStringLiteral("1899") : QString::number(data.year()).rightJustified(4, u'0');
}

QString fieldText(const ClientDataSet& ds, const QString& campo) {
    return ds.fieldByName(campo).asString();
}

int ExerciseYear::operator()() {
    // Reads qrCliente only once per ExerciseYear object. Later calls parse the stored ANO again,
    // and text that is not a number gives 0.
    if (!lido_) {
        ClientDataSet& cliente = *dm->qrCliente;
        cliente.close();
        cliente.open();
        m_.ANO = cliente.fieldByName(QStringLiteral("mexer")).asString();
        cliente.close();
        lido_ = true;
    }
    return m_.ANO.trimmed().toInt();
}

}  // namespace generators
