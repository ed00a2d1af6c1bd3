#include "reports/uDm_Anexo_Oficio.h"

#include "platform/Error.h"
#include "platform/report/Format.h"

#include <QRegularExpression>

using marovia::report::Band;
using marovia::report::Element;
using marovia::report::ElementKind;

Tdm_Anexo_Oficio::Tdm_Anexo_Oficio(QObject* owner) : TdmRelatorio(owner) {
    setObjectName(QStringLiteral("dm_Anexo_Oficio"));
    montaRelatorio();
    relatorio.onStart([this] { relatorioBeforePrint(); });
    ConectaSessao();
}

QDate Tdm_Anexo_Oficio::DataOficio(const QString& texto) {
    static const QRegularExpression forma(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4})\\s*$"));
    const QRegularExpressionMatch m = forma.match(texto);
    if (!m.hasMatch()) return {};
    return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
}

void Tdm_Anexo_Oficio::imprime() {
    if (tag < 1 || tag > 12)
        throw marovia::Error(QStringLiteral("É Necessário Escolher o Mês de Referência para Esse Relatório!"));
    const QDate data = DataOficio(MaskEdit1);
    if (!data.isValid()) throw marovia::Error(QStringLiteral("Data do ofício inválida: ") + MaskEdit1);
    AbreCliente();
    DefineTexto(relatorio, QStringLiteral("Nome"), Cliente(QStringLiteral("clnt1")));
    DefineTexto(relatorio, QStringLiteral("MesRef"), NomeMes(tag) + u'/' + Cliente(QStringLiteral("mexer")));
    DefineTexto(relatorio, QStringLiteral("nome2"), Cliente(QStringLiteral("pren")));
    DefineTexto(relatorio, QStringLiteral("cargo2"), Cliente(QStringLiteral("pre")));
    DefineTexto(relatorio, QStringLiteral("Tit2"), QStringLiteral("Ofício GP Nº ") + oficio);
    // The long date in Portuguese whatever the machine's language.
    DefineTexto(relatorio, QStringLiteral("ppLabel5"),
                Cliente(QStringLiteral("cid")) + QStringLiteral(", ") +
                    marovia::report::formatDate(data, QStringLiteral("dddddd")));
    DefineTexto(relatorio, QStringLiteral("ppMemo3"), Memo1);
    DefineTexto(relatorio, QStringLiteral("ppMemo2"),
                QStringLiteral("          Em atenção a resolução TC nº 04/93, estamos encaminhando os Relatórios da "
                               "Gestão Orçamentária e Financeira referentes ao mês de ") +
                    cbMesRef.mid(5, 15) + QStringLiteral(" do ano em curso."));
    FechaCliente();
    AplicaLayout(relatorio);
    relatorio.print();
}

void Tdm_Anexo_Oficio::relatorioBeforePrint() {
    // On letterhead paper the emblem, court and entity header stay off.
    if (Band* regiao = relatorio.layout().findBand(QStringLiteral("ppRegion1"))) regiao->visible = !CheckBox1;
}

void Tdm_Anexo_Oficio::montaRelatorio() {
    auto& page = relatorio.layout().page;
    page.paper = marovia::report::PaperSize::Letter;
    page.orientation = marovia::report::Orientation::Portrait;
    MontaCabecalho(relatorio, QStringLiteral("ANEXO TC-18"), QString());
    relatorio.layout().pageHeader.name = QStringLiteral("ppRegion1");
    const double w = Largura(relatorio);

    auto memo = [&](const QString& nome, const QString& texto, double y, double altura, bool negrito = false) {
        Element e = Rotulo(nome, texto, 10, y, w - 20, altura, negrito);
        e.kind = ElementKind::Memo;
        e.stretch = true;
        e.font.pointSize = 12;
        e.alignment = Qt::AlignJustify | Qt::AlignTop;
        return e;
    };
    Band& d = relatorio.layout().detail;
    Element local = Rotulo(QStringLiteral("ppLabel5"), {}, 10, 5, w - 20, 7, false, Qt::AlignRight);
    local.font.pointSize = 12;
    relatorio.add(d, local);
    Element numero = Rotulo(QStringLiteral("Tit2"), QStringLiteral("OFÍCIO No."), 10, 20, 120, 7, true);
    numero.font.pointSize = 12;
    numero.font.underline = true;
    relatorio.add(d, numero);
    relatorio.add(d, memo(QStringLiteral("ppMemo3"), {}, 35, 25));
    Element assunto = Rotulo({}, QStringLiteral("ASSUNTO: Encaminha Relatórios,"), 10, 65, 120, 7, true);
    assunto.font.pointSize = 12;
    relatorio.add(d, assunto);
    relatorio.add(d, memo(QStringLiteral("ppMemo4"), QStringLiteral("          Senhor Inspetor"), 80, 7));
    relatorio.add(d, memo(QStringLiteral("ppMemo2"), {}, 92, 20));
    relatorio.add(d, memo(QStringLiteral("ppMemo1"),
                          QStringLiteral("          Sem mais para o momento, aproveito a oportunidade para renovar "
                                         "votos de estima e elevada admiração, colocando-nos a disposição para "
                                         "quaisquer esclarecimentos que se façam necessários."),
                          117, 20));
    d.height = 140;

    Band& s = relatorio.layout().summary;
    Element at = Rotulo({}, QStringLiteral("Atenciosamente,"), 0, 5, w, 7, false, Qt::AlignHCenter);
    at.font.pointSize = 12;
    relatorio.add(s, at);
    relatorio.add(
        s, Rotulo({}, QStringLiteral("__________________________________"), 0, 30, w, 5, false, Qt::AlignHCenter));
    relatorio.add(s, Rotulo(QStringLiteral("nome2"), {}, 0, 35, w, 5, true, Qt::AlignHCenter));
    relatorio.add(s, Rotulo(QStringLiteral("cargo2"), {}, 0, 40, w, 5, false, Qt::AlignHCenter));
    s.height = 46;
}
