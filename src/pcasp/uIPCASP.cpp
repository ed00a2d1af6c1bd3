#include "pcasp/uIPCASP.h"

#include "platform/Error.h"
#include "platform/format/Format.h"

namespace marovia::pcasp {

int DataPacket::fieldIndex(const QString& name) const {
    for (int i = 0; i < fieldNames_.size(); ++i)
        if (fieldNames_.at(i).compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

int DataPacket::fieldIndexOrThrow(const QString& name) const {
    const int i = fieldIndex(name);
    if (i < 0) throw DatabaseError(QStringLiteral("Field '%1' not found").arg(name));
    return i;
}

QString DataPacket::firstText(int field) const {
    if (field < 0 || field >= fieldCount()) throw DatabaseError(QStringLiteral("Field index out of range"));
    if (rows_.isEmpty()) return {};
    return format::valueText(rows_.first().at(field));
}

QString DataPacket::firstText(const QString& name) const {
    return firstText(fieldIndexOrThrow(name));
}

}  // namespace marovia::pcasp
