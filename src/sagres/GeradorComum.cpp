/*
 * Shared helpers for the text-file generators. EscreveArquivo opens the query on the module's
 * auxiliary dataset through Abre, writes one record per row built by `registro`, and commits the
 * file even when there are no rows. ArquivoVazio writes a file with no records. The remaining
 * functions format values: the entity filter, 16-character amounts, fallback dates and years, and
 * the cached exercise year.
 */
#include "sagres/GeradorComum.h"

#include "app/BaseDados.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/Field.h"
#include "sagres/CourtFileWriter.h"
#include "sagres/funcoes_tce.h"
#include "sagres/uDm_GeraArquivoTxt.h"

using marovia::dataset::ClientDataSet;

namespace geradores {

void Abre(ClientDataSet& ds, const QString& sql, const Parametros& parametros) {
    ds.close();
    ds.setCommandText(sql);
    for (const auto& [nome, valor] : parametros) ds.setParam(nome, valor);
    ds.open();
}

void EscreveArquivo(TdmGeraArquivoTxt& m, const QString& assunto, const QString& sql, const Registro& registro,
                    const Opcoes& opcoes) {
    // STATUS_TXT starts as "1" and becomes "3" only when there are no rows and no `semLinhas`
    // callback; a given callback takes over that case.
    m.STATUS_TXT = QStringLiteral("1");
    CourtFileWriter arquivo(CourtFileWriter::path(m.CaminhoTXT, assunto));
    ClientDataSet& ds = *m.cdsAux;
    Abre(ds, sql, opcoes.parametros);
    if (opcoes.aposAbrir) opcoes.aposAbrir(ds);
    if (ds.isEmpty()) {
        if (opcoes.semLinhas)
            opcoes.semLinhas();
        else
            m.STATUS_TXT = QStringLiteral("3");
    } else {
        m.ARQUIVOEXPORTAR = true;
        for (ds.first(); !ds.eof(); ds.next()) arquivo.writeRecord(registro(ds), opcoes.fim);
    }
    ds.close();
    // Both branches reach this commit, so an empty query still produces an existing, empty file.
    arquivo.commit();
}

void ArquivoVazio(TdmGeraArquivoTxt& m, const QString& assunto, const QString& status) {
    m.STATUS_TXT = QStringLiteral("1");
    CourtFileWriter arquivo(CourtFileWriter::path(m.CaminhoTXT, assunto));
    if (!status.isEmpty()) m.STATUS_TXT = status;
    arquivo.commit();
}

QString FiltroEmpresa(const TdmGeraArquivoTxt& m, const QString& alias) {
    // Works on a copy, so FILTRO_EMPRESA keeps every TABEMPRESA for later callers.
    return QString(m.FILTRO_EMPRESA).replace(QStringLiteral("TABEMPRESA"), alias);
}

QString Valor16(const marovia::db::Decimal& valor, bool comSinal) {
    const QString texto = funcoes_tce::ValorFixo(2, valor);
    return funcoes_tce::CampoTexto(
        16, comSinal ? funcoes_tce::CampoNumericoSinal(texto, 16) : funcoes_tce::CampoNumerico(texto, 16));
}

QDate Data(const marovia::dataset::Field& campo) {
    const QDate d = campo.asDate();
    // An invalid date becomes 30/12/1899, so a blank field still yields a date.
    return d.isValid() ? d : QDate(1899, 12, 30);
}

QString Ano(const QDate& data) {
    return data.isNull() ? QStringLiteral("1899") : QString::number(data.year()).rightJustified(4, u'0');
}

QString Texto(const ClientDataSet& ds, const QString& campo) {
    return ds.fieldByName(campo).asString();
}

int Exercicio::operator()() {
    // The year is read from qrCliente only once per object; later calls just convert ANO, and
    // non-numeric text gives 0.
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

}  // namespace geradores
