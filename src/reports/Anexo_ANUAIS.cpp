#include "reports/Anexo_ANUAIS.h"

#include "app/Caminhos.h"
#include "platform/ini/IniFile.h"
#include "reports/uDm_Anexo_ANUAIS.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QShowEvent>

namespace {
const QString kSecao = QStringLiteral("MAROVIA_2014");
const QString kChave = QStringLiteral("CAMINHO_ANUAIS");

marovia::ini::IniFile Parametros() {
    return marovia::ini::IniFile(CaminhoSistema(QStringLiteral("D")) + QStringLiteral("MAROVIAPARAM.INI"));
}
}  // namespace

TFRMANEXO_ANUAIS::TFRMANEXO_ANUAIS(QWidget* parent)
    : TFrmAnuaisBase(QStringLiteral("FRMANEXO_ANUAIS"), QStringLiteral("Escolha o Tipo dos Empenhos"), parent) {
    setWindowTitle(QStringLiteral("FRMANEXO_ANUAIS"));
    auto* gCat = new QGroupBox(QStringLiteral("Categoria:"), this);
    auto* lc = new QHBoxLayout(gCat);
    editcategoria = new QLineEdit(gCat);
    editcategoria->setObjectName(QStringLiteral("editcategoria"));
    editcategoria->setInputMask(QStringLiteral("0.0.00.00.00;_"));
    lc->addWidget(editcategoria);
    corpo->addWidget(gCat);
    auto* gTipo = new QGroupBox(this);
    auto* lt = new QHBoxLayout(gTipo);
    rd = new QButtonGroup(this);
    const char* itens[] = {"Orçamentários", "Extra-Orçamentários", "Restos a Pagar", "Todos"};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QRadioButton(QString::fromUtf8(itens[i]), gTipo);
        rd->addButton(b, i);
        lt->addWidget(b);
    }
    rd->button(0)->setChecked(true);
    corpo->insertWidget(0, gTipo);
}

TFRMANEXO_ANUAIS::~TFRMANEXO_ANUAIS() = default;

QString TFRMANEXO_ANUAIS::TextoCategoria() const {
    QString t = editcategoria->displayText();
    t.replace(QLatin1Char('_'), QLatin1Char(' '));
    return t;
}

void TFRMANEXO_ANUAIS::showEvent(QShowEvent* event) {
    TFrmAnuaisBase::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

void TFRMANEXO_ANUAIS::FormShow() {
    if (!dmAnexoANUAIS) dmAnexoANUAIS = new TdmAnexo_ANUAIS(this);
    fechado_ = false;
    if (Tag == 99) {
        rd->button(3)->setChecked(true);
        edCaminho->setText(Parametros().readString(kSecao, kChave));
        pArquivo->show();
        PreparaPeriodo();
    }
}

void TFRMANEXO_ANUAIS::FormClose() {
    if (fechado_) return;
    fechado_ = true;
    delete dmAnexoANUAIS;
    dmAnexoANUAIS = nullptr;
}

// A path typed and never written to, or one whose save failed, is not
// offered again.
void TFRMANEXO_ANUAIS::CaminhoGravado(const QString& caminho) {
    Parametros().writeString(kSecao, kChave, caminho);
}

void TFRMANEXO_ANUAIS::done(int resultado) {
    FormClose();
    TFrmAnuaisBase::done(resultado);
}

QStringList TFRMANEXO_ANUAIS::Titulos() const {
    return {QStringLiteral("EMPENHO"),        QStringLiteral("SUB"),        QStringLiteral("TIPO"),
            QStringLiteral("EMISSAO"),        QStringLiteral("LIQUIDACAO"), QStringLiteral("PAGTO"),
            QStringLiteral("CNPJ/CPF"),       QStringLiteral("NOME"),       QStringLiteral("ORGAO"),
            QStringLiteral("UNIDADE"),        QStringLiteral("FUNCAO"),     QStringLiteral("SUBFUNCAO"),
            QStringLiteral("PROGRAMA"),       QStringLiteral("PROJETO"),    QStringLiteral("ELEMENTO"),
            QStringLiteral("SUBELEMENTO"),    QStringLiteral("FONTE"),      QString(),
            QStringLiteral("EMPENHADO"),      QStringLiteral("LIQUIDADO"),  QStringLiteral("PAGO"),
            QStringLiteral("LICITACAO"),      QStringLiteral("CONTRATO"),   QStringLiteral("CHEQUE"),
            QStringLiteral("BANCO"),          QStringLiteral("AGENCIA"),    QStringLiteral("CONTA"),
            QStringLiteral("CONTA_COMPLETO"), QStringLiteral("HISTORICO")};
}

QList<QVariantList> TFRMANEXO_ANUAIS::CarregaLinhas(const QDate& inicio, const QDate& fim) {
    if (!dmAnexoANUAIS) dmAnexoANUAIS = new TdmAnexo_ANUAIS(this);
    return dmAnexoANUAIS->preparaDadosPlanilha(TextoCategoria(), std::max(0, rd->checkedId()), fim, inicio);
}
