#pragma once

#include <QString>
#include <QVariant>

#include <functional>

namespace marovia::pcasp {

// The complementary-information piece of the account-balance matrix for an
// information type (0 to 9) and mode ("S" select list, "L" joins, "G" group
// by), in the variant of the working year; an invalid QVariant when there is
// no piece. The level count is asked for only by the joins of type 6.
QVariant InformacaoComplementar(int tipo, const QString& modo, const QString& exercicio,
                                const std::function<int()>& niveisConta, const QString& ufReceita,
                                const QString& estado);

}  // namespace marovia::pcasp
