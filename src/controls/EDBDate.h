#pragma once

#include "controls/DateEditBase.h"
#include "controls/ECalendar.h"

namespace marovia::dataset {
class ClientDataSet;
class Field;
class FieldDataLink;
}  // namespace marovia::dataset

// Date edit bound to a date field of a dataset. It keeps no date of its own:
// the field is the state and the text is rebuilt whenever the data changes.
// The register forms lock it through ReadOnly and test DateEmpty before saving.
class TEvDBDateEdit : public DateEditBase {
    Q_OBJECT
public:
    explicit TEvDBDateEdit(QWidget* parent = nullptr);

    // The dataset plays the data source: the link follows its state and
    // records and forgets it when the dataset goes away.
    marovia::dataset::ClientDataSet* DataSource() const;
    void setDataSource(marovia::dataset::ClientDataSet* dataSet);
    QString DataField() const;
    void setDataField(const QString& name);
    marovia::dataset::Field* Field() const;
    marovia::dataset::FieldDataLink* DataLink() const { return FDataLink; }

    // Whether typing or the calendar may put a browsing dataset into edit mode.
    bool AutoEdit() const { return FAutoEdit; }
    void setAutoEdit(bool value);
    // The link's lock: while on, the field cannot be changed through this edit.
    bool ReadOnly() const { return FReadOnly; }
    void setReadOnly(bool value);

    // The date the text reads as, EmptyDate when it is empty or not a date.
    double DateValue() const;
    bool DateEmpty() const { return DateValue() == EmptyDate; }

    // Opens the calendar below the edit without waiting; nothing happens
    // without a linked field or while the dataset may not be put into edit mode.
    void ShowCalendar() override;

    // The link's notifications.
    void DataChange();
    void EditingChange();
    // Writes the text into the field: null for the empty date, the completed
    // date otherwise; an invalid date is refused with a silent Abort.
    void UpdateData();
    // Puts the link into edit mode; false when the field cannot be changed now.
    bool EditCanModify();
    // Shows the field's value again, dropping what was typed.
    void Reset();

protected:
    double CalendarDate() const override { return DateValue(); }
    QString UnfocusedText() const override;
    void FormatChanged() override { DataChange(); }
    bool FinishExit(QFocusEvent* event) override;
    void EnterOrEscape(QKeyEvent* event) override;
    void Change() override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    friend class TFrmDBDateEdCal;
    // The calendar's day typed into the edit, as if the user had entered it.
    void EnterDate(const QDate& date);
    bool Editing() const;
    bool CanModify() const;
    void SetFocused(bool value);
    static bool ModifiesText(const QKeyEvent* event);

    marovia::dataset::FieldDataLink* FDataLink = nullptr;
    bool FAutoEdit = true;
    bool FReadOnly = false;
    // The text is being rebuilt from the field, which is no user change.
    bool FSettingText = false;
};

// The calendar of the data-aware date edits: one for the application.
class TFrmDBDateEdCal : public TEvCalendarForm {
    Q_OBJECT
public:
    explicit TFrmDBDateEdCal(QWidget* parent = nullptr) : TEvCalendarForm(parent) {}

    static TFrmDBDateEdCal* Instance();

protected:
    // Puts the edit's link into edit mode and types the date into the edit;
    // the field takes it when the edit is left or the record posted.
    void HandBack() override;
};
