#include "state/devicefiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace state {

std::optional<QString> DeviceFiles::read(const QString& name) const {
    QFile file(m_paths.inStorage(name));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QString::fromUtf8(file.readAll());
}

platform::Written DeviceFiles::write(const QString& name, const QString& text) const {
    QDir().mkpath(m_paths.storage);
    return platform::writeWhole(m_paths.inStorage(name), text.toUtf8());
}

bool DeviceFiles::exists(const QString& name) const {
    return QFile::exists(m_paths.inStorage(name));
}

platform::Written DeviceFiles::copyTemplate(const QString& templateName, const QString& storageName) const {
    if (exists(storageName))
        return platform::Written::done();
    QFile source(m_paths.inInstall(templateName));
    // Without a template there is nothing to copy: the caller goes on as if the file were empty.
    if (!source.open(QIODevice::ReadOnly))
        return platform::Written::done();
    return write(storageName, QString::fromUtf8(source.readAll()));
}

bool DeviceFiles::goOnline() const {
    return read(QStringLiteral("go_online.ini")).value_or(QString()) == u"true";
}

platform::Written DeviceFiles::setGoOnline(bool online) const {
    return write(QStringLiteral("go_online.ini"), online ? QStringLiteral("true") : QStringLiteral("false"));
}

platform::Written DeviceFiles::backUpServerPath() const {
    const auto address = read(QStringLiteral("ServerPath.ini"));
    if (!address)
        return platform::Written::failed(QStringLiteral("ServerPath.ini cannot be read"));
    if (!QDir().mkpath(m_paths.documents))
        return platform::Written::failed(QStringLiteral("the folder %1 cannot be made").arg(m_paths.documents));
    return platform::writeWhole(m_paths.inDocuments(QStringLiteral("ServerPath_copy.ini")), address->toUtf8());
}

QString DeviceFiles::lastServerVersion() const {
    return read(QStringLiteral("serverversion.ini")).value_or(QStringLiteral("UNKNOWN"));
}

platform::Written DeviceFiles::writeServerVersion(const QString& version) const {
    // The template only gives the file its first form; the version written next replaces it.
    (void)copyTemplate(QStringLiteral("serversion.ini"), QStringLiteral("serverversion.ini"));
    return write(QStringLiteral("serverversion.ini"), version);
}

platform::Written DeviceFiles::writeOfflineReg(const QString& onlineOffline) const {
    (void)copyTemplate(QStringLiteral("offline_reg.ini"), QStringLiteral("offline_reg.ini"));
    return write(QStringLiteral("offline_reg.ini"),
                 onlineOffline == u"True" ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
}

platform::Written DeviceFiles::storeAppCreatedDate() const {
    const QFileInfo templ(m_paths.inInstall(QStringLiteral("ServerPath.ini")));
    const QString made = templ.birthTime().isValid() ? templ.birthTime().toString() : templ.lastModified().toString();
    // The settings library's own writer is not trusted on a full disk: the ini text it would write (the
    // date holds none of the characters it quotes) goes through the one whole-file writer.
    return write(QStringLiteral("PrefsObj.ini"), QStringLiteral("[General]\nappCreatedDate=%1\n").arg(made));
}

QString DeviceFiles::removeCarriageReturnsAndNewLines(QString text) {
    text.remove(u'\r');
    text.remove(u'\n');
    const qsizetype blank = text.indexOf(u' ');
    if (blank >= 0)
        text.remove(blank, 1);
    return text;
}

} // namespace state
