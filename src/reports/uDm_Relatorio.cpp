#include "reports/uDm_Relatorio.h"

#include "app/BaseDados.h"
#include "app/Caminhos.h"
#include "app/PrincipalPE.h"
#include "platform/Error.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/Field.h"
#include "platform/db/Decimal.h"
#include "platform/db/Query.h"
#include "platform/format/Format.h"
#include "platform/report/DataSetRows.h"

#include <QFileInfo>
#include <QRegularExpression>

using marovia::dataset::ClientDataSet;
using marovia::report::Band;
using marovia::report::Element;
using marovia::report::ElementKind;
using marovia::report::Report;
using marovia::report::RowSet;

namespace {

using B = BasePeriodo;
using A = Assinaturas;

const std::vector<MembroRelatorio> kMembros = {
    {"TdmAnexo_I", B::Periodo, A::TresPares, "MAROVIA_FrmAnexo_I.RTM"},
    {"TdmAnexo_II", B::Periodo, A::Nenhuma, "MAROVIA_FrmAnexo_II.RTM"},
    {"TdmAnexo_VIII", B::Periodo, A::TresPares, "MAROVIA_FrmAnexo_VIII.RTM"},
    {"TdmAnexo_III", B::Bimestre, A::TresPares, "MAROVIA_FrmAnexo_III.RTM"},
    {"TdmAnexo_IV", B::Periodo, A::TresPares, "MAROVIA_FrmAnexo_IV.RTM"},
    {"TdmAnexo_XVII", B::Periodo, A::DoisParesLocalData, "MAROVIA_FrmAnexo_XVII.RTM"},
    {"TdmAnexo_X", B::Mes, A::TresPares, "MAROVIA_FrmAnexo_X.RTM"},
    {"TdmAnexo_XVI", B::Mes, A::DoisParesLocalData, "MAROVIA_FrmAnexo_XVI.RTM"},
    {"TdmAnexo_XV", B::Mes, A::Proprias, "MAROVIA_FrmAnexo_XV.RTM", true},
    {"TdmFunPrev_I", B::Periodo, A::TresPares, "MAROVIA_FrmFunPrev_I.RTM"},
    {"TdmFunPrev_II", B::Periodo, A::TresPares, "MAROVIA_FrmFunPrev_II.RTM"},
    {"TdmAnexo_TC17", B::Mes, A::DoisParesLocalData, ""},
    {"TdmAnexo_V", B::Mes, A::TresPares, "MAROVIA_FrmAnexo_V.RTM"},
    {"TdmAnexo_VI", B::Mes, A::TresPares, "MAROVIA_FrmAnexo_VI.RTM"},
    {"TdmAnexo_IX", B::FimPeriodo, A::TresPares, "MAROVIA_FrmAnexo_IX.RTM"},
    {"TdmAnexo_XI", B::Mes, A::DoisParesLocalData, "MAROVIA_FrmAnexo_XI.RTM"},
    {"TdmAnexo_XIV", B::Mes, A::DoisParesLocalData, "MAROVIA_frmAnexo_XIV.RTM"},
    {"TdmAnexo_VII", B::Periodo, A::TresPares, "MAROVIA_FrmAnexo_VII.RTM"},
    {"TdmAnexo_XII", B::Periodo, A::DoisParesLocalData, "MAROVIA_FrmAnexo_XII.RTM"},
    {"TdmAnexo_XIII", B::Periodo, A::DoisParesLocalData, "MAROVIA_FrmAnexo_XIII.RTM"},
    {"TdmAnexo_TC5A", B::Mes, A::DoisParesLocalData, "MAROVIA_FrmAnexo_TC5A.RTM"},
    {"TdmAnexo_TC5B", B::Mes, A::DoisParesLocalData, "MAROVIA_FrmAnexo_TC5B.RTM"},
    {"TdmAnexo_TC5C", B::Mes, A::DoisParesLocalData, ""},
    {"TdmAnexo_TC5D", B::Mes, A::DoisParesLocalData, ""},
    // Its two reports carry the labels with a suffix of their own.
    {"TdmAnexo_TC6", B::Propria, A::Proprias, ""},
    {"TdmAnexo_XVIII", B::PeriodoDigitado, A::DoisParesLocalData, "MAROVIA_FrmAnexo_XVIII.RTM"},
    {"Tdm_Anexo_Oficio", B::Propria, A::Proprias, "MAROVIA_FrmAnexo_Oficio.RTM"},
    {"Tdm_Extrato", B::Propria, A::Nenhuma, ""},
};

Element elemento(ElementKind tipo, const QString& nome, double x, double y, double largura, double altura) {
    Element e;
    e.kind = tipo;
    e.name = nome;
    e.x = x;
    e.y = y;
    e.width = largura;
    e.height = altura;
    return e;
}

}  // namespace

const std::vector<MembroRelatorio>& MembrosRelatorio() {
    return kMembros;
}

const MembroRelatorio* MembroRelatorioDe(const QString& modulo) {
    for (const MembroRelatorio& m : kMembros)
        if (modulo == QLatin1String(m.modulo)) return &m;
    return nullptr;
}

TdmRelatorio::TdmRelatorio(QObject* owner) : TdmBase(owner) {}

MembroRelatorio TdmRelatorio::Membro() const {
    // The class name without a namespace, so a module declared in one still
    // finds its row.
    const QString classe = QString::fromLatin1(metaObject()->className()).section(QStringLiteral("::"), -1);
    if (const MembroRelatorio* m = MembroRelatorioDe(classe)) return *m;
    return {"", BasePeriodo::Periodo, Assinaturas::Nenhuma, ""};
}

QDate TdmRelatorio::LeData(const QString& texto) {
    const QString t = QString(texto).replace(u'.', u'/').trimmed();
    static const QRegularExpression forma(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{1,4})$"));
    const QRegularExpressionMatch m = forma.match(t);
    QDate data;
    if (m.hasMatch()) {
        int ano = m.captured(3).toInt();
        // Two-digit years as the short date format reads them.
        if (m.captured(3).size() <= 2) ano += ano < 50 ? 2000 : 1900;
        data = QDate(ano, m.captured(2).toInt(), m.captured(1).toInt());
    }
    if (!data.isValid()) throw marovia::ConvertError(QStringLiteral("'%1' is not a valid date").arg(t));
    return data;
}

QString TdmRelatorio::InicioMes(int mes, int ano) {
    return QStringLiteral("%1/%2/%3").arg(mes == 1 ? QStringLiteral("02") : QStringLiteral("01")).arg(mes).arg(ano);
}

QString TdmRelatorio::FimMes(int mes, int ano) {
    return QStringLiteral("%1/%2/%3").arg(UltimoDiaMes(quint16(mes), quint16(ano))).arg(mes).arg(ano);
}

QString TdmRelatorio::NomeMes(int mes) {
    if (mes < 1 || mes > 12) return {};
    if (!NomesMeses[mes].isEmpty()) return NomesMeses[mes];
    QString nome = marovia::format::formatDate(QDate(2000, mes, 1), QStringLiteral("mmmm"));
    if (!nome.isEmpty()) nome[0] = nome[0].toUpper();
    return nome;
}

QString TdmRelatorio::TextoPeriodo(const QString& inicio, const QString& fim) {
    return QString(inicio).replace(u'.', u'/') + QStringLiteral(" até ") + QString(fim).replace(u'.', u'/');
}

QString TdmRelatorio::FormataTotal(const QVariant& valor) {
    const QVariant numero = valor.isValid() && !valor.isNull() ? valor : QVariant::fromValue(marovia::db::Decimal());
    return marovia::format::formatNumber(numero, QStringLiteral(",0.00"));
}

QString TdmRelatorio::CaminhoLayout(const QString& arquivo) {
    return CaminhoSistema(QStringLiteral("RTM")) + arquivo;
}

RowSet TdmRelatorio::Linhas(const ClientDataSet& ds) {
    return marovia::report::rowsOf(ds);
}

RowSet TdmRelatorio::Linhas(marovia::db::Query& q) {
    std::vector<RowSet::Column> colunas;
    for (const auto& f : q.fields()) colunas.push_back({f.name});
    RowSet linhas(colunas);
    for (; !q.eof(); q.next()) {
        QVariantList valores;
        for (int i = 0; i < q.fieldCount(); ++i) valores << q.value(i);
        linhas.addRow(valores);
    }
    return linhas;
}

namespace {

// The query with its new text and only the parameters given.
void prepara(marovia::db::Query& q, const QString& sql, const TdmRelatorio::Parametros& parametros) {
    q.close();
    q.setSql(sql);
    q.clearParams();
    for (const auto& [nome, valor] : parametros) q.setParam(nome, valor);
}

}  // namespace

RowSet TdmRelatorio::Consulta(marovia::db::Query& q, const QString& sql, const Parametros& parametros) {
    prepara(q, sql, parametros);
    try {
        q.open();
        RowSet linhas = Linhas(q);
        q.close();
        return linhas;
    } catch (...) {
        q.close();
        throw;
    }
}

RowSet TdmRelatorio::ComColunas(const RowSet& lidas, const QStringList& novas,
                                const std::function<QVariantList(int linha)>& valores) {
    std::vector<RowSet::Column> colunas = lidas.columns();
    for (const QString& c : novas) colunas.push_back({c});
    RowSet linhas(colunas);
    const int n = int(lidas.columns().size());
    for (int r = 0; r < lidas.rowCount(); ++r) {
        QVariantList v;
        for (int c = 0; c < n; ++c) v << lidas.value(r, c);
        v << valores(r);
        linhas.addRow(v);
    }
    return linhas;
}

TdmRelatorio::Somas TdmRelatorio::SomasPorChave(marovia::db::Query& q, const QString& sql, const Parametros& parametros,
                                                int chaves) {
    Somas somas;
    prepara(q, sql, parametros);
    try {
        for (q.open(); !q.eof(); q.next()) {
            QStringList chave;
            for (int i = 0; i < chaves; ++i) chave << q.value(i).toString().trimmed();
            std::vector<marovia::db::Decimal>& valores = somas[chave.join(u'|')];
            valores.resize(size_t(q.fieldCount() - chaves));
            for (int i = chaves; i < q.fieldCount(); ++i)
                valores[size_t(i - chaves)] = valores[size_t(i - chaves)] + ValorDecimal(q.value(i));
        }
    } catch (...) {
        q.close();
        throw;
    }
    q.close();
    return somas;
}

marovia::db::Decimal TdmRelatorio::Soma(const Somas& somas, const QString& chave, size_t coluna) {
    const auto it = somas.find(chave);
    if (it == somas.end() || coluna >= it->second.size()) return {};
    return it->second[coluna];
}

TdmRelatorio::SomasNomeadas TdmRelatorio::SomasDe(marovia::db::Query& q, std::span<const Agregado> agregados,
                                                  const Parametros& parametros, int chaves) {
    SomasNomeadas somas;
    for (const Agregado& a : agregados)
        somas[QString::fromLatin1(a.nome)] = SomasPorChave(q, QString::fromLatin1(a.sql), parametros, chaves);
    return somas;
}

marovia::db::Decimal TdmRelatorio::Soma(const SomasNomeadas& somas, const char* nome, const QString& chave) {
    const auto it = somas.find(QString::fromLatin1(nome));
    if (it == somas.end()) return {};
    return Soma(it->second, chave, 0);
}

TdmRelatorio::Parametros TdmRelatorio::Periodo(const QString& inicio, const QString& fim) const {
    const QDate primeiro = LeData(DTAINICIO);
    const QDate ultimo = LeData(DTAFIM);
    return {{inicio, primeiro}, {fim, ultimo}};
}

TdmRelatorio::Parametros TdmRelatorio::MesExigido(const QString& nome) const {
    if (FormTag < 1 || FormTag > 12)
        throw marovia::Error(QStringLiteral("É Necessário Escolher o Mês de Referência para Esse Relatório!"));
    return {{nome, FormTag}};
}

void TdmRelatorio::Cabecalho(Report& relatorio) {
    AbreCliente();
    PreencheCabecalho(relatorio);
    FechaCliente();
}

void TdmRelatorio::CabecalhoAoIniciar(Report& relatorio) {
    relatorio.onStart([this, &relatorio] { Cabecalho(relatorio); });
}

void TdmRelatorio::Imprime(Report& relatorio, const RowSet& linhas) {
    relatorio.setData(&linhas);
    AplicaLayout(relatorio);
    relatorio.print();
}

bool TdmRelatorio::AplicaLayout(Report& relatorio) {
    const QString arquivo = QString::fromLatin1(Membro().arquivoLayout);
    if (arquivo.isEmpty()) return false;
    return AplicaLayout(relatorio, arquivo);
}

bool TdmRelatorio::AplicaLayout(Report& relatorio, const QString& arquivo) {
    auto proprio = layoutsProprios_.find(&relatorio);
    if (proprio == layoutsProprios_.end()) proprio = layoutsProprios_.emplace(&relatorio, relatorio.layout()).first;
    const QString caminho = CaminhoLayout(arquivo);
    if (QFileInfo(caminho).isFile()) {
        relatorio.loadLayout(caminho);
        return true;
    }
    relatorio.setLayout(proprio->second);
    return false;
}

void TdmRelatorio::AbreCliente() {
    if (!dm->qrCliente->active()) dm->qrCliente->open();
}

void TdmRelatorio::FechaCliente() {
    dm->qrCliente->close();
}

QString TdmRelatorio::Cliente(const QString& campo) const {
    return dm->qrCliente->fieldByName(campo).asString();
}

void TdmRelatorio::DefineTexto(Report& relatorio, const QString& elemento, const QString& texto) {
    if (Element* e = relatorio.findElement(elemento)) e->text = texto;
}

void TdmRelatorio::PreencheCabecalho(Report& relatorio) {
    const MembroRelatorio membro = Membro();
    // Annex XV names the entity chosen in the menu.
    DefineTexto(relatorio, QStringLiteral("Nome"),
                membro.nomeDaEmpresa ? NomeEmpresa : Cliente(QStringLiteral("clnt1")));
    const QString mexer = Cliente(QStringLiteral("mexer"));
    switch (membro.base) {
        case BasePeriodo::Periodo:
            DefineTexto(relatorio, QStringLiteral("MesRef"), TextoPeriodo(DTAINICIO, DTAFIM));
            break;
        case BasePeriodo::Mes:
        case BasePeriodo::FimPeriodo:
            DefineTexto(relatorio, QStringLiteral("MesRef"), mes + u'/' + mexer);
            break;
        case BasePeriodo::Bimestre:
            DefineTexto(relatorio, QStringLiteral("MesRef"),
                        QString::number(FormTag) + QStringLiteral("º Bimestre de ") + mexer);
            break;
        case BasePeriodo::PeriodoDigitado:
            DefineTexto(relatorio, QStringLiteral("PeriodoRef"), DTAINICIO + QStringLiteral(" á ") + DTAFIM);
            break;
        case BasePeriodo::Propria:
            break;
    }
    if (membro.assinaturas == Assinaturas::TresPares || membro.assinaturas == Assinaturas::DoisParesLocalData) {
        DefineTexto(relatorio, QStringLiteral("nome1"), Cliente(QStringLiteral("conn")));
        DefineTexto(relatorio, QStringLiteral("cargo1"), Cliente(QStringLiteral("con")));
        DefineTexto(relatorio, QStringLiteral("nome2"), Cliente(QStringLiteral("pren")));
        DefineTexto(relatorio, QStringLiteral("cargo2"), Cliente(QStringLiteral("pre")));
    }
    if (membro.assinaturas == Assinaturas::TresPares) {
        DefineTexto(relatorio, QStringLiteral("nome3"), Cliente(QStringLiteral("tesn")));
        DefineTexto(relatorio, QStringLiteral("cargo3"), Cliente(QStringLiteral("tes")));
    }
    if (membro.assinaturas == Assinaturas::DoisParesLocalData) {
        DefineTexto(relatorio, QStringLiteral("cidade"), Cliente(QStringLiteral("cid")));
        DefineTexto(relatorio, QStringLiteral("nomedata"), marovia::format::longDate(QDate::currentDate()));
    }
}

// --- Built-in layout pieces --------------------------------------------------

Element TdmRelatorio::Rotulo(const QString& nome, const QString& texto, double x, double y, double largura,
                             double altura, bool negrito, Qt::Alignment alinhamento) {
    Element e = elemento(ElementKind::Label, nome, x, y, largura, altura);
    e.text = texto;
    e.font.bold = negrito;
    e.alignment = alinhamento | Qt::AlignVCenter;
    return e;
}

Element TdmRelatorio::Campo(const QString& campo, double x, double y, double largura, const QString& formato,
                            Qt::Alignment alinhamento) {
    Element e = elemento(ElementKind::DataText, campo, x, y, largura, 5);
    e.field = campo;
    e.format = formato;
    e.alignment = alinhamento | Qt::AlignVCenter;
    return e;
}

Element TdmRelatorio::Valor(const QString& campo, double x, double y, double largura) {
    Element e = Campo(campo, x, y, largura, QStringLiteral("#,0.00;-#,0.00"), Qt::AlignRight);
    e.blankWhenZero = true;
    return e;
}

Element TdmRelatorio::Linha(double x, double y, double largura) {
    Element e = elemento(ElementKind::Line, {}, x, y, largura, 0);
    e.penWidth = 0.3;
    return e;
}

double TdmRelatorio::Largura(const Report& relatorio) {
    const auto& p = relatorio.layout().page;
    return p.pageWidth() - p.margins.left() - p.margins.right();
}

double TdmRelatorio::MontaCabecalho(Report& relatorio, const QString& anexo, const QString& titulo) {
    const double w = Largura(relatorio);
    Band& b = relatorio.layout().pageHeader;
    // The preview's window says which annex it shows.
    relatorio.setTitleElements({QStringLiteral("Anexo"), QStringLiteral("Titulo")});
    Element tribunal = Rotulo(QStringLiteral("Titulo1"), QStringLiteral("TRIBUNAL DE CONTAS"), 0, 0, 150, 5, true);
    tribunal.font.pointSize = 10;
    relatorio.add(b, tribunal);
    relatorio.add(b, Rotulo(QStringLiteral("Estado"), QStringLiteral("DO ESTADO DA PARAÍBA"), 0, 5, 150, 5, true));
    Element rotuloAnexo = Rotulo(QStringLiteral("Anexo"), anexo, w - 60, 0, 60, 5, true, Qt::AlignRight);
    rotuloAnexo.font.pointSize = 10;
    relatorio.add(b, rotuloAnexo);
    Element pagina = elemento(ElementKind::SystemVariable, QStringLiteral("vtPageNoDesc"), w - 60, 5, 60, 5);
    pagina.systemVariable = marovia::report::SystemVariableKind::PageNofM;
    pagina.alignment = Qt::AlignRight | Qt::AlignVCenter;
    relatorio.add(b, pagina);
    Element tit = Rotulo(QStringLiteral("Titulo"), titulo, 0, 11, w, 6, true, Qt::AlignHCenter);
    tit.font.pointSize = 11;
    relatorio.add(b, tit);
    relatorio.add(
        b, Rotulo(QStringLiteral("Nome"), QStringLiteral("NOME DA ENTIDADE"), 0, 17, w, 5, true, Qt::AlignHCenter));
    relatorio.add(
        b, Rotulo(QStringLiteral("MesRef"), QStringLiteral("MES REFERENTE"), 0, 22, w, 5, false, Qt::AlignHCenter));
    relatorio.add(b, Linha(0, 28, w));
    b.height = 29;
    return b.height;
}

void TdmRelatorio::MontaAssinaturas(Report& relatorio, Band& banda, double y, const QList<int>& ordem) {
    const double w = Largura(relatorio);
    const double coluna = w / double(ordem.size());
    for (int i = 0; i < ordem.size(); ++i) {
        if (ordem[i] == 0) continue;
        const double x = coluna * i + 5;
        const double largura = coluna - 10;
        const QString n = QString::number(ordem[i]);
        relatorio.add(banda, Rotulo({}, QStringLiteral("__________________________________"), x, y, largura, 5, false,
                                    Qt::AlignHCenter));
        relatorio.add(banda, Rotulo(QStringLiteral("nome") + n, {}, x, y + 5, largura, 5, true, Qt::AlignHCenter));
        relatorio.add(banda, Rotulo(QStringLiteral("cargo") + n, {}, x, y + 10, largura, 5, false, Qt::AlignHCenter));
    }
    banda.height = std::max(banda.height, y + 15);
}

marovia::db::Decimal TdmRelatorio::ValorDecimal(const QVariant& v) {
    using marovia::db::Decimal;
    if (!v.isValid() || v.isNull()) return {};
    if (v.userType() == qMetaTypeId<Decimal>()) return v.value<Decimal>();
    return Decimal::fromString(v.toString());
}

marovia::dataset::FieldDef TdmRelatorio::CampoMoedaCalculado(const QString& nome) {
    marovia::dataset::FieldDef f;
    f.name = nome;
    f.type = marovia::db::FieldType::Decimal;
    f.size = 19;
    f.scale = 4;
    f.kind = marovia::dataset::FieldKind::Calculated;
    f.displayFormat = QStringLiteral("#,0.00;-#,0.00");
    return f;
}
