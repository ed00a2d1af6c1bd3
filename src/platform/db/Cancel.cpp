#include "platform/db/Connection.h"
#include "platform/db/FbClient.h"

#include <QList>

#include <mutex>

using namespace Firebird;

namespace marovia::db {
namespace {

// The attachments a statement may be running on, each with a reference of
// its own: a connection closing on the user-interface thread while another
// thread cancels leaves that thread a detached handle, never a freed one.
struct Watched {
    FbClient* client;
    IAttachment* attachment;
};
std::mutex watchedMutex;
QList<Watched> watched;

}  // namespace

void watchForCancel(FbClient& client, IAttachment* attachment) {
    if (!attachment) return;
    std::lock_guard lock(watchedMutex);
    attachment->addRef();
    watched.append({&client, attachment});
}

void unwatchForCancel(IAttachment* attachment) {
    std::lock_guard lock(watchedMutex);
    for (qsizetype i = 0; i < watched.size(); ++i) {
        if (watched[i].attachment != attachment) continue;
        watched[i].attachment->release();
        watched.removeAt(i);
        return;
    }
}

void cancelRunningStatements() {
    std::lock_guard lock(watchedMutex);
    for (const Watched& w : std::as_const(watched)) {
        try {
            Status st(*w.client);
            w.attachment->cancelOperation(&st, fb_cancel_raise);
        } catch (const FbException&) {
            // Nothing running there, or the connection is gone: nothing to cut short.
        }
    }
}

}  // namespace marovia::db
