/*
 * Keeps the documents of jobs in JobDocument, with their content in the bytestream column. Listing
 * and content are read apart: DocListing gives the details of a job's documents, and
 * downloadDocument fetches the content of one by its seq. The insert and both updates set synced
 * to "false" and a userAction along with the data, while deleteDocument removes the row itself and
 * leaves no marker behind.
 */
#include "dbLayer/documents.h"

#include "dbLayer/runner.h"

namespace dbLayer {

// The content is left out of the columns, so a list of large documents stays cheap to read. The
// filename column comes back under the name linkdest_fname.
core::Rows Documents::DocListing(records::JobId job) {
    return m_runner.getData(QStringLiteral("select servcardid, linkdest, linkkey, seq, linkdesc, filename as "
                                           "linkdest_fname, size, doctype from JobDocument where servcardid = ?"),
                            {job.value});
}

// The file name is stored twice, in linkdest and in filename; a change to one must be made to the
// other, as QOR_Insert_Query_doc does. The seq is the caller's and is what every later call finds
// the row by.
db::Status Documents::insertDocument(const records::JobDocument& d) {
    return m_runner.write([&] {
        m_runner.insert(QStringLiteral("JobDocument"), {{QStringLiteral("servcardid"), d.job.value},
                                                        {QStringLiteral("bytestream"), d.content},
                                                        {QStringLiteral("linkdest"), d.fileName},
                                                        {QStringLiteral("linkdesc"), d.description},
                                                        {QStringLiteral("size"), d.size},
                                                        {QStringLiteral("filename"), d.fileName},
                                                        {QStringLiteral("seq"), d.seq},
                                                        {QStringLiteral("doctype"), d.docType},
                                                        {QStringLiteral("hasChanged"), "true"},
                                                        {QStringLiteral("userAction"), "add"},
                                                        {QStringLiteral("changed"), 0},
                                                        {QStringLiteral("synced"), "false"}});
    });
}

// Replaces the content of an existing row and adds none: a seq that is not stored changes nothing.
// The doctype given at insert is overwritten with "OFFLINE", while the description and the job
// stay as they were. The userAction depends on the seq through markerFor.
db::Status Documents::QOR_Insert_Query_doc(const QString& content, const QString& fileName, const QString& size,
                                           qint64 seq) {
    return m_runner.write([&] {
        m_runner.update(QStringLiteral("JobDocument"),
                        {{QStringLiteral("bytestream"), content},
                         {QStringLiteral("filename"), fileName},
                         {QStringLiteral("linkdest"), fileName},
                         {QStringLiteral("size"), size},
                         {QStringLiteral("hasChanged"), "true"},
                         {QStringLiteral("doctype"), "OFFLINE"},
                         {QStringLiteral("userAction"), markerFor(seq)},
                         {QStringLiteral("synced"), "false"}},
                        QStringLiteral("seq = ?"), {seq});
    });
}

// Changes the description alone: hasChanged, which the content update sets to "true", is left as
// stored here, so only userAction and synced tell of the change.
db::Status Documents::QOR_Insert_Query_linkdesc(const QString& description, qint64 seq) {
    return m_runner.write([&] {
        m_runner.update(QStringLiteral("JobDocument"),
                        {{QStringLiteral("linkdesc"), description},
                         {QStringLiteral("userAction"), markerFor(seq)},
                         {QStringLiteral("synced"), "false"}},
                        QStringLiteral("seq = ?"), {seq});
    });
}

db::Status Documents::deleteDocument(qint64 seq) {
    return m_runner.write([&] { m_runner.exec(QStringLiteral("delete from JobDocument where seq = ?"), {seq}); });
}

QString Documents::downloadDocument(qint64 seq) {
    return m_runner.getData1(QStringLiteral("select bytestream from JobDocument where seq = ? limit 1"), {seq});
}

} // namespace dbLayer
