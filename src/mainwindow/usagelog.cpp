/*
 * Turns learner actions into JSON records and appends them to array files that stay valid JSON
 * after each append. Key presses are captured at once by logKey but wait in a queue until the
 * window has drawn; logfunc empties that queue first and then writes its own record directly. Both
 * paths meet in write, which checks the settings, builds and serialises the record once, and hands
 * the text to appendRecord for the usage log, the exam log or both.
 */
#include "mainwindow/usagelog.h"

#include "config/configuration.h"
#include "config/settings.h"
#include "core/afterframe.h"
#include "core/jsonwriter.h"
#include "core/machineid.h"
#include "core/report.h"
#include "editor/codeeditor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <exception>

namespace kelva::mainwindow {

qint64 generate_system_id()
{
    return core::machineId();
}

// initialize_log already reads m_settings, so m_settings has to stay declared before m_path in the
// class.
UsageLog::UsageLog(const config::Settings &settings, Sources sources)
    : m_settings(settings),
      m_sources(std::move(sources)),
      m_path(initialize_log())
{}

QString UsageLog::initialize_log() const
{
    const QString time = detail::fileTime(QDateTime::currentDateTime());
    // A relative log folder is placed under the home folder; QDir::filePath returns an absolute
    // one unchanged.
    const QString folder = QDir(config::Configuration::getHomeDir())
                               .filePath(m_settings.text(config::keys::logFolder));
    QDir().mkpath(folder);
    return QDir(folder).filePath(QString::number(generate_system_id()) + "-" + time + ".json");
}

namespace detail {

QString recordTime(const QDateTime &time)
{
    return time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

QString fileTime(const QDateTime &time)
{
    // Underscores stand where recordTime has colons, which Windows does not allow in file names:
    // 14:07:09.045 becomes 14_07_09.045.
    return time.toString(QStringLiteral("yyyy_MM_dd-HH_mm_ss.zzz"));
}

nlohmann::ordered_json buildRecord(qint64 machineId, const QString &time, const QString &action,
                                   int totalchars, int totallines)
{
    // ordered_json keeps the keys in the order they are inserted; a plain json object would sort
    // them by name.
    nlohmann::ordered_json record = nlohmann::ordered_json::object();
    record["MachineId"] = std::to_string(machineId);
    record["time"] = time.toStdString();
    record["action"] = action.toStdString();
    record["totalchars"] = totalchars;
    record["totallines"] = totallines;
    return record;
}

// Two values steer the append: `keep`, how many leading bytes of the file stay, and `prefix`, what
// goes before the record. For the 9 bytes [{"a":1}] keep is 8 and prefix a comma and line feed, so
// the new text starts on the old closing bracket and brings its own.
bool appendRecord(const QString &path, const std::string &record, QString *error)
{
    // Unbuffered, so that a short write shows at once and can be taken back whole.
    QFile file(path);
    QByteArray prefix = "[";
    qint64 keep = 0;
    const auto fail = [&](const QString &why) {
        *error = path + ": " + why;
        return false;
    };
    if (file.exists()) {
        if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
            return fail(file.errorString());
        const qint64 size = file.size();
        const QByteArray head = file.read(2);
        // The qMax keeps the position at 0 for an empty file, where size - 1 would be negative.
        file.seek(qMax<qint64>(0, size - 1));
        const QByteArray last = file.read(1);
        if (size == 0 || head == "[" || (size == 2 && head == "[\n")) {
            // A fresh array, as the exam window creates it: "[" and nothing after it yet.
        } else if (head == "[]") {
            // An array without records keeps its opening bracket and needs no comma before the
            // first one.
            keep = 1;
            prefix.clear();
        } else if (last == "]") {
            keep = size - 1;
            prefix = ",\n";
        } else {
            // Not the end of one of our arrays: cutting a byte would eat real data.
            file.close();
            // QFile::rename does not replace an existing file, so a copy set aside earlier is
            // removed first and only the latest one remains.
            const QString aside = path + QStringLiteral(".damaged");
            QFile::remove(aside);
            if (!QFile::rename(path, aside))
                return fail(QStringLiteral("cannot move the damaged log aside"));
        }
    }
    // A missing log and one just moved aside both arrive here closed, with keep still 0 and prefix
    // still "[", so both start a new array.
    const bool created = !file.isOpen();
    if (created && !file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return fail(file.errorString());
    const qint64 oldSize = file.size();
    if (!file.seek(keep))
        return fail(file.errorString());
    // What the record writes over: the closing bracket, or the whole of a fresh array.
    const QByteArray tail = created ? QByteArray() : file.read(oldSize - keep);
    // If the tail could not be read whole it could not be restored later, so this stops before
    // anything is overwritten. The second seek is needed because reading moved the position.
    if (tail.size() != oldSize - keep || !file.seek(keep))
        return fail(file.errorString());

    const QByteArray bytes = prefix + QByteArray::fromStdString(record) + ']';
    const qint64 written = file.write(bytes);
    if (written == bytes.size())
        return true;

    // A full disk: the record goes whole or not at all. Putting the tail back needs no
    // new room, as it lies within the old size.
    const QString why = file.error() != QFileDevice::NoError
                            ? file.errorString()
                            : QStringLiteral("only %1 of %2 bytes written")
                                  .arg(qMax<qint64>(0, written))
                                  .arg(bytes.size());
    // A file started by this call is simply removed. In an older one the tail goes back and the
    // rest is cut off: with 9 old bytes, keep 8 and 20 bytes written, the file has grown to 28;
    // "]" returns to offset 8 and resize brings it back to 9.
    if (created) {
        file.close();
        QFile::remove(path);
    } else if (!file.seek(keep) || file.write(tail) != tail.size() || !file.resize(oldSize)) {
        return fail(why + QStringLiteral("; the log could not be put back as it was"));
    }
    return fail(why);
}

} // namespace detail

// The waiting records still go through write, so the settings and the exam log source must be
// usable until this has run.
UsageLog::~UsageLog()
{
    writeWaiting();
}

std::optional<UsageLog::Moment> UsageLog::momentNow() const
{
    editor::CodeEditor *editor = m_sources.currentEditor ? m_sources.currentEditor() : nullptr;
    if (!editor)
        return std::nullopt;
    return Moment{QDateTime::currentMSecsSinceEpoch(), editor->codePointCount(), editor->lines()};
}

void UsageLog::logKey(const QString &action)
{
    try {
        // Taken now rather than when the queue is written, since further typing would change the
        // counts and the time.
        const std::optional<Moment> moment = momentNow();
        if (!moment)
            return;
        m_waiting.push_back({action, *moment});
        if (!m_writer)
            m_writer = std::make_unique<core::AfterFrame>([this] { writeWaiting(); });
        m_writer->request();
    } catch (const std::exception &e) {
        core::reportFailure(lcWindow, "error usage log", QString::fromUtf8(e.what()));
    }
}

void UsageLog::writeWaiting()
{
    while (!m_waiting.empty()) {
        // The record leaves the queue before it is written, so one that fails is dropped and not
        // tried again.
        const Waiting next = std::move(m_waiting.front());
        m_waiting.pop_front();
        write(next.action, next.moment, QString(), std::nullopt, true);
    }
}

void UsageLog::logfunc(const QString &input_message, const std::optional<QString> &filestr,
                       const std::optional<nlohmann::ordered_json> &error_grid_info, bool examCopy)
{
    // Waiting key records happened earlier, so they go to the file before this one.
    writeWaiting();
    try {
        if (const std::optional<Moment> moment = momentNow())
            write(input_message, *moment, filestr, error_grid_info, examCopy);
    } catch (const std::exception &e) {
        core::reportFailure(lcWindow, "error usage log", QString::fromUtf8(e.what()));
    }
}

void UsageLog::write(const QString &input_message, const Moment &moment,
                     const std::optional<QString> &filestr,
                     const std::optional<nlohmann::ordered_json> &error_grid_info, bool examCopy)
{
    // Catches everything, since this also runs from the destructor, where an escaping exception
    // would end the program.
    try {
        const bool usageOn = m_settings.flag(config::keys::logging);
        const bool examLogOn = m_settings.flag(config::keys::examLogging);
        if (!usageOn && !examLogOn)
            return;
        // The time comes from the captured moment, so a delayed key record shows when the key was
        // pressed. With only exam logging on, the record keeps just these five keys.
        nlohmann::ordered_json record = detail::buildRecord(
            generate_system_id(), detail::recordTime(QDateTime::fromMSecsSinceEpoch(moment.msecs)),
            input_message, moment.totalchars, moment.totallines);

        // With usage logging on, the record gets its file and error list; the exam log
        // then carries the same record, so the teacher sees the errors met in the exam.
        // Both copies are serialised before either file is touched.
        if (usageOn) {
            if (!filestr || !filestr->isEmpty())
                record["file"] = filestr ? nlohmann::ordered_json(filestr->toStdString())
                                         : nlohmann::ordered_json(nullptr);
            if (error_grid_info)
                record["hata listesi"] = *error_grid_info;
        }
        const std::string serialised = core::dumpJsonIndented(record);
        // The source is asked only when the record may go to an exam log and that logging is on;
        // std::nullopt means there is no second append.
        const std::optional<QString> examLog =
            examCopy && examLogOn && m_sources.examLog ? m_sources.examLog() : std::nullopt;
        const bool examOn = examLog.has_value();
        const QString examPath = examLog.value_or(QString());

        // The two appends are independent: a failure in the usage log is reported and the exam log
        // still gets its record.
        QString error;
        if (usageOn && !detail::appendRecord(m_path, serialised, &error))
            core::reportFailure(lcWindow, "error usage log", error);
        if (examOn && !detail::appendRecord(examPath, serialised, &error))
            core::reportFailure(lcWindow, "error exam log", error);
    } catch (const std::exception &e) {
        core::reportFailure(lcWindow, "error usage log", QString::fromUtf8(e.what()));
    } catch (...) {
        core::reportFailure(lcWindow, "error usage log", QStringLiteral("unknown error"));
    }
}

} // namespace kelva::mainwindow
