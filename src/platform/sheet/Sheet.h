#pragma once

#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace marovia::sheet {

// What a cell holds once written. Text written as text stays text, whatever
// it looks like ("=1+1", "@SOMA(A1)", "000345"): no engine evaluates it.
enum class CellKind { Empty, Text, Number, Date };

struct Cell {
    CellKind kind = CellKind::Empty;
    QVariant value;  // QString, double or QDate by kind
    bool bold = false;
};

// A cell address such as "B4" as 1-based row and column; throws Error for
// anything else.
struct CellRef {
    int row = 0;
    int column = 0;
};
CellRef parseAddress(const QString& address);
// 1 → "A", 27 → "AA".
QString columnLetters(int column);

// How far a sheet's content reaches: its last row and column that hold
// anything, counted from 1 (0 and 0 for an empty sheet).
struct UsedArea {
    int rows = 0;
    int columns = 0;
};

// The Excel 97 format (".xls") holds 65,536 rows and 256 columns per sheet,
// and the office drops whatever lies beyond them without a word; the other
// formats the layer saves (".xlsx", ".ods") hold 1,048,576 rows. A save is
// made in Excel 97 for any name that does not end in ".xlsx" or ".ods" (a
// name without extension too).
inline constexpr int kXlsRows = 65536;
inline constexpr int kXlsColumns = 256;
inline constexpr int kSheetRows = 1048576;
inline bool savesAsXls(const QString& path) {
    return !path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive) &&
           !path.endsWith(QLatin1String(".ods"), Qt::CaseInsensitive);
}
// The rows one sheet of a workbook saved under `path` holds.
inline int rowsPerSheet(const QString& path) {
    return savesAsXls(path) ? kXlsRows : kSheetRows;
}
// Why a workbook whose sheet `sheet` reaches `area` is not saved as `path`
// in the Excel 97 format; empty when it fits. Every engine refuses such a
// save before anything is written, rather than leave a file without the
// rows or columns beyond the format's limit.
inline QString xlsLimitProblem(const QString& path, const QString& sheet, const UsedArea& area) {
    if (area.rows <= kXlsRows && area.columns <= kXlsColumns) return {};
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    const auto count = [&brazil](int n, const char* one, const char* many) {
        return brazil.toString(n) + u' ' + QString::fromUtf8(n == 1 ? one : many);
    };
    return QStringLiteral(
               "Não foi possível salvar a planilha %1: o formato .xls (Excel 97) guarda no máximo 65.536 linhas e "
               "256 colunas por folha, e a folha \"%2\" tem %3 e %4. Nada foi gravado.")
        .arg(path, sheet, count(area.rows, "linha", "linhas"), count(area.columns, "coluna", "colunas"));
}

// One workbook of an engine. Rows and columns count from 1, as on screen.
// Every operation throws marovia::Error with a message for the user when the
// engine fails. Destroying a workbook closes it unless it was shown.
class Workbook {
public:
    virtual ~Workbook() = default;

    virtual QStringList sheetNames() const = 0;
    virtual void selectSheet(const QString& name) = 0;
    virtual void selectSheet(int number) = 0;
    // Adds an empty sheet named `name` after the last one and selects it;
    // returns its number. Throws Error when the workbook has a sheet of that
    // name already.
    virtual int addSheet(const QString& name) = 0;
    // How far the selected sheet's content reaches (a template's own cells
    // included).
    virtual UsedArea usedArea() const = 0;

    virtual void setText(int row, int column, const QString& text) = 0;
    virtual void setNumber(int row, int column, double value) = 0;
    // The date gets a date format ("DD/MM/YYYY" unless given).
    virtual void setDate(int row, int column, const QDate& date, const QString& format = {}) = 0;
    // A block of rows in one call from (row, column): QString → text, numbers
    // → number, QDate/QDateTime → date, an invalid value leaves the cell empty.
    virtual void setBlock(int row, int column, const QList<QVariantList>& rows) = 0;
    // A rectangle of cells in as few calls as the engine allows, each written
    // exactly as setText, setNumber and setDate write one cell: QString →
    // text, kept as text whatever it looks like (an empty one leaves the cell
    // empty), QDate/QDateTime → date with the default date format on that
    // cell alone, any other valid value → number, an invalid value → empty.
    // The rows must be of one length; no cell outside them is touched. (Here
    // a call per cell, for engines whose calls are cheap; defined in the
    // header, as the office module links no more of the layer than it.)
    virtual void setCells(int row, int column, const QList<QVariantList>& rows) {
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size(); ++c) {
                const QVariant& v = rows[r][c];
                const int id = v.typeId();
                if (!v.isValid() || v.isNull())
                    setText(row + r, column + c, QString());
                else if (id == QMetaType::QString)
                    setText(row + r, column + c, v.toString());
                else if (id == QMetaType::QDate || id == QMetaType::QDateTime)
                    setDate(row + r, column + c, v.toDate());
                else
                    setNumber(row + r, column + c, v.toDouble());
            }
    }
    virtual void setBold(int row, int firstColumn, int lastColumn, bool bold = true) = 0;
    // Width in characters of the standard font, as spreadsheet users count it.
    virtual void setColumnWidth(int column, double characters) = 0;

    // Whether the cell is formatted as text (a template's "@" cells).
    virtual bool isTextFormatted(int row, int column) const = 0;
    // The same for a rectangle of `rows` by `columns` cells, read at once:
    // [row][column] from (row, column).
    virtual QList<QList<bool>> textFormatted(int row, int column, int rows, int columns) const {
        QList<QList<bool>> result;
        for (int r = 0; r < rows; ++r) {
            QList<bool> line;
            for (int c = 0; c < columns; ++c) line << isTextFormatted(row + r, column + c);
            result << line;
        }
        return result;
    }
    virtual Cell cell(int row, int column) const = 0;
    // The values of a rectangle of `rows` by `columns` cells from (row,
    // column), read at once: [row][column], a text as QString, a number as
    // double (a date as its serial number, days since 30/12/1899), an empty
    // cell as an invalid QVariant. (Here a call per cell.)
    virtual QList<QVariantList> values(int row, int column, int rows, int columns) const {
        QList<QVariantList> result;
        for (int r = 0; r < rows; ++r) {
            QVariantList line;
            for (int c = 0; c < columns; ++c) {
                const Cell x = cell(row + r, column + c);
                if (x.kind == CellKind::Date)
                    line << double(QDate(1899, 12, 30).daysTo(x.value.toDate()));
                else
                    line << (x.kind == CellKind::Empty ? QVariant() : x.value);
            }
            result << line;
        }
        return result;
    }
    virtual double columnWidth(int column) const = 0;

    // Saves by extension (".xls" as Excel 97, ".xlsx", ".ods") through a
    // temporary name in the target folder, renamed when complete. A workbook
    // that passes the Excel 97 limits on any sheet is refused (Error, with
    // xlsLimitProblem's words) when the save would be in that format, and
    // nothing is written. A failed save leaves nothing beside the target.
    virtual void saveAs(const QString& path) = 0;
    virtual void close() = 0;
    // Leaves the workbook open and visible for the user.
    virtual void show() = 0;

    // The same by address ("B4").
    void setText(const QString& address, const QString& text);
    void setNumber(const QString& address, double value);
    void setDate(const QString& address, const QDate& date, const QString& format = {});
    Cell cell(const QString& address) const;
};

// A spreadsheet program behind the layer: the headless LibreOffice, the
// user's LibreOffice, or the in-memory engine of the unit tests.
class Engine {
public:
    virtual ~Engine() = default;
    virtual std::unique_ptr<Workbook> addWorkbook() = 0;
    // A new untitled workbook made from the template file (the file itself is
    // never written).
    virtual std::unique_ptr<Workbook> openCopy(const QString& templatePath) = 0;
    // An existing workbook, to read it back.
    virtual std::unique_ptr<Workbook> open(const QString& path) = 0;
};

}  // namespace marovia::sheet
