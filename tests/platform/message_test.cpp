#include "MessageRecorder.h"
#include "platform/sys/System.h"
#include "platform/ui/MessageService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QTemporaryFile>
#include <QUrl>
#include <QWindow>

#include <gtest/gtest.h>

using namespace marovia::ui;
using marovia::test::MessageRecorder;

namespace {

// The desktop's viewer of documents, as the tests stand it in.
class Viewer : public QObject {
    Q_OBJECT
public:
    int opened = 0;
public slots:
    void open(const QUrl&) { ++opened; }
};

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

// A box comes up above the window active in the program: the caller's window
// while it takes input, else the modal dialog on top, else the active
// window, else the main window when another program is in front; shown, it
// is raised and activated, and the windows of a viewer just handed a
// document do not hide it.
TEST(MessageService, ABoxComesUpAboveTheWindowActiveInTheProgram) {
    int argc = 1;
    char name[] = "marovia";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    const auto settle = [] {
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    };
    MessageRequest request = requestFromFlags("Arquivo Criado com Sucesso", "Informação", MB_ICONINFORMATION);
    EXPECT_EQ(boxOwner(request), nullptr) << "no window: a box of its own";

    QMainWindow principal;
    principal.show();
    settle();
    QDialog formulario(&principal);
    formulario.show();
    formulario.activateWindow();
    settle();
    ASSERT_EQ(QApplication::activeWindow(), &formulario);
    EXPECT_EQ(boxOwner(request), &formulario) << "the active window";
    auto* campo = new QLineEdit(&formulario);
    request.owner = campo;
    EXPECT_EQ(boxOwner(request), &formulario) << "the caller's window, not its widget";

    // A modal dialog over the caller's window takes the box.
    QDialog modal(&principal);
    modal.setWindowModality(Qt::ApplicationModal);
    modal.show();
    settle();
    EXPECT_EQ(boxOwner(request), &modal);
    request.owner = nullptr;
    EXPECT_EQ(boxOwner(request), &modal);
    modal.hide();
    formulario.hide();
    settle();

    // Another program in front (a window that is none of the program's
    // widgets stands for it): the main window.
    QWindow outroPrograma;
    const auto outroNaFrente = [&] {
        outroPrograma.show();
        outroPrograma.requestActivate();
        settle();
    };
    outroNaFrente();
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    EXPECT_EQ(boxOwner(request), &principal);

    // Shown, the box is activated above its owner.
    const std::unique_ptr<QMessageBox> box = makeBox(request);
    EXPECT_EQ(box->parentWidget(), &principal);
    box->show();
    settle();
    EXPECT_EQ(QApplication::activeWindow(), box.get());

    // Another program taking the front leaves the box behind it...
    outroNaFrente();
    EXPECT_EQ(QApplication::activeWindow(), nullptr);

    // ...unless it is the viewer of a document the program just handed over,
    // bringing its windows up: the box comes back above them.
    Viewer viewer;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &viewer, "open");
    QTemporaryFile documento;
    ASSERT_TRUE(documento.open());
    ASSERT_TRUE(marovia::sys::openDocument(documento.fileName()));
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    EXPECT_EQ(viewer.opened, 1);
    box->activateWindow();
    settle();
    ASSERT_EQ(QApplication::activeWindow(), box.get());
    outroNaFrente();
    EXPECT_EQ(QApplication::activeWindow(), box.get());
    box->hide();

    // A box about another program's window just brought to the front (the
    // workbook left open for the user) is owned by no window of ours, which
    // raising it would bring back above that program's.
    formulario.show();
    formulario.activateWindow();
    settle();
    request.owner = &formulario;
    request.overOtherProgram = true;
    const std::unique_ptr<QMessageBox> sobre = makeBox(request);
    EXPECT_EQ(sobre->parentWidget(), nullptr);
}
}  // namespace

#include "message_test.moc"
