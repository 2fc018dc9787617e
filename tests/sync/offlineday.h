#pragma once

#include "dbLayer/fixture.h"
#include "support/demoserver.h"

namespace synctest {

// A device's day of offline work against the demo server, which the tests of a whole synchronisation share:
// the work itself, what is still waiting on the device, and what arrived at the server.
class OfflineDay : public dbtest::DbTest {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    // An existing job worked on, a new job with its time, part line, payment, signature and two photos,
    // all named by the tag so that the server's rows can be told apart. The day before is cleared first.
    void dayOfOfflineWork(const QString& tag);
    // Rows that the next upload would still carry.
    int waiting();
    // The job of the technician that the day works on.
    static qint64 serverJob();
    static QString onServer(const QString& sql, const db::Values& values = {});
    // Every row of the day is on the server once, or twice where the server took an upload whose "100"
    // never arrived (the rows with the first photo, or the second photo alone), and came back down.
    void expectArrived(const QString& tag, bool rowsTwice, bool photoTwice);

    // The requests of the day's synchronisation, in order: the rows with the first photo, the second photo
    // alone, and the download, each with its polls.
    static const QStringList& requests();
    // The request at this place in the chain behaves as given; those of its operation before it, as usual.
    static void scriptAt(int request, const testsupport::DemoBehaviour& behaviour);
    // What reaches the server twice when the chain breaks at this request, before or after it took effect:
    // an upload is sent again only when the server took it and its "100" never arrived, since the protocol
    // has no key against a repeat.
    struct Twice {
        bool rows = false;
        bool photo = false;
    };
    static Twice twiceWhenBrokenAt(int request, bool tookEffect);

    static constexpr int kLargestDocument = 64 * 1024; // the server refuses a larger one: "File too large"
    static testsupport::DemoServer* s_server;
    qint64 m_job = 0;
};

} // namespace synctest
