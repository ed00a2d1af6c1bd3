#pragma once

#include "platform/ui/MessageService.h"

#include <QList>
#include <QQueue>
#include <QStringList>

#include <initializer_list>

namespace marovia::test {

// While it lives, every message box of the program is recorded instead of
// shown and answered from the queue of answers the test gave (each answer is
// used once; with the queue empty, the box's default button answers). Beeps
// are counted. The responder and beep handler that were installed before are
// put back on destruction.
class MessageRecorder {
public:
    explicit MessageRecorder(std::initializer_list<ui::Answer> answers = {});
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    void queueAnswer(ui::Answer answer) { answers_.enqueue(answer); }

    const QList<ui::MessageRequest>& messages() const { return messages_; }
    qsizetype count() const { return messages_.size(); }
    QStringList texts() const;
    const ui::MessageRequest& last() const { return messages_.last(); }
    // The answers given, in the order of messages().
    const QList<ui::Answer>& answers() const { return given_; }
    int beeps() const { return beeps_; }
    void clear();

private:
    QQueue<ui::Answer> answers_;
    QList<ui::MessageRequest> messages_;
    QList<ui::Answer> given_;
    int beeps_ = 0;
    ui::Responder previousResponder_;
    ui::BeepHandler previousBeep_;
};

}  // namespace marovia::test
