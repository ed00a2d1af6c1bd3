#pragma once

#include "platform/sheet/Sheet.h"

#include <QHash>
#include <QMap>
#include <QSet>

namespace marovia::sheet {

// A spreadsheet engine that keeps workbooks in memory, for the unit tests of
// callers. Templates are described by file name (their sheets and the cells
// formatted as text); the file itself must exist, as for a real engine. A
// saved workbook leaves a small file at its path and a snapshot that open()
// returns.
class MemoryEngine : public Engine {
public:
    struct Template {
        QStringList sheets;
        QMap<QString, QSet<QString>> textCells;  // sheet → addresses ("B4")
    };
    struct SheetData {
        QString name;
        QMap<QPair<int, int>, Cell> cells;
        QSet<QPair<int, int>> textFormatted;
        QMap<int, double> widths;
    };
    using Book = QList<SheetData>;

    void defineTemplate(const QString& fileName, const Template& t) { templates_[fileName] = t; }

    std::unique_ptr<Workbook> addWorkbook() override;
    std::unique_ptr<Workbook> openCopy(const QString& templatePath) override;
    std::unique_ptr<Workbook> open(const QString& path) override;

    // What was saved (absolute paths) and shown, in order.
    QStringList saved() const { return savedOrder_; }
    const Book* savedBook(const QString& path) const;
    int shownCount() const { return shown_; }
    int openWorkbooks() const { return open_; }

    // For the workbooks.
    void store(const QString& path, const Book& book);
    void noteShown() { ++shown_; }
    void noteOpened(int delta) { open_ += delta; }

private:
    QHash<QString, Template> templates_;
    QHash<QString, Book> savedBooks_;
    QStringList savedOrder_;
    int shown_ = 0;
    int open_ = 0;
};

}  // namespace marovia::sheet
