#include "platform/ini/IniFile.h"

#include "platform/Cp1252.h"
#include "platform/Error.h"
#include "platform/sys/SafeSave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <optional>
#include <vector>

namespace marovia::ini {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The two encodings a settings file comes in: Windows-1252, as the family's
// programs write it, and UTF-8, as a Linux editor saves it. A line of ASCII
// alone is both.
enum class Encoding { Ascii, Utf8, Cp1252 };

// One physical line of the file, kept as its bytes with its own line end so
// that a write gives back every untouched line byte for byte, in whatever
// encoding it came.
struct Line {
    enum class Kind { Other, Section, Key };
    QByteArray bytes;  // the line as the file holds it, without its end
    QString text;      // those bytes read in the line's encoding
    QString end;       // "\r\n", "\n" or empty for a last line without one
    Encoding encoding = Encoding::Ascii;
    Kind kind = Kind::Other;
    QString name;   // section or key name as spelled in the file, trimmed
    QString value;  // key value, trimmed and unquoted
};

const QByteArray kUtf8Mark("\xEF\xBB\xBF");

// The file as read: a UTF-8 byte-order mark it starts with (Windows editors
// put one) and its lines.
struct Content {
    QByteArray mark;
    std::vector<Line> lines;
};

QString unquoted(const QString& value) {
    if (value.size() >= 2 && value.front() == value.back() && (value.front() == u'"' || value.front() == u'\''))
        return value.mid(1, value.size() - 2);
    return value;
}

void classify(Line& line) {
    const QString trimmed = line.text.trimmed();
    if (trimmed.startsWith(u'[')) {
        const qsizetype close = trimmed.lastIndexOf(u']');
        if (close > 0) {
            line.kind = Line::Kind::Section;
            line.name = trimmed.mid(1, close - 1).trimmed();
            return;
        }
    }
    if (trimmed.startsWith(u';')) return;
    const qsizetype eq = trimmed.indexOf(u'=');
    if (eq <= 0) return;  // no '=', or no key before it: Windows skips the line
    const QString key = trimmed.left(eq).trimmed();
    if (key.isEmpty()) return;
    line.kind = Line::Kind::Key;
    line.name = key;
    line.value = unquoted(trimmed.mid(eq + 1).trimmed());
}

bool isAscii(const QByteArray& bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Each line is read on its own: a line that is valid UTF-8 is UTF-8, any
// other is Windows-1252. A UTF-8 file where another program wrote one line
// in Windows-1252 keeps every other line readable, and "SÃO JOÃO" reads as
// such in both encodings (Windows-1252 accents are almost never valid
// UTF-8).
void decode(Line& line) {
    if (isAscii(line.bytes)) {
        line.encoding = Encoding::Ascii;
        line.text = QString::fromLatin1(line.bytes);
    } else {
        QStringDecoder utf8(QStringDecoder::Utf8,
                            QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        const QString text = utf8.decode(line.bytes);
        line.encoding = utf8.hasError() ? Encoding::Cp1252 : Encoding::Utf8;
        line.text = utf8.hasError() ? fromCp1252(line.bytes) : text;
    }
    classify(line);
}

Content parse(const QByteArray& bytes) {
    Content content;
    qsizetype start = 0;
    if (bytes.startsWith(kUtf8Mark)) {
        content.mark = kUtf8Mark;
        start = kUtf8Mark.size();
    }
    while (start < bytes.size()) {
        Line line;
        const qsizetype lf = bytes.indexOf('\n', start);
        if (lf < 0) {
            line.bytes = bytes.mid(start);
            start = bytes.size();
        } else {
            const bool cr = lf > start && bytes.at(lf - 1) == '\r';
            line.bytes = bytes.mid(start, lf - start - (cr ? 1 : 0));
            line.end = cr ? kCrLf : QStringLiteral("\n");
            start = lf + 1;
        }
        decode(line);
        content.lines.push_back(std::move(line));
    }
    return content;
}

// The encoding of the lines a write adds or changes: UTF-8 for a file that
// holds UTF-8 (its mark, or a line of it), so that no character it was
// given is lost; otherwise Windows-1252, the family's code page, which is
// also what a new file or one of ASCII alone gets.
Encoding writeEncoding(const Content& content) {
    if (!content.mark.isEmpty()) return Encoding::Utf8;
    const bool utf8 = std::any_of(content.lines.begin(), content.lines.end(),
                                  [](const Line& l) { return l.encoding == Encoding::Utf8; });
    return utf8 ? Encoding::Utf8 : Encoding::Cp1252;
}

QByteArray encoded(const QString& text, Encoding encoding) {
    return encoding == Encoding::Utf8 ? text.toUtf8() : toCp1252(text);
}

// A line the write makes, in the file's encoding.
Line newLine(const QString& text, Encoding encoding) {
    Line line;
    line.bytes = encoded(text, encoding);
    line.end = kCrLf;
    decode(line);
    return line;
}

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The section's header line and the end (exclusive) of its lines.
struct SectionRange {
    size_t header;
    size_t end;
};

std::optional<SectionRange> findSection(const std::vector<Line>& lines, const QString& section) {
    const QString wanted = section.trimmed();
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind != Line::Kind::Section || !sameName(lines[i].name, wanted)) continue;
        size_t end = i + 1;
        while (end < lines.size() && lines[end].kind != Line::Kind::Section) ++end;
        return SectionRange{i, end};
    }
    return std::nullopt;
}

std::optional<size_t> findKey(const std::vector<Line>& lines, const SectionRange& range, const QString& key) {
    const QString wanted = key.trimmed();
    for (size_t i = range.header + 1; i < range.end; ++i)
        if (lines[i].kind == Line::Kind::Key && sameName(lines[i].name, wanted)) return i;
    return std::nullopt;
}

Content load(const QString& path) {
    if (path.isEmpty()) return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Não foi possível ler o arquivo de configuração \"%1\": %2")
                        .arg(QDir::toNativeSeparators(path), file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Error(QStringLiteral("Não foi possível ler o arquivo de configuração \"%1\": %2")
                        .arg(QDir::toNativeSeparators(path), file.errorString()));
    return parse(bytes);
}

Content loadIfExists(const QString& path) {
    return QFileInfo::exists(path) ? load(path) : Content{};
}

// Writes through a temporary file in the same folder renamed over the old
// one, so a failure never leaves a half-written settings file behind. A
// file the user may not write (set read-only, or another user's) is not
// replaced, though the folder would allow the rename: its owner meant it to
// stay as it is.
void save(const QString& path, const Content& content) {
    const QFileInfo info(path);
    if (!info.absoluteDir().exists())
        throw Error(
            QStringLiteral("Não foi possível gravar o arquivo de configuração \"%1\": a pasta \"%2\" não existe.")
                .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(info.absolutePath())));
    QByteArray bytes = content.mark;
    for (const Line& line : content.lines) bytes += line.bytes + line.end.toLatin1();
    sys::saveFile(path, bytes, QStringLiteral("Não foi possível gravar o arquivo de configuração \"%1\": %2"),
                  sys::Unwritable::Refuse);
}

// Why `key=value` cannot be a line of a file written in `encoding`, or
// empty: a line break would split the value into lines of their own, which
// the next read takes for other keys or sections; in Windows-1252 a
// character the code page has no byte for would read back as "?", and bytes
// that happen to be valid UTF-8 ("Ê”" is CA 94, which is "ʔ") would read
// back as other characters.
QString refusal(const QString& key, const QString& value, Encoding encoding) {
    if (value.contains(u'\n') || value.contains(u'\r'))
        return QStringLiteral("O valor de \"%1\" não pode conter quebra de linha.").arg(key);
    if (encoding == Encoding::Utf8) return {};
    if (const QString c = firstCharOutsideCp1252(value); !c.isEmpty())
        return QStringLiteral(
                   "O valor de \"%1\" (%2) contém o caractere %3, que o arquivo de configuração não "
                   "armazena. Use um nome sem esse caractere.")
            .arg(key, value, c);
    const QString text = key.trimmed() + u'=' + value;
    if (const Line line = newLine(text, encoding); line.text != text)
        return QStringLiteral(
                   "O valor de \"%1\" (%2) não pode ser gravado no arquivo de configuração: seria lido de volta "
                   "como \"%3\". Use um nome sem essa sequência de caracteres.")
            .arg(key, value, line.value);
    return {};
}

void makeLineEnd(std::vector<Line>& lines, size_t index) {
    if (lines[index].end.isEmpty()) lines[index].end = kCrLf;
}

std::optional<int> parseInteger(const QString& text) {
    QString digits = text;
    int base = 10;
    if (digits.startsWith(u'$')) {
        digits = digits.mid(1);
        base = 16;
    } else if (digits.size() > 2 && digits.at(0) == u'0' && (digits.at(1) == u'x' || digits.at(1) == u'X')) {
        digits = digits.mid(2);
        base = 16;
    }
    bool ok = false;
    const int value = base == 16 ? static_cast<int>(digits.toUInt(&ok, 16)) : digits.toInt(&ok, 10);
    if (!ok || (base == 16 && (digits.startsWith(u'+') || digits.startsWith(u'-')))) return std::nullopt;
    return value;
}

}  // namespace

QString findFileCaseInsensitive(const QString& folder, const QString& name) {
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    const QFileInfo exact(dir.filePath(name));
    if (exact.isFile()) return exact.filePath();
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& entry : entries)
        if (sameName(entry, name)) return dir.filePath(entry);
    return {};
}

IniFile::IniFile(const QString& fileName) : fileName_(fileName) {}

QString IniFile::resolvedFileName() const {
    const QFileInfo info(fileName_);
    const QString found = findFileCaseInsensitive(info.path(), info.fileName());
    return found.isEmpty() ? fileName_ : found;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const {
    const QString path = resolvedFileName();
    if (!QFileInfo::exists(path)) return defaultValue;
    const std::vector<Line> lines = load(path).lines;
    const auto range = findSection(lines, section);
    if (!range) return defaultValue;
    const auto index = findKey(lines, *range, key);
    return index ? lines[*index].value : defaultValue;
}

int IniFile::readInteger(const QString& section, const QString& key, int defaultValue) const {
    return parseInteger(readString(section, key)).value_or(defaultValue);
}

bool IniFile::readBool(const QString& section, const QString& key, bool defaultValue) const {
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

QString IniFile::valueRefusal(const QString& key, const QString& value) const {
    return refusal(key, value, writeEncoding(loadIfExists(resolvedFileName())));
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    const QString path = resolvedFileName();
    Content content = loadIfExists(path);
    const Encoding encoding = writeEncoding(content);
    std::vector<Line>& lines = content.lines;

    const auto range = findSection(lines, section);
    const auto index = range ? findKey(lines, *range, key) : std::nullopt;
    // Keep the key as the file spells it.
    const QString name = index ? lines[*index].name : key.trimmed();
    if (const QString why = refusal(key, value, encoding); !why.isEmpty()) throw Error(why);
    Line line = newLine(name + u'=' + value, encoding);

    if (index) {
        line.end = lines[*index].end;
        lines[*index] = std::move(line);
    } else if (range) {
        // After the last line of the section that is not blank, so the
        // blank line before the next section stays where it was.
        size_t last = range->header;
        for (size_t i = range->header + 1; i < range->end; ++i)
            if (!lines[i].text.trimmed().isEmpty()) last = i;
        makeLineEnd(lines, last);
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(last + 1), std::move(line));
    } else {
        if (!lines.empty()) makeLineEnd(lines, lines.size() - 1);
        lines.push_back(newLine(u'[' + section.trimmed() + u']', encoding));
        lines.push_back(std::move(line));
    }
    save(path, content);
}

void IniFile::writeInteger(const QString& section, const QString& key, int value) {
    writeString(section, key, QString::number(value));
}

bool IniFile::sectionExists(const QString& section) const {
    const QString path = resolvedFileName();
    if (!QFileInfo::exists(path)) return false;
    return findSection(load(path).lines, section).has_value();
}

bool IniFile::valueExists(const QString& section, const QString& key) const {
    const QString path = resolvedFileName();
    if (!QFileInfo::exists(path)) return false;
    const std::vector<Line> lines = load(path).lines;
    const auto range = findSection(lines, section);
    return range && findKey(lines, *range, key).has_value();
}

QStringList IniFile::readSection(const QString& section) const {
    const QString path = resolvedFileName();
    if (!QFileInfo::exists(path)) return {};
    const std::vector<Line> lines = load(path).lines;
    const auto range = findSection(lines, section);
    if (!range) return {};
    QStringList keys;
    for (size_t i = range->header + 1; i < range->end; ++i) {
        if (lines[i].kind != Line::Kind::Key) continue;
        // A key written twice is one key, the first one, as for reads.
        const bool seen =
            std::any_of(keys.begin(), keys.end(), [&](const QString& k) { return sameName(k, lines[i].name); });
        if (!seen) keys << lines[i].name;
    }
    return keys;
}

void IniFile::eraseKey(const QString& section, const QString& key) {
    const QString path = resolvedFileName();
    if (!QFileInfo::exists(path)) return;
    Content content = load(path);
    std::vector<Line>& lines = content.lines;
    const auto range = findSection(lines, section);
    if (!range) return;
    const auto index = findKey(lines, *range, key);
    if (!index) return;
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(*index));
    save(path, content);
}

}  // namespace marovia::ini
