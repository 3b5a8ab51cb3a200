#include "config/startup.h"

#include "config/configuration.h"
#include "config/detectos.h"
#include "core/tempdir.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>

namespace kelva::config {

namespace {

void printLine(const QString &line)
{
    std::fprintf(stdout, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stdout);
}

} // namespace

bool mendSettingsFile()
{
    const QString path = Configuration::getDir();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.readAll();
    file.close();

    const QByteArray bom("\xEF\xBB\xBF");
    const bool hadBom = bytes.startsWith(bom);
    if (hadBom)
        bytes.remove(0, bom.size());
    try {
        const IniDocument doc = IniDocument::parseUtf8(bytes);
        if (hadBom) {
            // Written back as read, only without the mark, so later readers accept it.
            Configuration::writeFile(doc);
        }
        return false;
    } catch (const ConfigError &e) {
        const QString bad = path + QStringLiteral(".bad");
        QFile::remove(bad);
        if (!QFile::rename(path, bad))
            QFile::remove(path);
        printLine(QStringLiteral("settings file %1 could not be read (%2); kept as %3, "
                                 "defaults written")
                      .arg(path, e.message(), bad));
        return true;
    }
}

QString prepareAtStartup()
{
    const QString runDir = core::userRunDir();
    if (runDir.isEmpty())
        printLine(QStringLiteral("no private folder for run output under %1")
                      .arg(core::tempDir()));
    else
        ::setenv(core::kRunDirVariable, QFile::encodeName(runDir).constData(), 1);

    try {
        mendSettingsFile();
        detectos().writeIni();
        return QString();
    } catch (const ConfigError &e) {
        return QStringLiteral("Ayar dosyası yazılamadı:\n%1\n\n%2")
            .arg(Configuration::getDir(), e.message());
    } catch (const std::exception &e) {
        return QStringLiteral("Ayar dosyası yazılamadı:\n%1\n\n%2")
            .arg(Configuration::getDir(), QString::fromLocal8Bit(e.what()));
    }
}

} // namespace kelva::config
