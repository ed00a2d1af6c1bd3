// Generators of the register files: the political agents registered in the
// month, the spending authorizers and managers whose term starts or ends in
// it, and the technical responsible for the accounts.

#include "app/BaseDados.h"
#include "controls/EChkCPF.h"
#include "platform/Error.h"
#include "platform/dataset/ClientDataSet.h"
#include "sagres/GeneratorSupport.h"
#include "sagres/funcoes_tce.h"
#include "sagres/uDm_GeraArquivoTxt.h"

using marovia::dataset::ClientDataSet;
using namespace funcoes_tce;
using namespace generators;

namespace {

const QString kTipoAgente = QStringLiteral("AGENTE POLITICO");
const QString kSolucaoAgente = QStringLiteral("INFORME NESSE MODULO CADASTRO AUXILIARES MENU AGENTES POLITICOS");
const QString kTipoTecnico = QStringLiteral("TÉCNICO RESPONSÁVEL");
const QString kSolucaoTecnico =
    QStringLiteral("INFORME NESSE MODULO CADASTRO AUXILIARES MENU CADASTRO DO TÉCNICO RESPONSÁVEL");

bool vazio(const QString& s) {
    return s.trimmed().isEmpty();
}

// The run's month as two digits, ready for SQL: only a month number of the
// run state gets through.
QString mesDoPeriodo(const QDate& inicio) {
    if (!inicio.isValid()) throw marovia::Error(QStringLiteral("Período inválido"));
    return QStringLiteral("%1").arg(inicio.month(), 2, 10, QLatin1Char('0'));
}

// The authorizers (file 37) and the managers (file 38) are the same file
// over two registers: what sets them apart.
struct Mandato {
    QString assunto;
    QString tabela;  // the register, with its alias
    QString alias;
    QString colunas;  // the selection's first columns, in the register's order
    // What the register's unit is matched with in the branches of former
    // units and carried-over payables.
    QString unidadeRestos;
    bool unidadeNoFim;  // the unit is the record's last field, not its second
};

const Mandato kOrdenador{QStringLiteral("Ordenador"), QStringLiteral("KALDO_ORDENADOR O"),
                         QStringLiteral("O"),         QStringLiteral("O.UNIDADE, A.CPF, O.DTINI AS DATA, "),
                         QStringLiteral("T.CODLO"),   false};
const Mandato kGestor{QStringLiteral("Gestor"),      QStringLiteral("KALDO_GESTOR G"),
                      QStringLiteral("G"),           QStringLiteral("A.CPF, G.DTINI AS DATA, G.UNIDADE, "),
                      QStringLiteral("P.CODLO_ANT"), true};

// The terms that start ("1") or end ("2") in the month, in three branches:
// the budget units with budget expense records, the former units of
// commitments, and those of carried-over payables still to be paid as the
// month opens (`abertura`, the run's sDtAbertura). `m` is the month, `d` the
// entity filter on the expense records.
QString selecaoMandato(const Mandato& t, const QString& m, const QString& abertura, const QString& d) {
    const QString& x = t.alias;
    const QString lista = QStringLiteral("SELECT DISTINCT     ") + t.colunas +
                          QStringLiteral("    CASE       WHEN (EXTRACT(MONTH FROM ") + x +
                          QStringLiteral(".DTINI) = ") + m +
                          QStringLiteral(") THEN '1'       WHEN (EXTRACT(MONTH FROM ") + x +
                          QStringLiteral(".DTFIM) = ") + m + QStringLiteral(") THEN '2'     END AS \"TIPO\" ");
    const QString mes = QStringLiteral("AND ((EXTRACT(MONTH FROM ") + x + QStringLiteral(".DTINI) = ") + m +
                        QStringLiteral(") or (EXTRACT(MONTH FROM ") + x + QStringLiteral(".DTFIM) = ") + m +
                        QStringLiteral(")) ");
    const auto registro = [&](const QString& unidade) {
        return QStringLiteral("   INNER JOIN ") + t.tabela + QStringLiteral(" ON ") + x +
               QStringLiteral(".UNIDADE = ") + unidade + QStringLiteral("   INNER JOIN KALDO_AGENTEPOLITICO A ON ") +
               x + QStringLiteral(".CODIGO_AG = A.CODIGO ");
    };
    return lista + QStringLiteral(" FROM TABUNIDADE T ") +
           QStringLiteral("   INNER JOIN DESDIS D ON D.CODLO = T.CODLO ") +
           QStringLiteral("   INNER JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA ") +
           registro(QStringLiteral("T.CODLO")) + QStringLiteral("WHERE ") + QStringLiteral("    (D.EXTRA = 'N') ") +
           QStringLiteral("AND ((NOT T.CODLO IS NULL) AND (T.CODLO <> '')) ") + d + mes + QStringLiteral("UNION ") +
           lista + QStringLiteral(" FROM DESPES P ") +
           QStringLiteral("   INNER JOIN TABUNIDADE T ON T.CODLO = P.CODLO_ANT ") +
           QStringLiteral("   INNER JOIN DESDIS D ON D.FICHA = P.FICHA ") +
           QStringLiteral("   INNER JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA ") + registro(t.unidadeRestos) +
           QStringLiteral("WHERE ") + QStringLiteral("    (NOT E.EMPRESA IS NULL) ") +
           QStringLiteral("AND ((NOT P.CODLO_ANT IS NULL) AND (P.CODLO_ANT <> '')) ") + d + mes +
           QStringLiteral("UNION ") + lista + QStringLiteral(" FROM CALCULA_APAGAR(") + abertura +
           QStringLiteral(") C ") + QStringLiteral("   INNER JOIN DESDIS D ON D.FICHA = C.FICHA ") +
           QStringLiteral("   INNER JOIN DESPES P ON P.PKEMP = C.PKEMP ") +
           QStringLiteral("   INNER JOIN TABUNIDADE T ON T.CODLO = P.CODLO_ANT ") +
           QStringLiteral("   INNER JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA ") + registro(t.unidadeRestos) +
           QStringLiteral("WHERE ") + QStringLiteral("    (D.BALCO LIKE '3211%') ") +
           QStringLiteral("AND (C.VADEM > 0) ") +
           QStringLiteral("AND ((NOT P.CODLO_ANT IS NULL) AND (P.CODLO_ANT <> '')) ") + d + mes;
}

void mandatos(TdmGeraArquivoTxt& m, const Mandato& t) {
    const QString sql = selecaoMandato(t, mesDoPeriodo(m.DtIni), m.sDtAbertura, entityFilter(m, QStringLiteral("D")));
    writeCourtFile(m, t.assunto, sql, [&](ClientDataSet& ds) {
        const QString unidade = CampoTexto(10, ZerosEsquerdaFixo(fieldText(ds, "UNIDADE"), 10));
        QStringList campos{
            CampoTexto(11, CampoNumerico(SoNumeros(fieldText(ds, "CPF")), 11)),
            CampoTexto(8, DataDDMMAAAA(ds.fieldByName(QStringLiteral("DATA")).asDate())),
            CampoTexto(1, fieldText(ds, "TIPO")),
        };
        campos.insert(t.unidadeNoFim ? campos.size() : 1, unidade);
        return campos;
    });
}

}  // namespace

// --- File 36 ---------------------------------------------------------------

void TdmGeraArquivoTxt::AgentePolitico(ClientDataSet& cdsXML_Erros, TEvGauge*, TEvGauge*) {
    runGenerator([&] {
        const QString m = mesDoPeriodo(DtIni);
        const QString sql = QStringLiteral(
                                "SELECT CODIGO, CPF, RG, ORGAO, NOME, MUNICIPIO, UF, EMAIL, TIPO, DATA FROM "
                                "KALDO_AGENTEPOLITICO  WHERE  ((EXTRACT (MONTH FROM DATA)) = ") +
                            m + QStringLiteral(")");
        // Every agent must have been sent by the January file of the year;
        // any other month without agents is a file without records.
        const auto semAgentes = [&] {
            if (m != QStringLiteral("01")) return;
            GravaErro(cdsXML_Erros, 36, kTipoAgente, QString(),
                      QStringLiteral("NENHUM AGENTE POLITICO CADASTRADO OU DATA NÃO INFORMADA!"), kSolucaoAgente);
            STATUS_TXT = QStringLiteral("3");
        };
        const auto registro = [&](ClientDataSet& ds) {
            const QString cpf = fieldText(ds, "CPF");
            const auto erro = [&](const char* mensagem) {
                GravaErro(cdsXML_Erros, 36, kTipoAgente, cpf, QString::fromUtf8(mensagem), kSolucaoAgente);
                STATUS_TXT = QStringLiteral("0");
            };
            if (vazio(fieldText(ds, "TIPO"))) erro("TIPO INVÁLIDO OU NÃO INFORMADO");
            if (vazio(fieldText(ds, "EMAIL"))) erro("EMAIL NO CADASTRO INVALIDA");
            dm->EvCheckCPF1->setCPF(cpf.trimmed());
            if (!dm->EvCheckCPF1->Valid()) erro("CPF AGENTE POLITICO INVALIDO");
            if (vazio(fieldText(ds, "RG"))) erro("RG NO CADASTRO INVALIDA");
            if (vazio(fieldText(ds, "ORGAO"))) erro("ORGAO EXPEDITOR NO CADASTRO INVALIDA");
            return QStringList{
                CampoTexto(11, CampoNumerico(SoNumeros(cpf), 11)),
                CampoTexto(11, CampoNumerico(fieldText(ds, "RG"), 11)),
                CampoTexto(10, LimpaTexto(fieldText(ds, "ORGAO"))),
                CampoTexto(60, LimpaTexto(fieldText(ds, "NOME"))),
                CampoTexto(60, LimpaTexto(fieldText(ds, "MUNICIPIO"))),
                CampoTexto(2, LimpaTexto(fieldText(ds, "UF"))),
                CampoTexto(50, LimpaTexto(fieldText(ds, "EMAIL"))),
                CampoTexto(1, fieldText(ds, "TIPO")),
            };
        };
        writeCourtFile(*this, QStringLiteral("AgentePolitico"), sql, registro, {.whenEmpty = semAgentes});
    });
}

// --- Files 37 and 38 -------------------------------------------------------

void TdmGeraArquivoTxt::Ordenador(TEvGauge*, TEvGauge*) {
    runGenerator([&] { mandatos(*this, kOrdenador); });
}

void TdmGeraArquivoTxt::Gestor(TEvGauge*, TEvGauge*) {
    runGenerator([&] { mandatos(*this, kGestor); });
}

// --- File 39 ---------------------------------------------------------------

void TdmGeraArquivoTxt::TecnicoResponsavel(ClientDataSet& cdsXML_Erros, TEvGauge*, TEvGauge*) {
    runGenerator([&] {
        // The register stores "N" when "Desativar esse Responsável" is ticked
        // and "S" otherwise: the active ones (and rows from before the flag
        // existed) are the ones the court must receive.
        const QString sql = QStringLiteral(
            "SELECT     CPF, CRC, NOME, TIPO, RAZAO, CNPJ, DDDFONE, FONE, CELULAR, EMAIL,     "
            "ENDERECO, NUMERO, COMPLEMENTO, BAIRRO, MUNICIPIO, ESTADO, CEP FROM "
            "KALDO_RESPOSANVEL WHERE  (ATIVO IS NULL) OR (ATIVO = 'S')");
        // Like the agents, the technician must be in the January file.
        const auto semTecnico = [&] {
            if (mesDoPeriodo(DtIni) != QStringLiteral("01")) return;
            GravaErro(cdsXML_Erros, 39, kTipoTecnico, QString(),
                      QStringLiteral("NENHUM TÉCNICO RESPONSÁVEL CADASTRADO!"), kSolucaoTecnico);
            STATUS_TXT = QStringLiteral("3");
        };
        const auto registro = [&](ClientDataSet& ds) {
            const QString cpf = fieldText(ds, "CPF");
            const QString tipo = fieldText(ds, "TIPO");
            const auto erro = [&](const char* mensagem) {
                GravaErro(cdsXML_Erros, 39, kTipoTecnico, cpf, QString::fromUtf8(mensagem), kSolucaoTecnico);
                STATUS_TXT = QStringLiteral("0");
            };
            dm->EvCheckCPF1->setCPF(cpf.trimmed());
            if (!dm->EvCheckCPF1->Valid()) erro("CPF DO TÉCNICO INVALIDO");
            if (vazio(tipo) || tipo == QStringLiteral("6")) erro("TIPO INVÁLIDO OU NÃO INFORMADO");
            if (vazio(fieldText(ds, "EMAIL"))) erro("EMAIL NO CADASTRO INVALIDA");
            const auto limpo = [&](int largura, const char* campo) {
                return CampoTexto(largura, LimpaTexto(fieldText(ds, campo)));
            };
            const auto numero = [&](int largura, const char* campo) {
                return CampoTexto(largura, CampoNumerico(fieldText(ds, campo), largura));
            };
            return QStringList{
                CampoTexto(11, CampoNumerico(SoNumeros(cpf), 11)),
                limpo(60, "NOME"),
                limpo(70, "RAZAO"),
                CampoTexto(70, QStringLiteral("QUARVANE")),
                limpo(50, "EMAIL"),
                limpo(50, "ENDERECO"),
                limpo(4, "NUMERO"),
                limpo(50, "COMPLEMENTO"),
                limpo(30, "BAIRRO"),
                limpo(60, "MUNICIPIO"),
                limpo(2, "ESTADO"),
                numero(8, "CEP"),
                numero(2, "DDDFONE"),
                numero(8, "FONE"),
                numero(9, "CELULAR"),
                numero(14, "CNPJ"),
                numero(10, "CRC"),
                CampoTexto(1, tipo),
            };
        };
        writeCourtFile(*this, QStringLiteral("TecnicoResponsavel"), sql, registro, {.whenEmpty = semTecnico});
    });
}
