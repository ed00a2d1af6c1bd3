/*
 * Rewrites a "NAME=value" environment so that its character type is UTF-8 while the other locale
 * categories keep their values, and applies the rewrite to the process's own environment.
 * characterTypeIsUtf8 takes the first non-empty of LC_ALL, LC_CTYPE and LANG and asks the C
 * library for that locale's codeset. withUtf8CharacterType copies LC_ALL onto the other
 * categories, drops it, and sets LC_CTYPE. useUtf8CharacterType runs this on a copy of environ and
 * writes back only the LC_ entries.
 */
#include "platform/sys/CharacterType.h"

#include <cstdlib>
#include <cstring>

#include <langinfo.h>
#include <locale.h>
#include <unistd.h>

namespace marovia::sys {
namespace {

constexpr char kUtf8Locale[] = "C.UTF-8";

// Every category LC_ALL stands for, the character type aside.
constexpr const char* kOtherCategories[] = {"LC_COLLATE",   "LC_MESSAGES",    "LC_MONETARY",      "LC_NUMERIC",
                                            "LC_TIME",      "LC_PAPER",       "LC_NAME",          "LC_ADDRESS",
                                            "LC_TELEPHONE", "LC_MEASUREMENT", "LC_IDENTIFICATION"};

qsizetype indexOf(const QList<QByteArray>& environment, const QByteArray& name) {
    // The '=' in the prefix keeps a name from matching a longer name that starts with it, and only
    // the first matching entry counts.
    const QByteArray prefix = name + '=';
    for (qsizetype i = 0; i < environment.size(); ++i)
        if (environment[i].startsWith(prefix)) return i;
    return -1;
}

QByteArray valueOf(const QList<QByteArray>& environment, const QByteArray& name) {
    const qsizetype at = indexOf(environment, name);
    // Skips the name and its '=': for "LANG=pt_BR" and name "LANG" (size 4) the value starts at
    // offset 5, giving "pt_BR".
    return at < 0 ? QByteArray() : environment[at].mid(name.size() + 1);
}

void set(QList<QByteArray>& environment, const QByteArray& name, const QByteArray& value) {
    const qsizetype at = indexOf(environment, name);
    if (at < 0)
        environment << name + '=' + value;
    else
        environment[at] = name + '=' + value;
}

// The character type a program started with `environment` gets, by the C
// library's own precedence; a locale that is not installed leaves it in C.
bool characterTypeIsUtf8(const QList<QByteArray>& environment) {
    QByteArray name;
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        name = valueOf(environment, variable);
        // An empty value counts as unset, so "LC_ALL=" falls through to LC_CTYPE.
        if (!name.isEmpty()) break;
    }
    if (name.isEmpty()) return false;
    const locale_t locale = newlocale(LC_CTYPE_MASK, name.constData(), locale_t(nullptr));
    // A locale that is not installed makes newlocale fail, which counts as not UTF-8.
    if (locale == locale_t(nullptr)) return false;
    const bool utf8 = std::strcmp(nl_langinfo_l(CODESET, locale), "UTF-8") == 0;
    freelocale(locale);
    return utf8;
}

}  // namespace

QList<QByteArray> withUtf8CharacterType(const QList<QByteArray>& environment) {
    if (characterTypeIsUtf8(environment)) return environment;
    QList<QByteArray> fixed = environment;
    const QByteArray all = valueOf(fixed, "LC_ALL");
    // LC_ALL outranks every category, so it is copied onto each of them before it is removed. For
    // LC_ALL=pt_BR.ISO-8859-1, LC_TIME becomes pt_BR.ISO-8859-1 and LC_CTYPE becomes C.UTF-8.
    if (!all.isEmpty())
        for (const char* category : kOtherCategories) set(fixed, category, all);
    if (const qsizetype at = indexOf(fixed, "LC_ALL"); at >= 0) fixed.removeAt(at);
    set(fixed, "LC_CTYPE", kUtf8Locale);
    return fixed;
}

void useUtf8CharacterType() {
    QList<QByteArray> current;
    for (char** entry = environ; entry && *entry; ++entry) current << QByteArray(*entry);
    const QList<QByteArray> fixed = withUtf8CharacterType(current);
    if (fixed == current) return;
    ::unsetenv("LC_ALL");
    for (const QByteArray& entry : fixed) {
        const qsizetype equals = entry.indexOf('=');
        const QByteArray name = entry.left(equals);
        // The rewrite changes only LC_ entries (and removes LC_ALL, unset above), so the other
        // variables are left as they are.
        if (name.startsWith("LC_")) ::setenv(name.constData(), entry.constData() + equals + 1, 1);
    }
}

}  // namespace marovia::sys
