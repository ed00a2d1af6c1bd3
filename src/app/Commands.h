#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// The main window opens the work forms through this registry, so that the
// shell does not depend on the folders that hold them: each folder registers
// the commands of its forms (main.cpp calls the registrations), and a button
// or menu item whose command is not registered stays disabled.
namespace marovia::app {

struct Command {
    // A form shown as a maximized MDI child: returns the new form; the main
    // window closes the visible child first and shows this one.
    std::function<QWidget*()> createChild;
    // Any other way (background-modal, plain modal): opens the form over the
    // main window and frees it before returning.
    std::function<void(QWidget* mainWindow)> run;
};

class CommandRegistry {
public:
    static void add(const QString& name, Command command);
    static void remove(const QString& name);
    static bool contains(const QString& name);
    // Null when the command is not registered.
    static const Command* find(const QString& name);
    static QStringList names();
};

// The command names: the form each command opens (and its mode). The help
// button and the duplicate-register fixer are the main window's own.
namespace commands {
inline const QString GeraArquivoTXT = QStringLiteral("TfrmGeraArquivoTXT");
inline const QString GeraArquivoExcelLiCon = QStringLiteral("TfrmGeraArquivoExcelLiCon");
inline const QString TecnicoResponsavel = QStringLiteral("TFrmTecnicoResponsavel");
inline const QString AgPolitico = QStringLiteral("TFrmAgPolitico");
inline const QString AgPoliticoOrdenador = QStringLiteral("TFrmAgPoliticoOrdenador");
// The main window empties a managers register left from the old structure first.
inline const QString AgPoliticoGestorUnidade = QStringLiteral("TFrmAgPoliticoGestorUnidade");
inline const QString ContrPrev = QStringLiteral("TFrmContrPrev");
inline const QString SagreEntidade = QStringLiteral("TFSagreEntidade");
inline const QString RelacionarFonte = QStringLiteral("TFrmRelacionarFonte");
inline const QString M9Deducao = QStringLiteral("TFM9.Deducao");
inline const QString M9ReceitaExtra = QStringLiteral("TFM9.ReceitaExtra");
inline const QString M9DespesaExtra = QStringLiteral("TFM9.DespesaExtra");
inline const QString AcertaFornecedorPI = QStringLiteral("TfrmAcertaFornecedorPI");
inline const QString ContaCorrentePI = QStringLiteral("TfrmContaCorrentePI");
inline const QString Acerto = QStringLiteral("TfrmAcerto");
inline const QString RelUnidade = QStringLiteral("TfrmRelUnidade");
inline const QString CaminhoNotas = QStringLiteral("TfrmCaminhoNotas");
inline const QString PE_ANEXOS = QStringLiteral("TfrmPE_ANEXOS");
inline const QString PE_REGIONAIS = QStringLiteral("TfrmPE_REGIONAIS");
inline const QString PE_LC101 = QStringLiteral("TfrmPE_LC101");
inline const QString PlanilhaExecel = QStringLiteral("TFrmPlanilhaExecel");
inline const QString COP = QStringLiteral("TfrmCOP");
}  // namespace commands

}  // namespace marovia::app
