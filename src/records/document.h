#pragma once

#include "records/jobkey.h"

#include <QString>

namespace records {

// A document of a job stored on the device: a photo or a file, its content as Base64 text.
struct JobDocument {
    qint64 seq = 0;
    JobId job;
    QString content; // Base64
    QString fileName;
    QString description;
    QString size;
    QString docType = QStringLiteral("OFFLINE");
};

} // namespace records
