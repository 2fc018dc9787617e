// One entry for every reader of outside input: the first byte of the input picks the reader, the rest is
// the text it is given. libFuzzer calls it directly; the replay program calls it for each kept case.
#include "fuzz/readers.h"

#include "core/clock.h"
#include "core/layout.h"
#include "core/verdict.h"
#include "core/xml.h"
#include "dbLayer/sqllitemgr.h"
#include "joblist/listrows.h"
#include "platform/paths.h"
#include "state/loginanswer.h"
#include "state/loginconfig.h"
#include "state/offlinesettings.h"
#include "sync/writer.h"
#include "webservice/response.h"
#include "webservice/webservicemethod.h"
#include "webservice/wsdl.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QSaveFile>
#include <QTemporaryDir>

#include <pugixml.hpp>
#include <sqlite3.h>

namespace fuzz {
namespace {

// A description with named types, records, arrays and a plain string result, as a server writes it.
const char* const description = R"(<wsdl:definitions xmlns:tns="http://tempuri.org/"
    xmlns:s="http://www.w3.org/2001/XMLSchema" xmlns:wsdl="http://schemas.xmlsoap.org/wsdl/">
  <wsdl:types><s:schema targetNamespace="http://tempuri.org/">
    <s:element name="QORQueryResponse"><s:complexType><s:sequence>
      <s:element name="QORQueryResult" type="s:string"/></s:sequence></s:complexType></s:element>
    <s:element name="ListResponse"><s:complexType><s:sequence>
      <s:element name="ListResult" type="tns:ArrayOfJob"/></s:sequence></s:complexType></s:element>
    <s:element name="AnyResponse"><s:complexType><s:sequence>
      <s:element name="AnyResult" type="tns:ArrayOfAnyType"/></s:sequence></s:complexType></s:element>
    <s:complexType name="Job"><s:sequence><s:element name="id" type="s:int"/>
      <s:element name="note" type="s:string"/><s:element name="open" type="s:boolean"/>
      <s:element name="hours" type="s:double"/></s:sequence></s:complexType>
    <s:complexType name="ArrayOfJob"><s:sequence><s:element name="Job" type="tns:Job"/></s:sequence></s:complexType>
  </s:schema></wsdl:types>
</wsdl:definitions>)";

struct World {
    QNetworkAccessManager network;
    webservice::WSDL wsdl{QStringLiteral("http://127.0.0.1:1/ws.asmx"), network};
    QTemporaryDir folder;
    platform::Paths paths;
    QString templateCopy;

    World() {
        wsdl.insertWSDL(QString::fromUtf8(description));
        const QString root = folder.path();
        paths = {root + QStringLiteral("/storage"), root + QStringLiteral("/documents"),
                 root + QStringLiteral("/install")};
        for (const QString& dir : {paths.storage, paths.documents, paths.install})
            QDir().mkpath(dir);
        QString share = qEnvironmentVariable("VARNOCK_SHARE");
        if (share.isEmpty())
            share = QCoreApplication::applicationDirPath() + QStringLiteral("/../share/varnock");
        templateCopy = QDir(share).filePath(QStringLiteral("PDA_DB.db"));
        QFile::copy(templateCopy, paths.inInstall(QStringLiteral("PDA_DB.db")));
    }
};

World& world() {
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static World w;
    return w;
}

void description_(const QString& text) {
    QNetworkAccessManager network;
    webservice::WSDL wsdl(QStringLiteral("http://127.0.0.1:1/ws.asmx"), network);
    if (!wsdl.insertWSDL(text))
        return;
    for (const QString& method : wsdl.getMethods()) {
        wsdl.createMetod(method);
        wsdl.getResponseXML(method);
    }
}

void answer(const QByteArray& body) {
    World& w = world();
    for (const char* method : {"QORQuery", "List", "Any"}) {
        webservice::Response response(w.wsdl.description(), w.wsdl.getResponseXML(QString::fromUtf8(method)),
                                      w.wsdl.decoder(), QString::fromUtf8(method));
        if (response.load(body))
            response.value();
    }
}

// The local database as a first offline login finds it (the template, its schema brought up to date), made
// once per run and kept in memory. Each download is written inside a transaction that is then undone, so
// that no input depends on the one before and none waits for the disk.
class FreshDatabase {
public:
    FreshDatabase() {
        // The database's many small allocations come from its own pool, not through the sanitizer's.
        sqlite3_db_config(m_memory.handle(), SQLITE_DBCONFIG_LOOKASIDE, nullptr, 1200, 2000);
        World& w = world();
        core::ManualClock clock{QDateTime(QDate(2024, 3, 5), QTime(9, 0))};
        auto opened = SqlliteMgr::open(w.paths, clock);
        if (!opened.manager)
            qFatal("the local database cannot be made: %s", qUtf8Printable(opened.error));
        // As on a device that has synchronised once: the questions and order details have the columns
        // that the server sends; an answer that names others still adds them.
        db::Connection& file = opened.manager->connection();
        const synchro::WriteResult first =
            synchro::DownloadWriter::download(
                file,
                QStringLiteral("<NewDataSet><Questions><seq>1</seq><ChkListID/><Descrip/><Required/><ResultGrp/>"
                               "<sortseq/></Questions><Ordet><orderno/><orseq/><productid/><descrip/><qty/>"
                               "<supplier/><servcardid/></Ordet></NewDataSet>"),
                true)
                ->run();
        if (!first.ok())
            qFatal("the first download cannot be written: %s", qUtf8Printable(first.message));
        file.exec(QStringLiteral("DELETE FROM Questions; DELETE FROM Ordet; DELETE FROM tblRefreshDate; VACUUM"));
        sqlite3_int64 size = 0;
        unsigned char* image = sqlite3_serialize(file.handle(), "main", &size, 0);
        if (!image || sqlite3_deserialize(m_memory.handle(), "main", image, size, size,
                                          SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE) != SQLITE_OK)
            qFatal("the local database cannot be copied into memory");
    }

    db::Connection& connection() { return m_memory; }

private:
    db::Connection m_memory{QStringLiteral(":memory:")};
};

void download(const QString& text) {
    static FreshDatabase database;
    const db::Transaction undone(database.connection());
    synchro::DownloadWriter::download(database.connection(), text, true)->run();
}

void configuration(const QByteArray& text) {
    World& w = world();
    QSaveFile file(w.paths.inStorage(QStringLiteral("config.xml")));
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(text);
    file.commit();
    state::OfflineSettings settings(w.paths);
    settings.lastUser();
    settings.matches(QStringLiteral("TECH1"), QStringLiteral("demo"));
    // An offline login takes its configuration from the same file.
    pugi::xml_document doc;
    if (core::xml::parse(doc, settings.text()))
        state::LoginConfig::read(doc.document_element());
}

} // namespace

const QStringList& readerNames() {
    static const QStringList names = {
        QStringLiteral("description"), QStringLiteral("answer"),   QStringLiteral("login"),
        QStringLiteral("joblist"),     QStringLiteral("package"),  QStringLiteral("layout"),
        QStringLiteral("verdict"),     QStringLiteral("download"), QStringLiteral("configuration")};
    return names;
}

void read(Reader reader, const QByteArray& input) {
    world();
    const QString text = QString::fromUtf8(input);
    switch (reader) {
    case Reader::Description:
        description_(text);
        break;
    case Reader::Answer:
        answer(input);
        break;
    case Reader::Login:
        state::LoginAnswer::parse(text);
        break;
    case Reader::JobList:
        for (const auto module : {joblist::Module::Jobs, joblist::Module::Assignments, joblist::Module::Tasks})
            joblist::buildRows(module, text, {QStringLiteral("OK"), QStringLiteral("Stop")});
        break;
    case Reader::Package:
        for (const QStringView piece : core::xml::splitDocuments(text))
            core::xml::parseRows(piece);
        break;
    case Reader::Layout:
        core::readLayout(text);
        break;
    case Reader::Verdict:
        core::Verdict::parse(text);
        break;
    case Reader::Download:
        download(text);
        break;
    case Reader::Configuration:
        configuration(input);
        break;
    }
}

} // namespace fuzz
