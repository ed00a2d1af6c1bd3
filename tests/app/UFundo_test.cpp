/*
 * Tests MostraModalComFundo, which runs a form modally over a dimmed background taken from five
 * global levels, FrmFundo to FrmFundo5. Each case checks that every level is free again
 * afterwards, whether the form closed with a result, was cancelled, threw, or was already on
 * screen. Nested calls fill the levels in turn, and a sixth call returns 0 without showing its
 * form. The background's timer, position, opacity and colour are checked as well, and so is the
 * help form ending with Cancel.
 */
#include "app/UFundo.h"
#include "ShellTestSupport.h"
#include "app/UHelp.h"
#include "platform/Error.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Maps a level number to its global slot. n must be 1 to 5.
TFrmFundo* slotDoNivel(int n) {
    TFrmFundo* niveis[] = {FrmFundo, FrmFundo2, FrmFundo3, FrmFundo4, FrmFundo5};
    return niveis[n - 1];
}

// Counts the levels in use; a slot is in use while its pointer is not null.
int niveisOcupados() {
    int n = 0;
    for (int i = 1; i <= 5; ++i) n += slotDoNivel(i) != nullptr;
    return n;
}

TEST(MostraModalComFundo, PassesBackTheHostedModalResultAndFreesTheLevel) {
    struct Caso {
        const char* nome;
        std::function<void(QDialog&)> fecha;
        int esperado;
    };
    const Caso casos[] = {
        {"OK", [](QDialog& d) { d.done(mrOk); }, mrOk},
        {"Yes", [](QDialog& d) { d.done(mrYes); }, mrYes},
        {"close box", [](QDialog& d) { d.close(); }, mrCancel},
        {"Escape", [](QDialog& d) { d.reject(); }, mrCancel},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QDialog hospedado;
        bool fundoOcupado = false;
        // Runs while the modal call is waiting. It records whether FrmFundo is visible with X
        // equal to this dialog, then closes the dialog in the case's own way.
        quandoVisivel(&hospedado, [&] {
            fundoOcupado = FrmFundo && FrmFundo->isVisible() && FrmFundo->X == &hospedado;
            c.fecha(hospedado);
        });
        // done() passes its code straight through, while both the close box and reject come back
        // as mrCancel.
        EXPECT_EQ(MostraModalComFundo(&hospedado), c.esperado);
        EXPECT_TRUE(fundoOcupado);
        EXPECT_EQ(niveisOcupados(), 0);
    }
}

TEST(MostraModalComFundo, StacksFiveLevelsAndTheSixthCallReturnsZeroShowingNothing) {
    // Once visible, dialog i opens dialog i+1 from inside its own modal loop. Dialogs 0 to 4 take
    // the five levels, and dialog 4's call for dialog 5 is the sixth call.
    QDialog dialogos[6];
    int resultadoSexto = -1;
    bool sextoMostrado = false;
    int ocupadosNoSexto = 0;
    QList<int> resultados;
    for (int i = 0; i < 5; ++i) {
        quandoVisivel(&dialogos[i], [&, i] {
            if (i < 4) {
                resultados << MostraModalComFundo(&dialogos[i + 1]);
            } else {
                ocupadosNoSexto = niveisOcupados();
                dialogos[5].setProperty("mostrado", false);
                resultadoSexto = MostraModalComFundo(&dialogos[5]);
                sextoMostrado = dialogos[5].isVisible();
            }
            // Each dialog closes with OK only after its nested call has returned, so the levels
            // unwind from the innermost outwards. The four nested results end up in resultados.
            dialogos[i].done(mrOk);
        });
    }
    EXPECT_EQ(MostraModalComFundo(&dialogos[0]), mrOk);
    EXPECT_EQ(ocupadosNoSexto, 5);
    EXPECT_EQ(resultadoSexto, 0);
    EXPECT_FALSE(sextoMostrado);
    EXPECT_EQ(resultados, (QList<int>{mrOk, mrOk, mrOk, mrOk}));
    EXPECT_EQ(niveisOcupados(), 0);
}

// A hosted form that raises an error as it is shown modally.
class FormComErro : public QDialog {
public:
    // exec throws before any dialog runs, so the only way out of MostraModalComFundo is the error
    // path, which must still release its level.
    int exec() override { throw marovia::Error(QStringLiteral("falhou")); }
};

TEST(MostraModalComFundo, AnErrorInTheHostedFormReachesTheCallerAndFreesTheLevel) {
    FormComErro hospedado;
    try {
        MostraModalComFundo(&hospedado);
        ADD_FAILURE() << "the error did not reach the caller";
    } catch (const marovia::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("falhou"));
    }
    EXPECT_EQ(niveisOcupados(), 0);

    // The first level serves again.
    QDialog outro;
    // A normal call right after the error must work again through level 1.
    quandoVisivel(&outro, [&] { outro.done(mrOk); });
    EXPECT_EQ(MostraModalComFundo(&outro), mrOk);
}

TEST(MostraModalComFundo, AFormAlreadyOnScreenGivesCancel) {
    QDialog visivel;
    visivel.show();
    // A form that is already visible is not run again: the call gives mrCancel and takes no level.
    EXPECT_EQ(MostraModalComFundo(&visivel), mrCancel);
    EXPECT_EQ(niveisOcupados(), 0);
}

TEST(MostraModalComFundo, BackgroundCoversTheWorkAreaDimmed) {
    // The level-4 background is built directly, without a modal call, so its settings can be read.
    // Its timer is 50 ms, where TFrmFundo(1) has 100 ms. Its opacity 200/255 is compared to within
    // 0.01 because windowOpacity is a real number.
    TFrmFundo4 fundo;
    EXPECT_EQ(fundo.Timer1->interval(), 50);
    EXPECT_EQ(fundo.pos(), QPoint(0, 0));
    EXPECT_NEAR(fundo.windowOpacity(), 200.0 / 255.0, 0.01);
    EXPECT_EQ(fundo.palette().color(QPalette::Window), QColor(0x53, 0x53, 0x53));
    EXPECT_EQ(TFrmFundo(1).Timer1->interval(), 100);
}

TEST(TFrmHelp, VoltarEndsWithCancel) {
    TFrmHelp help;
    quandoVisivel(&help, [&] { help.btncancelar->click(); });
    // The Voltar button is btncancelar, and it ends the help with mrCancel.
    EXPECT_EQ(MostraModalComFundo(&help), mrCancel);
    EXPECT_EQ(help.windowTitle(), QStringLiteral("HELP"));
    // The picture is there, not an empty box.
    auto* imagem = help.findChild<QLabel*>(QStringLiteral("Image1"));
    ASSERT_TRUE(imagem);
    // A null pixmap would mean the image resource was not loaded.
    EXPECT_FALSE(imagem->pixmap().isNull());
}

}  // namespace
