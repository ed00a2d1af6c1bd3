#include "reports/Tabela_1.h"

#include "app/BaseDados.h"
#include "platform/db/Query.h"
#include "platform/ui/SlotGuard.h"
#include "reports/BudgetYear.h"
#include "reports/uTabelasRegionais.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using marovia::db::Query;
using marovia::report::Band;
using marovia::report::Element;
using marovia::report::ElementKind;
using marovia::report::RowSet;
using P = PecasRegionais;

namespace {

// The suppliers of the year's commitments up to the month's end: a payable
// carried over from an earlier year, or its cancellation, names no supplier
// of this year's.
const char* const kTabela = R"(SELECT
DISTINCT
B.NOME,
B.ENDER, B.COMPL, B.CEPCI, B.UF, B.CEP,
B.INSMF,
A.LICIT, A.PROCLIC AS NUMLIC
    FROM DESPES A
    LEFT JOIN DESFOR B ON B.CODIF = A.CODIF
    WHERE A.DATAE <= :data
    AND A.ELEMENTO LIKE '3%'
    AND )" COMMITMENT_OF_THE_YEAR("A") R"(
ORDER BY B.NOME)";

QString texto(const QVariant& v) {
    return v.isNull() ? QString() : v.toString().trimmed();
}

}  // namespace

TTabela_I::TTabela_I(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Tabela_I"));
    setWindowTitle(QStringLiteral("Tabela I"));
    P::MontaDialogo(*this, QStringLiteral("Informações Gerais"),
                    QStringLiteral("Nesse relatório, tambem inclui aquelas empresas que participaram nos \n"
                                   "processos licitatórios, ainda que não tenham ganho qualquer item\n\n"
                                   "Caso não haja processo licitatório será preenchido como \"não há\""),
                    BitBtn1, BitBtn2);
    marovia::ui::connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    qrTabela = new Query(dm->Conexao, QStringLiteral("qrTabela"), this);
    montaRelatorio();
}

QString TTabela_I::Endereco(const QString& ender, const QString& compl_, const QString& cepci, const QString& uf,
                            const QString& cep) {
    QString r = ender;
    if (!compl_.isEmpty()) r += QStringLiteral(" - ") + compl_;
    if (!cepci.isEmpty()) r += QStringLiteral(" - ") + cepci;
    if (!uf.isEmpty()) r += u'/' + uf;
    if (!cep.isEmpty()) r += QStringLiteral(" - ") + cep;
    return r;
}

QString TTabela_I::Licitacao(const QString& licit, const QString& numlic) {
    if (licit == QLatin1String("DISPENSA")) return QStringLiteral("não há");
    return licit + u' ' + numlic;
}

void TTabela_I::BitBtn1Click() {
    const int ano = P::Cliente(QStringLiteral("mexer")).toInt();
    const QDate dia = P::UltimoDia(Tag, ano);
    P::Aguarde aguarde({BitBtn1, BitBtn2});
    const RowSet lidas = P::Consulta(*qrTabela, QString::fromLatin1(kTabela),
                                     P::Parametros{{QStringLiteral("data"), dia}} + BudgetYear(ano).parameters());
    linhas = RowSet({{QStringLiteral("NOME")},
                     {QStringLiteral("INSMF")},
                     {QStringLiteral("cpEndereco")},
                     {QStringLiteral("cpLicitacao")}});
    for (int r = 0; r < lidas.rowCount(); ++r) {
        const auto v = [&](const char* c) { return texto(lidas.value(r, QString::fromLatin1(c))); };
        linhas.addRow({v("NOME"), v("INSMF"), Endereco(v("ENDER"), v("COMPL"), v("CEPCI"), v("UF"), v("CEP")),
                       Licitacao(v("LICIT"), v("NUMLIC"))});
    }
    P::Imprime(relatorio, linhas, Tag, ano, QStringLiteral("MAROVIA_Tabela_I.RTM"), aguarde);
}

void TTabela_I::montaRelatorio() {
    auto& page = relatorio.layout().page;
    page.paper = marovia::report::PaperSize::Letter;
    page.orientation = marovia::report::Orientation::Landscape;
    const double topo = P::MontaCabecalho(relatorio, {}, QStringLiteral("TABELA 1 - INFORMAÇÕES GERAIS"));
    const double w = P::Largura(relatorio);
    const double xs[] = {0, 80, 180, 222};
    const double ls[] = {79, 99, 41, w - 222};
    Band& ph = relatorio.layout().pageHeader;
    const char* cabecalhos[] = {"Razão Social", "Endereço Completo", "CNPJ / CGC / CPF",
                                "Nº do Processo\nLicitatório de Origem"};
    for (int i = 0; i < 4; ++i) {
        Element e = P::Rotulo({}, QString::fromUtf8(cabecalhos[i]), xs[i], topo + 1, ls[i], 10, true);
        e.kind = ElementKind::Memo;
        relatorio.add(ph, e);
    }
    relatorio.add(ph, P::Linha(0, topo + 11.5, w));
    ph.height = topo + 12;
    Band& d = relatorio.layout().detail;
    d.height = 5;
    // A long name, address or procurement goes on in its own column.
    for (int i = 0; i < 4; ++i) {
        const char* campos[] = {"NOME", "cpEndereco", "INSMF", "cpLicitacao"};
        Element e = P::Campo(QString::fromLatin1(campos[i]), xs[i], 0, ls[i]);
        if (i != 2) {
            e.kind = ElementKind::Memo;
            e.stretch = true;
        }
        relatorio.add(d, e);
    }
}
