#include "sagres/BudgetDerivations.h"

#include "platform/dataset/ClientDataSet.h"
#include "sagres/funcoes_tce.h"

using marovia::db::Decimal;

namespace BudgetDerivations {

QString numberWithYear(const QString& numero, const QString& Mexer) {
    return funcoes_tce::CampoTexto(9, funcoes_tce::CampoNumerico(numero, 5) + Mexer);
}

QString expenseElement(marovia::dataset::ClientDataSet& cdsElemXML, const QString& ELEMENTO, bool* conhecido) {
    const QString elemento = ELEMENTO.trimmed();
    if (elemento.isEmpty() || elemento == QStringLiteral("00")) {
        *conhecido = true;
        return QStringLiteral("99");
    }
    *conhecido = cdsElemXML.locate(QStringLiteral("CODIGO"), elemento);
    return ELEMENTO;
}

QString updateKind(const Decimal& DOTAC, const QString& IE, const Decimal& VALOR) {
    const Decimal zero(0, 0);
    const bool positivo = zero < VALOR;
    const bool comDotacao = !(DOTAC == zero);
    QString tipo;
    if (IE == QStringLiteral("1"))
        tipo = positivo ? (comDotacao ? QStringLiteral("4") : QStringLiteral("8")) : QStringLiteral("11");
    else if (IE == QStringLiteral("2"))
        tipo = comDotacao ? QStringLiteral("3") : QStringLiteral("9");
    else if (IE == QStringLiteral("3"))
        tipo = comDotacao ? QStringLiteral("2") : QStringLiteral("7");
    else if (IE == QStringLiteral("4"))
        tipo = comDotacao ? QStringLiteral("1") : QStringLiteral("6");
    else if (IE == QStringLiteral("5"))
        tipo = QStringLiteral("2");
    else if (IE == QStringLiteral("8") || IE == QStringLiteral("9")) {
        if (positivo)
            tipo = QStringLiteral("13");
        else if (VALOR < zero)
            tipo = QStringLiteral("12");
    }
    return tipo;
}

AccountLevel accountLevel(const QString& C) {
    // Copy(C, p, n): at most n characters from position p, counted from 1.
    const auto copia = [&](int p, int n) { return C.mid(p - 1, n); };
    const auto aparado = [&](int p, int n) { return copia(p, n).trimmed(); };
    if (aparado(8, 2) != QStringLiteral("00"))
        return {QStringLiteral("7"), copia(1, 7).trimmed() + QStringLiteral("00")};
    if (copia(2, 8) == QStringLiteral("00000000")) return {QStringLiteral("1"), QStringLiteral("0000000000")};
    if (aparado(3, 8) == QStringLiteral("0000000"))
        return {QStringLiteral("2"), copia(1, 1) + QStringLiteral("00000000")};
    if (aparado(4, 8) == QStringLiteral("000000"))
        return {QStringLiteral("3"), copia(1, 2) + QStringLiteral("0000000")};
    if (aparado(5, 8) == QStringLiteral("00000")) return {QStringLiteral("4"), copia(1, 3) + QStringLiteral("000000")};
    if (aparado(6, 8) == QStringLiteral("0000")) return {QStringLiteral("5"), copia(1, 4) + QStringLiteral("000000")};
    if (aparado(8, 8) == QStringLiteral("00")) return {QStringLiteral("6"), copia(1, 5) + QStringLiteral("0000")};
    return {};
}

const QStringList& summarizedRevenueCodes() {
    static const QStringList codigos = [] {
        QStringList l;
        // The same codes under revenue category 1 (current) and 7 (intra-budget
        // current), with their capital counterparts under 2 and 8.
        for (const QChar corrente : {u'1', u'7'}) {
            const QChar capital = corrente == u'1' ? u'2' : u'8';
            const auto cod = [&](const char* resto) { return corrente + QString::fromLatin1(resto); };
            // "dddd.dd." followed by each last digit from `de` to `ate`.
            const auto faixa = [&](const char* base, int de, int ate) {
                for (int d = de; d <= ate; ++d) l << cod(base) + QString::number(d);
            };
            l << cod("128.02.3") << cod("128.02.9");
            if (corrente == u'7') l << QStringLiteral("7128.xx.x");
            l << cod("216.03.1") << cod("216.03.2") << cod("216.04.1") << cod("216.04.2");
            for (const char* sub : {"218.01.", "218.02.", "218.03.", "218.04."}) faixa(sub, 1, 6);
            l << cod("219.99.1") << cod("219.99.2");
            faixa("718.05.", 5, 8);
            l << cod("718.13.1") << cod("748.01.2") << cod("748.01.9") << cod("768.01.2") << cod("768.01.9")
              << cod("778.01.2") << cod("778.01.9") << cod("922.13.1");
            for (const char* resto :
                 {"418.05.1", "418.05.2", "418.05.9", "448.01.2", "448.01.9", "468.01.2", "468.01.9", "478.01.2"})
                l << capital + QString::fromLatin1(resto);
        }
        return l;
    }();
    return codigos;
}

}  // namespace BudgetDerivations
