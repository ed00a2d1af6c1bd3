#include "app/UAguardeVista.h"

#include "controls/EGauge.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace {

void centraNaTela(QWidget* w) {
    if (QScreen* tela = QGuiApplication::primaryScreen()) {
        const QRect area = tela->geometry();
        w->move(area.center() - QPoint(w->width() / 2, w->height() / 2));
    }
}

}  // namespace

TfrmAguardeVista::TfrmAguardeVista(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      Img(new QLabel(this)),
      lblCaption(new QLabel(this)),
      Lmens1(new QLabel(this)),
      PROGRESS(new TEvGauge(this)) {
    setObjectName(QStringLiteral("frmAguardeVista"));
    setFixedSize(187, 45);
    setWindowOpacity(220.0 / 255.0);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
    setPalette(p);
    setAutoFillBackground(true);

    Img->setObjectName(QStringLiteral("Img"));
    Img->setGeometry(0, 0, 187, 45);

    QFont negrito(QStringLiteral("Tahoma"));
    negrito.setBold(true);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    lblCaption->setFont(negrito);
    lblCaption->setAlignment(Qt::AlignCenter);
    lblCaption->setStyleSheet(QStringLiteral("color: white"));
    lblCaption->setGeometry(0, 8, 187, 16);
    lblCaption->setText(QStringLiteral("Aguarde..."));

    Lmens1->setObjectName(QStringLiteral("Lmens1"));
    Lmens1->setStyleSheet(QStringLiteral("color: white"));
    Lmens1->setAlignment(Qt::AlignCenter);
    Lmens1->setGeometry(0, 24, 187, 14);

    PROGRESS->setObjectName(QStringLiteral("PROGRESS"));
    PROGRESS->setAutoSize(false);
    PROGRESS->setGaugeStyle(gsBar);
    PROGRESS->setBoxColor(colorFromRef(0x00FF80));
    PROGRESS->setColor(Qt::black);
    PROGRESS->setBorderStyle(bsNone);
    PROGRESS->setBevelStyle(bvNone);
    PROGRESS->setShowPercent(false);
    PROGRESS->setMinValue(0);
    PROGRESS->setMaxValue(1);
    PROGRESS->setProgress(0);
    PROGRESS->setGeometry(4, 40, 179, 2);
    PROGRESS->setVisible(false);

    centraNaTela(this);
}

void TfrmAguardeVista::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TfrmAguardeVista::FormShow() {
    PROGRESS->setVisible(PROGRESS->MaxValue() != 1);
    lblCaption->setText(QStringLiteral("Aguarde..."));
}
