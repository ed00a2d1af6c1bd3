/*
 * Builds the current-account key texts for a state. A state's key table is found by its code. For
 * a key type and a mode, the cell valid in the working year then becomes a column list, a select
 * or group expression, or a funding-source filter. ContaCorrente picks the year used to match
 * cells by the table's year rule and hands the work to Resolver, which may resolve one mode
 * through another. RemoveAliases and UmaExpressao rest on the same comma split, which skips
 * parentheses and quoted text.
 */
#include "pcasp/uTPCASPContaCorrente.h"

#include <QRegularExpression>
#include <QStringList>

namespace marovia::pcasp {

namespace {

const char* const kCommonSelect =
    R"sql(CONDIA_TCE.UG,CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF )sql";
const char* const kCommonGroup =
    R"sql(CONDIA_TCE.UG||CONDIA_TCE.BALCO||COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN))sql";

// The top-level items of a select list: [start, end) of each, split at the
// commas outside parentheses and quoted texts.
QList<QPair<int, int>> TopLevelItems(const QString& texto) {
    QList<QPair<int, int>> itens;
    int depth = 0;
    bool quoted = false;
    int start = 0;
    for (int i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        // A doubled quote inside quoted text toggles twice, so the text stays quoted past it.
        if (c == u'\'') quoted = !quoted;
        if (quoted) continue;
        if (c == u'(') ++depth;
        if (c == u')') --depth;
        if (c == u',' && depth == 0) {
            itens.append({start, i});
            start = i + 1;
        }
    }
    // The last item is always added, so empty text yields one empty item [0, 0) and no list is
    // ever empty.
    itens.append({start, int(texto.size())});
    return itens;
}

class Resolver {
public:
    Resolver(const KeyTable& tabela, int tipo, int ano, const QString& filtroFonte)
        : tabela_(tabela), tipo_(tipo), ano_(ano), filtroFonte_(filtroFonte) {}

    // An absent cell gives an invalid QVariant. List, AsS and the alias-free rules resolve mode A,
    // S or TCES of the same type and year in turn, and pass an invalid result on unchanged.
    QVariant Resolve(const QString& modo) const {
        const KeyCell* c = Celula(modo);
        if (!c) return {};
        switch (c->regra) {
            case KeyRule::Names:
                return QString::fromUtf8(c->valor).split(u'|');
            case KeyRule::Text:
                return QString::fromUtf8(c->valor);
            case KeyRule::Source:
                return QString::fromUtf8(c->valor) + filtroFonte_ + QString::fromUtf8(c->sufixo);
            case KeyRule::List: {
                const QVariant nomes = Resolve(QStringLiteral("A"));
                if (!nomes.isValid()) return {};
                QStringList colunas;
                for (const QString& n : nomes.toStringList()) colunas << QStringLiteral("CONDIA_TCE.") + n;
                return colunas.join(QStringLiteral(", "));
            }
            case KeyRule::AsS:
                return Resolve(QStringLiteral("S"));
            case KeyRule::SLessAliases:
                return SemAliases(Resolve(QStringLiteral("S")));
            case KeyRule::TCESLessAliases:
                return SemAliases(Resolve(QStringLiteral("TCES")));
        }
        return {};
    }

private:
    static QVariant SemAliases(const QVariant& v) { return v.isValid() ? QVariant(RemoveAliases(v.toString())) : v; }

    // The first cell whose type, mode and year range all fit wins, so the order of cells in the
    // table settles any overlap.
    const KeyCell* Celula(const QString& modo) const {
        for (std::size_t i = 0; i < tabela_.quantas; ++i) {
            const KeyCell& c = tabela_.celulas[i];
            if (c.tipo == tipo_ && modo == QLatin1String(c.modo) && ano_ >= c.anoDe && ano_ <= c.anoAte) return &c;
        }
        return nullptr;
    }

    const KeyTable& tabela_;
    int tipo_;
    int ano_;
    const QString& filtroFonte_;
};

}  // namespace

const KeyTable* TabelaContaCorrente(const QString& uf) {
    for (std::size_t i = 0; i < kKeyTableCount; ++i)
        if (uf == QLatin1String(kKeyTables[i].uf)) return &kKeyTables[i];
    return nullptr;
}

QVariant ContaCorrente(const KeyTable& tabela, int tipo, const QString& modo, const QString& exercicio,
                       const std::function<int()>& ano, const QString& filtroFonte) {
    // With the year left at 0, only cells whose range starts at 0 can match, as the unbounded 0 to
    // 9999 ones do.
    int anoChave = 0;
    if (tabela.ano == YearRule::Always) anoChave = ano();
    bool existe = false;
    bool varia = false;
    for (std::size_t i = 0; i < tabela.quantas; ++i) {
        const KeyCell& c = tabela.celulas[i];
        if (c.tipo != tipo) continue;
        existe = true;
        varia = varia || c.anoDe != 0 || c.anoAte != 9999;
    }
    // A type with no cell at all gives an invalid QVariant before any year is worked out.
    if (!existe) return {};
    // Under WhenVaries, ano() is called only when some cell of this type has a bounded range;
    // otherwise 0 already matches every cell.
    if (tabela.ano == YearRule::WhenVaries && varia) anoChave = ano();
    // The year text is compared, so only exactly "2015" selects 2015; any other text takes
    // kGeneralYearMT.
    if (tabela.ano == YearRule::Text2015) anoChave = exercicio == QLatin1String("2015") ? 2015 : kGeneralYearMT;
    return Resolver(tabela, tipo, anoChave, filtroFonte).Resolve(modo);
}

QVariant ContaCorrenteComum(const QString& modo) {
    if (modo == QLatin1String("A"))
        return QStringList{QStringLiteral("UG"), QStringLiteral("BALCO"), QStringLiteral("ISF")};
    // S and G cover the same three columns that A names, and only S names the third one ISF.
    if (modo == QLatin1String("S")) return QString::fromUtf8(kCommonSelect);
    if (modo == QLatin1String("G")) return QString::fromUtf8(kCommonGroup);
    return {};
}

QString RemoveAliases(const QString& texto) {
    static const QRegularExpression alias(QStringLiteral("\\s+AS\\s+[A-Za-z_][A-Za-z0-9_$]*\\s*$"),
                                          QRegularExpression::CaseInsensitiveOption);
    QString r = texto;
    const auto itens = TopLevelItems(texto);
    // From the last item back, so the positions of the earlier ones hold.
    for (auto it = itens.crbegin(); it != itens.crend(); ++it) {
        const QString item = texto.mid(it->first, it->second - it->first);
        const QRegularExpressionMatch m = alias.match(item);
        if (!m.hasMatch()) continue;
        // Only when the alias stands outside every parenthesis of the item.
        const QString antes = item.left(m.capturedStart());
        // Unequal counts before the match mean the trailing AS sits inside an open parenthesis.
        if (antes.count(u'(') != antes.count(u')')) continue;
        // The blanks after the name stay where they were.
        const QString nome = m.captured().trimmed();
        // For the item " COALESCE(...) AS ISF " of kCommonSelect, the match is " AS ISF " and the
        // trimmed name "AS ISF" starts 1 in. So 7 characters are removed and the final blank
        // stays.
        const int fimNome = m.capturedStart() + int(m.captured().indexOf(nome)) + int(nome.size());
        r.remove(it->first + m.capturedStart(), fimNome - m.capturedStart());
    }
    return r;
}

// True only for non-blank text with no top-level comma: "COALESCE(A, B)" counts as one expression,
// "A, B" as two.
bool UmaExpressao(const QString& texto) {
    if (texto.trimmed().isEmpty()) return false;
    return TopLevelItems(texto).size() == 1;
}

}  // namespace marovia::pcasp
