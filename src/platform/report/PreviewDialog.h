#pragma once

#include "platform/report/PageModel.h"

#include <QDialog>

#include <exception>

namespace marovia::report {

// The screen preview: every page at 100 %, one under the other, in a modal
// window opened maximized, with buttons to print and to save as PDF.
class PreviewDialog : public QDialog {
    Q_OBJECT
public:
    explicit PreviewDialog(const Document& doc, QWidget* parent = nullptr);

    // Opens the preview maximized and returns when the user closes it.
    static void show(const Document& doc);

private:
    void printPages();
    void savePdf();

    const Document& doc_;
    std::exception_ptr failure_;
};

}  // namespace marovia::report
