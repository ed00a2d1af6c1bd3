#pragma once

#include <QByteArray>
#include <QString>

namespace marovia::dataset {

class ClientDataSet;

// The XML data packet of a client dataset: its data fields and the rows in
// their natural order, as existing users' files hold them. Writing gives one
// fixed form; reading accepts what the original platform and hand editing produce.
QByteArray dataPacketBytes(const ClientDataSet& dataSet);
// Replaces the dataset's data fields and rows and opens it on the first row.
// A malformed packet raises DatabaseError naming the source and the cause.
void readDataPacket(ClientDataSet& dataSet, const QByteArray& bytes, const QString& source);

}  // namespace marovia::dataset
