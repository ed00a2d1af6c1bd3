#include "platform/report/Layout.h"

namespace marovia::report {

double PageSetup::pageWidth() const {
    const double shortSide = paper == PaperSize::A4 ? 210.0 : 215.9;
    const double longSide = paper == PaperSize::A4 ? 297.0 : 279.4;
    return orientation == Orientation::Portrait ? shortSide : longSide;
}

double PageSetup::pageHeight() const {
    const double shortSide = paper == PaperSize::A4 ? 210.0 : 215.9;
    const double longSide = paper == PaperSize::A4 ? 297.0 : 279.4;
    return orientation == Orientation::Portrait ? longSide : shortSide;
}

std::vector<Band*> Layout::bands() {
    std::vector<Band*> out{&title, &pageHeader};
    for (Group& g : groups) out.push_back(&g.header);
    out.push_back(&detail);
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) out.push_back(&it->footer);
    out.push_back(&summary);
    out.push_back(&pageFooter);
    return out;
}

std::vector<const Band*> Layout::bands() const {
    std::vector<const Band*> out;
    for (Band* b : const_cast<Layout*>(this)->bands()) out.push_back(b);
    return out;
}

Element* Layout::findElement(const QString& name) {
    for (Band* band : bands()) {
        for (Element& e : band->elements) {
            if (e.name.compare(name, Qt::CaseInsensitive) == 0) return &e;
        }
    }
    for (Band* band : bands()) {
        for (Element& e : band->elements) {
            if (!e.subLayout) continue;
            if (Element* found = e.subLayout->findElement(name)) return found;
        }
    }
    return nullptr;
}

Band* Layout::findBand(const QString& name) {
    for (Band* band : bands())
        if (band->name.compare(name, Qt::CaseInsensitive) == 0) return band;
    for (Band* band : bands()) {
        for (Element& e : band->elements) {
            if (!e.subLayout) continue;
            if (Band* found = e.subLayout->findBand(name)) return found;
        }
    }
    return nullptr;
}

Group* Layout::findGroup(const QString& name) {
    for (Group& g : groups)
        if (g.name.compare(name, Qt::CaseInsensitive) == 0) return &g;
    for (Band* band : bands()) {
        for (Element& e : band->elements) {
            if (!e.subLayout) continue;
            if (Group* found = e.subLayout->findGroup(name)) return found;
        }
    }
    return nullptr;
}

}  // namespace marovia::report
