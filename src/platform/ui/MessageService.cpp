/*
 * Sends every message request down one path that shares the state below: an installed responder
 * answers it, otherwise makeBox builds a modal QMessageBox and showBox runs it, and where no box
 * can appear the request is logged, kept in unattended() and answered with its default. Flag-style
 * callers go through requestFromFlags, which turns flags into a request, and answerId, which turns
 * the answer back into an ID number. BringAboveOnShow keeps each box in front of its owner, and of
 * a viewer that may still be opening a document. The Qt button and icon enums are mapped to and
 * from the program's own enums here.
 */
#include "platform/ui/MessageService.h"

#include "platform/sys/System.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QtDebug>

#include <memory>
#include <utility>

namespace marovia::ui {
namespace {

// Shared by every MessageService static; an empty responder or beep handler means none is
// installed.
struct State {
    Responder responder;
    BeepHandler beepHandler;
    QList<MessageRequest> unattended;
};

// A function-local static, so it is built on first use and every caller gets the same instance.
State& state() {
    static State s;
    return s;
}

QMessageBox::StandardButton standardButton(Answer answer) {
    switch (answer) {
        case Answer::Ok:
            return QMessageBox::Ok;
        case Answer::Cancel:
            return QMessageBox::Cancel;
        case Answer::Yes:
            return QMessageBox::Yes;
        case Answer::No:
            return QMessageBox::No;
        case Answer::Abort:
            return QMessageBox::Abort;
        case Answer::Retry:
            return QMessageBox::Retry;
        case Answer::Ignore:
            return QMessageBox::Ignore;
        case Answer::None:
            break;
    }
    return QMessageBox::NoButton;
}

// Any result that is not one of these buttons, such as a box closed another way, counts as Cancel.
Answer answerOf(int button) {
    switch (button) {
        case QMessageBox::Ok:
            return Answer::Ok;
        case QMessageBox::Cancel:
            return Answer::Cancel;
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        case QMessageBox::Abort:
            return Answer::Abort;
        case QMessageBox::Retry:
            return Answer::Retry;
        case QMessageBox::Ignore:
            return Answer::Ignore;
        default:
            return Answer::Cancel;  // closed another way
    }
}

QMessageBox::Icon boxIcon(Icon icon) {
    switch (icon) {
        case Icon::Information:
            return QMessageBox::Information;
        case Icon::Warning:
            return QMessageBox::Warning;
        case Icon::Error:
            return QMessageBox::Critical;
        case Icon::Question:
            return QMessageBox::Question;
        case Icon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

// Widgets need a QApplication, so a QCoreApplication or QGuiApplication alone is not enough. The
// offscreen and minimal platforms have no screen where anyone could answer, so exec() would wait
// forever.
bool canShowBoxes() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

// How long after the program handed a document to the desktop's viewer its
// windows may still come up: a desktop office started cold on a busy machine
// takes a minute or more to show a workbook.
constexpr qint64 kViewerWindowsMs = 120000;

// Brings the box above its owner as it is shown: a box that opened behind
// its own window would leave the program looking frozen. The activation asks
// the window manager once the box is on screen. While the viewer of a
// document the program just handed over may still bring its windows up (the
// workbooks a run leaves open), a window of that program that takes the
// front does not hide the box: it comes back above once the program has lost
// the activation.
class BringAboveOnShow : public QObject {
public:
    // The filter is a child of the box, so it is deleted with the box and box_ stays valid as long
    // as the filter lives.
    explicit BringAboveOnShow(QWidget* box) : QObject(box), box_(box) { box->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show) bringAbove();
        // Queued, so the activation change has settled before activeWindow() is checked; a null
        // active window means another program holds the front.
        if (event->type() == QEvent::WindowDeactivate && viewerMayBeComing())
            QMetaObject::invokeMethod(
                this,
                [this] {
                    // Only when another program took the front, not a window of ours.
                    if (box_->isVisible() && !QApplication::activeWindow()) bringAbove();
                },
                Qt::QueuedConnection);
        return false;
    }

private:
    // A negative value counts as no document handed over. For example, 30000 ms after the handover
    // gives true, and 120000 ms gives false.
    static bool viewerMayBeComing() {
        const qint64 since = sys::msSinceDocumentOpened();
        return since >= 0 && since < kViewerWindowsMs;
    }
    // The owner is raised first and the box second, so the box ends on top; an owner that is
    // already active is left alone.
    void bringAbove() {
        if (QWidget* owner = box_->parentWidget(); owner && !owner->isActiveWindow()) owner->raise();
        box_->raise();
        box_->activateWindow();
    }

    QWidget* box_;
};

// exec() runs a nested event loop and returns the StandardButton pressed. If the owner is
// destroyed during that loop, Qt has already deleted the box, so the unique_ptr gives up the
// pointer instead of deleting it a second time.
Answer showBox(const MessageRequest& request) {
    std::unique_ptr<QMessageBox> box = makeBox(request);
    // The owner may go while the box waits (its form ended): Qt then deletes
    // the box with it.
    const QPointer<QMessageBox> alive(box.get());
    const int result = box->exec();
    if (!alive) (void)box.release();
    return answerOf(result);
}

// The first visible QMainWindow in the order Qt lists the top-level windows, or null when none is
// visible.
QMainWindow* mainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<QMainWindow*>(w); main && main->isVisible()) return main;
    return nullptr;
}

}  // namespace

QString buttonText(Answer answer) {
    switch (answer) {
        case Answer::Ok:
            return QStringLiteral("OK");
        case Answer::Cancel:
            return QStringLiteral("Cancelar");
        case Answer::Yes:
            return QStringLiteral("&Sim");
        case Answer::No:
            return QStringLiteral("&Não");
        case Answer::Abort:
            return QStringLiteral("&Anular");
        case Answer::Retry:
            return QStringLiteral("&Repetir");
        case Answer::Ignore:
            return QStringLiteral("&Ignorar");
        case Answer::None:
            break;
    }
    return {};
}

// The caller's window is used only while it is visible and is not blocked by a different modal
// widget; a box owned by a blocked window could not take input. Without a QApplication no widget
// exists, so the result is null.
QWidget* boxOwner(const MessageRequest& request) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
    QWidget* modal = QApplication::activeModalWidget();
    if (request.owner) {
        QWidget* own = request.owner->window();
        if (own->isVisible() && (!modal || modal == own)) return own;
    }
    if (modal) return modal;
    if (QWidget* active = QApplication::activeWindow()) return active;
    return mainWindow();
}

// The default button is set only after the buttons exist, and the custom buttonTexts are applied
// last so they replace the Portuguese captions.
std::unique_ptr<QMessageBox> makeBox(const MessageRequest& request) {
    // A box owned by a window of ours would bring that window back above
    // the other program's, which the box is about.
    auto box = std::make_unique<QMessageBox>(request.overOtherProgram ? nullptr : boxOwner(request));
    // Parented to the box, so it is deleted with the box.
    new BringAboveOnShow(box.get());
    box->setWindowTitle(request.caption);
    box->setTextFormat(Qt::PlainText);
    box->setText(displayText(request.text));
    box->setIcon(boxIcon(request.icon));
    // The buttons speak the users' language whatever translation Qt has loaded.
    for (Answer answer : answersOf(request.buttons))
        box->addButton(standardButton(answer))->setText(buttonText(answer));
    // defaultAnswer always names a button of the set, so this never points at a button that was
    // not added.
    box->setDefaultButton(standardButton(defaultAnswer(request)));
    for (const auto& [answer, text] : request.buttonTexts)
        if (QAbstractButton* button = box->button(standardButton(answer))) button->setText(text);
    // With OK as the only button, Escape answers Ok rather than falling through to the Cancel that
    // answerOf gives for other results.
    if (request.buttons == Buttons::Ok) box->setEscapeButton(QMessageBox::Ok);
    return box;
}

QList<Answer> answersOf(Buttons buttons) {
    switch (buttons) {
        case Buttons::Ok:
            return {Answer::Ok};
        case Buttons::OkCancel:
            return {Answer::Ok, Answer::Cancel};
        case Buttons::YesNo:
            return {Answer::Yes, Answer::No};
        case Buttons::YesNoCancel:
            return {Answer::Yes, Answer::No, Answer::Cancel};
        case Buttons::RetryCancel:
            return {Answer::Retry, Answer::Cancel};
        case Buttons::AbortRetryIgnore:
            return {Answer::Abort, Answer::Retry, Answer::Ignore};
    }
    return {Answer::Ok};
}

// Example: YesNo with defaultButton Cancel gives Yes, and None also gives the first button of the
// set.
Answer defaultAnswer(const MessageRequest& request) {
    const QList<Answer> answers = answersOf(request.buttons);
    return answers.contains(request.defaultButton) ? request.defaultButton : answers.first();
}

// "a\rb" becomes "a\nb", "a\r\nb" is left as it is, and a trailing "\r" becomes "\n".
QString displayText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool loneCr = c == u'\r' && (i + 1 >= text.size() || text.at(i + 1) != u'\n');
        out.append(loneCr ? QChar(u'\n') : c);
    }
    return out;
}

// A responder wins over a real box, and a real box over the unattended path.
Answer MessageService::show(const MessageRequest& request) {
    if (state().responder) return state().responder(request);
    if (canShowBoxes()) return showBox(request);
    qWarning().noquote() << "Message box not shown (no display):" << request.caption << "-"
                         << displayText(request.text);
    state().unattended.append(request);
    return defaultAnswer(request);
}

// std::exchange installs the new responder and hands back the previous one, so a test can put it
// back when it is done.
Responder MessageService::setResponder(Responder responder) {
    return std::exchange(state().responder, std::move(responder));
}

// An installed handler replaces the system beep; without a QApplication and without a handler,
// nothing happens.
void MessageService::beep() {
    if (state().beepHandler) {
        state().beepHandler();
        return;
    }
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
}

BeepHandler MessageService::setBeepHandler(BeepHandler handler) {
    return std::exchange(state().beepHandler, std::move(handler));
}

// Returns a copy; clearUnattended() empties the kept list.
QList<MessageRequest> MessageService::unattended() {
    return state().unattended;
}

void MessageService::clearUnattended() {
    state().unattended.clear();
}

// The low nibble picks the buttons, the next picks the icon and the third holds the default
// button's index. Example: MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 = 0x124 gives YesNo, Question
// and index 1, so the default is No. An unknown button nibble such as 0x6 gives Ok, and an unknown
// icon nibble gives no icon.
MessageRequest requestFromFlags(const QString& text, const QString& caption, unsigned flags, QWidget* owner) {
    MessageRequest request;
    request.text = text;
    request.caption = caption;
    request.owner = owner;
    switch (flags & 0xF) {
        case MB_OKCANCEL:
            request.buttons = Buttons::OkCancel;
            break;
        case MB_ABORTRETRYIGNORE:
            request.buttons = Buttons::AbortRetryIgnore;
            break;
        case MB_YESNOCANCEL:
            request.buttons = Buttons::YesNoCancel;
            break;
        case MB_YESNO:
            request.buttons = Buttons::YesNo;
            break;
        case MB_RETRYCANCEL:
            request.buttons = Buttons::RetryCancel;
            break;
        default:
            request.buttons = Buttons::Ok;
            break;
    }
    switch (flags & 0xF0) {
        case MB_ICONERROR:
            request.icon = Icon::Error;
            break;
        case MB_ICONQUESTION:
            request.icon = Icon::Question;
            break;
        case MB_ICONWARNING:
            request.icon = Icon::Warning;
            break;
        case MB_ICONINFORMATION:
            request.icon = Icon::Information;
            break;
        default:
            request.icon = Icon::None;
            break;
    }
    const QList<Answer> answers = answersOf(request.buttons);
    // An index past the set falls back to the first button: 0x200 on YesNo (two answers) gives
    // Yes.
    const qsizetype index = (flags & 0xF00) >> 8;
    request.defaultButton = index < answers.size() ? answers.at(index) : answers.first();
    return request;
}

// None maps to 0, the result messageBox documents for "nothing answered".
int answerId(Answer answer) {
    switch (answer) {
        case Answer::Ok:
            return IDOK;
        case Answer::Cancel:
            return IDCANCEL;
        case Answer::Abort:
            return IDABORT;
        case Answer::Retry:
            return IDRETRY;
        case Answer::Ignore:
            return IDIGNORE;
        case Answer::Yes:
            return IDYES;
        case Answer::No:
            return IDNO;
        case Answer::None:
            break;
    }
    return 0;
}

int messageBox(const QString& text, const QString& caption, unsigned flags, QWidget* owner) {
    return answerId(MessageService::show(requestFromFlags(text, caption, flags, owner)));
}

// The caption is the display name under a GUI application, otherwise the application name; the
// answer is discarded.
void showMessage(const QString& text) {
    MessageRequest request;
    request.text = text;
    request.caption = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                          ? QGuiApplication::applicationDisplayName()
                          : QCoreApplication::applicationName();
    MessageService::show(request);
}

}  // namespace marovia::ui
