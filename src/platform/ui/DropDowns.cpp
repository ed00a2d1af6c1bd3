#include "platform/ui/DropDowns.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <cmath>

namespace marovia::ui {

namespace {

// What the edit field of a line edit keeps beside its text: two pixels on
// each side and the cursor after the last letter.
constexpr int kFieldMargins = 2 * 2;
constexpr int kCursor = 1;

QStyleOptionComboBox optionOf(const QComboBox* combo) {
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.frame = combo->hasFrame();
    option.currentText = combo->currentText();
    option.iconSize = combo->iconSize();
    option.subControls = QStyle::SC_All;
    return option;
}

}  // namespace

int dropDownWidthFor(const QComboBox* combo, const QString& text) {
    const QFontMetrics metrics = combo->fontMetrics();
    QStyleOptionComboBox option = optionOf(combo);
    // The contents as the platform measures an item: the text's bounding
    // width, a line's height.
    const int height = qMax(int(std::ceil(QFontMetricsF(metrics).height())), 14) + 2;
    const QSize contents(metrics.boundingRect(text).width(), height);
    const QSize whole = combo->style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents, combo);
    int need = whole.width();
    if (const QLineEdit* field = combo->lineEdit()) {
        // The edit field is the drop-down less its frame and button; the
        // text scrolls as soon as it and the cursor do not fit the field.
        option.rect = QRect(QPoint(0, 0), whole);
        const QRect place =
            combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        const QMargins margins = field->textMargins();
        const int needText =
            metrics.horizontalAdvance(text) + kFieldMargins + margins.left() + margins.right() + kCursor;
        need = qMax(need, needText + (whole.width() - place.width()));
    }
    return need;
}

void fitDropDownToText(QComboBox* combo) {
    if (!combo) return;
    QString shown = combo->currentText();
    if (const QLineEdit* field = combo->lineEdit()) shown = field->text();
    int need = 0;
    for (const QString& text : {shown, combo->placeholderText()})
        if (!text.isEmpty()) need = qMax(need, dropDownWidthFor(combo, text));
    if (need <= combo->minimumWidth() || need <= combo->minimumSizeHint().width()) return;
    if (need > combo->maximumWidth()) return;  // a width the form fixed stays
    combo->setMinimumWidth(need);
}

namespace {

class DropDownWidthFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show) return false;
        if (auto* combo = qobject_cast<QComboBox*>(watched)) fitDropDownToText(combo);
        return false;
    }
};

// A drop-down's items are the program's; the insert policy belongs to the
// drop-down, so it holds also for one made editable later.
class DropDownItemsFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show) return false;
        if (auto* combo = qobject_cast<QComboBox*>(watched)) combo->setInsertPolicy(QComboBox::NoInsert);
        return false;
    }
};

template <typename Filter>
void installOnce() {
    static QPointer<Filter> filter;
    if (filter || !qApp) return;
    filter = new Filter(qApp);
    qApp->installEventFilter(filter);
}

}  // namespace

void keepDropDownsWhole() {
    installOnce<DropDownWidthFilter>();
}

void keepDropDownItemsFixed() {
    installOnce<DropDownItemsFilter>();
}

}  // namespace marovia::ui
