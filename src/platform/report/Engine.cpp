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
#include <deque>
#include <map>
#include <optional>
#include <unordered_map>

namespace marovia::report {
namespace {

using db::Decimal;

// How an element's items look on the page: everything of the page model's
// item but where it stands and what it says, plus what can only be settled
// on the page (repeated values, page numbers). The items an element makes
// while nothing changes its looks share one, so a long report holds its
// fonts, colours and names once instead of once per item.
struct Look {
    ElementKind from = ElementKind::Label;
    PageItem item;  // without rectangle and text
    bool suppressRepeated = false;
    std::optional<SystemVariableKind> systemVariable;
    QString format;
    qint64 imageKey = 0;
};

bool isGraphic(ElementKind kind) {
    return kind == ElementKind::Line || kind == ElementKind::Shape || kind == ElementKind::Image;
}

// A memo's lines are aligned at the top of each line's box.
Qt::Alignment lookAlignment(const Element& e) {
    if (e.kind == ElementKind::Memo || e.kind == ElementKind::RichText)
        return (e.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
    return e.alignment;
}

Look lookOf(const Element& e) {
    Look l;
    l.from = e.kind;
    l.item.name = e.name;
    if (isGraphic(e.kind)) {
        l.item.kind = e.kind == ElementKind::Line    ? PageItem::Kind::Line
                      : e.kind == ElementKind::Shape ? PageItem::Kind::Shape
                                                     : PageItem::Kind::Image;
        l.item.shape = e.shape;
        l.item.penColor = e.penColor;
        l.item.penWidth = e.penWidth;
        l.item.brushColor = e.brushColor;
        l.item.image = e.image;
        l.imageKey = e.image.cacheKey();
        return l;
    }
    l.item.kind = PageItem::Kind::Text;
    l.item.font = e.font;
    l.item.alignment = lookAlignment(e);
    l.item.color = e.color;
    if (e.kind == ElementKind::DataText) {
        l.item.clip = e.cutAtBox;
        l.suppressRepeated = e.suppressRepeated;
    }
    if (e.kind == ElementKind::SystemVariable) {
        l.systemVariable = e.systemVariable;
        l.format = e.format;
    }
    return l;
}

bool sameFont(const FontSpec& a, const FontSpec& b) {
    return a.pointSize == b.pointSize && a.bold == b.bold && a.italic == b.italic && a.underline == b.underline &&
           a.family == b.family;
}

// Whether the element, as its handlers have left it, still looks like that.
bool stillLooks(const Look& l, const Element& e) {
    if (l.from != e.kind || l.item.name != e.name) return false;
    if (isGraphic(e.kind))
        return l.item.shape == e.shape && l.item.penColor == e.penColor && l.item.penWidth == e.penWidth &&
               l.item.brushColor == e.brushColor && l.imageKey == e.image.cacheKey();
    if (!sameFont(l.item.font, e.font) || l.item.alignment != lookAlignment(e) || l.item.color != e.color) return false;
    if (e.kind == ElementKind::DataText) return l.item.clip == e.cutAtBox && l.suppressRepeated == e.suppressRepeated;
    if (e.kind == ElementKind::SystemVariable) return l.systemVariable == e.systemVariable && l.format == e.format;
    return true;
}

// The looks of one run, kept for as long as its items: an element's current
// look is made again only when a handler has changed the element.
class Looks {
public:
    const Look* of(const Element& e) {
        const Look*& current = current_[&e];
        if (!current || !stillLooks(*current, e)) current = &kept_.emplace_back(lookOf(e));
        return current;
    }
    const Look* add(Look look) { return &kept_.emplace_back(std::move(look)); }

private:
    std::deque<Look> kept_;
    std::unordered_map<const Element*, const Look*> current_;
};

// An item while pages are being made: its look, where it stands and what it
// says.
struct Item {
    const Look* look = nullptr;
    QRectF rect;
    QString text;
};

// A stretching element's content, cut into pieces that may go to different
// pages: a memo's lines, a sub-report's bands. An instance keeps the pieces of
// all its streams in one list and their items in another, so a band with
// several one-line memos costs a few allocations, not several per memo.
struct Chunk {
    double height = 0;
    size_t first = 0;  // its first item in the instance's flowing items
};

struct Stream {
    double y = 0;
    size_t first = 0;  // its first chunk in the instance's chunks
};

struct Instance {
    BandKind kind = BandKind::Detail;
    int row = -1;
    double height = 0;
    std::vector<Item> items;  // relative to the band's top-left corner
    std::vector<Stream> streams;
    std::vector<Chunk> chunks;
    std::vector<Item> flowing;  // relative to their chunk's top
    bool newPageBefore = false;
    double keepTogether = 0;  // height of the group that starts here, when kept together

    size_t chunksEnd(size_t stream) const {
        return stream + 1 < streams.size() ? streams[stream + 1].first : chunks.size();
    }
    size_t itemsEnd(size_t chunk) const { return chunk + 1 < chunks.size() ? chunks[chunk + 1].first : flowing.size(); }
    double total(size_t stream) const {
        double h = 0;
        for (size_t c = streams[stream].first; c < chunksEnd(stream); ++c) h += chunks[c].height;
        return h;
    }
    // Starts a piece of the last stream.
    void addChunk(double h) { chunks.push_back({h, flowing.size()}); }
    // Moves a piece of `from` to the end of this instance's last stream.
    void takeChunk(Instance& from, size_t chunk) {
        addChunk(from.chunks[chunk].height);
        for (size_t i = from.chunks[chunk].first; i < from.itemsEnd(chunk); ++i)
            flowing.push_back(std::move(from.flowing[i]));
    }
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

}  // namespace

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
    const auto same = [&font](const Measure& m) { return sameFont(m.font, font); };
    auto it = std::find_if(known.begin(), known.end(), same);
    if (it == known.end()) {
        if (known.size() >= 16) known.clear();
        known.push_back({font, QFontMetricsF(qfont(font), &device)});
        it = known.end() - 1;
    }
    return it->metrics.horizontalAdvance(text) * 25.4 / 1200.0;
}

namespace {

// Generates the band instances of one layout over its rows; sub-reports get
// a generator of their own.
class Generator {
public:
    // Band instances one report may make, sub-reports included. A sub-report
    // without rows of its own repeats the main rows inside every main row, so
    // a small layout could otherwise ask for billions of bands.
    static constexpr qint64 kMaxBands = 1000000;

    Generator(Report& report, const Layout& layout, const RowSet* rows, qint64* bands, Looks& looks)
        : report_(report), layout_(layout), rows_(rows), bands_(bands), looks_(looks) {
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

    // A row's value of a named column. The columns a layout reads are few
    // and read on every row: their positions are kept by name as written,
    // the row set's own lookup (without regard to case) made once per name.
    QVariant value(int row, const QString& field) const {
        for (const auto& [name, column] : columns_)
            if (name == field) return rows_->value(row, column);
        const int column = rows_->columnIndex(field);
        columns_.emplace_back(field, column);
        return rows_->value(row, column);
    }

    int breakLevel(int row) const {
        if (row == 0) return 0;
        for (size_t g = 0; g < layout_.groups.size(); ++g) {
            const QString& f = layout_.groups[g].breakField;
            if (value(row, f) != value(row - 1, f)) return int(g);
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
                // Where the group ends is sought only when a total asks for it.
                lookAheadFrom_ = {r, g};
                lookAheadEnd_ = -1;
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
            for (SumSlot& s : sums_) s.acc.add(value(r, s.element->field));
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
            if (lookAheadEnd_ < 0 && lookAheadFrom_.first >= 0)
                lookAheadEnd_ = groupEnd(lookAheadFrom_.first, lookAheadFrom_.second);
            Accumulator acc;
            for (int r = row; r >= 0 && r < lookAheadEnd_; ++r) acc.add(value(r, e.field));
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
        // A long report holds every band until it is placed: no room to spare.
        size_t fixed = 0, flowing = 0;
        for (const Element& e : band.elements) {
            if (!e.visible) continue;
            const bool flows = e.kind == ElementKind::SubReport ||
                               (e.stretch && (e.kind == ElementKind::Memo || e.kind == ElementKind::RichText));
            ++(flows ? flowing : fixed);
        }
        inst.items.reserve(fixed);
        inst.streams.reserve(flowing);
        inst.chunks.reserve(flowing);
        inst.flowing.reserve(flowing);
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
                inst.items.push_back(item(e, e.text));
                return;
            case ElementKind::DataText:
                inst.items.push_back(item(e, valueText(e, ctx.hasRow() ? value(ctx.row(), e.field) : QVariant())));
                return;
            case ElementKind::Variable: {
                const CalcHandler* h = report_.calcHandler(e.name);
                inst.items.push_back(item(e, h ? valueText(e, (*h)(ctx)) : e.text));
                return;
            }
            case ElementKind::Sum:
                inst.items.push_back(item(e, valueText(e, sumValue(e, ctx.row()))));
                return;
            case ElementKind::SystemVariable:
            case ElementKind::Line:
            case ElementKind::Shape:
            case ElementKind::Image:
                inst.items.push_back(item(e, QString()));
                return;
            case ElementKind::Memo:
            case ElementKind::RichText:
                addText(inst, band, e, ctx);
                return;
            case ElementKind::SubReport:
                addSubReport(inst, band, e);
                return;
        }
    }

    void grow(Instance& inst, const Band& band, const Element& e, double streamHeight) {
        const double below = std::max(0.0, band.height - (e.y + e.height));
        inst.height = std::max(inst.height, e.y + streamHeight + below);
    }

    // An item of the element in its box, in its current look.
    Item item(const Element& e, QString text) {
        return {looks_.of(e), QRectF(e.x, e.y, e.width, e.height), std::move(text)};
    }

    void addText(Instance& inst, const Band& band, const Element& e, BandContext& ctx) {
        const QString text =
            !e.field.isEmpty() && ctx.hasRow() ? format::formatValue(value(ctx.row(), e.field), e.format) : e.text;
        const QStringList lines = wrapText(text, e.font, e.width);
        const double lh = lineHeight(e.font);
        const Look* look = looks_.of(e);
        if (!e.stretch) {
            double y = e.y;
            for (const QString& line : lines) {
                if (y + lh > e.y + e.height + 0.01) break;
                inst.items.push_back({look, QRectF(e.x, y, e.width, lh), line});
                y += lh;
            }
            return;
        }
        inst.streams.push_back({e.y, inst.chunks.size()});
        for (const QString& line : lines) {
            inst.addChunk(lh);
            inst.flowing.push_back({look, QRectF(e.x, 0, e.width, lh), line});
        }
        grow(inst, band, e, inst.total(inst.streams.size() - 1));
    }

    // Each band of the sub-report is one piece of the stream, its items (and
    // those of its own streams) relative to the piece's top.
    void addSubReport(Instance& inst, const Band& band, const Element& e) {
        if (!e.subLayout) return;
        const QString pipeline = e.pipeline.isEmpty() ? e.subLayout->pipeline : e.pipeline;
        Generator child(report_, *e.subLayout, report_.data(pipeline), bands_, looks_);
        inst.streams.push_back({e.y, inst.chunks.size()});
        const auto take = [&inst, &e](Item& it, double dy) {
            it.rect.translate(e.x, dy);
            inst.flowing.push_back(std::move(it));
        };
        for (Instance& ci : child.generate()) {
            inst.addChunk(ci.height);
            for (Item& it : ci.items) take(it, 0);
            for (size_t s = 0; s < ci.streams.size(); ++s) {
                double y = ci.streams[s].y;
                for (size_t c = ci.streams[s].first; c < ci.chunksEnd(s); ++c) {
                    for (size_t i = ci.chunks[c].first; i < ci.itemsEnd(c); ++i) take(ci.flowing[i], y);
                    y += ci.chunks[c].height;
                }
            }
        }
        grow(inst, band, e, inst.total(inst.streams.size() - 1));
    }

    Report& report_;
    const Layout& layout_;
    const RowSet* rows_;
    qint64* bands_;
    Looks& looks_;
    std::vector<SumSlot> sums_;
    mutable std::vector<std::pair<QString, int>> columns_;
    std::pair<int, int> lookAheadFrom_{-1, -1};  // row and group of the group opened last
    int lookAheadEnd_ = -1;
};

// Places band instances on pages: each instance's items go straight into
// the document's pages, and each instance is let go as soon as it is placed.
class Paginator {
public:
    Paginator(const Layout& layout, Generator& generator, std::vector<Page>& pages)
        : layout_(layout), generator_(generator), pages_(pages) {
        const PageSetup& p = layout_.page;
        left_ = p.margins.left();
        top_ = p.margins.top();
        footerHeight_ = layout_.pageFooter.visible ? layout_.pageFooter.height : 0;
        limit_ = p.pageHeight() - p.margins.bottom() - footerHeight_;
    }

    // An item that says something only known when every page is made.
    struct Pending {
        size_t page;
        size_t item;
        const Look* look;
    };

    // Returns the items still to be filled in: page numbers and dates.
    std::vector<Pending> paginate(std::vector<Instance> instances) {
        for (Instance& inst : instances) place(std::move(inst));
        // A report with nothing to print still prints its blank page, with
        // the page header and footer.
        if (pages_.empty()) startPage(-1);
        finishPage();
        return std::move(pending_);
    }

private:
    void startPage(int row) {
        if (!pages_.empty()) finishPage();
        // A page holds about as many items as the one before it.
        const size_t before = pages_.empty() ? 0 : pages_.back().items.size();
        pages_.emplace_back();
        pages_.back().items.reserve(before);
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
        // A page that outgrew the one before it has room to spare.
        std::vector<PageItem>& items = pages_.back().items;
        if (items.capacity() > items.size() + items.size() / 8) items.shrink_to_fit();
    }

    bool bodyEmpty() const { return y_ <= bodyTop_ + 0.001; }

    void add(Item& it, double dy) {
        const Look& look = *it.look;
        std::vector<PageItem>& items = pages_.back().items;
        PageItem& out = items.emplace_back(look.item);
        out.rect = it.rect.translated(left_, dy);
        out.text = std::move(it.text);
        if (look.suppressRepeated && out.kind == PageItem::Kind::Text) {
            QString& last = lastText_[out.name];
            const QString text = out.text;
            if (!text.isEmpty() && text == last) out.text.clear();
            last = text;
        }
        if (look.systemVariable) pending_.push_back({pages_.size() - 1, items.size() - 1, &look});
    }

    void put(Instance& inst) {
        for (Item& it : inst.items) add(it, y_);
        for (size_t s = 0; s < inst.streams.size(); ++s) {
            double y = y_ + inst.streams[s].y;
            for (size_t c = inst.streams[s].first; c < inst.chunksEnd(s); ++c) {
                for (size_t i = inst.chunks[c].first; i < inst.itemsEnd(c); ++i) add(inst.flowing[i], y);
                y += inst.chunks[c].height;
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
    // to `rest`. False, and both left as they were, when nothing of its
    // stretching content fits.
    static bool split(Instance& inst, double avail, Instance& rest, bool force) {
        // Whether a stream's first piece fits decides whether anything does.
        bool placedAny = false;
        for (size_t s = 0; s < inst.streams.size() && !placedAny; ++s) {
            const size_t c = inst.streams[s].first;
            if (c < inst.chunksEnd(s)) placedAny = inst.streams[s].y + inst.chunks[c].height <= avail + 0.001 || force;
        }
        if (!placedAny) return false;
        rest.kind = inst.kind;
        rest.row = inst.row;
        std::vector<Item> kept;
        for (Item& it : inst.items) {
            if (it.rect.bottom() <= avail + 0.001) {
                kept.push_back(std::move(it));
            } else {
                it.rect.moveTop(std::max(0.0, it.rect.top() - avail));
                rest.items.push_back(std::move(it));
            }
        }
        Instance first;
        for (size_t s = 0; s < inst.streams.size(); ++s) {
            first.streams.push_back({inst.streams[s].y, first.chunks.size()});
            bool keptAny = false, restStarted = false;
            double y = inst.streams[s].y;
            for (size_t c = inst.streams[s].first; c < inst.chunksEnd(s); ++c) {
                const double h = inst.chunks[c].height;
                if (!restStarted && (y + h <= avail + 0.001 || (force && !keptAny))) {
                    y += h;
                    keptAny = true;
                    first.takeChunk(inst, c);
                } else {
                    if (!restStarted) rest.streams.push_back({0, rest.chunks.size()});
                    restStarted = true;
                    rest.takeChunk(inst, c);
                }
            }
        }
        for (const Item& it : rest.items) rest.height = std::max(rest.height, it.rect.bottom());
        for (size_t s = 0; s < rest.streams.size(); ++s)
            rest.height = std::max(rest.height, rest.streams[s].y + rest.total(s));
        inst.items = std::move(kept);
        inst.streams = std::move(first.streams);
        inst.chunks = std::move(first.chunks);
        inst.flowing = std::move(first.flowing);
        inst.height = avail;
        return true;
    }

    const Layout& layout_;
    Generator& generator_;
    std::vector<Page>& pages_;
    std::vector<Pending> pending_;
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
    // Most texts are one line: they are not run through the expression.
    const bool oneLine = !text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n'));
    for (const QString& paragraph : oneLine ? QStringList{text} : text.split(lineEnd)) {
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
        for (QString word : paragraph.mid(indent).split(QLatin1Char(' '))) {
            const bool first = line.size() == start;
            const QString candidate = first ? line + word : line + QLatin1Char(' ') + word;
            if (textWidth(candidate, font) <= widthMm) {
                line = candidate;
                continue;
            }
            if (!first) {
                out << line;
                line.clear();
                start = 0;
            }
            // A word wider than the whole box is cut where the box ends, so
            // that it runs over no neighbour.
            while (textWidth(line + word, font) > widthMm) {
                qsizetype fits = 0;
                while (fits < word.size() && textWidth(line + word.left(fits + 1), font) <= widthMm) ++fits;
                if (fits == 0 && line.isEmpty()) fits = 1;  // a box narrower than one letter
                out << line + word.left(fits);
                word.remove(0, fits);
                line.clear();
                start = 0;
            }
            line += word;
        }
        out << line;
    }
    return out;
}

namespace {

// The title elements' texts on the first page when the last of them (the
// title itself) prints; the menu line's text otherwise.
QString documentTitle(const Report& report, const std::vector<Page>& pages) {
    const QStringList& names = report.titleElements();
    QStringList parts;
    bool titlePrinted = false;
    if (!pages.empty()) {
        for (const QString& name : names) {
            QString text;
            for (const PageItem& it : pages.front().items)
                if (it.kind == PageItem::Kind::Text && it.name == name) text = it.text.simplified();
            if (!text.isEmpty()) parts << text;
            titlePrinted = !text.isEmpty();
        }
    }
    if (titlePrinted) return parts.join(QStringLiteral(" - "));
    const QString fallback = PreviewTitle::current();
    return fallback.isEmpty() ? parts.join(QStringLiteral(" - ")) : fallback;
}

// What page numbers and dates say, known once every page is made.
void fillIn(Document& doc, const std::vector<Paginator::Pending>& pending, const QDate& date) {
    const int count = doc.pageCount();
    for (const Paginator::Pending& p : pending) {
        const int n = int(p.page) + 1;
        QString& text = doc.pages[p.page].items[p.item].text;
        switch (*p.look->systemVariable) {
            case SystemVariableKind::PageNumber:
                text = QString::number(n);
                break;
            case SystemVariableKind::PageCount:
                text = QString::number(count);
                break;
            case SystemVariableKind::PageNofM:
                text = QStringLiteral("Página %1 de %2").arg(n).arg(count);
                break;
            case SystemVariableKind::PrintDate:
                text =
                    format::formatDate(date, p.look->format.isEmpty() ? QStringLiteral("dd/mm/yyyy") : p.look->format);
                break;
        }
    }
}

}  // namespace

Document layOut(Report& report) {
    Document doc;
    doc.name = report.name();
    doc.page = report.layout().page;
    const Layout& layout = report.layout();
    const RowSet* rows = report.data(layout.pipeline);

    // The looks outlive the items still to be filled in.
    Looks looks;
    std::vector<Paginator::Pending> pending;
    if (rows && rows->isEmpty() && layout.noData == NoDataBehaviour::MessageOnPage) {
        PageItem it;
        it.kind = PageItem::Kind::Text;
        it.name = QStringLiteral("noData");
        it.text = QString::fromUtf8(kNoDataMessage);
        it.font.pointSize = 12;
        it.alignment = Qt::AlignHCenter | Qt::AlignTop;
        const PageSetup& p = layout.page;
        it.rect = QRectF(p.margins.left(), p.margins.top(), p.pageWidth() - p.margins.left() - p.margins.right(),
                         lineHeight(it.font));
        doc.pages.push_back({{it}});
    } else {
        qint64 bands = 0;
        Generator generator(report, layout, rows, &bands, looks);
        Paginator paginator(layout, generator, doc.pages);
        pending = paginator.paginate(generator.generate());
    }
    // The title is read before the page numbers and dates are filled in.
    doc.title = documentTitle(report, doc.pages);
    fillIn(doc, pending, report.printDate());
    return doc;
}

}  // namespace marovia::report
