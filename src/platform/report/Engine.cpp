#include "platform/report/Engine.h"

#include "platform/Error.h"
#include "platform/db/Decimal.h"
#include "platform/format/Format.h"
#include "platform/report/Report.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace marovia::report {
namespace {

using db::Decimal;

// An item while pages are being made: the page model's item plus what can
// only be settled on the page (repeated values, page numbers).
struct Item {
    PageItem item;
    bool suppressRepeated = false;
    std::optional<SystemVariableKind> systemVariable;
    QString format;
};

// A stretching element's content, cut into pieces that may go to different
// pages: a memo's lines, a sub-report's bands.
struct Chunk {
    double height = 0;
    std::vector<Item> items;  // relative to the chunk's top
};

struct Stream {
    double y = 0;
    std::vector<Chunk> chunks;
    double total() const {
        double h = 0;
        for (const Chunk& c : chunks) h += c.height;
        return h;
    }
};

struct Instance {
    BandKind kind = BandKind::Detail;
    int row = -1;
    double height = 0;
    std::vector<Item> items;  // relative to the band's top-left corner
    std::vector<Stream> streams;
    bool newPageBefore = false;
    double keepTogether = 0;  // height of the group that starts here, when kept together
};

class Accumulator {
public:
    void add(const QVariant& v) {
        if (v.isNull()) return;
        if (v.metaType() == QMetaType::fromType<Decimal>()) {
            decimal_ = decimal_ + v.value<Decimal>();
        } else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
            floating_ += v.toDouble();
            hasFloating_ = true;
        } else {
            bool ok = false;
            const qlonglong n = v.toLongLong(&ok);
            if (ok) decimal_ = decimal_ + Decimal(n, 0);
        }
    }
    QVariant value() const {
        if (hasFloating_) return floating_ + decimal_.toDouble();
        return QVariant::fromValue(decimal_);
    }
    void reset() { *this = Accumulator(); }

private:
    Decimal decimal_;
    double floating_ = 0;
    bool hasFloating_ = false;
};

QFont qfont(const FontSpec& fs) {
    QFont f(fs.family);
    f.setPointSizeF(fs.pointSize);
    f.setBold(fs.bold);
    f.setItalic(fs.italic);
    f.setUnderline(fs.underline);
    return f;
}

double textWidth(const QString& text, const FontSpec& font) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return text.size() * font.pointSize * 0.5 * 25.4 / 72.0;
    // Measured at a fine resolution so that widths do not depend on the screen.
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_Mono);
        image.setDotsPerMeterX(47244);  // 1200 dpi
        image.setDotsPerMeterY(47244);
        return image;
    }();
    // The metrics of the few fonts a report uses, kept: making them for each
    // text cost more than measuring it.
    struct Measure {
        FontSpec font;
        QFontMetricsF metrics;
    };
    static std::vector<Measure> known;
    // Fonts belong to one application: a new one measures anew.
    static QPointer<QCoreApplication> knownFor;
    if (knownFor != QCoreApplication::instance()) {
        known.clear();
        knownFor = QCoreApplication::instance();
    }
    const auto same = [&font](const Measure& m) {
        return m.font.pointSize == font.pointSize && m.font.bold == font.bold && m.font.italic == font.italic &&
               m.font.underline == font.underline && m.font.family == font.family;
    };
    auto it = std::find_if(known.begin(), known.end(), same);
    if (it == known.end()) {
        if (known.size() >= 16) known.clear();
        known.push_back({font, QFontMetricsF(qfont(font), &device)});
        it = known.end() - 1;
    }
    return it->metrics.horizontalAdvance(text) * 25.4 / 1200.0;
}

Item textItem(const Element& e, const QString& text, double x, double y, double w, double h) {
    Item it;
    it.item.kind = PageItem::Kind::Text;
    it.item.name = e.name;
    it.item.rect = QRectF(x, y, w, h);
    it.item.text = text;
    it.item.font = e.font;
    it.item.alignment = e.alignment;
    it.item.color = e.color;
    return it;
}

void shift(std::vector<Item>& items, double dx, double dy, std::vector<Item>& into) {
    for (Item it : items) {
        it.item.rect.translate(dx, dy);
        into.push_back(std::move(it));
    }
}

// Generates the band instances of one layout over its rows; sub-reports get
// a generator of their own.
class Generator {
public:
    // Band instances one report may make, sub-reports included. A sub-report
    // without rows of its own repeats the main rows inside every main row, so
    // a small layout could otherwise ask for billions of bands.
    static constexpr qint64 kMaxBands = 1000000;

    Generator(Report& report, const Layout& layout, const RowSet* rows, qint64* bands)
        : report_(report), layout_(layout), rows_(rows), bands_(bands) {
        for (size_t g = 0; g < layout_.groups.size(); ++g) {
            collectSums(layout_.groups[g].header, int(g));
            collectSums(layout_.groups[g].footer, int(g));
        }
        for (const Band* band :
             {&layout_.title, &layout_.pageHeader, &layout_.detail, &layout_.summary, &layout_.pageFooter})
            collectSums(*band, -1);
    }

    std::vector<Instance> generate() {
        std::vector<Instance> out;
        // The title's data-bound elements read the first row, as the
        // summary's read the last.
        emitBand(out, layout_.title, rows_ && rows_->rowCount() > 0 ? 0 : -1);
        if (!rows_) {
            emitBand(out, layout_.detail, -1);
        } else {
            generateRows(out);
        }
        const size_t before = out.size();
        emitBand(out, layout_.summary, rows_ && rows_->rowCount() > 0 ? rows_->rowCount() - 1 : -1);
        if (out.size() > before) out.back().newPageBefore = layout_.summary.newPage;
        return out;
    }

    // A band made now, for the band's current row (page header and footer).
    std::optional<Instance> make(const Band& band, int row) {
        std::vector<Instance> out;
        emitBand(out, band, row);
        if (out.empty()) return std::nullopt;
        return std::move(out.front());
    }

private:
    struct SumSlot {
        const Element* element;
        int resetGroup;  // -1: the whole report
        Accumulator acc;
    };

    void collectSums(const Band& band, int group) {
        for (const Element& e : band.elements) {
            if (e.kind != ElementKind::Sum || e.lookAhead) continue;
            int reset = group;
            if (!e.resetGroup.isEmpty()) {
                reset = -1;
                for (size_t g = 0; g < layout_.groups.size(); ++g)
                    if (layout_.groups[g].name.compare(e.resetGroup, Qt::CaseInsensitive) == 0) reset = int(g);
            }
            sums_.push_back({&e, reset, {}});
        }
    }

    int breakLevel(int row) const {
        if (row == 0) return 0;
        for (size_t g = 0; g < layout_.groups.size(); ++g) {
            const QString& f = layout_.groups[g].breakField;
            if (rows_->value(row, f) != rows_->value(row - 1, f)) return int(g);
        }
        return int(layout_.groups.size());
    }

    void generateRows(std::vector<Instance>& out) {
        const int n = rows_->rowCount();
        const int groups = int(layout_.groups.size());
        std::vector<size_t> opened(size_t(groups), 0);
        auto close = [&](int g, int row) {
            emitBand(out, layout_.groups[size_t(g)].footer, row);
            if (!layout_.groups[size_t(g)].keepTogether || opened[size_t(g)] >= out.size()) return;
            double h = 0;
            for (size_t i = opened[size_t(g)]; i < out.size(); ++i) h += out[i].height;
            out[opened[size_t(g)]].keepTogether = h;
        };
        for (int r = 0; r < n; ++r) {
            const int level = breakLevel(r);
            if (r > 0)
                for (int g = groups - 1; g >= level; --g) close(g, r - 1);
            for (int g = level; g < groups; ++g) {
                for (SumSlot& s : sums_)
                    if (s.resetGroup == g) s.acc.reset();
                const Group& group = layout_.groups[size_t(g)];
                lookAheadEnd_ = groupEnd(r, g);
                const size_t at = out.size();
                emitBand(out, group.header, r);
                if (out.size() == at) {
                    // A hidden header still opens the group for keep-together.
                    Instance empty;
                    empty.kind = BandKind::GroupHeader;
                    empty.row = r;
                    out.push_back(empty);
                }
                out[at].newPageBefore = group.newPage && r > 0;
                opened[size_t(g)] = at;
            }
            emitBand(out, layout_.detail, r);
            for (SumSlot& s : sums_) s.acc.add(rows_->value(r, s.element->field));
        }
        if (n == 0) return;
        for (int g = groups - 1; g >= 0; --g) close(g, n - 1);
    }

    int groupEnd(int row, int group) const {
        int end = row + 1;
        while (end < rows_->rowCount() && breakLevel(end) > group) ++end;
        return end;
    }

    QVariant sumValue(const Element& e, int row) {
        if (e.lookAhead) {
            Accumulator acc;
            for (int r = row; r >= 0 && r < lookAheadEnd_; ++r) acc.add(rows_->value(r, e.field));
            return acc.value();
        }
        for (SumSlot& s : sums_)
            if (s.element == &e) return s.acc.value();
        return {};
    }

    void emitBand(std::vector<Instance>& out, const Band& band, int row) {
        BandContext ctx(report_, rows_, row);
        if (const BandHandler* h = report_.beforePrintHandler(band.name)) (*h)(ctx);
        if (!band.visible) return;
        if (band.height <= 0 && band.elements.empty()) return;
        Instance inst;
        inst.kind = band.kind;
        inst.row = row;
        inst.height = band.height;
        inst.items.reserve(band.elements.size());
        for (const Element& e : band.elements) {
            if (!e.visible) continue;
            addElement(inst, band, e, ctx);
        }
        if (++*bands_ > kMaxBands)
            throw Error(QStringLiteral("O relatório %1 passa do limite de %2 faixas impressas; "
                                       "verifique os sub-relatórios sem dados próprios.")
                            .arg(report_.name())
                            .arg(kMaxBands));
        out.push_back(std::move(inst));
    }

    QString valueText(const Element& e, const QVariant& v) const {
        if (e.blankWhenZero && format::isZero(v)) return {};
        return format::formatValue(v, e.format);
    }

    void addElement(Instance& inst, const Band& band, const Element& e, BandContext& ctx) {
        switch (e.kind) {
            case ElementKind::Label:
                inst.items.push_back(textItem(e, e.text, e.x, e.y, e.width, e.height));
                return;
            case ElementKind::DataText: {
                Item it = textItem(e, valueText(e, ctx.hasRow() ? rows_->value(ctx.row(), e.field) : QVariant()), e.x,
                                   e.y, e.width, e.height);
                it.suppressRepeated = e.suppressRepeated;
                it.item.clip = e.cutAtBox;
                inst.items.push_back(std::move(it));
                return;
            }
            case ElementKind::Variable: {
                const CalcHandler* h = report_.calcHandler(e.name);
                const QString text = h ? valueText(e, (*h)(ctx)) : e.text;
                inst.items.push_back(textItem(e, text, e.x, e.y, e.width, e.height));
                return;
            }
            case ElementKind::Sum:
                inst.items.push_back(textItem(e, valueText(e, sumValue(e, ctx.row())), e.x, e.y, e.width, e.height));
                return;
            case ElementKind::SystemVariable: {
                Item it = textItem(e, QString(), e.x, e.y, e.width, e.height);
                it.systemVariable = e.systemVariable;
                it.format = e.format;
                inst.items.push_back(std::move(it));
                return;
            }
            case ElementKind::Memo:
            case ElementKind::RichText:
                addText(inst, band, e, ctx);
                return;
            case ElementKind::Line:
            case ElementKind::Shape:
            case ElementKind::Image: {
                Item it;
                it.item.kind = e.kind == ElementKind::Line    ? PageItem::Kind::Line
                               : e.kind == ElementKind::Shape ? PageItem::Kind::Shape
                                                              : PageItem::Kind::Image;
                it.item.name = e.name;
                it.item.rect = QRectF(e.x, e.y, e.width, e.height);
                it.item.shape = e.shape;
                it.item.penColor = e.penColor;
                it.item.penWidth = e.penWidth;
                it.item.brushColor = e.brushColor;
                it.item.image = e.image;
                inst.items.push_back(std::move(it));
                return;
            }
            case ElementKind::SubReport:
                addSubReport(inst, band, e);
                return;
        }
    }

    void grow(Instance& inst, const Band& band, const Element& e, double streamHeight) {
        const double below = std::max(0.0, band.height - (e.y + e.height));
        inst.height = std::max(inst.height, e.y + streamHeight + below);
    }

    void addText(Instance& inst, const Band& band, const Element& e, BandContext& ctx) {
        const QString text = !e.field.isEmpty() && ctx.hasRow()
                                 ? format::formatValue(rows_->value(ctx.row(), e.field), e.format)
                                 : e.text;
        const QStringList lines = wrapText(text, e.font, e.width);
        const double lh = lineHeight(e.font);
        const Qt::Alignment horizontal = (e.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
        if (!e.stretch) {
            double y = e.y;
            for (const QString& line : lines) {
                if (y + lh > e.y + e.height + 0.01) break;
                Item it = textItem(e, line, e.x, y, e.width, lh);
                it.item.alignment = horizontal;
                inst.items.push_back(std::move(it));
                y += lh;
            }
            return;
        }
        Stream s;
        s.y = e.y;
        for (const QString& line : lines) {
            Chunk c;
            c.height = lh;
            Item it = textItem(e, line, e.x, 0, e.width, lh);
            it.item.alignment = horizontal;
            c.items.push_back(std::move(it));
            s.chunks.push_back(std::move(c));
        }
        grow(inst, band, e, s.total());
        inst.streams.push_back(std::move(s));
    }

    void addSubReport(Instance& inst, const Band& band, const Element& e) {
        if (!e.subLayout) return;
        const QString pipeline = e.pipeline.isEmpty() ? e.subLayout->pipeline : e.pipeline;
        Generator child(report_, *e.subLayout, report_.data(pipeline), bands_);
        Stream s;
        s.y = e.y;
        for (Instance& ci : child.generate()) {
            Chunk c;
            c.height = ci.height;
            shift(ci.items, e.x, 0, c.items);
            for (Stream& cs : ci.streams) {
                double y = cs.y;
                for (Chunk& cc : cs.chunks) {
                    shift(cc.items, e.x, y, c.items);
                    y += cc.height;
                }
            }
            s.chunks.push_back(std::move(c));
        }
        grow(inst, band, e, s.total());
        inst.streams.push_back(std::move(s));
    }

    Report& report_;
    const Layout& layout_;
    const RowSet* rows_;
    qint64* bands_;
    std::vector<SumSlot> sums_;
    int lookAheadEnd_ = -1;
};

// Places band instances on pages.
class Paginator {
public:
    Paginator(const Layout& layout, Generator& generator) : layout_(layout), generator_(generator) {
        const PageSetup& p = layout_.page;
        left_ = p.margins.left();
        top_ = p.margins.top();
        footerHeight_ = layout_.pageFooter.visible ? layout_.pageFooter.height : 0;
        limit_ = p.pageHeight() - p.margins.bottom() - footerHeight_;
    }

    std::vector<std::vector<Item>> paginate(std::vector<Instance> instances) {
        for (Instance& inst : instances) place(std::move(inst));
        // A report with nothing to print still prints its blank page, with
        // the page header and footer.
        if (pages_.empty()) startPage(-1);
        finishPage();
        return std::move(pages_);
    }

private:
    void startPage(int row) {
        if (!pages_.empty()) finishPage();
        // A page holds about as many items as the one before it.
        const size_t before = pages_.empty() ? 0 : pages_.back().size();
        pages_.emplace_back();
        pages_.back().reserve(before);
        lastText_.clear();
        y_ = top_;
        lastRow_ = row;
        if (auto header = generator_.make(layout_.pageHeader, row)) put(*header);
        bodyTop_ = y_;
    }

    void finishPage() {
        if (auto footer = generator_.make(layout_.pageFooter, lastRow_)) {
            y_ = layout_.page.pageHeight() - layout_.page.margins.bottom() - footerHeight_;
            put(*footer);
        }
    }

    bool bodyEmpty() const { return y_ <= bodyTop_ + 0.001; }

    void add(Item it, double dy) {
        it.item.rect.translate(left_, dy);
        if (it.suppressRepeated && it.item.kind == PageItem::Kind::Text) {
            QString& last = lastText_[it.item.name];
            const QString text = it.item.text;
            if (!text.isEmpty() && text == last) it.item.text.clear();
            last = text;
        }
        pages_.back().push_back(std::move(it));
    }

    void put(Instance& inst) {
        for (Item& it : inst.items) add(std::move(it), y_);
        for (Stream& s : inst.streams) {
            double y = y_ + s.y;
            for (Chunk& c : s.chunks) {
                for (Item& it : c.items) add(std::move(it), y);
                y += c.height;
            }
        }
        y_ += inst.height;
    }

    void place(Instance inst) {
        if (pages_.empty()) startPage(inst.row);
        if (inst.newPageBefore && !bodyEmpty()) startPage(inst.row);
        if (inst.keepTogether > 0 && y_ + inst.keepTogether > limit_ + 0.001 &&
            inst.keepTogether <= limit_ - bodyTop_ && !bodyEmpty())
            startPage(inst.row);
        lastRow_ = inst.row;
        while (y_ + inst.height > limit_ + 0.001) {
            if (inst.streams.empty()) {
                if (!bodyEmpty()) startPage(inst.row);
                break;
            }
            Instance rest;
            if (!split(inst, limit_ - y_, rest, bodyEmpty())) {
                if (bodyEmpty()) break;
                startPage(inst.row);
                continue;
            }
            put(inst);
            startPage(inst.row);
            inst = std::move(rest);
        }
        put(inst);
    }

    // Cuts an instance at `avail`: what fits stays in `inst`, the rest goes
    // to `rest`. False when nothing of its stretching content fits.
    static bool split(Instance& inst, double avail, Instance& rest, bool force) {
        Instance original = inst;
        rest.kind = inst.kind;
        rest.row = inst.row;
        std::vector<Item> kept;
        for (Item& it : inst.items) {
            if (it.item.rect.bottom() <= avail + 0.001) {
                kept.push_back(std::move(it));
            } else {
                it.item.rect.moveTop(std::max(0.0, it.item.rect.top() - avail));
                rest.items.push_back(std::move(it));
            }
        }
        bool placedAny = false;
        std::vector<Stream> keptStreams;
        for (Stream& s : inst.streams) {
            Stream first{s.y, {}};
            Stream remaining{0, {}};
            double y = s.y;
            for (Chunk& c : s.chunks) {
                const bool fits =
                    remaining.chunks.empty() && (y + c.height <= avail + 0.001 || (force && first.chunks.empty()));
                if (fits) {
                    y += c.height;
                    first.chunks.push_back(std::move(c));
                } else {
                    remaining.chunks.push_back(std::move(c));
                }
            }
            if (!first.chunks.empty()) placedAny = true;
            keptStreams.push_back(std::move(first));
            if (!remaining.chunks.empty()) rest.streams.push_back(std::move(remaining));
        }
        if (!placedAny) {
            // Nothing of the stretching content fits here.
            inst = std::move(original);
            rest = Instance();
            return false;
        }
        for (const Item& it : rest.items) rest.height = std::max(rest.height, it.item.rect.bottom());
        for (const Stream& s : rest.streams) rest.height = std::max(rest.height, s.y + s.total());
        inst.items = std::move(kept);
        inst.streams = std::move(keptStreams);
        inst.height = avail;
        return true;
    }

    const Layout& layout_;
    Generator& generator_;
    std::vector<std::vector<Item>> pages_;
    std::map<QString, QString> lastText_;
    double left_ = 0, top_ = 0, limit_ = 0, footerHeight_ = 0, y_ = 0, bodyTop_ = 0;
    int lastRow_ = -1;
};

}  // namespace

double lineHeight(const FontSpec& font) {
    return font.pointSize * 25.4 / 72.0 * 1.2;
}

QStringList wrapText(const QString& text, const FontSpec& font, double widthMm) {
    QStringList out;
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    for (const QString& paragraph : text.split(lineEnd)) {
        if (widthMm <= 0 || textWidth(paragraph, font) <= widthMm) {
            out << paragraph;
            continue;
        }
        // The paragraph's leading blanks are its indent and stay on its first
        // line; a blank at a wrap point goes.
        qsizetype indent = 0;
        while (indent < paragraph.size() && paragraph[indent] == QLatin1Char(' ')) ++indent;
        QString line = paragraph.left(indent);
        qsizetype start = indent;  // where the line's first word begins
        for (const QString& word : paragraph.mid(indent).split(QLatin1Char(' '))) {
            const bool first = line.size() == start;
            const QString candidate = first ? line + word : line + QLatin1Char(' ') + word;
            if (!first && textWidth(candidate, font) > widthMm) {
                out << line;
                line = word;
                start = 0;
            } else {
                line = candidate;
            }
        }
        out << line;
    }
    return out;
}

namespace {

// The title elements' texts on the first page when the last of them (the
// title itself) prints; the menu line's text otherwise.
QString documentTitle(const Report& report, const std::vector<std::vector<Item>>& pages) {
    const QStringList& names = report.titleElements();
    QStringList parts;
    bool titlePrinted = false;
    if (!pages.empty()) {
        for (const QString& name : names) {
            QString text;
            for (const Item& it : pages.front())
                if (it.item.kind == PageItem::Kind::Text && it.item.name == name) text = it.item.text.simplified();
            if (!text.isEmpty()) parts << text;
            titlePrinted = !text.isEmpty();
        }
    }
    if (titlePrinted) return parts.join(QStringLiteral(" - "));
    const QString fallback = PreviewTitle::current();
    return fallback.isEmpty() ? parts.join(QStringLiteral(" - ")) : fallback;
}

}  // namespace

Document layOut(Report& report) {
    Document doc;
    doc.name = report.name();
    doc.page = report.layout().page;
    const Layout& layout = report.layout();
    const RowSet* rows = report.data(layout.pipeline);

    std::vector<std::vector<Item>> pages;
    if (rows && rows->isEmpty() && layout.noData == NoDataBehaviour::MessageOnPage) {
        Item it;
        it.item.kind = PageItem::Kind::Text;
        it.item.name = QStringLiteral("noData");
        it.item.text = QString::fromUtf8(kNoDataMessage);
        it.item.font.pointSize = 12;
        it.item.alignment = Qt::AlignHCenter | Qt::AlignTop;
        const PageSetup& p = layout.page;
        it.item.rect = QRectF(p.margins.left(), p.margins.top(), p.pageWidth() - p.margins.left() - p.margins.right(),
                              lineHeight(it.item.font));
        pages.push_back({it});
    } else {
        qint64 bands = 0;
        Generator generator(report, layout, rows, &bands);
        Paginator paginator(layout, generator);
        pages = paginator.paginate(generator.generate());
    }

    const int count = int(pages.size());
    doc.title = documentTitle(report, pages);
    const QDate date = report.printDate();
    for (int i = 0; i < count; ++i) {
        Page page;
        page.items.reserve(pages[size_t(i)].size());
        for (Item& it : pages[size_t(i)]) {
            if (it.systemVariable) {
                switch (*it.systemVariable) {
                    case SystemVariableKind::PageNumber:
                        it.item.text = QString::number(i + 1);
                        break;
                    case SystemVariableKind::PageCount:
                        it.item.text = QString::number(count);
                        break;
                    case SystemVariableKind::PageNofM:
                        it.item.text = QStringLiteral("Página %1 de %2").arg(i + 1).arg(count);
                        break;
                    case SystemVariableKind::PrintDate:
                        it.item.text =
                            format::formatDate(date, it.format.isEmpty() ? QStringLiteral("dd/mm/yyyy") : it.format);
                        break;
                }
            }
            page.items.push_back(std::move(it.item));
        }
        doc.pages.push_back(std::move(page));
    }
    return doc;
}

}  // namespace marovia::report
