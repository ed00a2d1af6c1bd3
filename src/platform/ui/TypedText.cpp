#include "platform/ui/TypedText.h"

#include "platform/Cp1252.h"
#include "platform/dataset/Field.h"
#include "platform/db/TextCheck.h"
#include "platform/ui/DataAwareControls.h"
#include "platform/ui/MessageService.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include <algorithm>
#include <memory>

namespace marovia::ui {

QString nulRefusalMessage() {
    return QStringLiteral(
        "O texto digitado contém um caractere nulo (código 0), que não é aceito.\n"
        "Apague-o e digite o texto novamente.");
}

bool acceptTypedText(const QStringList& texts, QWidget* owner) {
    const bool nul = std::any_of(texts.cbegin(), texts.cend(), [](const QString& t) { return t.contains(QChar(0)); });
    if (!nul) return true;
    messageBox(nulRefusalMessage(), QStringLiteral("Atenção"), MB_OK | MB_ICONWARNING, owner);
    return false;
}

QString composedText(const QString& typed) {
    return typed.normalized(QString::NormalizationForm_C);
}

namespace {

// A caption as the form writes it, without its shortcut marks and colon.
QString captionText(const QLabel* label) {
    QString text = label->text();
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    text = text.simplified();
    while (text.endsWith(u':')) text.chop(1);
    return text.trimmed();
}

// A label that captions a field: the forms name the labels that show values
// (lblNome, LGRUPO) and leave the captions they write beside a field unnamed.
const QLabel* captionIn(const QLayoutItem* item) {
    if (!item) return nullptr;
    const auto* label = qobject_cast<const QLabel*>(item->widget());
    if (!label || !label->objectName().isEmpty() || captionText(label).isEmpty()) return nullptr;
    return label;
}

// The layout, under `layout`, that holds the widget itself.
QLayout* layoutHolding(QLayout* layout, const QWidget* widget) {
    if (!layout) return nullptr;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == widget) return layout;
        if (QLayout* inner = layoutHolding(item->layout(), widget)) return inner;
    }
    return nullptr;
}

// The caption the form's layout puts beside the field, or above it.
const QLabel* captionBeside(const QWidget* field) {
    const QWidget* parent = field->parentWidget();
    QLayout* layout = parent ? layoutHolding(parent->layout(), field) : nullptr;
    if (!layout) return nullptr;
    const int index = layout->indexOf(field);
    if (auto* form = qobject_cast<QFormLayout*>(layout))  // it only looks the field up
        return qobject_cast<const QLabel*>(form->labelForField(const_cast<QWidget*>(field)));
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(index, &row, &column, &rows, &columns);
        if (const QLabel* left = column > 0 ? captionIn(grid->itemAtPosition(row, column - 1)) : nullptr) return left;
        return row > 0 ? captionIn(grid->itemAtPosition(row - 1, column)) : nullptr;
    }
    if (qobject_cast<QBoxLayout*>(layout)) return index > 0 ? captionIn(layout->itemAt(index - 1)) : nullptr;
    return nullptr;
}

}  // namespace

QString fieldCaption(const QLineEdit* edit) {
    // A drop-down's or a spin box's own edit field is known by its owner.
    const QWidget* field = edit;
    if (qobject_cast<const QComboBox*>(edit->parentWidget()) ||
        qobject_cast<const QAbstractSpinBox*>(edit->parentWidget()))
        field = edit->parentWidget();
    if (!field->accessibleName().isEmpty()) return field->accessibleName();
    for (const QLabel* label : field->window()->findChildren<QLabel*>())
        if (label->buddy() == field) return captionText(label);
    if (const QLabel* label = captionBeside(field)) return captionText(label);
    if (const auto* dbEdit = qobject_cast<const TDBEdit*>(edit); dbEdit && dbEdit->Field())
        return dbEdit->Field()->displayLabel();
    return {};
}

QString typedTextRefusal(const QString& caption, const QString& typed) {
    const QString problem = db::storableTextProblem(composedText(typed));
    if (problem.isEmpty()) return {};
    const QString subject = caption.isEmpty() ? QStringLiteral("O texto digitado")
                                              : QStringLiteral("O texto digitado no campo \"%1\"").arg(caption);
    return subject + u' ' + problem + QStringLiteral(".\nO campo ficou com o texto que tinha antes.");
}

bool acceptSearchText(const QLineEdit* box, QWidget* owner) {
    const QString problem = db::storableTextProblem(box->text());
    if (problem.isEmpty()) return true;
    const QString caption = fieldCaption(box);
    const QString subject = caption.isEmpty() ? QStringLiteral("O texto digitado")
                                              : QStringLiteral("O texto digitado no campo \"%1\"").arg(caption);
    messageBox(subject + u' ' + problem + QStringLiteral(".\nA pesquisa não foi feita."), QStringLiteral("Atenção"),
               MB_OK | MB_ICONWARNING, owner);
    return false;
}

namespace {

constexpr char kWatched[] = "marovia_typedTextWatched";

// Follows every line edit the user can type in from the first event that
// comes before typing (shown, focused, a key, a pasting click or drop).
class TypedTextFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Polish:
            case QEvent::FocusIn:
            case QEvent::KeyPress:
            case QEvent::InputMethod:
            case QEvent::MouseButtonPress:
            case QEvent::ContextMenu:
            case QEvent::DragEnter:
                if (auto* edit = qobject_cast<QLineEdit*>(watched)) follow(edit);
                break;
            default:
                break;
        }
        return false;
    }

private:
    static void follow(QLineEdit* edit) {
        if (edit->property(kWatched).toBool()) return;
        edit->setProperty(kWatched, true);
        if (qobject_cast<QFileDialog*>(edit->window())) return;
        // The text before each edit: an edit is told (textEdited) before the
        // change is (textChanged), so this still holds the earlier text then.
        auto earlier = std::make_shared<QString>(edit->text());
        QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, earlier] { *earlier = edit->text(); });
        QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, earlier] { edited(edit, *earlier); });
    }

    // The first character the edit brought in that the databases cannot
    // store, or empty. Such characters already in the field (a folder of the
    // user's shown in full) do not stop the user from editing it.
    static QString broughtIn(const QString& earlier, const QString& now) {
        QList<uint> before;
        for (const uint c : earlier.toUcs4())
            if (!storable(c)) before.append(c);
        for (const uint c : now.toUcs4()) {
            if (storable(c) || before.removeOne(c)) continue;
            const char32_t character = c;
            return QString::fromUcs4(&character, 1);
        }
        return {};
    }

    static bool storable(uint c) {
        const char32_t character = c;
        return c != 0 && fitsCp1252(QString::fromUcs4(&character, 1));
    }

    static void edited(QLineEdit* edit, const QString& earlier) {
        const QString typed = edit->text();
        const QString composed = composedText(typed);
        if (const QString c = broughtIn(composedText(earlier), composed); !c.isEmpty()) {
            const int cursor = edit->cursorPosition() - int(typed.size() - earlier.size());
            edit->setText(earlier);
            edit->setCursorPosition(std::clamp(cursor, 0, int(earlier.size())));
            messageBox(typedTextRefusal(fieldCaption(edit), c), QStringLiteral("Atenção"), MB_OK | MB_ICONWARNING,
                       edit->window());
            return;
        }
        if (composed == typed) return;
        const int cursor = int(composedText(typed.left(edit->cursorPosition())).size());
        edit->setText(composed);
        edit->setCursorPosition(cursor);
    }
};

}  // namespace

void keepTypedTextStorable() {
    static QPointer<TypedTextFilter> filter;
    if (filter || !qApp) return;
    filter = new TypedTextFilter(qApp);
    qApp->installEventFilter(filter);
}

}  // namespace marovia::ui
