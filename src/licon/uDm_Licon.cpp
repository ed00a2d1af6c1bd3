#include "licon/uDm_Licon.h"

TdmLicon* dmLicon = nullptr;

TdmLicon::TdmLicon(QObject* owner) : QObject(owner) { setObjectName(QStringLiteral("dmLicon")); }

TdmLicon::~TdmLicon() {
    if (dmLicon == this) dmLicon = nullptr;
}
