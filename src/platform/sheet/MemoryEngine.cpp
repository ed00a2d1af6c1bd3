/*
 * Keeps workbooks as lists of sheets whose cells live in maps keyed by (row, column), so tests can
 * check what callers wrote without an office. Each MemoryWorkbook edits its own copy of the sheets
 * and reports to the engine that made it: construction, close and show adjust the engine's open
 * and shown counts, and saveAs hands a snapshot to store(). open() and openCopy() build new
 * workbooks from those snapshots or from templates defined by file name. The engine must outlive
 * its workbooks, which keep a reference to it.
 */
#include "platform/sheet/MemoryEngine.h"

#include "platform/Error.h"
#include "platform/sys/SafeSave.h"

#include <QFileInfo>

#include <algorithm>

namespace marovia::sheet {
namespace {

class MemoryWorkbook : public Workbook {
public:
    MemoryWorkbook(MemoryEngine& engine, MemoryEngine::Book book) : engine_(engine), book_(std::move(book)) {
        engine_.noteOpened(1);
    }
    // Only a workbook that is neither closed nor shown gives back its count here, so each workbook
    // lowers openWorkbooks() at most once, and a shown workbook stays counted.
    ~MemoryWorkbook() override {
        if (!closed_ && !shown_) engine_.noteOpened(-1);
    }

    QStringList sheetNames() const override {
        QStringList names;
        for (const auto& s : book_) names << s.name;
        return names;
    }
    // Matches the name exactly, case included, while addSheet refuses names that differ only by
    // case.
    void selectSheet(const QString& name) override {
        for (int i = 0; i < book_.size(); ++i)
            if (book_[i].name == name) {
                current_ = i;
                return;
            }
        throw Error(QStringLiteral("A planilha não tem a folha \"%1\".").arg(name));
    }
    void selectSheet(int number) override {
        if (number < 1 || number > book_.size())
            throw Error(QStringLiteral("A planilha não tem a folha %1.").arg(number));
        current_ = number - 1;
    }
    // Example: in a book holding only "Planilha1", addSheet("planilha1") throws, and
    // addSheet("Dados") appends at index 1, selects it and returns 2.
    int addSheet(const QString& name) override {
        for (const auto& s : book_)
            if (s.name.compare(name, Qt::CaseInsensitive) == 0)
                throw Error(QStringLiteral("A planilha já tem a folha \"%1\".").arg(name));
        MemoryEngine::SheetData s;
        s.name = name;
        book_ << s;
        current_ = int(book_.size()) - 1;
        return current_ + 1;
    }
    UsedArea usedArea() const override { return areaOf(constSheet()); }
    void setText(int row, int column, const QString& text) override {
        // An empty text stores an Empty cell with a null value, so it does not count toward
        // usedArea().
        put(row, column, text.isEmpty() ? CellKind::Empty : CellKind::Text, text.isEmpty() ? QVariant() : text);
    }
    void setNumber(int row, int column, double value) override { put(row, column, CellKind::Number, value); }
    void setDate(int row, int column, const QDate& date, const QString&) override {
        put(row, column, CellKind::Date, date);
    }
    void setBlock(int row, int column, const QList<QVariantList>& rows) override {
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size(); ++c) {
                const QVariant& v = rows[r][c];
                const int id = v.typeId();
                if (!v.isValid() || v.isNull())
                    put(row + r, column + c, CellKind::Empty, {});
                else if (id == QMetaType::QString)
                    setText(row + r, column + c, v.toString());
                else if (id == QMetaType::QDate || id == QMetaType::QDateTime)
                    put(row + r, column + c, CellKind::Date, v.toDate());
                else
                    put(row + r, column + c, CellKind::Number, v.toDouble());
            }
    }
    void setBold(int row, int firstColumn, int lastColumn, bool bold) override {
        // Creates any missing cell as Empty, which keeps its bold flag but stays outside
        // usedArea().
        for (int c = firstColumn; c <= lastColumn; ++c) sheet().cells[{row, c}].bold = bold;
    }
    void setColumnWidth(int column, double characters) override { sheet().widths[column] = characters; }
    bool isTextFormatted(int row, int column) const override {
        return constSheet().textFormatted.contains({row, column});
    }
    Cell cell(int row, int column) const override { return constSheet().cells.value({row, column}); }
    double columnWidth(int column) const override { return constSheet().widths.value(column, 8.43); }
    void saveAs(const QString& path) override {
        // The office's Excel 97 filter would drop what lies past its limits.
        if (savesAsXls(path))
            for (const auto& s : book_) {
                // Every sheet is checked, not only the selected one, and the first sheet past the
                // limits throws before any file is written.
                const QString problem = xlsLimitProblem(path, s.name, areaOf(s));
                if (!problem.isEmpty()) throw Error(problem);
            }
        // A file on the disk as the office engine leaves one, through the
        // same routine, so that a full disk fails here as it would there.
        sys::saveFile(path, "memory workbook\n", QStringLiteral("Não foi possível salvar a planilha %1: %2"));
        // Keyed by absolute path, so savedBook() and open() find it from a relative path too; the
        // book is stored by value, so later edits here leave the snapshot unchanged.
        engine_.store(QFileInfo(path).absoluteFilePath(), book_);
    }
    void close() override {
        // Calling close again, or after show, changes no count.
        if (!closed_ && !shown_) engine_.noteOpened(-1);
        closed_ = true;
    }
    void show() override {
        if (!shown_) engine_.noteShown();
        shown_ = true;
    }

private:
    // The cells that hold something; a bold empty cell is only a format.
    static UsedArea areaOf(const MemoryEngine::SheetData& s) {
        UsedArea area;
        for (auto it = s.cells.cbegin(); it != s.cells.cend(); ++it)
            if (it->kind != CellKind::Empty) {
                // Example: non-empty cells at (3,2) and (1,5) give rows 3 and columns 5, though no
                // cell lies at (3,5).
                area.rows = std::max(area.rows, it.key().first);
                area.columns = std::max(area.columns, it.key().second);
            }
        return area;
    }
    MemoryEngine::SheetData& sheet() { return book_[current_]; }
    const MemoryEngine::SheetData& constSheet() const { return book_[current_]; }
    void put(int row, int column, CellKind kind, const QVariant& value) {
        Cell& c = sheet().cells[{row, column}];
        c.kind = kind;
        c.value = value;
    }

    MemoryEngine& engine_;
    MemoryEngine::Book book_;
    int current_ = 0;
    bool closed_ = false;
    bool shown_ = false;
};

}  // namespace

std::unique_ptr<Workbook> MemoryEngine::addWorkbook() {
    MemoryEngine::SheetData s;
    s.name = QStringLiteral("Planilha1");
    return std::make_unique<MemoryWorkbook>(*this, Book{s});
}

std::unique_ptr<Workbook> MemoryEngine::openCopy(const QString& templatePath) {
    if (!QFileInfo::exists(templatePath))
        throw Error(QStringLiteral("Não foi possível abrir a planilha %1.").arg(templatePath));
    // Only the file name is looked up, so one definition serves a template in any folder; a file
    // with no definition yields a plain one-sheet workbook.
    const auto it = templates_.constFind(QFileInfo(templatePath).fileName());
    if (it == templates_.constEnd()) return addWorkbook();
    Book book;
    for (const QString& name : it->sheets) {
        SheetData s;
        s.name = name;
        for (const QString& address : it->textCells.value(name)) {
            // An address that parseAddress rejects makes openCopy throw.
            const CellRef r = parseAddress(address);
            s.textFormatted.insert({r.row, r.column});
        }
        book << s;
    }
    return std::make_unique<MemoryWorkbook>(*this, book);
}

std::unique_ptr<Workbook> MemoryEngine::open(const QString& path) {
    const Book* book = savedBook(path);
    if (!book) throw Error(QStringLiteral("Não foi possível abrir a planilha %1.").arg(path));
    // The new workbook edits a copy; the snapshot changes only when the path is saved again.
    return std::make_unique<MemoryWorkbook>(*this, *book);
}

const MemoryEngine::Book* MemoryEngine::savedBook(const QString& path) const {
    const auto it = savedBooks_.constFind(QFileInfo(path).absoluteFilePath());
    return it == savedBooks_.constEnd() ? nullptr : &*it;
}

void MemoryEngine::store(const QString& path, const Book& book) {
    savedBooks_[path] = book;
    // Saving the same path again keeps a single entry and moves it to the end of saved().
    savedOrder_.removeAll(path);
    savedOrder_ << path;
}

}  // namespace marovia::sheet
