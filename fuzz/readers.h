#pragma once

#include <QByteArray>
#include <QStringList>

namespace fuzz {

// The readers of what comes from outside: the server's description and answers, the login answer,
// the job list, the job package, a column layout, a save's verdict, the download and config.xml.
enum class Reader { Description, Answer, Login, JobList, Package, Layout, Verdict, Download, Configuration };

// Their names, in the order of the enumeration: the folders of the kept cases.
const QStringList& readerNames();

// Gives the input to the reader as the client would; whatever it holds must not crash or hang it.
void read(Reader reader, const QByteArray& input);

} // namespace fuzz
