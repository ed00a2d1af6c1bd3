#include "reports/AnnualSheet.h"

#include "app/FolderInput.h"
#include "app/SheetSettings.h"
#include "app/UAguardeVista.h"
#include "app/funcoes.h"
#include "controls/DateEntry.h"
#include "controls/EDateEd.h"
#include "controls/EGauge.h"
#include "platform/Error.h"
#include "platform/db/Decimal.h"
#include "platform/sys/System.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/SlotGuard.h"
#include "reports/uDm_Relatorio.h"
#include "reports/uTabelasRegionais.h"

#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace ui = marovia::ui;

namespace anuais {

const QString kCaminhoInvalido = QStringLiteral("Caminho do Arquivo não Informado ou Inválido.");
const QString kDataInicialInvalida = QStringLiteral("Data Inicial Inválida!");
const QString kDataFinalInvalida = QStringLiteral("Data Final Inválida!");
const QString kPeriodoInvertido = QStringLiteral("A Data Inicial não deve ser posterior a Data Final");

QVariant TextoData(const QVariant& valor) {
    const QDate d = valor.toDate();
    if (!valor.isValid() || valor.isNull() || !d.isValid()) return {};
    return QStringLiteral(" ") + d.toString(QStringLiteral("dd/MM/yyyy"));
}

double Numero(const QVariant& valor) {
    return valor.isValid() && !valor.isNull() ? TdmRelatorio::ValorDecimal(valor).toDouble() : 0.0;
}

QString TextoValor(const QVariant& valor) {
    const double v = Numero(valor);
    const qlonglong centavos = qRound64(std::abs(v) * 100.0);
    QString inteiro = QString::number(centavos / 100);
    for (int i = inteiro.size() - 3; i > 0; i -= 3) inteiro.insert(i, QLatin1Char('.'));
    const QString texto =
        inteiro + QLatin1Char(',') + QStringLiteral("%1").arg(centavos % 100, 2, 10, QLatin1Char('0'));
    return v < 0 && centavos != 0 ? QStringLiteral("-") + texto : texto;
}

QString CpfCnpj(const QString& insmf) {
    QString n;
    for (const QChar c : insmf)
        if (c.isDigit()) n += c;
    if (n.size() == 11) return n.mid(0, 3) + '.' + n.mid(3, 3) + '.' + n.mid(6, 3) + '-' + n.mid(9, 2);
    if (n.size() == 14)
        return n.mid(0, 2) + '.' + n.mid(2, 3) + '.' + n.mid(5, 3) + '/' + n.mid(8, 4) + '-' + n.mid(12, 2);
    return {};
}

QString ComExtensaoXls(const QString& nome) {
    return nome.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive) ? nome : nome + QStringLiteral(".xls");
}

QString ProximaFolha(const QStringList& nomes) {
    const QString primeira = nomes.value(0);
    qsizetype corte = primeira.size();
    while (corte > 0 && primeira[corte - 1].isDigit()) --corte;
    const QString prefixo = primeira.left(corte);
    bool ok = false;
    qlonglong numero = primeira.mid(corte).toLongLong(&ok);
    if (!ok) numero = 1;
    const auto emUso = [&nomes](const QString& nome) {
        return std::any_of(nomes.cbegin(), nomes.cend(),
                           [&nome](const QString& n) { return n.compare(nome, Qt::CaseInsensitive) == 0; });
    };
    QString nome;
    do nome = prefixo + QString::number(++numero);
    while (emUso(nome));
    return nome;
}

QStringList EscrevePlanilha(marovia::sheet::Workbook& planilha, const QStringList& titulos,
                            const QList<QVariantList>& linhas, const std::function<void(int)>& progresso,
                            int linhasPorFolha) {
    linhasPorFolha = std::max(1, linhasPorFolha);
    QVariantList cabecalho;
    for (const QString& t : titulos) cabecalho << t;
    planilha.selectSheet(1);
    QStringList nomes = planilha.sheetNames();
    QStringList folhas{nomes.value(0)};
    // One range call per block of rows: a call per cell would take minutes
    // on a year's movements, and a block is written well within the office's
    // call limit.
    constexpr qsizetype kBloco = 2000;
    for (qsizetype primeira = 0;;) {
        planilha.setBlock(1, 1, {cabecalho});
        const qsizetype fim = std::min<qsizetype>(linhas.size(), primeira + linhasPorFolha);
        for (qsizetype i = primeira; i < fim; i += kBloco) {
            const qsizetype n = std::min(kBloco, fim - i);
            planilha.setBlock(int(i - primeira) + 2, 1, linhas.mid(i, n));
            if (progresso) progresso(int(i + n));
        }
        primeira = fim;
        if (primeira >= linhas.size()) break;
        const QString proxima = ProximaFolha(nomes);
        planilha.addSheet(proxima);
        nomes << proxima;
        folhas << proxima;
    }
    return folhas;
}

QString LinhaDasFolhas(const QStringList& folhas, qsizetype linhas, int linhasPorFolha) {
    if (folhas.size() < 2) return {};
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    const QString nomes =
        folhas.mid(0, folhas.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" e ") + folhas.last();
    return QStringLiteral(
               "As %1 linhas da planilha estão nas folhas %2: cada folha guarda até %3 linhas abaixo "
               "dos títulos.")
        .arg(brasil.toString(qlonglong(linhas)), nomes, brasil.toString(linhasPorFolha));
}

}  // namespace anuais

TFrmAnuaisBase::TFrmAnuaisBase(const QString& nome, const QString& titulo, QWidget* parent) : QDialog(parent) {
    setObjectName(nome);
    auto* raiz = new QVBoxLayout(this);
    auto* pnTitulo = new QLabel(titulo, this);
    pnTitulo->setObjectName(QStringLiteral("PnTitulo"));
    pnTitulo->setAlignment(Qt::AlignCenter);
    QFont f = pnTitulo->font();
    f.setBold(true);
    pnTitulo->setFont(f);
    raiz->addWidget(pnTitulo);
    corpo = new QVBoxLayout;
    raiz->addLayout(corpo);
    auto* periodo = new QHBoxLayout;
    auto* gIni = new QGroupBox(QStringLiteral("Data Inicial:"), this);
    auto* lIni = new QHBoxLayout(gIni);
    EvIni = new TEvDateEdit(gIni);
    EvIni->setObjectName(QStringLiteral("EvIni"));
    lIni->addWidget(EvIni);
    auto* gFim = new QGroupBox(QStringLiteral("Data Final:"), this);
    auto* lFim = new QHBoxLayout(gFim);
    EvFim = new TEvDateEdit(gFim);
    EvFim->setObjectName(QStringLiteral("EvFim"));
    lFim->addWidget(EvFim);
    periodo->addWidget(gIni);
    periodo->addWidget(gFim);
    corpo->addLayout(periodo);

    pArquivo = new QGroupBox(QStringLiteral(" Salvar o Arquivo em: "), this);
    pArquivo->setObjectName(QStringLiteral("pArquivo"));
    auto* la = new QHBoxLayout(pArquivo);
    edCaminho = new QLineEdit(pArquivo);
    edCaminho->setObjectName(QStringLiteral("edCaminho"));
    btnAbrir = new QToolButton(pArquivo);
    btnAbrir->setObjectName(QStringLiteral("btnAbrir"));
    btnAbrir->setText(QStringLiteral("..."));
    la->addWidget(edCaminho);
    la->addWidget(btnAbrir);
    raiz->addWidget(pArquivo);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    btnGerar = new QPushButton(QStringLiteral("Gerar Planilha"), this);
    btnGerar->setObjectName(QStringLiteral("btnGerar"));
    btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    btnGerar->setAutoDefault(false);
    btnFechar->setAutoDefault(false);
    botoes->addWidget(btnGerar);
    botoes->addWidget(btnFechar);
    raiz->addLayout(botoes);

    marovia::ui::connectGuarded(btnAbrir, &QToolButton::clicked, this, [this] { btnAbrirClick(); });
    marovia::ui::connectGuarded(btnGerar, &QPushButton::clicked, this, [this] { GerarPlanilha(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    EvFim->installEventFilter(this);
    LigaNavegaCampos(EvIni);
    LigaNavegaCampos(EvFim);
    escolheArquivo = [this] {
        return QFileDialog::getSaveFileName(this, QString(), edCaminho->text(), QStringLiteral("Arquivos XLS (*.xls)"));
    };
}

TFrmAnuaisBase::~TFrmAnuaisBase() = default;

bool TFrmAnuaisBase::eventFilter(QObject* watched, QEvent* event) {
    if (watched == EvFim && event->type() == QEvent::FocusOut) EvFimExit();
    return QDialog::eventFilter(watched, event);
}

void TFrmAnuaisBase::PreparaPeriodo() {
    if (Tag != 99) return;
    const QString ano = PecasRegionais::Cliente(QStringLiteral("mexer")).trimmed();
    EvIni->setDateText(QStringLiteral("01/01/") + ano);
    EvFim->setDateText(QStringLiteral("31/12/") + ano);
}

void TFrmAnuaisBase::btnAbrirClick() {
    const QString nome = escolheArquivo ? escolheArquivo() : QString();
    if (nome.isEmpty()) return;
    edCaminho->setText(anuais::ComExtensaoXls(nome));
    caminhoConfirmado_ = edCaminho->text();
}

void TFrmAnuaisBase::EvFimExit() {
    if (EvIni->DateEmpty() || EvFim->DateEmpty()) return;
    if (EvIni->DateValue() > EvFim->DateValue()) {
        ui::messageBox(anuais::kPeriodoInvertido, QStringLiteral("Atenção"), ui::MB_ICONWARNING, this);
        EvIni->setFocus();
    }
}

namespace {
bool DataInvalida(TEvDateEdit* e) {
    const QString t = e->DateText().trimmed();
    return t.isEmpty() || t == QLatin1String("00/00/0000") || e->DateEmpty();
}
}  // namespace

bool TFrmAnuaisBase::GerarPlanilha() {
    if (edCaminho->text().trimmed().isEmpty()) {
        ui::messageBox(anuais::kCaminhoInvalido, QStringLiteral("Atenção"), ui::MB_ICONWARNING, this);
        return false;
    }
    // A relative path is read from the user's home, never from the program's
    // folder, and shown in full before anything is written.
    const TypedFile escolhido = resolveTypedFile(edCaminho->text(), QDir::homePath());
    if (!escolhido.accepted()) {
        ui::messageBox(escolhido.refusal, QStringLiteral("Atenção"), ui::MB_ICONWARNING, this);
        edCaminho->setFocus();
        return false;
    }
    const QString caminho = escolhido.path;
    edCaminho->setText(caminho);
    if (DataInvalida(EvIni)) {
        ui::messageBox(anuais::kDataInicialInvalida, QStringLiteral("Erro"), ui::MB_ICONERROR, this);
        EvIni->setFocus();
        return false;
    }
    if (DataInvalida(EvFim)) {
        ui::messageBox(anuais::kDataFinalInvalida, QStringLiteral("Erro"), ui::MB_ICONERROR, this);
        EvFim->setFocus();
        return false;
    }
    // A reversed period would give a sheet of headings reported as created.
    if (EvIni->DateValue() > EvFim->DateValue()) {
        ui::messageBox(anuais::kPeriodoInvertido, QStringLiteral("Atenção"), ui::MB_ICONWARNING, this);
        EvIni->setFocus();
        return false;
    }
    // A typed path naming an existing file is replaced only when the user
    // says so; the save dialog has asked already.
    if (caminho != caminhoConfirmado_ && QFileInfo::exists(caminho) &&
        ui::messageBox(
            QStringLiteral("O arquivo já existe:\r\r") + caminho + QStringLiteral("\r\rDeseja substituí-lo?"),
            QStringLiteral("Confirmação"), ui::MB_YESNO | ui::MB_ICONQUESTION, this) != ui::IDYES)
        return false;

    const QDate inicio = DaysToDate(EvIni->DateValue());
    const QDate fim = DaysToDate(EvFim->DateValue());
    auto espera = std::make_unique<TfrmAguardeVista>(this);
    espera->lblCaption->setText(textoCarregando);
    espera->lblCaption->setFixedHeight(35);
    espera->lblCaption->move(espera->lblCaption->x(), 5);
    espera->show();
    espera->repaint();
    std::unique_ptr<marovia::sheet::Engine> engine;
    std::unique_ptr<marovia::sheet::Workbook> planilha;
    QString linhaDasFolhas;
    try {
        const QList<QVariantList> linhas = CarregaLinhas(inicio, fim);
        espera->PROGRESS->setMaxValue(std::max<qsizetype>(1, linhas.size()));
        espera->lblCaption->setText(QStringLiteral("Gerando Planilha..."));
        espera->lblCaption->setFixedHeight(26);
        espera->lblCaption->move(espera->lblCaption->x(), 13);
        espera->repaint();
        // A program asked to end starts no office and saves nothing.
        marovia::sys::stopIfEndRequested();
        engine = engineFactory ? engineFactory() : marovia::sheet::startHeadless(marovia::app::sheetOptions());
        planilha = engine->addWorkbook();
        // The records that do not fit one sheet of the file's format go on
        // to further sheets: the office would drop them from the file.
        const int porFolha = marovia::sheet::rowsPerSheet(caminho) - 1;
        const QStringList folhas = anuais::EscrevePlanilha(
            *planilha, Titulos(), linhas,
            [&espera](int feitas) {
                espera->PROGRESS->setProgress(feitas);
                espera->repaint();
            },
            porFolha);
        linhaDasFolhas = anuais::LinhaDasFolhas(folhas, linhas.size(), porFolha);
        espera.reset();
        marovia::sys::stopIfEndRequested();
        planilha->saveAs(caminho);
        planilha->close();
        planilha.reset();
        engine.reset();
    } catch (const std::exception& e) {
        // Nothing stays behind: the document and its engine end, the save
        // wrote through a temporary name, the wait form goes.
        planilha.reset();
        engine.reset();
        espera.reset();
        // Stopped because the program is ending: nobody is there to read why.
        if (dynamic_cast<const marovia::Abort*>(&e) || marovia::sys::endRequested()) return false;
        const auto* erro = dynamic_cast<const marovia::Error*>(&e);
        ui::messageBox(erro ? erro->message() : QString::fromUtf8(e.what()), QStringLiteral("Atenção"),
                       ui::MB_ICONERROR, this);
        return false;
    }
    if (marovia::sys::endRequested()) return false;
    // Only a path the workbook was written to becomes the next default.
    try {
        CaminhoGravado(caminho);
    } catch (const marovia::Error& e) {
        ui::messageBox(e.message(), QStringLiteral("Atenção"), ui::MB_ICONWARNING, this);
    }
    QString sucesso = QStringLiteral("Arquivo Criado com Sucesso:\r\r") + caminho;
    if (!linhaDasFolhas.isEmpty()) sucesso += QStringLiteral("\r\r") + linhaDasFolhas;
    ui::messageBox(sucesso, QStringLiteral("Informação"), ui::MB_ICONINFORMATION, this);
    accept();
    return true;
}

void TFrmAnuaisBase::CaminhoGravado(const QString&) {}
