#include "pcasp/uTPCASPNaturezas.h"

#include "pcasp/uTPCASP.h"
#include "platform/Error.h"

#include <QRegularExpression>

using marovia::ConvertError;

const std::array<std::array<int, 3>, 27> TamanhoCodre = {{
    {8, 10, 10},   // AC
    {16, 14, 14},  // AL
    {8, 8, 8},     // AM
    {8, 8, 8},     // AP
    {8, 12, 12},   // BA
    {8, 10, 10},   // CE
    {8, 8, 8},     // DF
    {8, 8, 8},     // ES
    {8, 8, 8},     // GO
    {8, 8, 8},     // MA
    {8, 8, 8},     // MG
    {8, 8, 8},     // MS
    {10, 14, 14},  // MT
    {10, 10, 10},  // PA
    {8, 8, 8},     // PB
    {8, 8, 8},     // PE
    {8, 8, 8},     // PI
    {12, 14, 14},  // PR
    {8, 8, 8},     // RJ
    {8, 10, 10},   // RN
    {14, 14, 14},  // RO
    {8, 8, 8},     // RR
    {14, 14, 14},  // RS
    {8, 8, 8},     // SC
    {8, 8, 8},     // SE
    {8, 8, 10},    // SP
    {16, 16, 16},  // TO
}};

TCatec::TCatec(const QString& Value) {
    if (Value.isEmpty()) return;
    // Points separate the parts, and so do blanks.
    QStringList pecas;
    static const QRegularExpression brancos(QStringLiteral("\\s+"));
    for (const QString& parte : Value.split(u'.')) {
        const QStringList sub = parte.split(brancos, Qt::SkipEmptyParts);
        if (sub.isEmpty())
            pecas << QString();
        else
            pecas << sub;
    }
    QString* campos[] = {&Categoria, &Grupo, &Modalidade, &Elemento, &Desdobro};
    for (int i = 0; i < pecas.size(); ++i) {
        if (i < 5)
            *campos[i] = pecas.at(i);
        else
            Subdesdobro += pecas.at(i);
    }
}

QString TCatec::ToString() const {
    QString r = Categoria + u'.' + Grupo + u'.' + Modalidade + u'.' + Elemento;
    if (!Desdobro.isEmpty()) r += u'.' + Desdobro;
    if (!Subdesdobro.isEmpty()) r += u'.' + Subdesdobro;
    return r;
}

QString TCatec::ToString(int Uf, const QString&) const {
    const QString base = Categoria + Grupo + Modalidade + Elemento + Desdobro;
    if (!Subdesdobro.isEmpty()) return base + Subdesdobro;
    return base + SubdesdobroPadrao.at(size_t(Uf));
}

QString TCodre::ToString(int Uf, const QString& _Exerc) const {
    bool ok = false;
    const int ano = _Exerc.trimmed().toInt(&ok);
    if (!ok) throw ConvertError(QStringLiteral("'%1' is not a valid integer value").arg(_Exerc));
    const int coluna = ano >= 2019 ? 2 : (ano == 2018 ? 1 : 0);
    QString codigo = Codre;
    codigo.remove(u'.');
    return codigo.left(TamanhoCodre.at(size_t(Uf)).at(size_t(coluna)));
}
