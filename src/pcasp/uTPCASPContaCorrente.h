#pragma once

#include <QString>
#include <QVariant>

#include <cstddef>
#include <functional>

// Current-account keys: which columns of the court's journal CONDIA_TCE
// tell one current account of a type apart, as the state of the plan in
// force defines the type, in the shapes a caller pastes into its SQL.
namespace marovia::pcasp {

// How a cell gives its answer. Names: the column names of mode "A" ("|"
// between names); Text: the text as it stands; Source: the text, the engine's
// funding-source expression and the suffix; List: the mode "A" names as a
// select list; AsS: the mode "S" answer; SLessAliases and TCESLessAliases:
// that answer without its trailing aliases.
enum class KeyRule { Names, Text, Source, List, AsS, SLessAliases, TCESLessAliases };

struct KeyCell {
    int tipo;
    int anoDe;
    int anoAte;
    const char* modo;
    KeyRule regra;
    const char* valor;
    const char* sufixo;
};

// When a state's table reads the year: on every call before the type is
// looked at, only for a type with year variants, never, or (MT) by comparing
// the text with "2015".
enum class YearRule { Always, WhenVaries, Never, Text2015 };

// The year MT's general table is kept under (every year but 2015).
constexpr int kGeneralYearMT = 1;

struct KeyTable {
    const char* uf;
    YearRule ano;
    const KeyCell* celulas;
    std::size_t quantas;
};

extern const KeyTable kKeyTables[];
extern const std::size_t kKeyTableCount;

// The table of the plan's state (compared exactly); nullptr for a state
// that uses the common key.
const KeyTable* TabelaContaCorrente(const QString& uf);

// The answer of a state's table: a QStringList in mode "A", a QString in the
// other modes, an invalid QVariant for no answer. `ano` converts the year
// (raising for a year that is not a number); it is asked only where the
// table's rule says.
QVariant ContaCorrente(const KeyTable& tabela, int tipo, const QString& modo, const QString& exercicio,
                       const std::function<int()>& ano, const QString& filtroFonte);

// The key of the states without a table of their own, for every type.
QVariant ContaCorrenteComum(const QString& modo);

// The text without the trailing "AS name" of each top-level item; aliases
// inside parentheses (a CAST's type) and quoted texts stay.
QString RemoveAliases(const QString& texto);

// Whether a key text is one SQL expression: not blank, and no comma outside
// parentheses and quotes.
bool UmaExpressao(const QString& texto);

}  // namespace marovia::pcasp
