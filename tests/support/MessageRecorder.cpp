#include "MessageRecorder.h"

namespace marovia::test {

MessageRecorder::MessageRecorder(std::initializer_list<ui::Answer> answers) {
    for (const ui::Answer& a : answers) answers_.enqueue(a);
    previousResponder_ = ui::MessageService::setResponder([this](const ui::MessageRequest& request) {
        messages_.append(request);
        const ui::Answer answer = answers_.isEmpty() ? ui::defaultAnswer(request) : answers_.dequeue();
        given_.append(answer);
        return answer;
    });
    previousBeep_ = ui::MessageService::setBeepHandler([this] { ++beeps_; });
}

MessageRecorder::~MessageRecorder() {
    ui::MessageService::setResponder(std::move(previousResponder_));
    ui::MessageService::setBeepHandler(std::move(previousBeep_));
}

QStringList MessageRecorder::texts() const {
    QStringList out;
    for (const auto& message : messages_) out << message.text;
    return out;
}

void MessageRecorder::clear() {
    messages_.clear();
    given_.clear();
    answers_.clear();
    beeps_ = 0;
}

}  // namespace marovia::test
