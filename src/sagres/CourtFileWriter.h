#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace marovia::sys {
class SafeSave;
}

// Writes one of the court's text files. Every generator writes its bytes only
// through this class, so the court's conventions live in one place:
//
// - the name is CaminhoTXT (folder + PREFIXO) + subject + ".txt";
// - every record is "000000", the fields without separator, "000000" (or the
//   end field the file's layout gives) and CR LF; the budget file's single
//   record has no line end;
// - Windows-1252, no byte-order mark; characters outside the code page are
//   written as "?";
// - an existing file of the name is deleted when writing starts, the new one
//   is written under a temporary name beside it and takes the court's name
//   only in commit(), so a generator that fails leaves no half-written file
//   that could be sent to the court as if it were complete; a write the disk
//   refuses (full, read-only) is the generator's failure, never an empty or
//   short file reported as written.
//
//   CourtFileWriter file(CourtFileWriter::path(caminhoTxt, "Empenhos"));
//   for (...) file.writeRecord({CampoTexto(4, ano), ...});
//   file.commit();   // also with no record: the court expects an empty file
class CourtFileWriter {
public:
    enum class LineEnd { CrLf, None };

    // The first and last field of a record.
    static const QString zeros;

    // PREFIXO: the unit code padded with "0" to six characters (never cut),
    // then month and year of sDtFim, the period end as 'dd.mm.yyyy' between
    // apostrophes (its characters 5 to 11 without the point).
    static QString prefix(const QString& unidade, const QString& sDtFim);
    // CaminhoTXT + subject + ".txt".
    static QString path(const QString& caminhoTxt, const QString& subject);

    // Deletes a file of that name and starts writing. Throws marovia::Error
    // when the old file cannot be deleted or the new one cannot be created.
    explicit CourtFileWriter(const QString& path, LineEnd lineEnd = LineEnd::CrLf);
    // Without commit() the partial file is discarded.
    ~CourtFileWriter();
    CourtFileWriter(const CourtFileWriter&) = delete;
    CourtFileWriter& operator=(const CourtFileWriter&) = delete;

    // zeros, the fields in order, `end`, then the line end.
    void writeRecord(const QStringList& fields, const QString& end = zeros);
    // A piece of a record as it is, for layouts written field by field.
    void write(const QString& text);
    // CR LF, or nothing in a file without line ends.
    void endRecord();
    // Gives the file its name once every byte is on the disk. Throws
    // marovia::Error naming the file and the system's reason when any write
    // or the renaming failed; the partial file is then discarded.
    void commit();

    const QString& fileName() const { return path_; }
    // Lines as the status list counts them (countLines) and bytes, so far.
    qint64 lines() const { return counter_.total(); }
    qint64 size() const { return size_; }

    // Lines of a written file: CR LF, LF and a lone CR end a line, and a last
    // line without a line end counts. 0 for a missing or empty file.
    static qint64 countLines(const QString& path);
    // The status list's size column: kilobytes rounded to two decimals with a
    // comma and without trailing zeros, then " Kb" ("12,5 Kb"); "1 Kb" for a
    // file that cannot be found.
    static QString sizeText(const QString& path);

private:
    struct LineCounter {
        qint64 lines = 0;
        bool pending = false;
        bool lastWasCr = false;
        void feed(const char* bytes, qint64 n);
        qint64 total() const { return lines + (pending ? 1 : 0); }
    };

    QString path_;
    LineEnd lineEnd_;
    std::unique_ptr<marovia::sys::SafeSave> file_;
    LineCounter counter_;
    qint64 size_ = 0;
};
