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

// One physical line of the file, kept with its own line end so that a write
// gives back every untouched line byte for byte.
struct Line {
    enum class Kind { Other, Section, Key };
    QString text;
    QString end;  // "\r\n", "\n" or empty for a last line without one
    Kind kind = Kind::Other;
    QString name;   // section or key name as spelled in the file, trimmed
    QString value;  // key value, trimmed and unquoted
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

std::vector<Line> parse(const QString& content) {
    std::vector<Line> lines;
    qsizetype start = 0;
    while (start < content.size()) {
        Line line;
        const qsizetype lf = content.indexOf(u'\n', start);
        if (lf < 0) {
            line.text = content.mid(start);
            start = content.size();
        } else {
            const bool cr = lf > start && content.at(lf - 1) == u'\r';
            line.text = content.mid(start, lf - start - (cr ? 1 : 0));
            line.end = cr ? kCrLf : QStringLiteral("\n");
            start = lf + 1;
        }
        classify(line);
        lines.push_back(std::move(line));
    }
    return lines;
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

// A file a Linux editor saved is UTF-8: "SÃO JOÃO" would read as "SÃƒO
// JOÃƒO" in Windows-1252. Text in Windows-1252 with accents is almost never
// valid UTF-8, so a file that decodes without error is taken for UTF-8.
QString decoded(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? fromCp1252(bytes) : text;
}

std::vector<Line> load(const QString& path) {
    if (path.isEmpty()) return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Não foi possível ler o arquivo de configuração \"%1\": %2")
                        .arg(QDir::toNativeSeparators(path), file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Error(QStringLiteral("Não foi possível ler o arquivo de configuração \"%1\": %2")
                        .arg(QDir::toNativeSeparators(path), file.errorString()));
    return parse(decoded(bytes));
}

// Writes through a temporary file in the same folder renamed over the old
// one, so a failure never leaves a half-written settings file behind.
void save(const QString& path, const std::vector<Line>& lines) {
    const QFileInfo info(path);
    if (!info.absoluteDir().exists())
        throw Error(
            QStringLiteral("Não foi possível gravar o arquivo de configuração \"%1\": a pasta \"%2\" não existe.")
                .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(info.absolutePath())));
    QString content;
    for (const Line& line : lines) content += line.text + line.end;
    // A line of a UTF-8 file may hold a character the code page has not:
    // written as "?" it would be lost, so the file stays as it is.
    if (const QString c = firstCharOutsideCp1252(content); !c.isEmpty())
        throw Error(QStringLiteral("Não foi possível gravar o arquivo de configuração \"%1\": ele contém o caractere "
                                   "%2, que o arquivo de configuração não armazena.")
                        .arg(QDir::toNativeSeparators(path), c));
    sys::saveFile(path, toCp1252(content),
                  QStringLiteral("Não foi possível gravar o arquivo de configuração \"%1\": %2"));
}

void makeLineEnd(std::vector<Line>& lines, size_t index) {
    if (lines[index].end.isEmpty()) lines[index].end = kCrLf;
}

Line keyLine(const QString& key, const QString& value) {
    Line line;
    line.text = key.trimmed() + u'=' + value;
    line.end = kCrLf;
    classify(line);
    return line;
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
    const std::vector<Line> lines = load(path);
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

QString IniFile::valueRefusal(const QString& key, const QString& value) {
    // A line break would split the value into lines of their own, which the
    // next read takes for other keys or sections.
    if (value.contains(u'\n') || value.contains(u'\r'))
        return QStringLiteral("O valor de \"%1\" não pode conter quebra de linha.").arg(key);
    if (const QString c = firstCharOutsideCp1252(value); !c.isEmpty())
        return QStringLiteral(
                   "O valor de \"%1\" (%2) contém o caractere %3, que o arquivo de configuração não "
                   "armazena. Use um nome sem esse caractere.")
            .arg(key, value, c);
    return {};
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    if (const QString refusal = valueRefusal(key, value); !refusal.isEmpty()) throw Error(refusal);
    const QString path = resolvedFileName();
    std::vector<Line> lines = QFileInfo::exists(path) ? load(path) : std::vector<Line>{};

    if (const auto range = findSection(lines, section)) {
        if (const auto index = findKey(lines, *range, key)) {
            Line& line = lines[*index];
            // Keep the key as the file spells it.
            const QString end = line.end;
            line = keyLine(line.name, value);
            line.end = end;
        } else {
            // After the last line of the section that is not blank, so the
            // blank line before the next section stays where it was.
            size_t last = range->header;
            for (size_t i = range->header + 1; i < range->end; ++i)
                if (!lines[i].text.trimmed().isEmpty()) last = i;
            makeLineEnd(lines, last);
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(last + 1), keyLine(key, value));
        }
    } else {
        if (!lines.empty()) makeLineEnd(lines, lines.size() - 1);
        Line header;
        header.text = u'[' + section.trimmed() + u']';
        header.end = kCrLf;
        classify(header);
        lines.push_back(header);
        lines.push_back(keyLine(key, value));
    }
    save(path, lines);
}

void IniFile::writeInteger(const QString& section, const QString& key, int value) {
    writeString(section, key, QString::number(value));
}

bool IniFile::sectionExists(const QString& section) const {
    const QString path = resolvedFileName();
    if (!QFileInfo::exists(path)) return false;
    return findSection(load(path), section).has_value();
}

bool IniFile::valueExists(const QString& section, const QString& key) const {
    const QString path = resolvedFileName();
    if (!QFileInfo::exists(path)) return false;
    const std::vector<Line> lines = load(path);
    const auto range = findSection(lines, section);
    return range && findKey(lines, *range, key).has_value();
}

QStringList IniFile::readSection(const QString& section) const {
    const QString path = resolvedFileName();
    if (!QFileInfo::exists(path)) return {};
    const std::vector<Line> lines = load(path);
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
    std::vector<Line> lines = load(path);
    const auto range = findSection(lines, section);
    if (!range) return;
    const auto index = findKey(lines, *range, key);
    if (!index) return;
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(*index));
    save(path, lines);
}

}  // namespace marovia::ini
