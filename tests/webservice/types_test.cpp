/*
 * Checks how a service description steers both directions of a SOAP call: the envelope written
 * from arguments and the value decoded from an answer. The typed tests share one description,
 * loaded in SetUp(), and go through createMetod() and envelope() to write or through decode() to
 * read. The last test builds small descriptions of its own to see which operations are found.
 * Descriptions and answers are strings handed in directly.
 */
#include "soapfixture.h"

#include "webservice/webservicemethod.h"
#include "webservice/wsdl.h"

#include <pugixml.hpp>

#include <cmath>

namespace {

// A description with named types, as a server that passes records would write it.
const char* const typedDescription = R"(<wsdl:definitions xmlns:tns="http://varnock.example.com/ws/"
    xmlns:s="http://www.w3.org/2001/XMLSchema" xmlns:wsdl="http://schemas.xmlsoap.org/wsdl/">
  <wsdl:types><s:schema targetNamespace="http://varnock.example.com/ws/">
    <s:element name="SaveJob"><s:complexType><s:sequence>
      <s:element name="job" type="tns:Job"/><s:element name="tags" type="tns:ArrayOfString"/>
      <s:element name="state" type="tns:JobState"/></s:sequence></s:complexType></s:element>
    <s:element name="SaveJobResponse"><s:complexType><s:sequence>
      <s:element name="SaveJobResult" type="tns:Visit"/></s:sequence></s:complexType></s:element>
    <s:element name="ListResponse"><s:complexType><s:sequence>
      <s:element name="ListResult" type="tns:ArrayOfJob"/></s:sequence></s:complexType></s:element>
    <s:element name="AnyResponse"><s:complexType><s:sequence>
      <s:element name="AnyResult" type="tns:ArrayOfAnyType"/></s:sequence></s:complexType></s:element>
    <s:element name="NothingResponse"><s:complexType/></s:element>
    <s:complexType name="Job"><s:sequence><s:element name="id" type="s:int"/>
      <s:element name="note" type="s:string"/><s:element name="open" type="s:boolean"/></s:sequence>
      <s:attribute name="kind" type="s:string"/></s:complexType>
    <s:complexType name="Visit"><s:complexContent><s:extension base="tns:Job"><s:sequence>
      <s:element name="hours" type="s:double"/></s:sequence></s:extension></s:complexContent></s:complexType>
    <s:complexType name="ArrayOfString"><s:sequence><s:element name="string" type="s:string"/></s:sequence></s:complexType>
    <s:complexType name="ArrayOfJob"><s:sequence><s:element name="Job" type="tns:Job"/></s:sequence></s:complexType>
    <s:simpleType name="JobState"><s:restriction base="s:string"><s:enumeration value="Open"/>
      <s:enumeration value="Completed"/></s:restriction></s:simpleType>
  </s:schema></wsdl:types>
  <wsdl:portType name="JobsSoap"><wsdl:operation name="SaveJob"/></wsdl:portType>
</wsdl:definitions>)";

// Wraps a result in an envelope whose response element is named after the operation: "List" gives
// ListResponse, the element the description declares. One argument fills both %1 marks. The form
// of arg() that takes several strings replaces them in one pass, so a percent sign inside the
// result is not taken for a mark.
QString answer(const char* operation, const char* result) {
    return QStringLiteral(
               "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
               "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><soap:Body>"
               "<%1Response xmlns=\"http://varnock.example.com/ws/\">%2</%1Response></soap:Body></soap:Envelope>")
        .arg(QString::fromUtf8(operation), QString::fromUtf8(result));
}

class TypedTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running without a description.
    void SetUp() override { ASSERT_TRUE(wsdl.insertWSDL(QString::fromUtf8(typedDescription))); }

    QVariant decode(const char* operation, const char* result) {
        pugi::xml_document doc;
        const QByteArray text = answer(operation, result).toUtf8();
        EXPECT_TRUE(doc.load_buffer(text.constData(), static_cast<size_t>(text.size())));
        // The declaration is looked up by the bare operation name, so decode("Any", ...) reads its
        // answer against AnyResponse.
        return wsdl.decoder()->decode(doc, wsdl.getResponseXML(QString::fromUtf8(operation)), {});
    }

    QNetworkAccessManager network;
    // Declared after the manager it is given by reference, so it is destroyed before it.
    webservice::WSDL wsdl{QStringLiteral("http://127.0.0.1:1/ws.asmx"), network};
};

} // namespace

TEST_F(TypedTest, RecordsArraysAndEnumerationsAreWrittenFromTheirTypes) {
    const auto method = wsdl.createMetod(QStringLiteral("SaveJob"));
    ASSERT_TRUE(method);
    // The ampersand in the note shows whether text is escaped on its way into the envelope.
    const QVariantMap job{{QStringLiteral("id"), 7}, {QStringLiteral("note"), QStringLiteral("A&B")}};
    // Arguments go by position, in the order of the SaveJob sequence: job, tags, state. The job's
    // members are found by name, the list's items take the element name "string" from
    // ArrayOfString.
    const auto text =
        method->envelope({job, QStringList{QStringLiteral("x"), QStringLiteral("y")}, QStringLiteral("Open")});
    // The outcome is a variant: index 0 holds the envelope's bytes, index 1 an error text. The
    // index has to be asserted first, because std::get throws for the alternative not held.
    ASSERT_EQ(text.index(), 0u) << std::get<1>(text).toStdString();
    const QByteArray body = std::get<0>(text);
    // The record's missing "open" element is left out, not sent empty.
    EXPECT_TRUE(
        body.contains("<SaveJob xmlns=\"http://varnock.example.com/ws/\"><job><id>7</id><note>A&amp;B</note></job>"
                      "<tags><string>x</string><string>y</string></tags><state>Open</state></SaveJob>"))
        << body.toStdString();

    // With restrictions on, a value outside the enumeration (Open, Completed) gives the message in
    // place of an envelope. The message names the value and the type with its prefix.
    method->setControlRestrictions(true);
    const auto refused = method->envelope({job, QStringList{}, QStringLiteral("Lost")});
    ASSERT_EQ(refused.index(), 1u);
    EXPECT_EQ(std::get<1>(refused), QStringLiteral("Lost is not a valid value for the element tns:JobState"));
    // The port type lists SaveJob alone, so another name yields no method.
    EXPECT_FALSE(wsdl.createMetod(QStringLiteral("Undeclared")));
}

TEST_F(TypedTest, ResultsDecodeAsRecordsArraysAndAnyType) {
    // SaveJobResult is a Visit, which extends Job: the record joins its own hours with the id,
    // note and open of the base and the kind attribute. The answer puts hours before id, against
    // the order of the schema, and is still read by name.
    const QVariantMap visit =
        decode("SaveJob", "<SaveJobResult kind=\"S\"><hours>1.5</hours><id>12</id><open>true</open></SaveJobResult>")
            .toMap();
    EXPECT_EQ(visit.value(QStringLiteral("hours")), QVariant(1.5));
    EXPECT_EQ(visit.value(QStringLiteral("id")), QVariant(12.0));
    EXPECT_EQ(visit.value(QStringLiteral("open")), QVariant(true));
    EXPECT_EQ(visit.value(QStringLiteral("kind")), QVariant(QStringLiteral("S")));
    // A declared field the answer lacks keeps its key with an invalid value, so contains() alone
    // does not tell whether the field was sent.
    EXPECT_TRUE(visit.contains(QStringLiteral("note")));
    EXPECT_FALSE(visit.value(QStringLiteral("note")).isValid());

    const QVariantList jobs =
        decode("List", "<ListResult><Job><id>1</id></Job><Job><id>2</id></Job></ListResult>").toList();
    // Asserted, not expected, because the lines below index into the list.
    ASSERT_EQ(jobs.size(), 2);
    EXPECT_EQ(jobs[1].toMap().value(QStringLiteral("id")), QVariant(2.0));

    // The description names ArrayOfAnyType without defining it, so the conversion of each item
    // follows its own xsi:type.
    const QVariantList any = decode("Any", "<AnyResult><anyType xsi:type=\"xsd:string\">a</anyType>"
                                           "<anyType xsi:type=\"xsd:int\">x</anyType></AnyResult>")
                                 .toList();
    ASSERT_EQ(any.size(), 2);
    EXPECT_EQ(any[0], QVariant(QStringLiteral("a")));
    EXPECT_TRUE(std::isnan(any[1].toDouble()));

    // Two ways to have no result: NothingResponse declares no content, so the text sent is passed
    // over, and the SaveJob answer has no result element at all. Both give an invalid variant.
    EXPECT_FALSE(decode("Nothing", "<NothingResult>x</NothingResult>").isValid());
    EXPECT_FALSE(decode("SaveJob", "").isValid());
}

TEST_F(TypedTest, RegisteredClassReceivesItsRecords) {
    webservice::WizardDecoder& decoder = *wsdl.decoder();
    // An entry with an empty function is refused with a message; an accepted one returns a value
    // that tests false.
    EXPECT_EQ(decoder.insertClass({QStringLiteral("Visit"), {}}), QStringLiteral("Mapped class cannot be null"));
    EXPECT_FALSE(decoder.insertClass({QStringLiteral("Visit"), [](const QVariantMap& f) {
                                          return QVariant(f.value(QStringLiteral("hours")).toDouble() * 2);
                                      }}));
    // The function gets the decoded fields, and what it returns takes the place of the record:
    // hours of 1.5, doubled, come back as 3.
    EXPECT_EQ(decode("SaveJob", "<SaveJobResult><hours>1.5</hours></SaveJobResult>"), QVariant(3.0));
}

TEST(Description, OperationsComeFromThePortTypeWhoseNameEndsInSoap) {
    struct Case {
        const char* portTypes;
        QStringList operations;
    };
    // In the first case ServiceSoap12 stands first but ends in "12", so B and C of ServiceSoap are
    // expected. The second has no name ending in Soap, and D of the HttpPost type is expected, not
    // A of the HttpGet type. The third has no port type: the description still loads, with an
    // empty list of operations.
    const Case cases[] = {
        {R"(<wsdl:portType name="ServiceSoap12"><wsdl:operation name="A"/></wsdl:portType>
            <wsdl:portType name="ServiceSoap"><wsdl:operation name="B"/><wsdl:operation name="C"/></wsdl:portType>)",
         {QStringLiteral("B"), QStringLiteral("C")}},
        {R"(<wsdl:portType name="ServiceHttpGet"><wsdl:operation name="A"/></wsdl:portType>
            <wsdl:portType name="ServiceHttpPost"><wsdl:operation name="D"/></wsdl:portType>)",
         {QStringLiteral("D")}},
        {"", {}},
    };
    QNetworkAccessManager network;
    for (const Case& c : cases) {
        webservice::WSDL wsdl(QStringLiteral("http://127.0.0.1:1/ws.asmx"), network);
        ASSERT_TRUE(
            wsdl.insertWSDL(QStringLiteral("<wsdl:definitions xmlns:wsdl=\"http://schemas.xmlsoap.org/wsdl/\">") +
                            QString::fromUtf8(c.portTypes) + QStringLiteral("</wsdl:definitions>")));
        EXPECT_EQ(wsdl.getMethods(), c.operations) << c.portTypes;
    }
    // An element left open makes the text malformed XML; it is refused, and the object does not
    // become ready.
    webservice::WSDL broken(QStringLiteral("http://127.0.0.1:1/ws.asmx"), network);
    EXPECT_FALSE(broken.insertWSDL(QStringLiteral("<wsdl:definitions>")));
    EXPECT_FALSE(broken.ready());
}
