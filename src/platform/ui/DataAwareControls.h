#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>

namespace marovia::dataset {
class ClientDataSet;
class Field;
class FieldDataLink;
}  // namespace marovia::dataset

// Controls bound to one field of a client dataset. They live in the global
// namespace under the class names the form-mode routines look for, so that
// browsing and editing lock and unlock them by kind.

// Edit and masked edit (an input mask set on the line edit): shows the
// field's text, holds at most the field's width, puts the dataset in edit
// mode on the first keystroke and writes its text when the dataset posts or
// the focus leaves it (an empty text writes null).
class TDBEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TDBEdit(QWidget* parent = nullptr);

    void setDataSource(marovia::dataset::ClientDataSet* dataSet);
    void setDataField(const QString& name);
    marovia::dataset::Field* Field() const;
    marovia::dataset::FieldDataLink* DataLink() const { return link_; }

    // Writes a pending text into the field now.
    void UpdateRecord();
    // At most this many characters can be typed (0: the field's width); a
    // longer value written by the program is still shown whole.
    void setTypedLimit(int limit) { typedLimit_ = limit; }

signals:
    // The focus left the control, after its text was written into the field.
    void exited();

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showField();
    void userEdited();

    marovia::dataset::FieldDataLink* link_;
    int typedLimit_ = 0;
    bool entering_ = false;  // the dataset is entering edit mode for our keystroke
};

// A list of item texts, each standing for the value stored in the field at
// the same position ("VEREADOR" shows and "3" is stored). A value that no
// item stands for shows no item (empty text).
class TRzDBComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TRzDBComboBox(QWidget* parent = nullptr);

    void setDataSource(marovia::dataset::ClientDataSet* dataSet);
    void setDataField(const QString& name);
    marovia::dataset::FieldDataLink* DataLink() const { return link_; }
    // Items and the values they store, in the same order.
    void setItemsAndValues(const QStringList& items, const QStringList& values);
    const QStringList& Values() const { return values_; }

private:
    void showField();
    void userChose(int index);

    marovia::dataset::FieldDataLink* link_;
    QStringList values_;
    bool entering_ = false;
};

// A check box that stores one text when checked and another when unchecked.
class TRzDBCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit TRzDBCheckBox(const QString& text = {}, QWidget* parent = nullptr);

    void setDataSource(marovia::dataset::ClientDataSet* dataSet);
    void setDataField(const QString& name);
    marovia::dataset::FieldDataLink* DataLink() const { return link_; }
    QString ValueChecked = QStringLiteral("True");
    QString ValueUnchecked = QStringLiteral("False");

private:
    void showField();
    void userToggled(bool checked);

    marovia::dataset::FieldDataLink* link_;
    bool entering_ = false;
};

// A label that shows a field as its display format writes it.
class TDBText : public QLabel {
    Q_OBJECT
public:
    explicit TDBText(QWidget* parent = nullptr);

    void setDataSource(marovia::dataset::ClientDataSet* dataSet);
    void setDataField(const QString& name);

private:
    void showField();

    marovia::dataset::FieldDataLink* link_;
};
