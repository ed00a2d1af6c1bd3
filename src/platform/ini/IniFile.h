#pragma once

#include <QString>
#include <QStringList>

namespace marovia::ini {

// The full path of the file in the folder whose name matches without regard
// to letter case ("VOLM.INI" finds "Volm.ini"), the exact spelling first;
// empty when there is none. The settings files come from Windows machines,
// where their names were never spelled one way.
QString findFileCaseInsensitive(const QString& folder, const QString& name);

// A settings file with the semantics of the Windows profile functions that
// the family's ini files were written for:
// - sections and keys are compared without regard to letter case, and the
//   first occurrence of each counts;
// - a missing file, section or key gives the caller's default;
// - values are trimmed of surrounding blanks, and one pair of matching
//   quotes around a value is removed;
// - lines without '=' and lines starting with ';' hold no key;
// - a write changes only the line of its key (or adds one), keeping every
//   other byte, comment and the order of keys; a new key goes after the last
//   line of its section, a new section at the end of the file;
// - new lines end in CR LF, files with LF line ends are read as well;
// - the family's programs write Windows-1252, a Linux editor saves UTF-8:
//   each line is read on its own, as UTF-8 when it is valid UTF-8 and as
//   Windows-1252 otherwise, so a file that mixes the two reads whole; a
//   write keeps every line it does not set byte for byte and writes its own
//   in the file's encoding: UTF-8 in a file that holds UTF-8 (a line or
//   the byte-order mark), Windows-1252 in any other (a new file too).
// Every call reads the file afresh: other programs of the family write the
// same files. The file is looked up without regard to the case of its name;
// a write to a file that does not exist creates it under the spelling given.
class IniFile {
public:
    explicit IniFile(const QString& fileName);

    // The path given to the constructor.
    const QString& fileName() const { return fileName_; }
    // The path of the existing file this object reads (the given path when
    // the file does not exist).
    QString resolvedFileName() const;

    QString readString(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    // Decimal, or hexadecimal written "$1F" or "0x1F"; anything else gives the default.
    int readInteger(const QString& section, const QString& key, int defaultValue) const;
    // True when the value reads as a non-zero integer, false for zero; the
    // default when the key is missing or not a number.
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;

    // Refuses (marovia::Error with valueRefusal's text) a value the file
    // cannot hold in its encoding.
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);

    bool sectionExists(const QString& section) const;
    bool valueExists(const QString& section, const QString& key) const;
    // The keys of the section in file order, spelled as in the file.
    QStringList readSection(const QString& section) const;
    // Removes the key's line; nothing happens when the key is not there.
    void eraseKey(const QString& section, const QString& key);

    // Why the value cannot be written under the key in this file as it is
    // now, or empty when it can: a line break would split it into lines of
    // their own; in a Windows-1252 file a character the code page has no byte
    // for would read back as "?", and bytes that form UTF-8 as other
    // characters. For callers that check a value before the work that ends
    // by writing it.
    QString valueRefusal(const QString& key, const QString& value) const;

private:
    QString fileName_;
};

}  // namespace marovia::ini
