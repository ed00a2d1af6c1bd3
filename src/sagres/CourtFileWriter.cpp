/*
 * Carries out the writer that the header describes. The constructor removes any earlier file and
 * opens a SafeSave. write() converts text to Windows-1252, adds the byte count to size_ and feeds
 * the same bytes to the line counter, so lines() and size() always describe what was written.
 * commit() hands over to SafeSave. countLines() runs the same LineCounter over a finished file, so
 * a count taken while writing agrees with one read back later.
 */
#include "sagres/CourtFileWriter.h"

#include "platform/Cp1252.h"
#include "platform/Error.h"
#include "platform/sys/SafeSave.h"
#include "sagres/funcoes_tce.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

const QString CourtFileWriter::zeros = QStringLiteral("000000");

QString CourtFileWriter::prefix(const QString& unidade, const QString& sDtFim) {
    // Takes characters 5 to 11 of the quoted date and removes the point. For example, unit "12"
    // with "'31.01.2019'" gives "000012" + "012019".
    return funcoes_tce::ZerosEsquerda(unidade, 6) + sDtFim.mid(4, 7).remove(QLatin1Char('.'));
}

QString CourtFileWriter::path(const QString& caminhoTxt, const QString& subject) {
    return caminhoTxt + subject + QStringLiteral(".txt");
}

CourtFileWriter::CourtFileWriter(const QString& path, LineEnd lineEnd) : path_(path), lineEnd_(lineEnd) {
    // The file of an earlier run goes first, so that a failure below leaves
    // neither a stale file nor a partial one under the court's name.
    QFile old(path);
    // Cleared so that fileErrorReason reads the errno of this removal and not one left over from
    // an earlier call.
    errno = 0;
    if (old.exists() && !old.remove())
        throw marovia::Error(
            QStringLiteral("Não foi possível apagar o arquivo \"%1\": %2")
                .arg(QDir::toNativeSeparators(path), marovia::sys::fileErrorReason(errno, old.errorString())));
    file_ = std::make_unique<marovia::sys::SafeSave>(path);
}

CourtFileWriter::~CourtFileWriter() = default;

void CourtFileWriter::writeRecord(const QStringList& fields, const QString& end) {
    QString record = zeros;
    for (const QString& field : fields) record += field;
    record += end;
    write(record);
    endRecord();
}

void CourtFileWriter::write(const QString& text) {
    if (text.isEmpty()) return;
    const QByteArray bytes = marovia::toCp1252(text);
    file_->write(bytes);
    size_ += bytes.size();
    counter_.feed(bytes.constData(), bytes.size());
}

void CourtFileWriter::endRecord() {
    if (lineEnd_ == LineEnd::CrLf) write(QStringLiteral("\r\n"));
}

void CourtFileWriter::commit() {
    file_->commit();
}

void CourtFileWriter::LineCounter::feed(const char* bytes, qint64 n) {
    for (qint64 i = 0; i < n; ++i) {
        const char c = bytes[i];
        if (c == '\n') {
            if (!lastWasCr) ++lines;
            pending = false;
        } else if (c == '\r') {
            ++lines;
            pending = false;
        } else {
            pending = true;
        }
        lastWasCr = c == '\r';
    }
}

qint64 CourtFileWriter::countLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return 0;
    LineCounter counter;
    char buffer[65536];
    for (qint64 n; (n = file.read(buffer, sizeof buffer)) > 0;) counter.feed(buffer, n);
    return counter.total();
}

QString CourtFileWriter::sizeText(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return QStringLiteral("1 Kb");
    // 12800 bytes gives "12,50", then "12,5"; 2048 bytes gives "2,00", then "2,", then "2".
    QString number = funcoes_tce::ValorFixo(2, double(info.size()) / 1024.0);
    while (number.endsWith(QLatin1Char('0'))) number.chop(1);
    if (number.endsWith(QLatin1Char(','))) number.chop(1);
    return number + QStringLiteral(" Kb");
}
