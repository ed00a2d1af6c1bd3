#include "platform/ui/ComponentTag.h"

#include <QObject>
#include <QVariant>

namespace {
constexpr const char* kTagProperty = "tag";
}

int componentTag(const QObject* object) {
    if (!object) return 0;
    return object->property(kTagProperty).toInt();
}

void setComponentTag(QObject* object, int tag) {
    if (object) object->setProperty(kTagProperty, tag);
}
