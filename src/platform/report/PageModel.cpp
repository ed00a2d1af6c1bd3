#include "platform/report/PageModel.h"

#include <algorithm>

namespace marovia::report {

QStringList Page::texts() const {
    std::vector<const PageItem*> texts;
    for (const PageItem& item : items)
        if (item.kind == PageItem::Kind::Text && !item.text.isEmpty()) texts.push_back(&item);
    std::stable_sort(texts.begin(), texts.end(), [](const PageItem* a, const PageItem* b) {
        if (qAbs(a->rect.top() - b->rect.top()) > 0.01) return a->rect.top() < b->rect.top();
        return a->rect.left() < b->rect.left();
    });
    QStringList out;
    for (const PageItem* item : texts) out << item->text;
    return out;
}

std::vector<const PageItem*> Page::itemsNamed(const QString& name) const {
    std::vector<const PageItem*> out;
    for (const PageItem& item : items)
        if (item.name.compare(name, Qt::CaseInsensitive) == 0) out.push_back(&item);
    return out;
}

QString Page::textOf(const QString& name) const {
    const auto found = itemsNamed(name);
    return found.empty() ? QString() : found.front()->text;
}

std::vector<int> Document::pagesWithText(const QString& text) const {
    std::vector<int> out;
    for (size_t i = 0; i < pages.size(); ++i) {
        for (const PageItem& item : pages[i].items) {
            if (item.kind == PageItem::Kind::Text && item.text == text) {
                out.push_back(int(i));
                break;
            }
        }
    }
    return out;
}

}  // namespace marovia::report
