#include "MessageRecorder.h"
#include "platform/ui/MessageService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

#include <gtest/gtest.h>

using namespace marovia::ui;
using marovia::test::MessageRecorder;

namespace {

TEST(MessageService, ResponderSeesEachRequestAndItsAnswerIsReturned) {
    MessageRecorder recorder{Answer::Yes, Answer::No};
    EXPECT_EQ(messageBox("Deseja continuar?", QString::fromUtf8("Atenção"), MB_YESNO | MB_ICONQUESTION), IDYES);
    EXPECT_EQ(messageBox("De novo?", QString::fromUtf8("Atenção"), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2), IDNO);
    // With the queue used up, the default button answers.
    EXPECT_EQ(messageBox("Banco?", QString::fromUtf8("Atenção"), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(messageBox("Erro", "Erro na Base de Dados", MB_OK | MB_ICONERROR), IDOK);

    ASSERT_EQ(recorder.count(), 4);
    const MessageRequest& first = recorder.messages().at(0);
    EXPECT_EQ(first.text, "Deseja continuar?");
    EXPECT_EQ(first.caption, QString::fromUtf8("Atenção"));
    EXPECT_EQ(first.icon, Icon::Question);
    EXPECT_EQ(first.buttons, Buttons::YesNo);
    EXPECT_EQ(first.defaultButton, Answer::Yes);
    EXPECT_EQ(recorder.messages().at(2).defaultButton, Answer::No);
    EXPECT_EQ(recorder.last().icon, Icon::Error);
    EXPECT_EQ(recorder.last().buttons, Buttons::Ok);
}

TEST(MessageService, FlagsMapToButtonsAndIcons) {
    struct Case {
        unsigned flags;
        Buttons buttons;
        Icon icon;
        Answer defaultButton;
    } cases[] = {
        {MB_OK, Buttons::Ok, Icon::None, Answer::Ok},
        {MB_OKCANCEL | MB_ICONINFORMATION, Buttons::OkCancel, Icon::Information, Answer::Ok},
        {MB_YESNOCANCEL | MB_ICONWARNING | MB_DEFBUTTON3, Buttons::YesNoCancel, Icon::Warning, Answer::Cancel},
        {MB_RETRYCANCEL | MB_ICONEXCLAMATION, Buttons::RetryCancel, Icon::Warning, Answer::Retry},
        {MB_ABORTRETRYIGNORE | MB_ICONSTOP | MB_DEFBUTTON2, Buttons::AbortRetryIgnore, Icon::Error, Answer::Retry},
        {MB_OK | MB_DEFBUTTON2, Buttons::Ok, Icon::None, Answer::Ok},  // no second button: the first
    };
    for (const Case& c : cases) {
        const MessageRequest request = requestFromFlags("t", "c", c.flags);
        EXPECT_EQ(request.buttons, c.buttons) << c.flags;
        EXPECT_EQ(request.icon, c.icon) << c.flags;
        EXPECT_EQ(defaultAnswer(request), c.defaultButton) << c.flags;
    }
}

TEST(MessageService, LoneCarriageReturnBreaksTheLineOnlyOnDisplay) {
    EXPECT_EQ(displayText("Tipo da Entidade Não Definido!\rEntre no cadastro"),
              "Tipo da Entidade Não Definido!\nEntre no cadastro");
    EXPECT_EQ(displayText("a\r\rb\r\nc\r"), "a\n\nb\r\nc\n");

    MessageRecorder recorder;
    showMessage("linha 1\rlinha 2");
    ASSERT_EQ(recorder.count(), 1);
    EXPECT_EQ(recorder.last().text, "linha 1\rlinha 2");  // the responder sees the text as written
    EXPECT_EQ(recorder.last().icon, Icon::None);
    EXPECT_EQ(recorder.last().buttons, Buttons::Ok);
}

// Whatever Qt's own translation, the box's buttons speak Portuguese; a
// caller's own caption still replaces a button's.
TEST(MessageService, QuestionBoxButtonsArePortuguese) {
    int argc = 1;
    char name[] = "marovia";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    const auto captions = [](const MessageRequest& request) {
        const auto box = makeBox(request);
        QStringList out;
        for (QAbstractButton* button : box->buttons()) out.append(button->text().remove(u'&'));
        out.sort();
        return out;
    };
    MessageRequest question = requestFromFlags("Confirma?", "Atenção", MB_YESNOCANCEL | MB_ICONQUESTION);
    EXPECT_EQ(captions(question), (QStringList{"Cancelar", "Não", "Sim"}));
    question.buttonTexts = {{Answer::Yes, "&Vou efetuar!"}};
    EXPECT_EQ(captions(question), (QStringList{"Cancelar", "Não", "Vou efetuar!"}));
    EXPECT_EQ(captions(requestFromFlags("?", "", MB_ABORTRETRYIGNORE)), (QStringList{"Anular", "Ignorar", "Repetir"}));
}

TEST(MessageService, ShowMessageIsCaptionedWithTheApplicationTitle) {
    int argc = 1;
    char name[] = "marovia";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName("MAROVIA");
    MessageRecorder recorder;
    showMessage("Operação Cancelada !!!");
    ASSERT_EQ(recorder.count(), 1);
    EXPECT_EQ(recorder.last().caption, "MAROVIA");
}

TEST(MessageService, WithoutResponderOffscreenAnswersTheDefaultAndKeepsTheRequest) {
    int argc = 1;
    char name[] = "marovia";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);  // QT_QPA_PLATFORM=offscreen under ctest
    ASSERT_EQ(QGuiApplication::platformName(), "offscreen");
    MessageService::clearUnattended();
    EXPECT_EQ(messageBox("Sair?", "c", MB_YESNO | MB_DEFBUTTON2), IDNO);
    ASSERT_EQ(MessageService::unattended().size(), 1);
    EXPECT_EQ(MessageService::unattended().first().text, "Sair?");
    MessageService::clearUnattended();
}

TEST(MessageService, RecorderPutsBackWhatWasInstalledAndCountsBeeps) {
    MessageRecorder outer{Answer::Cancel};
    {
        MessageRecorder inner{Answer::Retry};
        MessageService::beep();
        MessageService::beep();
        EXPECT_EQ(messageBox("x", "c", MB_RETRYCANCEL), IDRETRY);
        EXPECT_EQ(inner.beeps(), 2);
    }
    MessageService::beep();
    EXPECT_EQ(messageBox("y", "c", MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(outer.texts(), QStringList{"y"});
    EXPECT_EQ(outer.beeps(), 1);
}

}  // namespace
