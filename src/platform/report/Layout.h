#pragma once

#include <QColor>
#include <QImage>
#include <QMarginsF>
#include <QString>

#include <memory>
#include <vector>

namespace marovia::report {

// The layout of a report: page setup, bands, groups and their elements. All
// positions and sizes are millimetres; an element's position is relative to
// the top-left corner of its band's printable width. A layout file holds the
// same model in text (LayoutFile.h), so a loaded layout replaces this one
// whole and its elements keep the names the code addresses.

struct FontSpec {
    QString family = QStringLiteral("Arial");
    double pointSize = 8;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

enum class ElementKind {
    Label,     // fixed caption (`text`)
    DataText,  // the value of `field` in the current row, through `format`
    Memo,      // `text` or `field`; CR starts a new line; long lines wrap; may stretch
    RichText,  // paragraphs separated by CR, wrapped to the width; may stretch
    Line,      // from the top-left to the bottom-right corner of its box
    Shape,     // rectangle, rounded rectangle or ellipse with pen and fill
    Image,
    SystemVariable,
    Variable,   // value computed by the report's calc handler of this name
    Sum,        // running sum of `field`, reset by a group or over the report
    SubReport,  // `subLayout` over the row set `pipeline`, laid out inside the band
};

enum class SystemVariableKind { PageNumber, PageCount, PageNofM, PrintDate };
enum class ShapeKind { Rectangle, RoundRect, Ellipse };

struct Layout;

struct Element {
    QString name;
    ElementKind kind = ElementKind::Label;
    double x = 0, y = 0, width = 0, height = 0;
    bool visible = true;

    QString text;    // caption, memo text, rich-text paragraphs
    QString field;   // data text, data memo, sum
    QString format;  // number or date format
    FontSpec font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QColor color = Qt::black;

    bool blankWhenZero = false;
    bool suppressRepeated = false;  // blank when equal to the value above it on the same page
    bool stretch = false;           // memo, rich text: the band grows with the text
    bool cutAtBox = false;          // data text: what does not fit its box is not drawn

    // Sum: the group whose header starts it again (empty: the sum in a group
    // band resets with that group, elsewhere it runs over the whole report).
    QString resetGroup;
    bool lookAhead = false;  // in a group header: the group's total, known before its rows print

    SystemVariableKind systemVariable = SystemVariableKind::PageNofM;

    ShapeKind shape = ShapeKind::Rectangle;
    QColor penColor = Qt::black;
    double penWidth = 0.2;  // mm; 0 draws no outline
    QColor brushColor;      // invalid: no fill

    QImage image;
    QString imageFile;  // as named in a layout file, relative to it

    std::shared_ptr<Layout> subLayout;
    QString pipeline;  // row set of a sub-report; empty: the main one
};

enum class BandKind { Title, PageHeader, GroupHeader, Detail, GroupFooter, Summary, PageFooter };

struct Band {
    QString name;
    BandKind kind = BandKind::Detail;
    double height = 0;
    bool visible = true;
    bool newPage = false;  // summary: starts on a page of its own
    std::vector<Element> elements;
};

inline Band makeBand(const QString& name, BandKind kind) {
    Band band;
    band.name = name;
    band.kind = kind;
    return band;
}

struct Group {
    QString name;
    QString breakField;
    bool keepTogether = false;  // header, rows and footer on one page when they fit on one
    bool newPage = false;       // each group after the first starts a new page
    Band header;
    Band footer;
};

enum class PaperSize { A4, Letter };
enum class Orientation { Portrait, Landscape };
enum class NoDataBehaviour { BlankReport, MessageOnPage };

struct PageSetup {
    PaperSize paper = PaperSize::A4;
    Orientation orientation = Orientation::Portrait;
    QMarginsF margins{6.35, 6.35, 6.35, 6.35};  // mm: left, top, right, bottom

    double pageWidth() const;
    double pageHeight() const;
};

struct Layout {
    QString name;
    PageSetup page;
    NoDataBehaviour noData = NoDataBehaviour::BlankReport;
    QString pipeline;  // row set of the detail; empty: the main one

    Band title = makeBand(QStringLiteral("title"), BandKind::Title);
    Band pageHeader = makeBand(QStringLiteral("pageHeader"), BandKind::PageHeader);
    Band detail = makeBand(QStringLiteral("detail"), BandKind::Detail);
    Band summary = makeBand(QStringLiteral("summary"), BandKind::Summary);
    Band pageFooter = makeBand(QStringLiteral("pageFooter"), BandKind::PageFooter);
    std::vector<Group> groups;  // outermost first

    // Every band, groups' bands included, in print order; sub-reports' not.
    std::vector<Band*> bands();
    std::vector<const Band*> bands() const;
    // Search this layout and its sub-reports; null when absent.
    Element* findElement(const QString& name);
    Band* findBand(const QString& name);
    Group* findGroup(const QString& name);
};

}  // namespace marovia::report
