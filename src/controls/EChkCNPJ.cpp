#include "controls/EChkCNPJ.h"

TEvCheckCNPJ::TEvCheckCNPJ(QObject* owner) : TEvTaxNumberCheck(14, owner) {}

bool TEvCheckCNPJ::CheckDigitsMatch(const int* d) const {
    static const int weights1[12] = {6, 7, 8, 9, 2, 3, 4, 5, 6, 7, 8, 9};
    static const int weights2[13] = {5, 6, 7, 8, 9, 2, 3, 4, 5, 6, 7, 8, 9};
    int sum = 0;
    for (int i = 0; i < 12; ++i) sum += weights1[i] * d[i];
    const int c1 = sum % 11 % 10;
    sum = 0;
    // The second sum weighs the typed thirteenth digit, not the computed one.
    for (int i = 0; i < 13; ++i) sum += weights2[i] * d[i];
    const int c2 = sum % 11 % 10;
    return d[12] == c1 && d[13] == c2;
}
