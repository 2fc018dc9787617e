#include "state/devicefiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>

namespace state {

std::optional<QString> DeviceFiles::read(const QString& name) const {
    QFile file(m_paths.inStorage(name));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QString::fromUtf8(file.readAll());
}

bool DeviceFiles::write(const QString& name, const QString& text) const {
    QDir().mkpath(m_paths.storage);
    QSaveFile file(m_paths.inStorage(name));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text.toUtf8());
    return file.commit();
}

bool DeviceFiles::exists(const QString& name) const {
    return QFile::exists(m_paths.inStorage(name));
}

bool DeviceFiles::copyTemplate(const QString& templateName, const QString& storageName) const {
    if (exists(storageName))
        return true;
    QFile source(m_paths.inInstall(templateName));
    if (!source.open(QIODevice::ReadOnly))
        return false;
    return write(storageName, QString::fromUtf8(source.readAll()));
}

bool DeviceFiles::goOnline() const {
    return read(QStringLiteral("go_online.ini")).value_or(QString()) == u"true";
}

void DeviceFiles::setGoOnline(bool online) const {
    write(QStringLiteral("go_online.ini"), online ? QStringLiteral("true") : QStringLiteral("false"));
}

bool DeviceFiles::backUpServerPath() const {
    const auto address = read(QStringLiteral("ServerPath.ini"));
    if (!address || !QDir().mkpath(m_paths.documents))
        return false;
    QSaveFile copy(m_paths.inDocuments(QStringLiteral("ServerPath_copy.ini")));
    if (!copy.open(QIODevice::WriteOnly))
        return false;
    copy.write(address->toUtf8());
    return copy.commit();
}

QString DeviceFiles::lastServerVersion() const {
    return read(QStringLiteral("serverversion.ini")).value_or(QStringLiteral("UNKNOWN"));
}

void DeviceFiles::writeServerVersion(const QString& version) const {
    copyTemplate(QStringLiteral("serversion.ini"), QStringLiteral("serverversion.ini"));
    write(QStringLiteral("serverversion.ini"), version);
}

void DeviceFiles::writeOfflineReg(const QString& onlineOffline) const {
    copyTemplate(QStringLiteral("offline_reg.ini"), QStringLiteral("offline_reg.ini"));
    write(QStringLiteral("offline_reg.ini"),
          onlineOffline == u"True" ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
}

void DeviceFiles::storeAppCreatedDate() const {
    const QFileInfo templ(m_paths.inInstall(QStringLiteral("ServerPath.ini")));
    QSettings prefs(m_paths.inStorage(QStringLiteral("PrefsObj.ini")), QSettings::IniFormat);
    prefs.setValue(QStringLiteral("appCreatedDate"),
                   templ.birthTime().isValid() ? templ.birthTime().toString() : templ.lastModified().toString());
    prefs.sync();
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
