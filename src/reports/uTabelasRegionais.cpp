#include "reports/uTabelasRegionais.h"

#include "app/BaseDados.h"
#include "app/UAguardeVista.h"
#include "platform/Error.h"
#include "platform/dataset/ClientDataSet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QDate PecasRegionais::UltimoDia(int tag, int ano) {
    if (tag < 1 || tag > 12)
        throw marovia::Error(QStringLiteral("Mês de referência inválido: %1. Escolha um mês de 1 a 12.").arg(tag));
    return QDate(ano, tag, UltimoDiaMes(quint16(tag), quint16(ano)));
}

QString PecasRegionais::Referencia(int tag, int ano) {
    return QStringLiteral("%1/%2").arg(tag, 2, 10, QLatin1Char('0')).arg(ano);
}

QString PecasRegionais::Cliente(const QString& campo) {
    if (!dm->qrCliente->active()) dm->qrCliente->open();
    return dm->qrCliente->fieldByName(campo).asString();
}

void PecasRegionais::AplicaArquivo(marovia::report::Report& relatorio, const QString& arquivo) {
    relatorio.loadLayoutIfPresent(CaminhoLayout(arquivo));
}

void PecasRegionais::MontaDialogo(QDialog& dialogo, const QString& titulo, const QString& aviso, QPushButton*& imprimir,
                                  QPushButton*& fechar) {
    auto* raiz = new QVBoxLayout(&dialogo);
    auto* rotulo = new QLabel(titulo, &dialogo);
    QFont f = rotulo->font();
    f.setBold(true);
    rotulo->setFont(f);
    raiz->addWidget(rotulo);
    raiz->addWidget(new QLabel(aviso, &dialogo));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    imprimir = new QPushButton(QStringLiteral("&Imprimir"), &dialogo);
    fechar = new QPushButton(QStringLiteral("Fechar"), &dialogo);
    botoes->addWidget(imprimir);
    botoes->addWidget(fechar);
    raiz->addLayout(botoes);
    QObject::connect(fechar, &QPushButton::clicked, &dialogo, &QDialog::reject);
}

PecasRegionais::Aguarde::Aguarde(const QList<QPushButton*>& botoes) : botoes_(botoes) {
    for (QPushButton* b : botoes_) b->setEnabled(false);
    espera_ = std::make_unique<TfrmAguardeVista>();
    espera_->show();
}

PecasRegionais::Aguarde::~Aguarde() {
    espera_.reset();
    for (QPushButton* b : botoes_) b->setEnabled(true);
}

void PecasRegionais::Aguarde::fecha() {
    espera_.reset();
}

void PecasRegionais::Imprime(marovia::report::Report& relatorio, const marovia::report::RowSet& linhas, int tag,
                             int ano, const QString& arquivo, Aguarde& aguarde) {
    DefineTexto(relatorio, QStringLiteral("MesRef"), Referencia(tag, ano));
    DefineTexto(relatorio, QStringLiteral("Nome"), Cliente(QStringLiteral("clnt1")));
    relatorio.setData(&linhas);
    AplicaArquivo(relatorio, arquivo);
    aguarde.fecha();
    relatorio.print();
}
