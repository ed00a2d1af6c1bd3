#include "platform/ui/DataAwareControls.h"

#include "platform/Error.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/FieldDataLink.h"

#include <QKeyEvent>
#include <QRegularExpressionValidator>

using marovia::dataset::ClientDataSet;
using marovia::dataset::FieldDataLink;

namespace {

// Puts the dataset in edit mode for a change the user makes; the flag keeps
// the control from redrawing the old value while the state changes.
bool enterEdit(FieldDataLink* link, bool& entering) {
    entering = true;
    bool ok = false;
    try {
        ok = link->edit();
    } catch (const marovia::Error&) {
        // No record to change (an empty dataset): the keystroke is refused.
        ok = false;
    }
    entering = false;
    return ok;
}

}  // namespace

// ---- TDBEdit ---------------------------------------------------------------

TDBEdit::TDBEdit(QWidget* parent) : QLineEdit(parent), link_(new FieldDataLink(this)) {
    connect(link_, &FieldDataLink::dataChanged, this, &TDBEdit::showField);
    connect(link_, &FieldDataLink::updateData, this, &TDBEdit::UpdateRecord);
    connect(this, &QLineEdit::textEdited, this, &TDBEdit::userEdited);
}

void TDBEdit::setDataSource(ClientDataSet* dataSet) {
    link_->setDataSet(dataSet);
}

void TDBEdit::setDataField(const QString& name) {
    link_->setFieldName(name);
}

marovia::dataset::Field* TDBEdit::Field() const {
    return link_->field();
}

void TDBEdit::showField() {
    if (entering_) return;
    const marovia::dataset::Field* f = link_->field();
    const QString valor = link_->text();
    // A whole-number field takes only digits and a sign, as typed keys.
    const bool inteiro =
        f && (f->type() == marovia::db::FieldType::Integer || f->type() == marovia::db::FieldType::SmallInt ||
              f->type() == marovia::db::FieldType::LargeInt);
    if (inteiro && !validator())
        setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-+]?\\d*")), this));
    else if (!inteiro && validator())
        setValidator(nullptr);
    if (typedLimit_ > 0)
        setMaxLength(qMax(typedLimit_, int(valor.size())));
    else if (f && f->type() == marovia::db::FieldType::String && f->size() > 0)
        setMaxLength(f->size());
    setText(valor);
}

void TDBEdit::userEdited() {
    if (link_->modified()) return;
    const QString typed = text();
    if (!enterEdit(link_, entering_)) {
        showField();
        return;
    }
    if (text() != typed) setText(typed);
    link_->setModified(true);
}

void TDBEdit::UpdateRecord() {
    if (!link_->modified()) return;
    link_->setValue(text().isEmpty() ? QVariant() : QVariant(text()));
}

void TDBEdit::focusOutEvent(QFocusEvent* event) {
    try {
        if (link_->modified() && link_->editing()) UpdateRecord();
    } catch (const marovia::Error&) {
        // The text stays, still to be written: the post says what is wrong.
    }
    QLineEdit::focusOutEvent(event);
    emit exited();
}

void TDBEdit::keyPressEvent(QKeyEvent* event) {
    // Esc drops the text typed and shows the field again.
    if (event->key() == Qt::Key_Escape && link_->modified()) {
        link_->reset();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// ---- TRzDBComboBox -----------------------------------------------------------

TRzDBComboBox::TRzDBComboBox(QWidget* parent) : QComboBox(parent), link_(new FieldDataLink(this)) {
    connect(link_, &FieldDataLink::dataChanged, this, &TRzDBComboBox::showField);
    connect(this, &QComboBox::activated, this, &TRzDBComboBox::userChose);
}

void TRzDBComboBox::setDataSource(ClientDataSet* dataSet) {
    link_->setDataSet(dataSet);
}

void TRzDBComboBox::setDataField(const QString& name) {
    link_->setFieldName(name);
}

void TRzDBComboBox::setItemsAndValues(const QStringList& items, const QStringList& values) {
    clear();
    addItems(items);
    values_ = values;
    showField();
}

void TRzDBComboBox::showField() {
    if (entering_) return;
    const QVariant v = link_->value();
    setCurrentIndex(v.isValid() ? int(values_.indexOf(v.toString())) : -1);
}

void TRzDBComboBox::userChose(int index) {
    if (!enterEdit(link_, entering_)) {
        showField();
        return;
    }
    link_->setValue(index >= 0 && index < values_.size() ? QVariant(values_.at(index)) : QVariant());
}

// ---- TRzDBCheckBox -----------------------------------------------------------

TRzDBCheckBox::TRzDBCheckBox(const QString& text, QWidget* parent)
    : QCheckBox(text, parent), link_(new FieldDataLink(this)) {
    connect(link_, &FieldDataLink::dataChanged, this, &TRzDBCheckBox::showField);
    connect(this, &QCheckBox::clicked, this, &TRzDBCheckBox::userToggled);
}

void TRzDBCheckBox::setDataSource(ClientDataSet* dataSet) {
    link_->setDataSet(dataSet);
}

void TRzDBCheckBox::setDataField(const QString& name) {
    link_->setFieldName(name);
}

void TRzDBCheckBox::showField() {
    if (entering_) return;
    setChecked(link_->text() == ValueChecked);
}

void TRzDBCheckBox::userToggled(bool checked) {
    if (!enterEdit(link_, entering_)) {
        showField();
        return;
    }
    link_->setValue(checked ? ValueChecked : ValueUnchecked);
}

// ---- TDBText -----------------------------------------------------------------

TDBText::TDBText(QWidget* parent) : QLabel(parent), link_(new FieldDataLink(this)) {
    connect(link_, &FieldDataLink::dataChanged, this, &TDBText::showField);
}

void TDBText::setDataSource(ClientDataSet* dataSet) {
    link_->setDataSet(dataSet);
}

void TDBText::setDataField(const QString& name) {
    link_->setFieldName(name);
}

void TDBText::showField() {
    const marovia::dataset::Field* f = link_->field();
    setText(f && link_->active() ? f->displayText() : QString());
}
