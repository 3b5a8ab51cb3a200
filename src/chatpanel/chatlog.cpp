/*
 * Appends each exchange to the chat log as 7-bit text. A message is first reduced to ASCII
 * character by character, through transliteration, then the Unicode name, then a fixed mark. The
 * record is then stamped and written to a file that stays open between calls. The clock, the open
 * file and the transliteration cache are function-level statics without a lock, so calls must come
 * from one thread.
 */
#include "chatpanel/chatlog.h"

#include "checks/hostedpython.h"
#include "config/configuration.h"
#include "core/report.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <unicode/uchar.h>

#include <memory>

namespace kelva::chatpanel {

namespace {

std::function<QDateTime()> &clock()
{
    static std::function<QDateTime()> fn;
    return fn;
}

QDateTime now()
{
    return clock() ? clock()() : QDateTime::currentDateTime();
}

// The open log and the path it was opened for; a new program folder (tests) opens anew.
struct LogFile
{
    QString path;
    std::unique_ptr<QFile> file;
    bool reported = false;
};

LogFile &logFile()
{
    static LogFile log;
    return log;
}

// Returns the open file, or null when there is none. While the path stays the same, an earlier
// failure counts as settled: null comes back without another attempt or report. A changed path
// starts over.
QFile *openLog()
{
    LogFile &log = logFile();
    const QString path = chatLogPath();
    if (log.path == path && (log.file || log.reported))
        return log.file.get();
    // Replacing the record also destroys the former QFile, which closes the old log.
    log = LogFile{path, nullptr, false};
    QDir().mkpath(QFileInfo(path).absolutePath());
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append)) {
        core::reportFailure(lcChat,
                            QStringLiteral("chat log: %1: %2").arg(path, file->errorString()));
        log.reported = true;
        return nullptr;
    }
    log.file = std::move(file);
    return log.file.get();
}

void writeRecord(QFile *file, const QString &message)
{
    // Latin-1 loses nothing here, because the texts have already been through deEmojify.
    const QByteArray line = "DEBUG:root:" + message.toLatin1() + '\n';
    // Flushing after each record hands it to the system at once, so a later crash does not take
    // buffered lines with it. Unlike a failed open, a failed write is reported each time.
    if (file->write(line) != line.size() || !file->flush())
        core::reportFailure(lcChat, QStringLiteral("chat log: ") + file->errorString());
}

// The Unicode 13.0 name of a character, or nothing for one that has none there.
QString unicodeName(char32_t ch)
{
    UVersionInfo age;
    u_charAge(UChar32(ch), age);
    // A newer ICU also knows names added after 13.0; this test hides them, so the log text does
    // not depend on the installed ICU version.
    if (age[0] > 13)
        return {};
    char buffer[128];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t len =
        u_charName(UChar32(ch), U_UNICODE_CHAR_NAME, buffer, sizeof buffer, &status);
    // A name too long for the buffer counts as a failure too, and the character is then treated as
    // nameless.
    if (U_FAILURE(status) || len <= 0)
        return {};
    return QString::fromLatin1(buffer, len);
}

QString transliterated(char32_t ch)
{
    // Failed and empty results are cached as well, so each character is looked up once per run.
    static QHash<char32_t, QString> cache;
    const auto it = cache.constFind(ch);
    if (it != cache.constEnd())
        return *it;
    const QString text = QString::fromUcs4(&ch, 1);
    const auto result = checks::hosted::unidecode(text);
    QString ascii = result ? *result : QString();
    // Whatever the table gives, the log stays 7-bit.
    for (const QChar c : ascii) {
        if (c.unicode() >= 128) {
            ascii.clear();
            break;
        }
    }
    cache.insert(ch, ascii);
    return ascii;
}

} // namespace

QString chatLogPath()
{
    return config::Configuration::getHomeDir() + QStringLiteral("Log/chat.log");
}

void setChatLogClock(std::function<QDateTime()> fn)
{
    clock() = std::move(fn);
}

QString chatLogStamp(const QDateTime &time)
{
    return time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss:zzz"));
}

QString deEmojify(const QString &inputString)
{
    QString out;
    out.reserve(inputString.size());
    for (const char32_t ch : inputString.toUcs4()) {
        if (ch < 128) {
            out += QChar(ushort(ch));
            continue;
        }
        const QString ascii = transliterated(ch);
        if (!ascii.isEmpty()) {
            out += ascii;
            continue;
        }
        const QString name = unicodeName(ch);
        out += name.isEmpty() ? QStringLiteral("[x]") : QLatin1Char('[') + name + QLatin1Char(']');
    }
    return out;
}

void log_mesaj_ekle(const QString &mesaj, const QString &el_cevap)
{
    // Both texts are reduced before the file is opened, and one stamp serves both lines of the
    // exchange.
    const QString user = deEmojify(mesaj);
    const QString robot = deEmojify(el_cevap);
    const QString stamp = chatLogStamp(now());
    QFile *file = openLog();
    if (!file)
        return;
    if (!user.isEmpty())
        writeRecord(file, QLatin1Char(' ') + stamp + QStringLiteral(" -> Kullanici: ") + user
                              + QLatin1Char('.'));
    writeRecord(file, QLatin1Char(' ') + stamp + QStringLiteral(" -> Ro-Bot   : ") + robot);
}

} // namespace kelva::chatpanel
