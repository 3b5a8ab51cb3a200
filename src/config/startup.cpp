#include "config/startup.h"

#include "config/configuration.h"
#include "config/detectos.h"
#include "core/tempdir.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>

namespace kelva::config {

namespace {

// True when every section and key of `base` is in `doc`.
bool holdsAll(const IniDocument &doc, const IniDocument &base)
{
    for (const QString &name : base.sectionNames()) {
        const IniSection *have = doc.section(name);
        if (!have)
            return false;
        for (const QString &key : base.section(name)->keys())
            if (!have->contains(key))
                return false;
    }
    return true;
}

// The shipped copy beside the program, trusted only when it is whole: it must hold every
// section and key the program itself was built with.
bool readShipped(IniDocument *doc)
{
    QFile file(Configuration::getHomeDir() + QStringLiteral("Config/kelva.dist.ini"));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    try {
        *doc = IniDocument::parseUtf8(file.read(MaxSettingsBytes + 1));
        return file.atEnd() && holdsAll(*doc, Configuration::setStandard());
    } catch (const ConfigError &) {
        return false;
    }
}

// At most the first MaxSettingsBytes of the file, and whether it is longer.
QByteArray readBounded(QFile *file, bool *tooLong)
{
    QByteArray bytes = file->read(MaxSettingsBytes + 1);
    *tooLong = bytes.size() > MaxSettingsBytes;
    if (*tooLong) {
        // Only whole lines: a value cut short would be taken for the learner's.
        bytes.truncate(static_cast<int>(MaxSettingsBytes));
        bytes.truncate(bytes.lastIndexOf('\n') + 1);
    }
    return bytes;
}

} // namespace

IniDocument pristineSettings()
{
    IniDocument shipped;
    return readShipped(&shipped) ? shipped : Configuration::setStandard();
}

IniDocument salvageSettings(const IniDocument &base, const IniDocument &learner, bool ownKeys)
{
    IniDocument out;
    for (const QString &name : base.sectionNames()) {
        out.addSection(name);
        IniSection *to = out.section(name);
        const IniSection *from = base.section(name);
        const IniSection *own = learner.section(name);
        for (const QString &key : from->keys()) {
            const bool keep = own && own->contains(key) && IniDocument::isValidValue(own->raw(key));
            to->setRaw(key, keep ? own->raw(key) : from->raw(key));
        }
        if (own && ownKeys)
            for (const QString &key : own->keys())
                if (!from->contains(key))
                    to->setRaw(key, own->raw(key));
    }
    return out;
}

IniDocument mergeSettings(const IniDocument &base, const IniDocument &learner)
{
    IniDocument out = salvageSettings(base, learner, true);
    for (const QString &name : learner.sectionNames()) {
        if (base.hasSection(name))
            continue;
        out.addSection(name);
        for (const QString &key : learner.section(name)->keys())
            out.section(name)->setRaw(key, learner.section(name)->raw(key));
    }
    return out;
}

SettingsMend mendSettingsFile()
{
    const QString path = Configuration::getDir();
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return {SettingsState::Sound,
                QString()}; // the first start writes the defaults with the findings
    if (info.isDir())
        throw ConfigError(ConfigError::Kind::Read,
                          QStringLiteral("%1 is a folder, not a settings file").arg(path));

    QFile file(path);
    QByteArray bytes;
    bool tooLong = false;
    const bool opened = file.open(QIODevice::ReadOnly);
    if (opened)
        bytes = readBounded(&file, &tooLong);
    file.close();

    const QByteArray bom("\xEF\xBB\xBF");
    const bool hadBom = bytes.startsWith(bom);
    if (hadBom)
        bytes.remove(0, bom.size());

    const IniDocument base = pristineSettings();
    QString fault;
    IniDocument learner;
    if (!opened) {
        fault = QStringLiteral("cannot be opened");
    } else if (tooLong) {
        // No settings file is that long: whatever else it holds is not the learner's, so
        // only the shipped keys are read from it.
        fault = QStringLiteral("larger than %1 bytes").arg(MaxSettingsBytes);
        learner = IniDocument::parseUtf8(bytes, IniDocument::Mode::Salvage, &base);
    } else {
        try {
            learner = IniDocument::parseUtf8(bytes);
            if (learner.isEmpty())
                fault = QStringLiteral("empty");
        } catch (const ConfigError &e) {
            fault = e.message();
            learner = IniDocument::parseUtf8(bytes, IniDocument::Mode::Salvage);
        }
    }

    if (fault.isEmpty()) {
        if (holdsAll(learner, base)) {
            if (hadBom) // written back as read, only without the mark
                Configuration::writeFile(learner);
            return {SettingsState::Sound, QString()};
        }
        Configuration::writeFile(mergeSettings(base, learner));
        return {SettingsState::Mended, QStringLiteral("settings file %1 lacked sections or keys; "
                                                      "completed from the shipped settings")
                                           .arg(path)};
    }

    // The damaged file stays beside the new one for whoever wants to look at it.
    const QString bad = path + QStringLiteral(".bad");
    QFile::remove(bad);
    if (!QFile::rename(path, bad))
        QFile::remove(path);
    // Only what the program knows is kept: sections it never reads are junk, and so are
    // keys of its own sections that a file of that size holds beside the shipped ones.
    Configuration::writeFile(salvageSettings(base, learner, !tooLong));
    return {SettingsState::Rebuilt,
            QStringLiteral("settings file %1 could not be read (%2); kept as %3, rebuilt from the "
                           "shipped settings with %4 readable sections")
                .arg(path, fault, bad)
                .arg(learner.sectionNames().size())};
}

StartupOutcome prepareAtStartup()
{
    StartupOutcome outcome;
    const QString runDir = core::userRunDir();
    if (runDir.isEmpty())
        outcome.failures
            << QStringLiteral("no private folder for run output under %1").arg(core::tempDir());
    else
        ::setenv(core::kRunDirVariable, QFile::encodeName(runDir).constData(), 1);

    const QString failedFile =
        QStringLiteral("settings file ") + Configuration::getDir() + QStringLiteral(": ");
    try {
        const SettingsMend mend = mendSettingsFile();
        outcome.repaired = mend.state != SettingsState::Sound;
        if (!mend.report.isEmpty())
            outcome.failures << mend.report;
        detectos().writeIni();
    } catch (const ConfigError &e) {
        outcome.failures << failedFile + e.message();
        const QString what = e.kind() == ConfigError::Kind::Read
                                 ? QStringLiteral("Ayar dosyası okunamadı")
                                 : QStringLiteral("Ayar dosyası yazılamadı");
        outcome.problem =
            QStringLiteral("%1:\n%2\n\nBu dosyayı ya da Config klasörünü düzeltin (yazma izni "
                           "verin, yerindeki klasörü kaldırın) ve Kelva'yı yeniden başlatın.")
                .arg(what, Configuration::getDir());
    } catch (const std::exception &e) {
        outcome.failures << failedFile + QString::fromLocal8Bit(e.what());
        outcome.problem =
            QStringLiteral("Ayar dosyası yazılamadı:\n%1\n\nConfig klasörüne yazma izni verin "
                           "ve Kelva'yı yeniden başlatın.")
                .arg(Configuration::getDir());
    }
    return outcome;
}

} // namespace kelva::config
