/*
 * Runs the webservice proxy over real HTTP against the scripted loopback server and compares what
 * the caller hears with what the server recorded. A typical test queues the server's replies,
 * makes calls and waits: makeCall() reports through events, makeCallWithCallback() through
 * outcomes. Replies are used up in order per operation, so they have to be scripted before the
 * calls that should meet them. The last test needs no server and only reads the action string of
 * call objects.
 */
#include "soapfixture.h"

#include "webservice/webservicecall.h"

using webservice::Markup;
using webservice::WebserviceEvent;
using Server = testsupport::FakeSoapServer;

TEST_F(SoapTest, CallsMadeBeforeTheDescriptionWaitAndLeaveInOrderAfterOneDownload) {
    auto& soap = proxy(webservice::descriptionAddress(server.wsdlAddress()));
    QSignalSpy complete(&soap, &webservice::Webservice::complete);
    // The null result shows that the call was only queued, since the description is not loaded
    // yet. This first call also starts the download that the second one shares.
    EXPECT_EQ(soap.makeCall(QStringLiteral("QORQuery"), {QStringLiteral("first")}), nullptr);
    // The header is given without a namespace, and the check further down expects the service's
    // target namespace to have been added to its outer element.
    soap.setHeader(QStringLiteral("QORQuery"), QStringLiteral("<Auth><token>t</token></Auth>"));
    EXPECT_EQ(soap.makeCall(QStringLiteral("QORQuery"), {QStringLiteral("second")}), nullptr);
    EXPECT_FALSE(soap.methodExists(QStringLiteral("QORQuery")));
    ASSERT_TRUE(waitFor([&] { return events.size() == 2; }));
    EXPECT_EQ(server.descriptionRequests(), 1);
    EXPECT_EQ(complete.count(), 1);
    ASSERT_EQ(server.count(QStringLiteral("QORQuery")), 2);
    EXPECT_EQ(server.requests()[0].values, QStringList{QStringLiteral("first")});
    EXPECT_EQ(server.requests()[1].values, QStringList{QStringLiteral("second")});
    // The header set before readiness applies to the call queued before it.
    EXPECT_TRUE(server.requests()[0].body.contains(
        "<soap:Header><Auth xmlns=\"http://varnock.example.com/ws/\"><token>t</token></Auth></soap:Header>"));
    EXPECT_TRUE(events[0].success);
    // On success faultCode carries the HTTP status, so 200 here is no fault; success is the field
    // that decides.
    EXPECT_EQ(events[0].faultCode, 200);
    EXPECT_EQ(events[0].name, QStringLiteral("QORQuery"));
    EXPECT_EQ(events[0].response().toString(), QStringLiteral("ok:first"));
    EXPECT_EQ(events[1].response().toString(), QStringLiteral("ok:second"));
}

TEST_F(SoapTest, ReadsTheServersDescriptionForm) {
    auto& soap = proxy();
    soap.downloadWSDL();
    ASSERT_TRUE(waitFor([&] { return soap.wsdlReady(); }));
    // The SOAP port type is chosen over the HTTP one that follows it.
    EXPECT_TRUE(soap.availableMethods().contains(QStringLiteral("Login")));
    // The HTTP port type in the fake description is empty, so choosing it would give 0 methods.
    // Equal sizes also show that no operation was lost or listed extra.
    EXPECT_EQ(soap.availableMethods().size(), Server::standardOperations().size());
    // The server records only SOAP calls in requests(), so this proves that loading the
    // description sent none.
    EXPECT_EQ(server.requests().size(), 0);
}

TEST_F(SoapTest, AddressEndingInUpperCaseWsdlIsTheServiceItself) {
    auto& soap = proxy(server.address() + QStringLiteral("?WSDL"));
    // The suffix is cut off for the service address, and the target checked below has no query, so
    // the call itself went to the bare path.
    EXPECT_EQ(soap.serviceAddress(), server.address());
    soap.makeCallWithCallback(QStringLiteral("QORQuery"), collect(), {QStringLiteral("x")});
    ASSERT_TRUE(waitFor([&] { return outcomes.size() == 1; }));
    EXPECT_TRUE(outcomes[0].success);
    EXPECT_EQ(server.requests()[0].target, QByteArray("/ws.asmx"));
    // Only the exact upper-case form is taken off; a typed address is put in that form first.
    EXPECT_EQ(webservice::Webservice(server.wsdlAddress(), network).serviceAddress(), server.wsdlAddress());
    // Turns "?wsdl" into "?WSDL", the one form the proxy strips, and leaves an address without a
    // query alone.
    EXPECT_EQ(webservice::descriptionAddress(server.wsdlAddress()), server.address() + QStringLiteral("?WSDL"));
    EXPECT_EQ(webservice::descriptionAddress(server.address()), server.address());

    // A lower-case "?wsdl" stays: the description is asked for behind it, and calls go to the address as given.
    auto& typed = proxy(server.wsdlAddress());
    typed.makeCallWithCallback(QStringLiteral("QORQuery"), collect(), {QStringLiteral("y")});
    ASSERT_TRUE(waitFor([&] { return outcomes.size() == 2; }));
    EXPECT_TRUE(outcomes[1].success) << outcomes[1].faultDescription.toStdString();
    // The query stays on the call's target. The server looks at the query only for GET requests,
    // so the call is still answered normally.
    EXPECT_EQ(server.requests().last().target, QByteArray("/ws.asmx?wsdl"));
}

TEST_F(SoapTest, DescriptionWithByteOrderMarkBlankLinesAndTrailingTextIsRead) {
    // The XML declaration may stand only at the very start of a document, so the mark and blank
    // lines before it, and the loose text after the root, have to be dealt with before a strict
    // parser will accept this. The port is already fixed here, so the copied description holds the
    // right address.
    server.scriptDescription({Server::raw(200, QStringLiteral("\xFEFF\r\n\r\n") + server.description() +
                                                   QStringLiteral("\r\n<!-- served --> trailing"))});
    auto& soap = proxy();
    soap.makeCallWithCallback(QStringLiteral("QORQuery"), collect(), {QStringLiteral("x")});
    ASSERT_TRUE(waitFor([&] { return outcomes.size() == 1; }));
    EXPECT_TRUE(outcomes[0].success) << outcomes[0].faultDescription.toStdString();
}

TEST_F(SoapTest, ArgumentsGoInDeclarationOrderAsTextEscapedOnce) {
    auto& soap = proxy();
    // Holds each character that XML escapes, plus text that already looks like an entity.
    // "&lt;kept&gt;" must arrive as those same characters, not as "<kept>". The carriage return
    // has to travel as a character reference, because the server's parser turns a plain CR LF into
    // a single LF.
    const QString typed = QStringLiteral("a < b & c > d \"e\" 'f'\r\nline &lt;kept&gt;");
    // Numbers are expected in plain form: 1000000.0 arrives as "1000000", not as "1e+06", and 1.69
    // arrives without extra digits.
    soap.makeCall(QStringLiteral("Three"), {typed, true, 1000000.0});
    soap.makeCall(QStringLiteral("Three"), {QStringLiteral("a"), 5, 1.69});
    // Markup is put into the request as it stands. Passed as an ordinary string, the same text
    // would be escaped again and the server would read "&lt;DATASET&gt;" instead of "<DATASET>".
    soap.makeCall(
        QStringLiteral("UpdateQOR"),
        {QVariant::fromValue(Markup{QStringLiteral("&lt;DATASET&gt;&lt;/DATASET&gt;")}), QStringLiteral("d1")});
    ASSERT_TRUE(waitFor([&] { return events.size() == 3; }));
    const auto three = server.calls(QStringLiteral("Three"));
    ASSERT_EQ(three.size(), 2);
    EXPECT_EQ(three[0].names,
              (QStringList{QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third")}));
    EXPECT_EQ(three[0].values, (QStringList{typed, QStringLiteral("true"), QStringLiteral("1000000")}));
    EXPECT_EQ(three[1].values, (QStringList{QStringLiteral("a"), QStringLiteral("5"), QStringLiteral("1.69")}));
    // Header names are looked up in lower case because the server stores them so. The action is
    // expected bare, without quotation marks around it.
    EXPECT_EQ(three[0].headers.value("soapaction"), QByteArray("http://varnock.example.com/ws/Three"));
    EXPECT_EQ(three[0].headers.value("content-type"), QByteArray("text/xml; charset=utf-8"));
    // With no header set, the element is still written, as an empty pair of tags.
    EXPECT_TRUE(three[0].body.contains("<soap:Header></soap:Header>"));
    // The upload's dataset was written with entities by its maker and reaches the server as markup.
    EXPECT_EQ(server.calls(QStringLiteral("UpdateQOR"))[0].values[0], QStringLiteral("<DATASET></DATASET>"));
}

TEST_F(SoapTest, RequestsThatCannotBeWrittenEndAtOnceWithoutBeingSent) {
    auto& soap = proxy();
    // The bare "<" makes this markup ill-formed, so no valid request can be built around it. The
    // call must still end through its callback rather than vanish.
    soap.makeCallWithCallback(QStringLiteral("UpdateQOR"), collect(),
                              {QVariant::fromValue(Markup{QStringLiteral("a < b")}), QStringLiteral("d1")});
    soap.makeCall(QStringLiteral("NoSuchOperation"), {QStringLiteral("x")});
    ASSERT_TRUE(waitFor([&] { return outcomes.size() == 1 && events.size() == 1; }));
    // Waits on after both results are in, so that a duplicate event or a request sent late would
    // be caught by the checks below.
    settle();
    EXPECT_FALSE(outcomes[0].success);
    EXPECT_FALSE(outcomes[0].reachedServer);
    // Two calls failed but only one event came: the call with a callback reports there and not to
    // the subscribers.
    EXPECT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].faultCode, 501);
    EXPECT_EQ(events[0].faultDescription, QStringLiteral("Method not found"));
    EXPECT_EQ(events[0].name, QStringLiteral("NoSuchOperation"));
    EXPECT_EQ(server.requests().size(), 0);
}

TEST_F(SoapTest, ConnectionClosedUnansweredIsSentOnceAndReportedWithCodeZero) {
    // One closure for each of the two calls. The first call is waited for before the second is
    // made, so a repeat of the first would use up the second entry and raise the count to 3.
    server.script(QStringLiteral("QOR_Delete"), {Server::closeUnanswered(), Server::closeUnanswered()});
    auto& soap = proxy();
    soap.makeCallWithCallback(QStringLiteral("QOR_Delete"), collect(), {QStringLiteral("SevDetl")});
    ASSERT_TRUE(waitFor([&] { return outcomes.size() == 1; }));
    soap.makeCall(QStringLiteral("QOR_Delete"), {QStringLiteral("Time")});
    ASSERT_TRUE(waitFor([&] { return events.size() == 2; }));
    // Long enough to let the second event, 50 ms after the first, and any repeated request arrive
    // before counting.
    settle(300);
    EXPECT_EQ(server.count(QStringLiteral("QOR_Delete")), 2) << "a write was sent again";
    EXPECT_EQ(outcomes.size(), 1) << "a callback hears of a call once";
    EXPECT_FALSE(outcomes[0].success);
    EXPECT_EQ(outcomes[0].faultCode, 0);
    // Code 0 alone does not tell whether the server saw the request. This flag does, and for a
    // delete that matters, since the operation may have been carried out.
    EXPECT_TRUE(outcomes[0].reachedServer);
    // Subscribers hear of a connection that ended without any status twice, the second 50 ms on.
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[0].faultCode, 0);
    EXPECT_EQ(events[0].faultDescription, webservice::ErrorHandler::lostConnection);
    EXPECT_EQ(events[1].faultCode, 0);
    EXPECT_EQ(events[1].name, QStringLiteral("QOR_Delete"));
}

// The fault code is the HTTP status, but the description is the proxy's own text: for 404 the
// server sends "Not Found" and the caller gets "HTTP Status Error".
TEST_F(SoapTest, HttpStatusesBecomeFaults) {
    struct Case {
        int status;
        int code;
        const char* description;
    };
    const Case cases[] = {
        {500, 500, "Internal Server Error"},
        {503, 503, "Service Unavailable"},
        {404, 404, "HTTP Status Error"},
    };
    // Each pass appends to the same queue, so the replies come as 500, 503, 404 and then the
    // plain-text 200 added after the loop.
    for (const Case& c : cases)
        server.script(QStringLiteral("QORQuery"), {Server::raw(c.status, QStringLiteral("<soap:Fault/>"))});
    server.script(QStringLiteral("QORQuery"), {Server::raw(200, QStringLiteral("Service is down for upgrade"))});
    auto& soap = proxy();
    // One call at a time, each waited for, so that outcome i belongs to reply i and can be
    // compared with cases[i].
    for (int i = 0; i < 4; ++i) {
        soap.makeCallWithCallback(QStringLiteral("QORQuery"), collect(), {QStringLiteral("x")});
        ASSERT_TRUE(waitFor([&] { return outcomes.size() == i + 1; }));
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(outcomes[i].success);
        EXPECT_EQ(outcomes[i].faultCode, cases[i].code);
        EXPECT_EQ(outcomes[i].faultDescription, QString::fromUtf8(cases[i].description));
        EXPECT_TRUE(outcomes[i].reachedServer);
    }
    // A 200 answer that is not XML ends the call too.
    EXPECT_FALSE(outcomes[3].success);
    // The status was 200, yet the code is 0: the status is reported only when the answer could be
    // read as well.
    EXPECT_EQ(outcomes[3].faultCode, 0);
}

TEST_F(SoapTest, TimeOutClosesTheCallAndAnAnswerInTimeIsOnlyASuccess) {
    server.script(QStringLiteral("QORQuery"), {Server::hang(), Server::answer(QStringLiteral("late"), 50)});
    auto& soap = proxy();
    // Loading the description first keeps the download out of the 150 ms allowed for the call.
    soap.downloadWSDL();
    ASSERT_TRUE(waitFor([&] { return soap.wsdlReady(); }));
    soap.setTimeout(150);
    soap.makeCall(QStringLiteral("QORQuery"), {QStringLiteral("x")});
    ASSERT_TRUE(waitFor([&] { return events.size() == 1; }));
    // The server sent nothing at all, so this 408 is made by the client, and the text names the
    // limit that was set.
    EXPECT_EQ(events[0].faultCode, 408);
    EXPECT_EQ(events[0].faultDescription, QStringLiteral("Client timedout (150 ms passed)"));
    soap.setTimeout(2000);
    soap.makeCall(QStringLiteral("QORQuery"), {QStringLiteral("y")});
    ASSERT_TRUE(waitFor([&] { return events.size() == 2; }));
    // Outlasts the first call's 150 ms limit, so a second report of that time-out would appear as
    // a third event.
    settle(300);
    ASSERT_EQ(events.size(), 2);
    EXPECT_TRUE(events[1].success);
    EXPECT_EQ(events[1].response().toString(), QStringLiteral("late"));
}

TEST_F(SoapTest, FailedDescriptionEndsTheWaitingCallsAndTheNextCallLoadsItAgain) {
    // Two bad descriptions are scripted; once they are used up, the server serves its real one.
    // The three downloads are a 404, a page that is not a description, and then a good one.
    server.scriptDescription({Server::raw(404, QStringLiteral("<html/>")),
                              Server::raw(200, QStringLiteral("<html><body>Service help</body></html>"))});
    auto& soap = proxy();
    soap.makeCall(QStringLiteral("QORQuery"), {QStringLiteral("a")});
    soap.makeCallWithCallback(QStringLiteral("QORQuery"), collect(), {QStringLiteral("b")});
    // One failed download gives three reports: an event named "Unknown" with the HTTP status for
    // the download itself, an event with code 0 for the first waiting call, and an outcome for the
    // call with a callback.
    ASSERT_TRUE(waitFor([&] { return events.size() == 2 && outcomes.size() == 1; }));
    EXPECT_EQ(events[0].name, QStringLiteral("Unknown"));
    EXPECT_EQ(events[0].faultCode, 404);
    EXPECT_EQ(events[1].name, QStringLiteral("QORQuery"));
    EXPECT_EQ(events[1].faultCode, 0);
    EXPECT_TRUE(outcomes[0].descriptionFault);
    EXPECT_EQ(outcomes[0].faultCode, 0);

    // A page that is not a service description is no better.
    soap.makeCallWithCallback(QStringLiteral("QORQuery"), collect(), {QStringLiteral("c")});
    ASSERT_TRUE(waitFor([&] { return outcomes.size() == 2; }));
    EXPECT_TRUE(outcomes[1].descriptionFault);

    soap.makeCallWithCallback(QStringLiteral("QORQuery"), collect(), {QStringLiteral("d")});
    ASSERT_TRUE(waitFor([&] { return outcomes.size() == 3; }));
    EXPECT_TRUE(outcomes[2].success);
    EXPECT_EQ(server.descriptionRequests(), 3);
    // Only the call with "d" was sent. The three before it ended with their failed download and
    // were not kept for the next one.
    EXPECT_EQ(server.requests().size(), 1);
}

TEST_F(SoapTest, UnreachableServerIsAnIoErrorAndEndsTheCall) {
    // Listening briefly and closing again yields a port that was free a moment ago, so connecting
    // to it is refused. The number has to be read before close(), after which serverPort() returns
    // 0.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    const quint16 port = closed.serverPort();
    closed.close();
    auto& soap = proxy(QStringLiteral("http://127.0.0.1:%1/ws.asmx").arg(port));
    soap.makeCallWithCallback(QStringLiteral("Login"), collect(), {QStringLiteral("TECH1")});
    ASSERT_TRUE(waitFor([&] { return outcomes.size() == 1; }));
    EXPECT_EQ(ioErrors.size(), 1);
    EXPECT_EQ(outcomes[0].faultCode, 0);
    // The proxy fails while fetching the description, before the login is sent, so the call ends
    // as a description fault and reachedServer is false, unlike a connection closed after the
    // request arrived.
    EXPECT_TRUE(outcomes[0].descriptionFault);
    EXPECT_FALSE(outcomes[0].reachedServer);
}

TEST_F(SoapTest, ProxiesOnOneNetworkShareTheLoginCookie) {
    // answer() takes no cookie, so a lambda called on the spot fills in that field.
    server.script(QStringLiteral("Login"), {[] {
                      auto r = Server::answer(QStringLiteral("<login/>"));
                      r.setCookie = "ASP.NET_SessionId=abc123; path=/; HttpOnly";
                      return r;
                  }()});
    webservice::Webservice login(server.address(), network);
    login.makeCallWithCallback(QStringLiteral("Login"), collect(), {QStringLiteral("TECH1"), QStringLiteral("demo")});
    // The login must be finished before the second proxy calls, because the cookie enters the
    // shared network manager's jar only with the answer.
    ASSERT_TRUE(waitFor([&] { return outcomes.size() == 1; }));
    webservice::Webservice other(server.address(), network);
    other.makeCallWithCallback(QStringLiteral("QORQuery"), collect(), {QStringLiteral("x")});
    ASSERT_TRUE(waitFor([&] { return outcomes.size() == 2; }));
    // Only the name and value go back to the server; path and HttpOnly are instructions to the
    // client and are not repeated.
    EXPECT_EQ(server.calls(QStringLiteral("QORQuery"))[0].headers.value("cookie"),
              QByteArray("ASP.NET_SessionId=abc123"));
}

TEST_F(SoapTest, CallbackOfADestroyedContextIsNotCalled) {
    server.script(QStringLiteral("QORQuery"), {Server::answer(QStringLiteral("late"), 100)});
    auto& soap = proxy();
    auto context = std::make_unique<QObject>();
    soap.makeCallWithCallback(QStringLiteral("QORQuery"), collect(), {QStringLiteral("x")}, {context.get(), {}});
    // Makes sure the request has gone out before the context dies, so the test covers a callback
    // dropped while its answer, due after 100 ms, is still under way. The 300 ms wait below then
    // covers its arrival.
    ASSERT_TRUE(waitFor([&] { return server.requests().size() == 1; }));
    context.reset();
    settle(300);
    EXPECT_TRUE(outcomes.isEmpty());
}

TEST_F(SoapTest, ResponseMethodNamesTheEventTypeAndRefusesOtherValues) {
    auto& soap = proxy();
    // A refused value returns false and leaves the setting as it was, which the next check
    // confirms.
    EXPECT_FALSE(soap.setResponseMethod(QStringLiteral("response_other")));
    EXPECT_EQ(soap.responseMethod(), webservice::Webservice::RESPONSE_METHOD_CONSTANT);
    EXPECT_TRUE(soap.setResponseMethod(webservice::Webservice::RESPONSE_METHOD_NAME));
    soap.makeCall(QStringLiteral("Missing"));
    soap.makeCall(QStringLiteral("QORQuery"), {QStringLiteral("x")});
    ASSERT_TRUE(waitFor([&] { return events.size() == 2; }));
    // An operation the service lacks is reported under the constant type whatever the setting.
    EXPECT_EQ(events[0].type, WebserviceEvent::RESPONSE);
    // With the method set to the operation's name, the event type is that name followed by
    // "Response".
    EXPECT_EQ(events[1].type, QStringLiteral("QORQueryResponse"));
}

TEST_F(SoapTest, TypedResultsAreDecodedByTheirDeclaration) {
    // Only the exact lower-case "true" counts as true; "True" is decoded as false, without a
    // fault.
    server.script(QStringLiteral("IsBusy"),
                  {Server::answer(QStringLiteral("True")), Server::answer(QStringLiteral("true"))});
    // An empty number is read as 0 and is no error, so a caller cannot tell it from a real zero.
    server.script(QStringLiteral("JobCount"), {Server::answer(QString()), Server::answer(QStringLiteral("31"))});
    // A single space must survive both the proxy's parser and the decoding, as parsers often drop
    // text that is only white space.
    server.script(QStringLiteral("QORQuery"), {Server::answer(QStringLiteral(" "))});
    auto& soap = proxy();
    // Scripts are kept per operation, so each name's first call meets its first reply. The extra
    // argument goes to operations that declare no parameters, and the calls are expected to
    // succeed all the same.
    for (const char* name : {"IsBusy", "IsBusy", "JobCount", "JobCount", "QORQuery"})
        soap.makeCall(QString::fromUtf8(name), {QStringLiteral("x")});
    ASSERT_TRUE(waitFor([&] { return events.size() == 5; }));
    EXPECT_EQ(events[0].response(), QVariant(false));
    EXPECT_EQ(events[1].response(), QVariant(true));
    EXPECT_EQ(events[2].response(), QVariant(0.0));
    EXPECT_EQ(events[3].response(), QVariant(31.0));
    EXPECT_EQ(events[4].response(), QVariant(QStringLiteral(" ")));
}

TEST(WebserviceCall, SoapActionJoinsNamespaceAndOperationWithOneSlash) {
    QNetworkAccessManager network;
    // A namespace without a final slash gets one, while the one below that already ends in a slash
    // gets no second. Nothing is sent here; the action is read straight from the object.
    const webservice::WebserviceCall plain(network, {}, QStringLiteral("Op"), QStringLiteral("urn:varnock"), {},
                                           nullptr);
    const webservice::WebserviceCall slash(network, {}, QStringLiteral("Op"), QStringLiteral("http://a.example/ws/"),
                                           {}, nullptr);
    EXPECT_EQ(plain.soapAction(), QStringLiteral("urn:varnock/Op"));
    EXPECT_EQ(slash.soapAction(), QStringLiteral("http://a.example/ws/Op"));
}
