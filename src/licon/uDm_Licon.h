#pragma once

#include <QObject>

// The LICON data module: created at start-up and kept until the program ends.
class TdmLicon : public QObject {
    Q_OBJECT
public:
    explicit TdmLicon(QObject* owner = nullptr);
    ~TdmLicon() override;
};

extern TdmLicon* dmLicon;
