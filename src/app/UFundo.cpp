#include "app/UFundo.h"

#include "controls/ColorRef.h"
#include "platform/ui/SlotGuard.h"

#include <QGuiApplication>
#include <QScreen>

#include <memory>

TFrmFundo* FrmFundo = nullptr;
TFrmFundo* FrmFundo2 = nullptr;
TFrmFundo* FrmFundo3 = nullptr;
TFrmFundo* FrmFundo4 = nullptr;
TFrmFundo* FrmFundo5 = nullptr;

namespace {

TFrmFundo** slotDoNivel(int nivel) {
    switch (nivel) {
        case 1:
            return &FrmFundo;
        case 2:
            return &FrmFundo2;
        case 3:
            return &FrmFundo3;
        case 4:
            return &FrmFundo4;
        case 5:
            return &FrmFundo5;
        default:
            return nullptr;
    }
}

TFrmFundo* criaFundo(int nivel) {
    switch (nivel) {
        case 1:
            return new TFrmFundo(1);
        case 2:
            return new TFrmFundo2;
        case 3:
            return new TFrmFundo3;
        case 4:
            return new TFrmFundo4;
        default:
            return new TFrmFundo5;
    }
}

}  // namespace

TFrmFundo::TFrmFundo(int nivel, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), Timer1(new QTimer(this)), nivel_(qBound(1, nivel, 5)) {
    setObjectName(nivel_ == 1 ? QStringLiteral("FrmFundo") : QStringLiteral("FrmFundo%1").arg(nivel_));
    QPalette p = palette();
    p.setColor(QPalette::Window, colorFromRef(0x535353));
    setPalette(p);
    setAutoFillBackground(true);
    setWindowOpacity(200.0 / 255.0);
    setFont(QFont(QStringLiteral("Tahoma")));
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(nivel_ <= 3 ? 100 : 50);
    marovia::ui::connectGuarded(Timer1, &QTimer::timeout, this, &TFrmFundo::Timer1Timer);
    Timer1->start();
    FormCreate();
}

TFrmFundo::~TFrmFundo() {
    if (TFrmFundo** s = slot(); s && *s == this) *s = nullptr;
}

TFrmFundo** TFrmFundo::slot() const {
    return slotDoNivel(nivel_);
}

void TFrmFundo::FormCreate() {
    QScreen* tela = QGuiApplication::primaryScreen();
    QRect area = tela ? tela->availableGeometry() : QRect();
    if (area.isEmpty() && tela) area = tela->geometry();
    if (area.isEmpty()) return;
    setGeometry(0, 0, area.right() + 1, area.bottom() + 1);
}

void TFrmFundo::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (nivel_ <= 3 && !disparou_) Timer1->start();
}

void TFrmFundo::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (nivel_ >= 4 && event->type() == QEvent::ActivationChange && isActiveWindow() && !disparou_) Timer1->start();
}

void TFrmFundo::Timer1Timer() {
    Timer1->stop();
    if (disparou_) return;
    disparou_ = true;
    try {
        if (!X) {
            done(mrCancel);
            return;
        }
        // A form that is already on screen cannot be made modal.
        if (X->isVisible()) {
            done(mrCancel);
            return;
        }
        X->setWindowModality(Qt::ApplicationModal);
        const int resultado = X->exec();
        done(resultado == mrNone ? mrCancel : resultado);
    } catch (...) {
        // Kept for the caller of MostraModalComFundo. The hosted form is left
        // as it is: an error that crossed its own modal loop leaves that loop
        // unusable.
        erro_ = std::current_exception();
        done(mrCancel);
    }
}

int MostraModalComFundo(QDialog* form) {
    int nivel = 0;
    for (int n = 1; n <= 5 && !nivel; ++n)
        if (!*slotDoNivel(n)) nivel = n;
    if (!nivel) return 0;

    // Owned here so that the level is freed whatever happens.
    std::unique_ptr<TFrmFundo> fundo(criaFundo(nivel));
    *slotDoNivel(nivel) = fundo.get();
    fundo->X = form;
    int resultado = fundo->exec();
    const std::exception_ptr erro = fundo->erroHospedado();
    fundo.reset();
    if (erro) std::rethrow_exception(erro);
    return resultado == mrNone ? mrCancel : resultado;
}
