#pragma once

#include <QByteArray>
#include <QList>

namespace marovia::sys {

// The program's file names are UTF-8 whatever the locale: a folder named
// after the city ("SÃO JOÃO", "Relação anual") reaches the disk as Qt and
// the database client write it. A process whose locale has another
// character set (the bare C locale of a shell without LANG, a freshly
// installed machine) cannot turn such a name into a file name: the office
// fails to save there, a server cannot open the database.

// `environment` ("NAME=value" entries, as a program receives them) with its
// character type made UTF-8 ("C.UTF-8", present on every Debian system)
// when the locale it names has another character set or is not installed.
// The other categories keep what they were: an LC_ALL gives way to each
// category set to its value. An environment already in UTF-8 is returned
// as it is.
QList<QByteArray> withUtf8CharacterType(const QList<QByteArray>& environment);

// The same, for the process's own environment, so that every program it
// starts (the office, an editor, a viewer) inherits it. Call it first thing,
// before any thread starts and before Qt reads the locale.
void useUtf8CharacterType();

}  // namespace marovia::sys
