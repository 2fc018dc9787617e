#pragma once

#include "core/row.h"
#include "dbLayer/sqlite.h"
#include "records/document.h"

namespace dbLayer {

class Runner;

// Documents of jobs (photos and files, their content as Base64 text) kept on the device.
class Documents {
public:
    explicit Documents(Runner& runner) : m_runner(runner) {}

    // The job's documents of every stage and variation: servcardid, linkdest, linkkey, seq,
    // linkdesc, linkdest_fname, size, doctype. Throws db::Error.
    core::Rows DocListing(records::JobId job);

    // A new document under the seq the caller took from getNextID, to be uploaded.
    db::Status insertDocument(const records::JobDocument& document);
    // Replaces a document's file; it is uploaded again.
    db::Status QOR_Insert_Query_doc(const QString& content, const QString& fileName, const QString& size, qint64 seq);
    // Changes a document's description; it is uploaded again.
    db::Status QOR_Insert_Query_linkdesc(const QString& description, qint64 seq);

    // Deletes a document made on the device, before it was ever uploaded.
    db::Status deleteDocument(qint64 seq);

    // The Base64 content of the document, "" when there is none. Throws db::Error.
    QString downloadDocument(qint64 seq);

private:
    Runner& m_runner;
};

} // namespace dbLayer
