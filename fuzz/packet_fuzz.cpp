// Data packets come from files users keep and exchange: any bytes must end in
// a loaded dataset or a DatabaseError, never a crash.
#include "platform/Error.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/DataPacket.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QBuffer buffer;
    buffer.setData(reinterpret_cast<const char*>(data), qsizetype(size));
    buffer.open(QIODevice::ReadOnly);
    marovia::dataset::ClientDataSet ds(QStringLiteral("cds"));
    try {
        ds.loadFromStream(buffer);
        // What loaded is also written back, through the same code a save uses.
        (void)marovia::dataset::dataPacketBytes(ds);
        for (ds.first(); !ds.eof(); ds.next())
            for (int i = 0; i < ds.fieldCount(); ++i) (void)ds.field(i).displayText();
    } catch (const marovia::Error&) {
    }
    return 0;
}
