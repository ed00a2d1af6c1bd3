#include "sagres/CommitmentDerivations.h"

#include "platform/dataset/ClientDataSet.h"
#include "platform/ini/IniFile.h"
#include "sagres/funcoes_tce.h"

using marovia::dataset::ClientDataSet;
using namespace funcoes_tce;

namespace {

const QString kSolucaoEmpenhos = QStringLiteral("INFORME NO MODULO CONTAS MENU DESPESA > \"EMPENHOS\"");

QList<QPair<QString, QString>> tabelaModalidades(const QString& dispensa, const QString& inexigibilidade) {
    return {{QStringLiteral("PREG"), QStringLiteral("0")},
            {QStringLiteral("CONCORR"), QStringLiteral("1")},
            {QStringLiteral("TOMADA"), QStringLiteral("2")},
            {QStringLiteral("CONVITE"), QStringLiteral("3")},
            {QStringLiteral("CONCURSO"), QStringLiteral("4")},
            {QStringLiteral("LEIL"), QStringLiteral("5")},
            {QStringLiteral("DISPENSA"), dispensa},
            {QStringLiteral("INEXI"), inexigibilidade}};
}

// A whole number as the table keys hold it: its decimal text without leading
// zeros. False for a text that is not one (blank, "3a").
bool inteiro(const QString& texto, QString* decimal) {
    bool ok = false;
    const qlonglong n = texto.trimmed().toLongLong(&ok);
    if (ok) *decimal = QString::number(n);
    return ok;
}

}  // namespace

const CommitmentVariant& CommitmentVariant::empenhos() {
    static const CommitmentVariant v{
        14,
        QStringLiteral("EMPENHOS"),
        QStringLiteral("012"),
        tabelaModalidades(QStringLiteral("9"), QStringLiteral("9")),
        {QStringLiteral("9")},
        false,
        true,
        false,
        {QStringLiteral("CPF/CNPJ DO CREDOR INVALIDO"),
         QStringLiteral("INFORME NO MODULO CONTAS MENU CADASTROS AUXILIARES, 3-FORNECEDORES")},
        false,
        {QStringLiteral("UNIDADE ORÇ. SEM ORDENADOR DE DESPESA"),
         QStringLiteral(
             "INFORME NESSE MÓDULO NO MENU \"CADASTROS AUXILIARES\"> \"CADASTRO DE ORDENADORES DE DESPESA\"")},
        QStringLiteral("NADA INFORMADO"),
        QString(),
        QStringLiteral("INFORME NO MODULO CONTAS MENU \"DESPESA\", 1-EMPENHOS"),
        false,
        false,
        false,
    };
    return v;
}

const CommitmentVariant& CommitmentVariant::restosInscritos() {
    static const CommitmentVariant v{
        24,
        QStringLiteral("RESTOS INSCRITOS"),
        QStringLiteral("01"),
        tabelaModalidades(QStringLiteral("6"), QStringLiteral("8")),
        {QStringLiteral("9"), QStringLiteral("6")},
        true,
        false,
        true,
        {QStringLiteral("CPF/CNPJ CREDOR INVALIDO"),
         QStringLiteral("INFORME NO MODULO CONTAS MENU CADASTROS AUXILIARES, 3-FORNECEDORES")},
        true,
        {QStringLiteral("UNIDADE ORÇ. SEM ORDENADOR DE DESPESA"),
         QStringLiteral("INFORME NESSE MÓDULO NO MENU \"CADASTROS AUXILIARES\"> \"CADASTRO DE ORDENADORES DE DESPESA")},
        QString(),
        QStringLiteral("HISTÓRICO É DE PREENCHIMENTO OBRIGATÓRIO"),
        kSolucaoEmpenhos + QStringLiteral(", ALTERE E CORRIJA O HISTORICO DE DESPESA"),
        true,
        true,
        true,
    };
    return v;
}

CommitmentError elementError() {
    return {QStringLiteral("ELEMENTO DE DESPESA INVÁLIDO"),
            kSolucaoEmpenhos + QStringLiteral(", ALTERE E CORRIJA O ELEMENTO DE DESPESA")};
}

QString licitationNumber(const QString& numlic, const CommitmentVariant& v) {
    if (numlic.isEmpty()) return {};
    const qsizetype barra = numlic.indexOf(u'/');
    if (barra < 0) return ZerosEsquerda(numlic, 9);
    const QString anoParte = numlic.mid(barra + 1, 10).trimmed();
    const QString numero = numlic.left(barra).right(5);
    const QChar primeiro = anoParte.isEmpty() ? QChar() : anoParte.at(0);
    if (!primeiro.isNull() && v.anoComVinte.contains(primeiro))
        return ZerosEsquerda(numero + QStringLiteral("20") + anoParte, 9);
    if (primeiro == u'9') return ZerosEsquerda(numero + QStringLiteral("19") + anoParte, 9);
    return numero;
}

QString licitationModality(const QString& licit, const CommitmentVariant& v) {
    for (const auto& [palavra, codigo] : v.modalidades)
        if (licit.contains(palavra)) return codigo;
    return QStringLiteral("9");
}

QString licitationField(const QString& numero, const QString& modalidade, const CommitmentVariant& v) {
    if (v.modalidadesSemNumero.contains(modalidade)) return {};
    return CampoNumerico(numero, 9);
}

QString commitmentKind(const QString& tpem, const CommitmentVariant& v) {
    const QString t = tpem.trimmed();
    if (t == u"OR" || t == u"AD" || (v.tpemExercicio && t == u"EX")) return QStringLiteral("1");
    if (t == u"ES" || t == u"RD") return QStringLiteral("2");
    if (t == u"GL") return QStringLiteral("3");
    return {};
}

QString expenseNature(const QString& categoria, const QString& grupo, const QString& modalidade,
                      const QString& elemento) {
    return categoria + u'.' + grupo + u'.' + modalidade + u'.' + elemento;
}

bool isPersonnelNature(const QString& natureza) {
    static const QStringList pessoal{QStringLiteral("3.1.90.01"), QStringLiteral("3.1.90.03"),
                                     QStringLiteral("3.1.90.04"), QStringLiteral("3.1.90.05"),
                                     QStringLiteral("3.1.90.08"), QStringLiteral("3.1.90.09"),
                                     QStringLiteral("3.1.90.11"), QStringLiteral("3.1.90.16"),
                                     QStringLiteral("3.1.90.91"), QStringLiteral("3.1.90.92")};
    return pessoal.contains(natureza);
}

CreditorDocument creditorDocument(const QString& natureza, const QString& insmf, const QString& codif, int ano,
                                  const CommitmentVariant& v) {
    CreditorDocument r;
    if (isPersonnelNature(natureza)) {
        r.documento = QString(14, u'0');
        return r;
    }
    const QString fonte = LimpaTexto(insmf).isEmpty() ? codif : insmf;
    r.documento = CampoNumerico(v.credorSoNumeros ? SoNumeros(fonte) : LimpaTexto(fonte), 14);
    if (ano >= 2011) {
        // A blank INSMF is as missing as an empty one: the supplier's code
        // would otherwise reach the court as its CPF/CNPJ without a word.
        r.semDocumento = v.erroCredorPorDigitos ? SoNumeros(insmf).isEmpty() : insmf.trimmed().isEmpty();
    } else if (LimpaTexto(insmf).isEmpty()) {
        r.documento = QStringLiteral("99999999999999");
    }
    return r;
}

QString authorizerCpfField(const QString& agCpf, const CommitmentVariant& v) {
    const QString digitos = SoNumeros(agCpf);
    if (digitos.isEmpty() && v.cpfAusenteEmBranco) return {};
    return CampoNumerico(digitos, 11);
}

CommitmentError checkAuthorizer(const QString& agCpf, const CommitmentVariant& v) {
    if (!SoNumeros(agCpf).isEmpty()) return {};
    return v.erroOrdenador;
}

QString commitmentHistory(const QString& produ, const CommitmentVariant& v) {
    const QString h = LimpaTexto(RemoveQuebraLinha(produ)).left(510);
    return h.isEmpty() ? v.historicoPadrao : h;
}

CommitmentError checkHistory(const QString& historico, const CommitmentVariant& v) {
    if (historico.isEmpty() && !v.erroHistoricoVazio.isEmpty()) return {v.erroHistoricoVazio, v.solucaoHistorico};
    if (historico.size() < 50) return {QStringLiteral("HISTÓRIO MENOR QUE 50 CARACTERES"), v.solucaoHistorico};
    return {};
}

bool isInvalidElement(ClientDataSet& cdsElemXML, const QString& elemento) {
    const QString e = elemento.trimmed();
    if (e.isEmpty()) return false;
    return !cdsElemXML.locate(QStringLiteral("CODIGO"), e);
}

QString derivedSubElement(const QString& natureza, const QString& desdobro, const CommitmentVariant& v) {
    const QString d = desdobro.trimmed();
    if (d.isEmpty()) return QStringLiteral("999");
    QString s;
    if (natureza == u"3.1.90.11")
        s = d == u"03" ? QStringLiteral("001") : QStringLiteral("999");
    else
        s = u'0' + d;
    if (v.subNoventaENove && s == u"99") s = QStringLiteral("999");
    return s;
}

SubElement checkSubElement(ClientDataSet* tabela, const QString& elemento, const QString& derivado,
                           const CommitmentVariant& v) {
    SubElement r;
    r.sub = derivado;
    if (!tabela) return r;
    QString chaveElemento;
    if (!inteiro(elemento, &chaveElemento)) {
        r.elementoInvalido = true;
        return r;
    }
    QString chaveSub;
    if (v.subComoNumero) {
        if (!inteiro(derivado, &chaveSub)) {
            r.invalido = true;
            return r;
        }
    } else {
        chaveSub = CampoNumerico(derivado, 3);
    }
    const QString campos = QStringLiteral("ELEMENTO;SUB");
    if (tabela->locate(campos, {chaveElemento, chaveSub})) return r;
    r.sub = QStringLiteral("999");
    if (tabela->locate(campos, {chaveElemento, QStringLiteral("999")})) return r;
    if (v.subInvalidoMantido) r.sub = derivado;
    r.invalido = true;
    return r;
}

CommitmentError subElementError(const QString& natureza, const QString& derivado) {
    return {QStringLiteral("SUBELEMENTO INFORMADO NO EMPENHO - [") + natureza + QStringLiteral(" (") + derivado +
                QStringLiteral(") ] ") + QStringLiteral("NÃO É VÁLIDO"),
            QStringLiteral("INFORME NO MODULO CONTAS MENU \"DESPESA\", 1-EMPENHOS")};
}

ClientDataSet* loadSubElementTable(QObject& modulo, const QString& pastaTabelas) {
    const QString arquivo =
        marovia::ini::findFileCaseInsensitive(pastaTabelas, QStringLiteral("MAROVIA_SUBELEMDESP_2020.XML"));
    if (arquivo.isEmpty()) return nullptr;
    const QString nome = QStringLiteral("cdsSUB");
    auto* tabela = modulo.findChild<ClientDataSet*>(nome, Qt::FindDirectChildrenOnly);
    if (!tabela) tabela = new ClientDataSet(nome, &modulo);
    tabela->close();
    tabela->loadFromFile(arquivo);
    tabela->setIndexFieldNames(QStringLiteral("ELEMENTO;SUB"));
    tabela->first();
    return tabela;
}
