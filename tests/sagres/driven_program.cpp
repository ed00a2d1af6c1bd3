// The program itself, driven as a user drives it, for the tests that need
// the whole program in a process of its own (its databases, its signal
// handling, its exit code). Once the main window is up it opens the export,
// fills in month, entity, unit and folder from MAROVIA_EXPORTA
// ("12;1;201001;/pasta") and starts the run.
//
// Questions are modal as on a screen: each is announced on the standard
// output ("pergunta: texto") and waits until something ends it; ended by the
// program's end, it answers "Cancelar", as a real box does then. Previews are
// announced ("visualização: título") and wait the same way when
// MAROVIA_PAUSA is "visualização". Plain messages are announced
// ("mensagem: texto") and answered at once. The export's status line is
// announced as it changes ("estado: texto"), whenever the run lets events
// run.

#include "Program.h"
#include "app/Commands.h"
#include "app/PrincipalPE.h"
#include "platform/report/Report.h"
#include "platform/ui/MessageService.h"
#include "sagres/UGeraArquivoTXT.h"

#include <QComboBox>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

namespace ui = marovia::ui;

namespace {

void announce(const char* kind, const QString& text) {
    std::printf("%s: %s\n", kind, QString(text).replace(u'\r', u' ').replace(u'\n', u' ').toUtf8().constData());
    std::fflush(stdout);
}

// What a modal window's own loop does: it runs until the window is closed
// or the application ends its loops.
void waitAsAModalWindow() {
    QEventLoop modal;
    modal.exec();
}

void drive(TFrmPrincipalPE2018& janela) {
    ui::MessageService::setResponder([](const ui::MessageRequest& r) {
        if (r.buttons == ui::Buttons::Ok) {
            announce("mensagem", r.text);
            return ui::Answer::Ok;
        }
        announce("pergunta", r.text);
        waitAsAModalWindow();
        return ui::Answer::Cancel;
    });
    const bool previewWaits = qEnvironmentVariable("MAROVIA_PAUSA") == QStringLiteral("visualização");
    marovia::report::Report::setPreviewHook([previewWaits](const marovia::report::Document& d) {
        announce("visualização", d.title.isEmpty() ? d.name : d.title);
        if (previewWaits) waitAsAModalWindow();
    });
    const QStringList exporta = qEnvironmentVariable("MAROVIA_EXPORTA").split(u';');
    if (exporta.size() != 4) return;
    QTimer::singleShot(0, &janela, [&janela, exporta] {
        janela.openCommand(marovia::app::commands::GeraArquivoTXT);
        TfrmGeraArquivoTXT* exportacao = frmGeraArquivoTXT;
        if (!exportacao) return;
        exportacao->cboMesSAGRES->setCurrentIndex(exporta[0].toInt() - 1);
        exportacao->edEmpresa->setText(exporta[1]);
        exportacao->edUnidade->setText(exporta[2]);
        exportacao->edCaminho->setText(exporta[3]);
        auto* estado = new QTimer(exportacao);
        QObject::connect(estado, &QTimer::timeout, exportacao, [exportacao, anterior = QString()]() mutable {
            const QString texto = exportacao->lblStatus->text();
            if (texto == anterior) return;
            anterior = texto;
            if (!texto.isEmpty()) announce("estado", texto);
        });
        estado->start(50);
        exportacao->btnGeraArq->click();
    });
}

}  // namespace

int main(int argc, char** argv) {
    return marovia::runProgram(argc, argv, drive);
}
