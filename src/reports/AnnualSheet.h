#pragma once

#include "platform/sheet/Sheet.h"

#include <QDate>
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

class QBoxLayout;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;
class TEvDateEdit;

// The value forms of the annual spreadsheets.
namespace anuais {
// " DD/MM/YYYY" for a date, an empty cell for none.
QVariant TextoData(const QVariant& valor);
// A database amount (exact or floating) as a number; null is 0.
double Numero(const QVariant& valor);
// The amount as Brazilian text, "1.234,56"; a null amount is "0,00".
QString TextoValor(const QVariant& valor);
// The digits of a tax number as CPF (11) or CNPJ (14); anything else empty.
QString CpfCnpj(const QString& insmf);
// The save dialog's name with ".xls" unless it already ends so.
QString ComExtensaoXls(const QString& nome);
// The records one sheet of an ".xls" workbook holds below its headings.
inline constexpr int kLinhasPorFolha = marovia::sheet::kXlsRows - 1;
// The headings in row 1 and one row per record from row 2, in blocks, from
// the first sheet on: the records that do not fit a sheet (`linhasPorFolha`
// below its headings) go on to a second sheet added to the workbook, with
// the same headings, then a third, in their order. Each sheet added is named
// as the workbook names its first, with the next number ("Planilha1",
// "Planilha2"). `progresso` hears the records written so far. Returns the
// names of the sheets written, in order.
QStringList EscrevePlanilha(marovia::sheet::Workbook& planilha, const QStringList& titulos,
                            const QList<QVariantList>& linhas, const std::function<void(int)>& progresso = {},
                            int linhasPorFolha = kLinhasPorFolha);
// The name of a sheet added after `nomes`: the first one's name with the
// next number not in use ("Planilha1" → "Planilha2", "Dados" → "Dados2").
QString ProximaFolha(const QStringList& nomes);
// The line of the success message that names the sheets the records are
// on ("As 70.000 linhas da planilha estão nas folhas Planilha1 e
// Planilha2: ..."); empty when they are on one sheet.
QString LinhaDasFolhas(const QStringList& folhas, qsizetype linhas, int linhasPorFolha);
// The messages of the checks.
extern const QString kCaminhoInvalido;
extern const QString kDataInicialInvalida;
extern const QString kDataFinalInvalida;
extern const QString kPeriodoInvertido;
}  // namespace anuais

// The frame of the annual spreadsheets: the period, the workbook's path, the
// checks, the wait form and the writing of the headings and rows into a new
// workbook saved under the path. A failure after the checks ends the engine,
// leaves no file under the path and keeps the form open for another try.
class TFrmAnuaisBase : public QDialog {
    Q_OBJECT
public:
    explicit TFrmAnuaisBase(const QString& nome, const QString& titulo, QWidget* parent = nullptr);
    ~TFrmAnuaisBase() override;

    int Tag = 0;
    TEvDateEdit* EvIni;
    TEvDateEdit* EvFim;
    QWidget* pArquivo;
    QLineEdit* edCaminho;
    QToolButton* btnAbrir;
    QPushButton* btnGerar;
    QPushButton* btnFechar;

    // The spreadsheet program; the headless LibreOffice unless a test sets
    // another.
    std::function<std::unique_ptr<marovia::sheet::Engine>()> engineFactory;
    // The save dialog; returns the chosen name, empty when cancelled.
    std::function<QString()> escolheArquivo;

    void btnAbrirClick();
    // Checks and generates; true when the workbook was written.
    bool GerarPlanilha();
    void EvFimExit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The period of the working year, for Tag 99.
    void PreparaPeriodo();
    // Where the form puts its own controls above the file panel.
    QBoxLayout* corpo;
    QString textoCarregando = QStringLiteral("Carregando Dados...\r Pode demorar.");

    // Hears the full path of a workbook just written (a form that remembers
    // its last path keeps it here).
    virtual void CaminhoGravado(const QString& caminho);

    virtual QStringList Titulos() const = 0;
    virtual QList<QVariantList> CarregaLinhas(const QDate& inicio, const QDate& fim) = 0;

private:
    // The path the save dialog confirmed (its own question covers an
    // existing file).
    QString caminhoConfirmado_;
};
