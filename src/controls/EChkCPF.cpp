#include "controls/EChkCPF.h"

TEvCheckCPF::TEvCheckCPF(QObject* owner) : TEvTaxNumberCheck(11, owner) {}

// Ascending weights with "mod 11 mod 10" give the same check digits as the
// federal revenue's descending weights with "11 - r, or 0 below 2".
bool TEvCheckCPF::CheckDigitsMatch(const int* d) const {
    int sum = 0;
    for (int i = 0; i < 9; ++i) sum += (i + 1) * d[i];
    const int c1 = sum % 11 % 10;
    sum = 0;
    for (int i = 1; i < 9; ++i) sum += i * d[i];
    sum += 9 * c1;
    const int c2 = sum % 11 % 10;
    return d[9] == c1 && d[10] == c2;
}
