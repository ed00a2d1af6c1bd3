#include "app/UHelp.h"

#include "app/UFundo.h"
#include "platform/ui/SlotGuard.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

// The images compiled into this library are registered before use.
static void initAppImages() {
    Q_INIT_RESOURCE(app);
}

namespace {

QPixmap helpPicture() {
    initAppImages();
    return QPixmap(QStringLiteral(":/app/help-export-form.png"));
}

}  // namespace

TFrmHelp::TFrmHelp(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      lblTitulo(new QLabel(QStringLiteral("Configurando Conta Caixa no SAGRES"), this)),
      lblTexto(new QLabel(this)),
      Image1(new QLabel(this)),
      btncancelar(new QPushButton(QStringLiteral("&Voltar"), this)) {
    setObjectName(QStringLiteral("FrmHelp"));
    setWindowTitle(QStringLiteral("HELP"));
    setFixedSize(788, 593);

    QFont titulo(QStringLiteral("Tahoma"));
    titulo.setBold(true);
    titulo.setPointSize(12);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    lblTitulo->setFont(titulo);
    lblTitulo->setAutoFillBackground(true);
    lblTitulo->setMinimumHeight(32);

    lblTexto->setObjectName(QStringLiteral("lblTexto"));
    lblTexto->setFrameShape(QFrame::Box);
    lblTexto->setWordWrap(true);
    lblTexto->setStyleSheet(QStringLiteral("color: maroon"));
    lblTexto->setText(QStringLiteral("Após importar os arquivo referênte ao mês de Janeiro, será necessário fazer uma "
                                     "vinculação manual dentro do "
                                     "SAGRES\rpara isso acesse o Cadastro de Contas Bancária do SAGRES localize a "
                                     "Conta \"1 - Caixa\" que já vem "
                                     "pré cadastrada no SAGRES\re vincule relacionando com a nossa conta contábil "
                                     "\"111210100000000 - CAIXA\", com "
                                     "mostra a imagem abaixo.")
                          .replace(u'\r', u'\n'));

    // Our own rendering of the export window, from the demo run, is stretched
    // over this area.
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(helpPicture());
    Image1->setScaledContents(true);
    Image1->setFrameShape(QFrame::StyledPanel);
    Image1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    btncancelar->setObjectName(QStringLiteral("btncancelar"));
    marovia::ui::connectGuarded(btncancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblTitulo);
    layout->addWidget(lblTexto);
    layout->addWidget(Image1, 1);
    auto* rodape = new QHBoxLayout;
    rodape->addStretch();
    rodape->addWidget(btncancelar);
    layout->addLayout(rodape);

    if (QScreen* tela = QGuiApplication::primaryScreen())
        move(tela->geometry().center() - QPoint(width() / 2, height() / 2));
}
