#pragma once

#include "platform/report/Layout.h"
#include "platform/report/PageModel.h"
#include "platform/report/RowSet.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <map>

namespace marovia::report {

class Report;

// What a band handler or a variable's calc handler sees: the row being
// printed (none for a report without rows) and the report, whose elements it
// may change by name before the band prints.
class BandContext {
public:
    BandContext(Report& report, const RowSet* rows, int row) : report_(report), rows_(rows), row_(row) {}

    Report& report() const { return report_; }
    bool hasRow() const { return rows_ && row_ >= 0 && row_ < rows_->rowCount(); }
    int row() const { return row_; }
    // The current row's value of a column; null when there is no row.
    QVariant value(const QString& field) const;
    Element& element(const QString& name) const;

private:
    Report& report_;
    const RowSet* rows_;
    int row_;
};

using BandHandler = std::function<void(BandContext&)>;
using CalcHandler = std::function<QVariant(BandContext&)>;
// Shows a finished document; the default opens the modal preview dialog.
using PreviewHook = std::function<void(const Document&)>;

// The text the engine prints on the page of an empty report whose layout
// asks for a message instead of a blank report.
extern const char* const kNoDataMessage;

// A banded report: a layout, the row sets it reads and the handlers of its
// data module. Handlers are kept apart from the layout, by band and element
// name, so a layout loaded from a file takes over the built-in one and the
// module's code still reaches its elements.
class Report {
public:
    explicit Report(const QString& name = {});

    QString name() const { return name_; }
    Layout& layout() { return layout_; }
    const Layout& layout() const { return layout_; }
    void setLayout(Layout layout) { layout_ = std::move(layout); }

    // Build-up helpers for a built-in layout.
    Element& add(Band& band, Element element);
    Group& addGroup(const QString& name, const QString& breakField);

    // Elements, bands and groups by name (sub-reports included); an unknown
    // name throws marovia::Error.
    Element& element(const QString& name);
    Element* findElement(const QString& name) { return layout_.findElement(name); }
    Band& band(const QString& name);
    Group& group(const QString& name);
    void setText(const QString& elementName, const QString& text) { element(elementName).text = text; }
    void setVisible(const QString& elementName, bool visible) { element(elementName).visible = visible; }

    // The rows of the detail (pipeline "") or of a sub-report's pipeline.
    // The row set must outlive the run. A layout with no row set bound prints
    // its detail band once.
    void setData(const RowSet* rows, const QString& pipeline = {});
    const RowSet* data(const QString& pipeline = {}) const;

    // Runs when the report starts generating, before any band.
    void onStart(std::function<void()> handler) { startHandler_ = std::move(handler); }
    // Runs before the band of that name prints, for every row it prints on.
    void onBeforePrint(const QString& bandName, BandHandler handler);
    // Computes the value of the variable element of that name.
    void onCalc(const QString& variableName, CalcHandler handler);

    // The elements that say what the report is, such as its label and its
    // title: when the last of them prints, the preview's window is titled
    // with their texts on the first page, joined by " - "; otherwise with
    // the text of the PreviewTitle in force. Kept by name, like the handlers,
    // so a layout loaded from a file keeps them.
    void setTitleElements(const QStringList& names) { titleElements_ = names; }
    const QStringList& titleElements() const { return titleElements_; }

    // The date the system variable "date" prints; today unless set.
    void setPrintDate(const QDate& date) { printDate_ = date; }
    QDate printDate() const { return printDate_.isValid() ? printDate_ : QDate::currentDate(); }

    // Replaces the whole layout by the one in the file; throws marovia::Error
    // naming the file and the cause when it cannot be read.
    void loadLayout(const QString& path);
    // loadLayout when the file exists; false (built-in layout kept) otherwise.
    bool loadLayoutIfPresent(const QString& path);

    // Lays the report out into pages.
    Document run();
    // Lays it out and shows it: through the preview hook, by default the
    // modal preview (maximized, 100 %), from which the user prints or saves.
    void print();

    static void setPreviewHook(PreviewHook hook);
    static void resetPreviewHook();

    // For the engine.
    const BandHandler* beforePrintHandler(const QString& bandName) const;
    const CalcHandler* calcHandler(const QString& name) const;

private:
    QString name_;
    Layout layout_;
    std::map<QString, const RowSet*> data_;
    std::function<void()> startHandler_;
    std::map<QString, BandHandler> bandHandlers_;
    std::map<QString, CalcHandler> calcHandlers_;
    QDate printDate_;
    QStringList titleElements_;
};

// The title of the previews opened while it lives, for a report that prints
// no title of its own: the text of the menu line the report was chosen
// from. An inner one takes over until it ends.
class PreviewTitle {
public:
    explicit PreviewTitle(const QString& text);
    ~PreviewTitle();
    PreviewTitle(const PreviewTitle&) = delete;
    PreviewTitle& operator=(const PreviewTitle&) = delete;

    static QString current();

private:
    QString previous_;
};

}  // namespace marovia::report
