#include "platform/report/PreviewDialog.h"

#include "platform/Error.h"
#include "platform/report/PagePainter.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace marovia::report {
namespace {

// One sheet of paper drawn at the screen's own size of a millimetre.
class PageWidget : public QWidget {
public:
    PageWidget(const Page& page, const PageSetup& setup, QWidget* parent) : QWidget(parent), page_(page) {
        const double k = logicalDpiX() / 25.4;
        setFixedSize(int(setup.pageWidth() * k + 0.5), int(setup.pageHeight() * k + 0.5));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.setRenderHint(QPainter::Antialiasing);
        paintPage(painter, page_, logicalDpiX() / 25.4);
    }

private:
    const Page& page_;
};

}  // namespace

PreviewDialog::PreviewDialog(const Document& doc, QWidget* parent) : QDialog(parent), doc_(doc) {
    setWindowTitle(doc.title.isEmpty() ? QStringLiteral("Visualização") : doc.title);
    setModal(true);

    auto* buttons = new QHBoxLayout;
    auto* print = new QPushButton(QStringLiteral("&Imprimir"), this);
    auto* save = new QPushButton(QStringLiteral("&Salvar PDF"), this);
    auto* close = new QPushButton(QStringLiteral("&Fechar"), this);
    pageLabel_ = new QLabel(this);
    pageLabel_->setObjectName(QStringLiteral("lblPagina"));
    buttons->addWidget(print);
    buttons->addWidget(save);
    buttons->addWidget(close);
    buttons->addStretch();
    buttons->addWidget(pageLabel_);
    connect(print, &QPushButton::clicked, this, &PreviewDialog::printPages);
    connect(save, &QPushButton::clicked, this, &PreviewDialog::savePdf);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* sheets = new QWidget;
    auto* column = new QVBoxLayout(sheets);
    column->setSpacing(12);
    for (const Page& page : doc.pages) {
        sheets_ << new PageWidget(page, doc.page, sheets);
        column->addWidget(sheets_.back(), 0, Qt::AlignHCenter);
    }
    sheets->setStyleSheet(QStringLiteral("background: #808080"));
    scroll_ = new QScrollArea(this);
    scroll_->setWidget(sheets);
    scroll_->setAlignment(Qt::AlignHCenter);
    connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, &PreviewDialog::showCurrentPage);
    connect(scroll_->verticalScrollBar(), &QScrollBar::rangeChanged, this, &PreviewDialog::showCurrentPage);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(scroll_);
    showCurrentPage();
}

int PreviewDialog::currentPage() const {
    if (sheets_.isEmpty()) return 0;
    const int middle = scroll_->verticalScrollBar()->value() + scroll_->viewport()->height() / 2;
    int page = 1;
    for (int i = 0; i < sheets_.size(); ++i)
        if (sheets_[i]->y() <= middle) page = i + 1;
    return page;
}

void PreviewDialog::showCurrentPage() {
    pageLabel_->setText(QStringLiteral("Página %1 de %2").arg(currentPage()).arg(doc_.pageCount()));
}

void PreviewDialog::show(const Document& doc) {
    PreviewDialog dialog(doc);
    dialog.setWindowState(Qt::WindowMaximized);
    dialog.exec();
    // A failure inside a button's handler closes the preview and leaves it
    // through the print call, where the caller's error handling sees it.
    if (dialog.failure_) std::rethrow_exception(dialog.failure_);
}

void PreviewDialog::printPages() {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
    try {
        printDocument(doc_, printer);
    } catch (...) {
        failure_ = std::current_exception();
        reject();
    }
}

void PreviewDialog::savePdf() {
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Salvar como PDF"), doc_.name + QStringLiteral(".pdf"), QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty()) return;
    try {
        writePdf(doc_, path);
    } catch (...) {
        failure_ = std::current_exception();
        reject();
    }
}

}  // namespace marovia::report
