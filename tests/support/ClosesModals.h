#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>

namespace marovia::test {

// While it lives, closes (rejects) any modal dialog as soon as it is up:
// a run that shows a picture or a form of its own (the January reminder of
// the export) goes on as if the user had closed it.
class ClosesModals {
public:
    ClosesModals() {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
        });
        timer_.start();
    }

private:
    QTimer timer_;
};

}  // namespace marovia::test
