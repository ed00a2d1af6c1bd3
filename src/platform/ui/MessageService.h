#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <memory>

class QMessageBox;
class QWidget;

namespace marovia::ui {

enum class Icon { None, Information, Warning, Error, Question };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
// None only as "the first button of the set" for a default, and as the
// answer of nothing when a box could not be shown.
enum class Answer { None, Ok, Cancel, Yes, No, Abort, Retry, Ignore };

// One message box or question.
struct MessageRequest {
    QString text;  // as the caller wrote it; lines may be broken by CR alone
    QString caption;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    Answer defaultButton = Answer::None;  // None: the first button of the set
    QWidget* owner = nullptr;             // null: the window active in the program
    // The box speaks of a window of another program just brought to the
    // front (a workbook left open for the user): it comes up over that
    // window, with no owner of ours to raise above it.
    bool overOtherProgram = false;
    // Captions that replace a button's own ("&Vou efetuar!" on Yes).
    QList<QPair<Answer, QString>> buttonTexts;
};

// The answers a set of buttons offers, in the order they are shown.
QList<Answer> answersOf(Buttons buttons);
// The default answer of a request: its default button when the set has it,
// otherwise the first button of the set.
Answer defaultAnswer(const MessageRequest& request);
// The text as the box displays it: a CR not followed by LF breaks the line.
QString displayText(const QString& text);
// A button's own caption in Portuguese ("&Sim", "&Não", "Cancelar" ...).
QString buttonText(Answer answer);
// The window a box comes up above: the caller's window while it can take
// input; otherwise the window active in the program: the modal dialog on
// top, else the active window, else the program's main window (while another
// program's window is in front); null when the program shows none.
QWidget* boxOwner(const MessageRequest& request);
// The modal box that shows a request, not yet executed: a child of its
// owner's window, raised and activated above it when it is shown (a box of
// its own, raised alone, for a request over another program's window).
std::unique_ptr<QMessageBox> makeBox(const MessageRequest& request);

using Responder = std::function<Answer(const MessageRequest&)>;
using BeepHandler = std::function<void()>;

// The one way the program shows message boxes and asks questions.
//
// With a responder installed, every request goes to it and its answer is
// returned (tests install one). Otherwise a modal QMessageBox is shown. Where
// no box can be shown (no QApplication, or the offscreen platform of the test
// runs) the request is not shown: it is logged, kept in unattended(), and the
// default button is the answer, so an unexpected question can never hang a
// run.
class MessageService {
public:
    static Answer show(const MessageRequest& request);

    // Installs a responder (an empty one restores the real boxes) and returns
    // the one it replaces, so that a caller can put it back.
    static Responder setResponder(Responder responder);

    // The system's default beep (an input refused without a message).
    static void beep();
    static BeepHandler setBeepHandler(BeepHandler handler);

    // Requests answered with their default button because nothing could show them.
    static QList<MessageRequest> unattended();
    static void clearUnattended();
};

// Flags and results in the form the program's callers use for message boxes.
constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_OKCANCEL = 0x1;
constexpr unsigned MB_ABORTRETRYIGNORE = 0x2;
constexpr unsigned MB_YESNOCANCEL = 0x3;
constexpr unsigned MB_YESNO = 0x4;
constexpr unsigned MB_RETRYCANCEL = 0x5;
constexpr unsigned MB_ICONERROR = 0x10;
constexpr unsigned MB_ICONHAND = MB_ICONERROR;
constexpr unsigned MB_ICONSTOP = MB_ICONERROR;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONWARNING = 0x30;
constexpr unsigned MB_ICONEXCLAMATION = MB_ICONWARNING;
constexpr unsigned MB_ICONINFORMATION = 0x40;
constexpr unsigned MB_ICONASTERISK = MB_ICONINFORMATION;
constexpr unsigned MB_DEFBUTTON1 = 0x000;
constexpr unsigned MB_DEFBUTTON2 = 0x100;
constexpr unsigned MB_DEFBUTTON3 = 0x200;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// The request that flags describe (buttons, icon, default button).
MessageRequest requestFromFlags(const QString& text, const QString& caption, unsigned flags, QWidget* owner = nullptr);
int answerId(Answer answer);

// A message box described by flags; returns IDOK, IDYES, IDNO ... (0 when nothing answered).
int messageBox(const QString& text, const QString& caption, unsigned flags = MB_OK, QWidget* owner = nullptr);
// The plain message: caption the application's title, no icon, OK.
void showMessage(const QString& text);

}  // namespace marovia::ui
