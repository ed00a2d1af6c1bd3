#pragma once

#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <exception>

// Modal results as the forms hand them back (a dialog closed by its close
// box gives Cancel).
constexpr int mrNone = 0;
constexpr int mrOk = 1;
constexpr int mrCancel = 2;
constexpr int mrAbort = 3;
constexpr int mrRetry = 4;
constexpr int mrIgnore = 5;
constexpr int mrYes = 6;
constexpr int mrNo = 7;

// A translucent dark cover of the desktop work area that shows the form it
// hosts (X) modally from inside its own modal loop, once its timer fires, and
// ends with that form's modal result. Five levels exist (TFrmFundo to
// TFrmFundo5), so that five dialogs can be stacked, each dimming the ones
// below; each level has one global slot, empty while the level is free.
class TFrmFundo : public QDialog {
    Q_OBJECT
public:
    // Level 1 to 5: levels 1 to 3 wait 100 ms and re-arm their timer when
    // shown, levels 4 and 5 wait 50 ms and re-arm it when activated.
    explicit TFrmFundo(int nivel = 1, QWidget* parent = nullptr);
    ~TFrmFundo() override;

    int nivel() const { return nivel_; }

    // The form hosted.
    QPointer<QDialog> X;
    QTimer* Timer1;

    // What went wrong while the hosted form was shown, for the caller.
    std::exception_ptr erroHospedado() const { return erro_; }

    void Timer1Timer();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void FormCreate();
    TFrmFundo** slot() const;

    int nivel_;
    std::exception_ptr erro_;
    bool disparou_ = false;  // the timer acts once
};

class TFrmFundo2 : public TFrmFundo {
    Q_OBJECT
public:
    explicit TFrmFundo2(QWidget* parent = nullptr) : TFrmFundo(2, parent) {}
};
class TFrmFundo3 : public TFrmFundo {
    Q_OBJECT
public:
    explicit TFrmFundo3(QWidget* parent = nullptr) : TFrmFundo(3, parent) {}
};
class TFrmFundo4 : public TFrmFundo {
    Q_OBJECT
public:
    explicit TFrmFundo4(QWidget* parent = nullptr) : TFrmFundo(4, parent) {}
};
class TFrmFundo5 : public TFrmFundo {
    Q_OBJECT
public:
    explicit TFrmFundo5(QWidget* parent = nullptr) : TFrmFundo(5, parent) {}
};

// The global slot of each level (null: free).
extern TFrmFundo* FrmFundo;
extern TFrmFundo* FrmFundo2;
extern TFrmFundo* FrmFundo3;
extern TFrmFundo* FrmFundo4;
extern TFrmFundo* FrmFundo5;

// Shows the form, already created by the caller, modally over the first free
// background level and returns its modal result (Cancel when it was closed
// by its close box or could not be shown); 0, with nothing shown, when all
// five levels are busy. The level is free again when this returns, also when
// the hosted form raised an exception, which then reaches the caller. The
// caller keeps the form and frees it.
int MostraModalComFundo(QDialog* form);
