#include "reports/Tabela_2.h"

#include "app/BaseDados.h"
#include "platform/db/Query.h"
#include "platform/ui/SlotGuard.h"
#include "reports/uTabelasRegionais.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

using marovia::db::Query;
using marovia::report::Band;
using marovia::report::Element;
using marovia::report::ElementKind;
using marovia::report::RowSet;
using P = PecasRegionais;

namespace {

// A side without a value counts as zero.
const char* const kTabela = R"(SELECT A.CODIF, DESFOR.NOME,
(COALESCE(SUM(A.VADEM), 0) - COALESCE(SUM(A.VALIQ), 0)) EMPENHADO,
(COALESCE(SUM(A.VALIQ), 0) - COALESCE(SUM(A.VAPAG), 0)) LIQUIDADO,
COALESCE(SUM(A.VAPAG), 0) PAGO
FROM CALCULA_SITUACAO(:DATA) A
LEFT JOIN DESFOR ON DESFOR.CODIF = A.CODIF
WHERE
A.ELEMENTO LIKE '3%'
GROUP BY A.CODIF, DESFOR.NOME
ORDER BY DESFOR.NOME)";

// Every supplier's commitment numbers in one statement.
const char* const kEmpenhos = R"(SELECT DISTINCT A.CODIF, A.NEMPG
    FROM DESPES A
    WHERE A.DATAE <= :DATA
      AND A.ELEMENTO LIKE '3%')";

}  // namespace

TTabela_II::TTabela_II(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Tabela_II"));
    setWindowTitle(QStringLiteral("Tabela II"));
    P::MontaDialogo(*this, QStringLiteral("Relatório de Empenhos"),
                    QStringLiteral("Valor Total Empenhado: o empenhado ainda não liquidado.\n"
                                   "Valor Total Liquidado: o liquidado ainda não pago.\n"
                                   "Valor Total Pago: o pago."),
                    BitBtn1, BitBtn2);
    marovia::ui::connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    qrTabela = new Query(dm->Conexao, QStringLiteral("qrTabela"), this);
    cdsEmpenhos = new Query(dm->Conexao, QStringLiteral("cdsEmpenhos"), this);
    montaRelatorio();
}

QString TTabela_II::LISTA(QStringList numeros) {
    static const QRegularExpression digitos(QStringLiteral("^\\d+$"));
    for (QString& n : numeros) n = n.trimmed();
    std::stable_sort(numeros.begin(), numeros.end(), [](const QString& a, const QString& b) {
        const bool na = digitos.match(a).hasMatch();
        const bool nb = digitos.match(b).hasMatch();
        if (na != nb) return na;
        if (!na) return a < b;
        // By value without converting: fewer significant digits first.
        QString x = a, y = b;
        while (x.size() > 1 && x.startsWith(u'0')) x.remove(0, 1);
        while (y.size() > 1 && y.startsWith(u'0')) y.remove(0, 1);
        if (x.size() != y.size()) return x.size() < y.size();
        return x < y;
    });
    return numeros.join(QStringLiteral(", "));
}

void TTabela_II::BitBtn1Click() {
    const int ano = P::Cliente(QStringLiteral("mexer")).toInt();
    const QDate dia = P::UltimoDia(Tag, ano);
    P::Aguarde aguarde({BitBtn1, BitBtn2});
    const P::Parametros data{{QStringLiteral("DATA"), dia}};
    std::map<qlonglong, QStringList> empenhos;
    const RowSet numeros = P::Consulta(*cdsEmpenhos, QString::fromLatin1(kEmpenhos), data);
    for (int r = 0; r < numeros.rowCount(); ++r)
        empenhos[numeros.value(r, 0).toLongLong()] << numeros.value(r, 1).toString();
    const RowSet fornecedores = P::Consulta(*qrTabela, QString::fromLatin1(kTabela), data);
    linhas = RowSet({{QStringLiteral("CODIF")},
                     {QStringLiteral("NOME")},
                     {QStringLiteral("EMPENHADO")},
                     {QStringLiteral("LIQUIDADO")},
                     {QStringLiteral("PAGO")},
                     {QStringLiteral("LISTA")}});
    for (int r = 0; r < fornecedores.rowCount(); ++r) {
        const QVariant codif = fornecedores.value(r, 0);
        const auto it = codif.isNull() ? empenhos.end() : empenhos.find(codif.toLongLong());
        linhas.addRow({codif, fornecedores.value(r, 1), fornecedores.value(r, 2), fornecedores.value(r, 3),
                       fornecedores.value(r, 4), it == empenhos.end() ? QString() : LISTA(it->second)});
    }
    P::Imprime(relatorio, linhas, Tag, ano, QStringLiteral("MAROVIA_Tabela_II.RTM"), aguarde);
}

void TTabela_II::montaRelatorio() {
    auto& page = relatorio.layout().page;
    page.paper = marovia::report::PaperSize::Letter;
    page.orientation = marovia::report::Orientation::Portrait;
    const double topo = P::MontaCabecalho(relatorio, {}, QStringLiteral("TABELA 2 - RELATÓRIO DE EMPENHOS"));
    const double w = P::Largura(relatorio);
    const double xs[] = {0, 60, 128, 152, 176};
    const double ls[] = {59, 67, 23, 23, w - 176};
    Band& ph = relatorio.layout().pageHeader;
    const char* cabecalhos[] = {"Razão Social", "Listagem com o Número dos \nEmpenhos", "Valor Total\nEmpenhado",
                                "Valor Total\nLiquidado", "Valor Total\nPago"};
    for (int i = 0; i < 5; ++i) {
        Element e = P::Rotulo({}, QString::fromUtf8(cabecalhos[i]), xs[i], topo + 1, ls[i], 10, true,
                              i > 1 ? Qt::AlignRight : Qt::AlignLeft);
        e.kind = ElementKind::Memo;
        relatorio.add(ph, e);
    }
    relatorio.add(ph, P::Linha(0, topo + 11.5, w));
    ph.height = topo + 12;
    Band& d = relatorio.layout().detail;
    d.height = 5;
    relatorio.add(d, P::Campo(QStringLiteral("NOME"), xs[0], 0, ls[0]));
    // The whole list: the memo stretches.
    Element lista = P::Campo(QStringLiteral("LISTA"), xs[1], 0, ls[1]);
    lista.kind = ElementKind::Memo;
    lista.stretch = true;
    relatorio.add(d, lista);
    const char* valores[] = {"EMPENHADO", "LIQUIDADO", "PAGO"};
    for (int i = 0; i < 3; ++i)
        relatorio.add(d, P::Campo(QString::fromLatin1(valores[i]), xs[2 + i], 0, ls[2 + i],
                                  QStringLiteral("#,0.00;-#,0.00"), Qt::AlignRight));
}
