#include "sagres/ErrorList.h"

#include "platform/dataset/ClientDataSet.h"
#include "platform/ui/SlotGuard.h"
#include "sagres/funcoes_tce.h"

#include <QStringView>

using marovia::dataset::ClientDataSet;

namespace {

// Blank as a trim sees it: nothing but characters up to U+0020.
bool isBlank(const QString& text) {
    for (QChar c : text)
        if (c.unicode() > 0x20) return false;
    return true;
}

// The text as a comparison without regard to letter case sees it: each
// character folded on its own, so two texts fold alike exactly when
// QString::compare(..., Qt::CaseInsensitive) finds them equal.
QString folded(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (char32_t c : QStringView(text).toUcs4()) {
        const char32_t f = QChar::toCaseFolded(c);
        if (QChar::requiresSurrogates(f)) {
            out += QChar(QChar::highSurrogate(f));
            out += QChar(QChar::lowSurrogate(f));
        } else {
            out += QChar(char16_t(f));
        }
    }
    return out;
}

}  // namespace

ErrorKeys& ErrorKeys::of(ClientDataSet& list) {
    if (auto* keys = list.findChild<ErrorKeys*>(QString(), Qt::FindDirectChildrenOnly)) return *keys;
    return *new ErrorKeys(list);
}

ErrorKeys::ErrorKeys(ClientDataSet& list) : QObject(&list), list_(list) {
    // Every signal of a change the list did not get from add().
    const auto changed = [this] { changedElsewhere(); };
    marovia::ui::connectGuarded(&list, &ClientDataSet::dataSetChanged, this, changed);
    marovia::ui::connectGuarded(&list, &ClientDataSet::stateChanged, this, changed);
    marovia::ui::connectGuarded(&list, &ClientDataSet::recordChanged, this, changed);
    marovia::ui::connectGuarded(&list, &ClientDataSet::fieldChanged, this, changed);
}

ErrorKeys::Key ErrorKeys::key(const QString& tipo, const QString& id) {
    return {folded(tipo), folded(id)};
}

void ErrorKeys::changedElsewhere() {
    if (!adding_) current_ = false;
}

void ErrorKeys::rebuild() {
    keys_.clear();
    if (list_.active()) {
        const int tipo = list_.fieldByName(QStringLiteral("TIPO")).index();
        const int id = list_.fieldByName(QStringLiteral("ID")).index();
        const int n = list_.viewCount();
        keys_.reserve(n);
        for (int row = 0; row < n; ++row)
            keys_.insert(key(list_.valueAt(row, tipo).toString(), list_.valueAt(row, id).toString()));
    }
    current_ = true;
}

bool ErrorKeys::contains(const QString& tipo, const QString& id) {
    if (!current_) rebuild();
    return keys_.contains(key(tipo, id));
}

void ErrorKeys::takePosted() {
    if (!current_) return;  // read whole on the next question anyway
    // A filter may have left the posted row out of view, where no question
    // finds it.
    if (list_.filtered()) {
        current_ = false;
        return;
    }
    const QVariantList& values = list_.activeValues();
    keys_.insert(key(values.value(list_.fieldByName(QStringLiteral("TIPO")).index()).toString(),
                     values.value(list_.fieldByName(QStringLiteral("ID")).index()).toString()));
}

void GenerationErrors::add(const QString& message) {
    if (isBlank(message)) return;
    if (!isBlank(text_)) text_ += QLatin1Char('\r');
    text_ += message;
}

QString GenerationErrors::failureMessage() const {
    return QStringLiteral("Erro gerando arquivos \r\r(") + text_ + QLatin1Char(')');
}
