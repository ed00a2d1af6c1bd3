#include "app/f_Aguarde.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStyle>

TFrmAguarde::TFrmAguarde(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      Image1(new QLabel(this)),
      Image2(new QLabel(this)),
      lblCaption(new QLabel(this)) {
    setObjectName(QStringLiteral("FrmAguarde"));
    setFixedSize(400, 98);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 400, 98);
    Image1->setFrameShape(QFrame::Box);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(16, 25, 48, 48);
    Image2->setPixmap(QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));

    QFont negrito(QStringLiteral("Tahoma"));
    negrito.setBold(true);
    negrito.setPointSize(12);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    lblCaption->setFont(negrito);
    lblCaption->setAlignment(Qt::AlignCenter);
    lblCaption->setStyleSheet(QStringLiteral("color: black"));
    lblCaption->setGeometry(64, 0, 336, 98);
    lblCaption->setText(QStringLiteral("Aguarde..."));

    if (QScreen* tela = QGuiApplication::primaryScreen())
        move(tela->geometry().center() - QPoint(width() / 2, height() / 2));
}
