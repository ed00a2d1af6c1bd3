#pragma once

#include "platform/report/PageModel.h"

#include <QDialog>

#include <exception>

class QLabel;
class QScrollArea;

namespace marovia::report {

// The screen preview: every page at 100 %, one under the other, in a modal
// window opened maximized and titled with what the report is, with buttons
// to print and to save as PDF and the page in view ("Página 3 de 12").
class PreviewDialog : public QDialog {
    Q_OBJECT
public:
    explicit PreviewDialog(const Document& doc, QWidget* parent = nullptr);

    // Opens the preview maximized and returns when the user closes it.
    static void show(const Document& doc);

    // The page in view (from 1): the last page whose top is above the middle
    // of the window's view.
    int currentPage() const;
    QScrollArea* pagesArea() const { return scroll_; }
    QLabel* pageLabel() const { return pageLabel_; }

private:
    void printPages();
    void savePdf();
    void showCurrentPage();

    const Document& doc_;
    std::exception_ptr failure_;
    QScrollArea* scroll_ = nullptr;
    QLabel* pageLabel_ = nullptr;
    QList<QWidget*> sheets_;
};

}  // namespace marovia::report
