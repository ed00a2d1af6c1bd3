#include "registers/CourtCodeTable.h"

#include "app/Caminhos.h"
#include "platform/Error.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/DataPacket.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/SafeSave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using marovia::dataset::ClientDataSet;

namespace {

// nn, the extra-budget revenue description ("08") and, where it differs, the
// expense one ("03"); the dashes are the court's own.
struct Extra {
    const char* nn;
    const char* receita;
    const char* despesa;
};
const Extra kExtras[] = {
    {"51", "Serviços da Dívida a Pagar", nullptr},
    {"52", "Débitos de Tesouraria", nullptr},
    {"53", "Consignações – ISS", nullptr},
    {"54", "Consignações – IR", nullptr},
    {"55", "Consignações – Outras", nullptr},
    {"56", "Depósitos", nullptr},
    {"57", "Outras Operações", nullptr},
    {"60", "Restos a Pagar – Saúde", "Restos a Pagar - Saúde"},
    {"61", "Restos a Pagar – Educação (FUNDEB)", "Restos a Pagar - Educação (FUNDEB)"},
    {"62", "Restos a Pagar – Educação (Demais)", "Restos a Pagar - Educação (Demais)"},
    {"63", "Restos a Pagar – Câmara Municipal", "Restos a Pagar - Câmara Municipal"},
    {"64", "Restos a Pagar – Demais", "Restos a Pagar - Demais"},
    {"65", "Consignações – INSS (Saúde)", "Consignações - INSS (Saúde)"},
    {"66", "Consignações – INSS (FUNDEB 60%)", "Consignações - INSS (FUNDEB 60%)"},
    {"67", "Consignações – INSS (Educação – demais)", "Consignações - INSS (Educação - demais)"},
    {"68", "Consignações – INSS (Câmara)", "Consignações - INSS (Câmara)"},
    {"69", "Consignações – INSS (Demais)", "Consignações - INSS (Demais)"},
    {"70", "Consignações Previdenciárias – Saúde", "Consignações - Previdência Própria (Saúde)"},
    {"71", "Consignações – Previdência Própria (FUNDEB 60%)", "Consignações - Previdência Própria (FUNDEB 60%)"},
    {"72", "Consignações – Previdência Própria (Educação – demais)",
     "Consignações - Previdência Própria (Educação - demais)"},
    {"73", "Consignações – Previdência Própria (Câmara)", "Consignações - Previdência Própria (Câmara)"},
    {"74", "Consignações – Previdência Própria (Demais)", "Consignações - Previdência Própria (Demais)"},
    {"76", "Outras transferências", nullptr},
    {"77", "Consignações Empréstimos", nullptr},
    {"78", "Consignações Pensões Alimentícias", nullptr},
    {"79", "Cauções", nullptr},
};

const char* const kFontes[][2] = {
    {"05", "Recursos do FUNDEB - Magistério"},
    {"06", "Recursos do FUNDEB - Outras Despesas"},
    {"09", "Recursos Transferidos pelo SUS"},
    {"12", "Recursos de Contribuições para o RPPS (Patronal, servidores e comp.financeira)"},
    {"13", "Recursos Ordinários - (Não vinculados)"},
    {"16", "Recursos Transferidos pelo FNAS"},
    {"17", "Impostos e Transferências Educação - MDE"},
    {"18", "Impostos e Transferências Saúde"},
    {"19", "Transferências da CIDE"},
    {"20", "Alienação de Bens"},
    {"21", "Recursos do Salário-Educação"},
    {"22", "Recursos do Programa Dinheiro Direto na Escola – PDDE"},
    {"23", "Recursos do Programa Nacional de Alimentação Escolar – PNAE"},
    {"24", "Recursos do Programa Nacional de Apoio ao Transporte Escolar – PNATE"},
    {"25", "Outras Transferências do FNDE"},
    {"26", "Transferências de Convênios – Educação"},
    {"27", "Transferências de Convênios – Saúde"},
    {"28", "Transferências de Outros Convênios"},
    {"29", "Recursos de Serviços de Saúde"},
    {"30", "Operações de Crédito – Educação"},
    {"31", "Operações de Crédito – Saúde"},
    {"32", "Outras Operações de Crédito"},
    {"99", "Outras Fontes"},
};

}  // namespace

CourtCodeTable::CourtCodeTable() : data_(std::make_unique<ClientDataSet>(QStringLiteral("cdsTabelaTCE"))) {}

CourtCodeTable::~CourtCodeTable() = default;

QString CourtCodeTable::find(const QString& fileName) {
    return marovia::ini::findFileCaseInsensitive(CaminhoSistema(QStringLiteral("TD")), fileName);
}

QString CourtCodeTable::fileOfList(const QString& list) {
    if (list == QLatin1String("08")) return QStringLiteral("MAROVIA_RECEITAEXT_2015.XML");
    if (list == QLatin1String("03")) return QStringLiteral("MAROVIA_DESPESAEXT_2015.XML");
    if (list == QLatin1String("01")) return QStringLiteral("MAROVIA_FONTE_RECURSO_2020.XML");
    if (list == QLatin1String("11") || list == QLatin1String("15"))
        return QStringLiteral("MAROVIA_RECEITAORC_2018.XML");
    return {};
}

QList<QPair<QString, QString>> CourtCodeTable::builtInRows(const QString& list) {
    QList<QPair<QString, QString>> rows;
    if (list == QLatin1String("01")) {
        for (const auto& f : kFontes) rows.append({QString::fromLatin1(f[0]), QString::fromUtf8(f[1])});
        return rows;
    }
    const bool receita = list == QLatin1String("08");
    if (!receita && list != QLatin1String("03")) return rows;
    for (const Extra& e : kExtras)
        rows.append({(receita ? QStringLiteral("100000") : QStringLiteral("200000")) + QLatin1String(e.nn),
                     QString::fromUtf8(receita || !e.despesa ? e.receita : e.despesa)});
    return rows;
}

void CourtCodeTable::writeBuiltIn(const QString& list, const QString& path) {
    ClientDataSet tabela(QStringLiteral("cdsDados"));
    for (const char* nome : {"CODIGO", "DESCRICAO"}) {
        marovia::dataset::FieldDef def;
        def.name = QString::fromLatin1(nome);
        def.size = 256;
        tabela.addField(def);
    }
    tabela.createDataSet();
    for (const auto& [codigo, descricao] : builtInRows(list)) {
        tabela.append();
        tabela.fieldByName(QStringLiteral("CODIGO")).setValue(codigo);
        tabela.fieldByName(QStringLiteral("DESCRICAO")).setValue(descricao);
        tabela.post();
    }
    tabela.mergeChangeLog();
    // Written whole: a reader never meets half a table.
    QDir().mkpath(QFileInfo(path).absolutePath());
    marovia::sys::saveFile(path, marovia::dataset::dataPacketBytes(tabela));
}

bool CourtCodeTable::load(const QString& fileName) {
    data_->close();
    index_.clear();
    const QString path = QFileInfo(fileName).isAbsolute() ? fileName : find(fileName);
    if (path.isEmpty() || !QFileInfo::exists(path)) return false;
    data_->loadFromFile(path);
    const marovia::dataset::Field* codigo = data_->findField(QStringLiteral("CODIGO"));
    const marovia::dataset::Field* descricao = data_->findField(QStringLiteral("DESCRICAO"));
    if (codigo) {
        const int n = data_->viewCount();
        for (int i = 0; i < n; ++i) {
            const QString k = key(data_->valueAt(i, codigo->index()).toString());
            if (!index_.contains(k))
                index_.insert(k, descricao ? data_->valueAt(i, descricao->index()).toString() : QString());
        }
    }
    data_->first();
    return true;
}

bool CourtCodeTable::loaded() const {
    return data_->active();
}

QString CourtCodeTable::description(const QString& code) const {
    const auto it = index_.constFind(key(code));
    return it == index_.constEnd() ? QString() : *it;
}

QString CourtCodeTable::key(const QString& code) {
    qsizetype n = code.size();
    while (n > 0 && code.at(n - 1).isSpace()) --n;
    return code.left(n);
}
