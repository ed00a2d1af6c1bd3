// Schema scripts are split into statements before they reach the server:
// unterminated quotes, comments and SET TERM lines must never crash it.
#include "platform/db/Script.h"

#include <QString>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)marovia::db::splitScript(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
