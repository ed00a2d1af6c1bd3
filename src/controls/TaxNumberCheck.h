#pragma once

#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

// What the CPF and CNPJ validators share: the character and digit rules, the
// cached verdict and the guard on an edit's exit. The twins differ only in the
// digit count and the check-digit weights, given by the derived class.
class TEvTaxNumberCheck : public QObject {
    Q_OBJECT
public:
    using NotifyEvent = std::function<void(QObject* sender)>;

    // The guarded edit, or none. Not owned.
    QLineEdit* Associate() const { return FAssociate; }
    void setAssociate(QLineEdit* edit);

    bool Valid() const { return FValid; }
    // Recomputes the verdict on the stored number; the value given is ignored,
    // as a stored layout writes it only to have the verdict computed.
    void setValid(bool ignored);

    // Called when the guarded edit is left with an invalid number; without it
    // the system beeps.
    NotifyEvent OnError;

    // The verdict on a number text; no side effect.
    bool IsValid(const QString& text) const;

protected:
    TEvTaxNumberCheck(int digitCount, QObject* owner);

    // The stored text; writing a different text recomputes Valid.
    const QString& number() const { return FNumber; }
    void setNumber(const QString& text);

    // d holds exactly digitCount digits as numbers, not all equal.
    virtual bool CheckDigitsMatch(const int* d) const = 0;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The hook on the guarded edit's exit: a valid number lets the edit's
    // own exit handling run, an invalid one is refused and the focus kept.
    bool AssociateExit(QLineEdit* edit);

    const int FDigitCount;
    QString FNumber;
    QPointer<QLineEdit> FAssociate;
    bool FValid = false;
};
