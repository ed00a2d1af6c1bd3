#include "reports/uFrmExtrato.h"

#include "app/Bancos.h"
#include "app/BaseDados.h"
#include "app/LocalizaConta.h"
#include "app/funcoes.h"
#include "controls/DateEntry.h"
#include "controls/EDateEd.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/db/Query.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/SlotGuard.h"
#include "reports/uDm_Extrato.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace ui = marovia::ui;

TFrmextrato::TFrmextrato(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Frmextrato"));
    setWindowTitle(QStringLiteral("Extrato Bancário"));
    auto* raiz = new QVBoxLayout(this);

    auto* periodo = new QGroupBox(QStringLiteral("PERIODO"), this);
    auto* lp = new QHBoxLayout(periodo);
    lp->addWidget(new QLabel(QStringLiteral("De:"), periodo));
    DataInicial = new TEvDateEdit(periodo);
    DataInicial->setObjectName(QStringLiteral("DataInicial"));
    lp->addWidget(DataInicial);
    lp->addWidget(new QLabel(QStringLiteral("Até:"), periodo));
    DataFinal = new TEvDateEdit(periodo);
    DataFinal->setObjectName(QStringLiteral("DataFinal"));
    lp->addWidget(DataFinal);
    raiz->addWidget(periodo);

    auto* tipo = new QGroupBox(QStringLiteral("TIPO DE EXTRATO"), this);
    auto* lt = new QGridLayout(tipo);
    checkconta = new QRadioButton(QStringLiteral("Conta Numero..."), tipo);
    checkconta->setChecked(true);
    checkbanco = new QRadioButton(QStringLiteral("Contas do Banco..."), tipo);
    painelconta = new QFrame(tipo);
    auto* lc = new QHBoxLayout(painelconta);
    lc->addWidget(new QLabel(QStringLiteral("Conta"), painelconta));
    editconta = new QLineEdit(painelconta);
    editconta->setObjectName(QStringLiteral("editconta"));
    lc->addWidget(editconta);
    btnconsulta = new QToolButton(painelconta);
    btnconsulta->setText(QStringLiteral("..."));
    lc->addWidget(btnconsulta);
    painelbanco = new QFrame(tipo);
    auto* lb = new QHBoxLayout(painelbanco);
    lb->addWidget(new QLabel(QStringLiteral("Banco"), painelbanco));
    editbanco = new QLineEdit(painelbanco);
    editbanco->setObjectName(QStringLiteral("editbanco"));
    lb->addWidget(editbanco);
    btnconsultabancos = new QToolButton(painelbanco);
    btnconsultabancos->setText(QStringLiteral("..."));
    lb->addWidget(btnconsultabancos);
    painelbanco->setEnabled(false);
    editbanco->setEnabled(false);
    editbanco->setStyleSheet(QStringLiteral("background: palette(button);"));
    lt->addWidget(checkconta, 0, 0);
    lt->addWidget(painelconta, 0, 1);
    lt->addWidget(checkbanco, 1, 0);
    lt->addWidget(painelbanco, 1, 1);
    lt->addWidget(new QLabel(QStringLiteral("Ordem"), tipo), 2, 0);
    chordem = new QComboBox(tipo);
    chordem->addItems({QStringLiteral("Cheque"), QStringLiteral("Valor")});
    lt->addWidget(chordem, 2, 1);
    chpage = new QCheckBox(QStringLiteral("Mudar de Pagina na mudança  de conta"), tipo);
    CHCAIXA = new QCheckBox(QStringLiteral("Não Mostrar Tesouraria/Caixa"), tipo);
    checkdesconto = new QCheckBox(QStringLiteral("Não Mostrar Lançamentos de Descontos (Conta caixa)"), tipo);
    lt->addWidget(chpage, 3, 0, 1, 2);
    lt->addWidget(CHCAIXA, 4, 0, 1, 2);
    lt->addWidget(checkdesconto, 5, 0, 1, 2);
    raiz->addWidget(tipo);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    BitBtn1 = new QPushButton(QStringLiteral("&Imprimir"), this);
    btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    botoes->addWidget(BitBtn1);
    botoes->addWidget(btnFechar);
    raiz->addLayout(botoes);

    marovia::ui::connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    marovia::ui::connectGuarded(checkconta, &QRadioButton::clicked, this, [this] { checkcontaClick(); });
    marovia::ui::connectGuarded(checkbanco, &QRadioButton::clicked, this, [this] { checkbancoClick(); });
    marovia::ui::connectGuarded(btnconsulta, &QToolButton::clicked, this, [this] { btnconsultaClick(); });
    marovia::ui::connectGuarded(btnconsultabancos, &QToolButton::clicked, this, [this] { btnconsultabancosClick(); });
    marovia::ui::connectGuarded(editconta, &QLineEdit::editingFinished, this, [this] { editcontaExit(); });
    marovia::ui::connectGuarded(editbanco, &QLineEdit::editingFinished, this, [this] { editbancoExit(); });
    for (QWidget* w :
         std::initializer_list<QWidget*>{DataInicial, DataFinal, checkconta, checkbanco, editconta, editbanco})
        w->installEventFilter(this);

    // The form owns its module: it goes with the form.
    dm_Extrato = new Tdm_Extrato(this);
}

void TFrmextrato::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    DataInicial->setFocus();
}

bool TFrmextrato::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        if (tecla == Qt::Key_F1 && watched == editconta) {
            btnconsultaClick();
            return true;
        }
        if (tecla == Qt::Key_F1 && watched == editbanco) {
            btnconsultabancosClick();
            return true;
        }
        if (NavegaCampos(static_cast<QWidget*>(watched), tecla)) return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmextrato::checkcontaClick() {
    painelconta->setEnabled(true);
    editconta->setEnabled(true);
    painelbanco->setEnabled(false);
    editbanco->setEnabled(false);
    editconta->setStyleSheet(QString());
    editbanco->setStyleSheet(QStringLiteral("background: palette(button);"));
    editconta->setFocus();
}

void TFrmextrato::checkbancoClick() {
    painelbanco->setEnabled(true);
    editbanco->setEnabled(true);
    painelconta->setEnabled(false);
    editconta->setEnabled(false);
    editbanco->setStyleSheet(QString());
    editconta->setStyleSheet(QStringLiteral("background: palette(button);"));
    editbanco->setFocus();
}

void TFrmextrato::btnconsultaClick() {
    std::unique_ptr<TFrmpesqconta> pesquisa(new TFrmpesqconta(this));
    if (pesquisa->exec() == QDialog::Accepted)
        editconta->setText(pesquisa->cdsLocDescon->fieldByName(QStringLiteral("conta")).asString());
    editconta->setFocus();
}

void TFrmextrato::btnconsultabancosClick() {
    std::unique_ptr<TFRMBancos> bancos(new TFRMBancos(this));
    if (bancos->exec() == QDialog::Accepted)
        editbanco->setText(bancos->cdsBancos->fieldByName(QStringLiteral("Banco")).asString());
    else
        editbanco->clear();
    editbanco->setFocus();
}

void TFrmextrato::editcontaExit() {
    const QString conta = editconta->text();
    if (conta.isEmpty()) return;
    marovia::db::Query& q = *dm->qrAtualiza;
    q.close();
    q.setSql(QStringLiteral("select conta from descon where conta=:CONTA"));
    q.setParam(QStringLiteral("CONTA"), conta);
    q.open();
    const bool existe = !q.eof();
    q.close();
    if (!existe) btnconsultaClick();
}

void TFrmextrato::editbancoExit() {
    const QString banco = editbanco->text();
    if (banco.isEmpty()) return;
    marovia::db::Query& q = *dm->qrAtualiza;
    q.close();
    q.setSql(QStringLiteral("select nome from bancos where banco=:BANCO"));
    q.setParam(QStringLiteral("BANCO"), banco);
    q.open();
    const bool existe = !q.eof();
    q.close();
    if (existe) return;
    if (ui::messageBox(QStringLiteral("Banco não cadastrado! Deseja cadastrar?"), QStringLiteral("Atenção"),
                       ui::MB_YESNO | ui::MB_ICONQUESTION | ui::MB_DEFBUTTON2) == ui::IDYES) {
        std::unique_ptr<TFRMBancos> bancos(new TFRMBancos(this));
        bancos->exec();
    }
    editbanco->setFocus();
}

void TFrmextrato::BitBtn1Click() {
    // A date that is missing or cannot be read stops the print.
    const QDate hoje = QDate::currentDate();
    auto faltando = [&](TEvDateEdit* edit) {
        const QString texto = edit->Text().trimmed();
        return texto.isEmpty() || texto == QLatin1String("/  /") || IsEmptyDateText(texto) ||
               !IsValidDateText(texto, hoje);
    };
    if (faltando(DataInicial)) {
        ui::showMessage(QStringLiteral("Entre com a data inicial"));
        DataInicial->setFocus();
        return;
    }
    if (faltando(DataFinal)) {
        ui::showMessage(QStringLiteral("Entre com a data final"));
        DataFinal->setFocus();
        return;
    }
    Tdm_Extrato& m = *dm_Extrato;
    m.CONTA =
        checkconta->isChecked() && !editconta->text().trimmed().isEmpty() ? editconta->text() : QStringLiteral("%");
    m.BANCO = checkbanco->isChecked() && !editbanco->text().isEmpty() ? editbanco->text() : QStringLiteral("%");
    m.F = CHCAIXA->isChecked() ? Tdm_Extrato::kSemCaixa : Tdm_Extrato::kComCaixa;
    m.FILTRA = checkdesconto->isChecked() ? QStringLiteral("D") : QString();
    m.datainicial = DaysToDate(TextToDate(DataInicial->Text(), hoje)).toString(QStringLiteral("dd/MM/yyyy"));
    m.datafinal = DaysToDate(TextToDate(DataFinal->Text(), hoje)).toString(QStringLiteral("dd/MM/yyyy"));
    m.chpage = chpage->isChecked();
    m.chordem = chordem->currentText();
    m.IMPRIMIR();
}
