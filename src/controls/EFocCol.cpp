#include "controls/EFocCol.h"

#include "platform/ui/ComponentTag.h"
#include "platform/ui/SlotGuard.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QTreeView>

namespace {

// Shared by all instances: the one highlighted control and what it had.
struct Highlight {
    QPointer<QWidget> control;
    QColor savedColor;
    QFont savedFont;
};

Highlight& highlight() {
    static Highlight state;
    return state;
}

// The instance that follows the focus: the last one created, as a new
// handler replaces the one before.
QPointer<TEvFocusColor>& activeInstance() {
    static QPointer<TEvFocusColor> instance;
    return instance;
}

void followFocus() {
    static bool connected = false;
    if (connected || !qApp) return;
    connected = true;
    marovia::ui::connectGuarded(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
        // A focus that leaves the application changes no control of ours.
        if (now && activeInstance()) activeInstance()->ActiveControlChange();
    });
}

// The control behind an inner editor: an editable combo box or a spin box
// hands its focus to its line edit.
QWidget* controlOf(QWidget* widget) {
    if (!widget) return nullptr;
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        QWidget* parent = edit->parentWidget();
        if (qobject_cast<QComboBox*>(parent) || qobject_cast<QAbstractSpinBox*>(parent)) return parent;
    }
    return widget;
}

QColor colorOf(const QWidget* control) {
    return control->palette().color(QPalette::Base);
}

void setColorOf(QWidget* control, const QColor& color) {
    QPalette palette = control->palette();
    palette.setColor(QPalette::Base, color);
    control->setPalette(palette);
}

QString unqualified(const char* className) {
    const QString name = QString::fromLatin1(className);
    const qsizetype colons = name.lastIndexOf(QStringLiteral("::"));
    return colons < 0 ? name : name.mid(colons + 2);
}

}  // namespace

TEvFocusColor::TEvFocusColor(QObject* owner)
    : QObject(owner), FColor(QApplication::palette().color(QPalette::ToolTipBase)) {
    auto* form = qobject_cast<QWidget*>(owner);
    FFont = form ? form->font() : QApplication::font();
    highlight().control = nullptr;
    highlight().savedColor = QColor();
    activeInstance() = this;
    followFocus();
}

TEvFocusColor::~TEvFocusColor() {
    // Focus changes after the component is gone highlight nothing.
    if (activeInstance() == this) activeInstance() = nullptr;
    highlight().control = nullptr;
}

QWidget* TEvFocusColor::HighlightedControl() {
    return highlight().control;
}

void TEvFocusColor::refresh() {
    ActiveControlChange();
}

void TEvFocusColor::setChangeColor(bool value) {
    if (value == FChangeColor) return;
    FChangeColor = value;
    refresh();
}

void TEvFocusColor::setChangeFont(bool value) {
    if (value == FChangeFont) return;
    FChangeFont = value;
    refresh();
}

void TEvFocusColor::setColor(const QColor& value) {
    if (value == FColor) return;
    FColor = value;
    refresh();
}

void TEvFocusColor::setFont(const QFont& value) {
    FFont = value;
    refresh();
}

void TEvFocusColor::setSpecialControls(const QStringList& value) {
    FSpecialControls = value;
    refresh();
}

bool TEvFocusColor::IsWatchedControl(QWidget* control) const {
    if (!control) return false;
    if (qobject_cast<QTextEdit*>(control)) return FControls.contains(fcRichEdit);
    if (qobject_cast<QPlainTextEdit*>(control)) return FControls.contains(fcMemo);
    if (qobject_cast<QLineEdit*>(control) || qobject_cast<QAbstractSpinBox*>(control))
        return FControls.contains(fcEdit);
    if (qobject_cast<QComboBox*>(control)) return FControls.contains(fcComboBox);
    if (auto* list = qobject_cast<QListView*>(control)) {
        // An icon view is the list view of the set; a plain list is a list box.
        return FControls.contains(list->viewMode() == QListView::IconMode ? fcListView : fcListBox);
    }
    if (qobject_cast<QTreeView*>(control)) return FControls.contains(fcTreeView);
    return FSpecialControls.contains(unqualified(control->metaObject()->className()), Qt::CaseInsensitive);
}

void TEvFocusColor::ActiveControlChange() {
    Highlight& state = highlight();
    if (state.control) {
        setColorOf(state.control, state.savedColor);
        state.control->setFont(state.savedFont);
        state.control->update();
        state.control = nullptr;
    }
    QWidget* control = controlOf(QApplication::focusWidget());
    if (!IsWatchedControl(control) || !(FChangeColor || FChangeFont)) return;
    bool change = !(FSkipTag != 0 && componentTag(control) == FSkipTag);
    if (change && OnChangeControl) OnChangeControl(this, control, change);
    if (!change) return;
    state.control = control;
    state.savedColor = colorOf(control);
    state.savedFont = control->font();
    if (FChangeColor) setColorOf(control, FColor);
    if (FChangeFont) control->setFont(FFont);
    control->update();
}
