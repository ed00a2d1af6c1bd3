#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The SQL conditions of the funding-source filters as templates: "{A}"
// stands for the caller's table alias, "{B}" for the alias of the entries
// carried over from earlier years. Conditions that depend on the year ask
// `ano` for it only then (a year that is not a number raises there).
namespace marovia::pcasp {

// Captions of the source-group lists, in group order.
const QStringList& ListaGrupoFonte();
const QStringList& ListaGrupoFonteResumido();
const QStringList& ListaGrupoFonteEducacaoBasica();

// The state's own (ordinary) resources; empty for a state without one.
QString FiltroRecursoProprio(const QString& uf);
// One group of the 16-item list; empty for a group without a condition.
QString FiltroGrupo(int grupo, const QString& uf, bool hasAlias);
// One group of the 8-item list.
QString FiltroGrupoResumido(int grupo, const QString& uf, const std::function<int()>& ano);
// One group of the basic-education list over two aliases.
QString FiltroGrupoEducacaoBasica(int grupo, const QString& uf, bool hasAlias, bool hasAliasAnterior,
                                  const std::function<int()>& ano);

}  // namespace marovia::pcasp
