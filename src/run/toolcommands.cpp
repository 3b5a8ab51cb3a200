// The tool commands of the Run road: terminal, interpreter, flowchart and debugger.

#include "run/runcommands.h"

#include "config/configerror.h"
#include "config/settings.h"
#include "core/pyhost.h"
#include "core/report.h"
#include "core/strformat.h"
#include "run/pdbcommands.h"
#include "run/runhost.h"
#include "run/runthread.h"
#include "run/sourcefile.h"

#include <QDir>

#include <memory>

namespace kelva::run {

namespace {

// A failure the learner is told of in the status bar.
struct StatusFailure
{
    QString text;
};

// A failure of the debugger launch that is not a fault of the learner's code.
struct LaunchFailure
{
    QString cause;
};

// Plain text with line breaks, unlike kGuiNotice, which carries HTML tags.
const char *const kNoMark =
    "Hata ayıklayıcıyı çalıştırmak için lütfen bir satırı işaretleyiniz!\n\nKodlarınız "
    "işaretlediğiniz satıra kadar çalışacak ve  işaretli satırda bekleyecektir.\n\nBir satırı "
    "işaretlemek için satır numarasının bitimindeki boş alana tıklayınız. Kırmızı Ok sembolü "
    "göründüğünde işaretlenmiş olacaktır.";
const char *const kGuiNotice =
    "Bu kodlar <b>PyQt, Tkinter, AppJar</b> gibi görsel bileşenler içerdiği için hata "
    "ayıklayıcının bir sonraki satıra devam edebilmesi için kod çalıştırma sırasında oluşan "
    "pencerenin kapatılması gerekmektedir. Pencere kapatılmaz ise kod bir sonraki satıra "
    "ilerlemez !";
const char *const kCodeHasErrors =
    "Debug etmek istediğiniz kodlarda hata bulunmaktadır, lütfen hataları düzelterek tekrar "
    "deneyiniz!";

// A path that no command line can name (its bytes were not UTF-8) stops the command.
void refuseUndecodable(const QString &path)
{
    if (hasUndecodableName(path))
        throw StatusFailure{undecodableNameMessage()};
}

const char *const kNoChart =
    "Akış Şeması Oluşturulamadı. Lütfen yazdığınız kodda hata olmamasına dikkat ediniz.";

// The desktop's [Interpreter] template filled with the selected interpreter.
QString interpreterLine(const config::Settings &settings)
{
    // Two separate try blocks let a template that is not defined and one that cannot be filled
    // give the learner different messages.
    QString templ;
    try {
        templ = settings.commandTemplate(config::Command::Interpreter);
    } catch (const config::ConfigError &) {
        throw StatusFailure{QStringLiteral("Bu masaüstü için yorumlayıcı komutu tanımlı değil")};
    }
    try {
        return core::shellFill(templ, {settings.text(config::keys::selectedPythonExe)});
    } catch (const core::FormatError &e) {
        // The technical detail goes to the log alone; the learner reads a plain sentence that
        // points to the settings.
        core::reportFailure(lcRun, "interpreter command", e.message());
        throw StatusFailure{QStringLiteral("Yorumlayıcı komutu kurulamadı. Ayarlar penceresinden "
                                           "seçili Python yorumlayıcısını kontrol edin.")};
    }
}

// Turns a false result of the launch into a StatusFailure, so callers need no check of their own.
// `failure` is read as UTF-8 because the messages hold Turkish letters.
void start(const QString &line, const char *failure)
{
    if (!RunThread(line).start())
        throw StatusFailure{QString::fromUtf8(failure)};
}

// Callers always get a text: a file that cannot be read leaves by StatusFailure, so an empty
// result means an empty file.
QString sourceOf(const QString &file)
{
    const std::optional<QString> source = readSourceFile(file);
    if (!source)
        throw StatusFailure{QStringLiteral("Dosya UTF-8 metin olarak okunamadı: %1").arg(file)};
    return *source;
}

} // namespace

// Runs a command's body and ends its failures here: a StatusFailure goes to the status bar, a
// standard exception only to the log under `what`. StatusFailure needs its own handler because it
// does not derive from std::exception. Neither does LaunchFailure, which would pass through both
// handlers, so debugger() catches it itself.
template <class Body>
void RunCommands::tool(const char *what, Body &&body)
{
    try {
        body();
    } catch (const StatusFailure &failure) {
        m_host.showStatus(failure.text, true);
    } catch (const std::exception &e) {
        core::reportFailure(lcRun, what, QString::fromUtf8(e.what()));
    }
}

// Saves first and asks for the name afterwards, so the name is the one that holds after saving. No
// editor, no name and an empty name all give nullopt, on which the callers return without a
// message.
std::optional<QString> RunCommands::savedFile()
{
    m_host.save();
    QsciScintilla *editor = m_host.currentEditor();
    const std::optional<QString> file = editor ? m_host.editorFileName(editor) : std::nullopt;
    return file && !file->isEmpty() ? file : std::nullopt;
}

void RunCommands::terminal()
{
    tool("error terminal", [this] {
        // The terminal opens in the current file's folder.
        if (QsciScintilla *editor = m_host.currentEditor())
            refuseUndecodable(m_host.editorFileName(editor).value_or(QString()));
        // Checked even when no editor is open, since the first check then does not run.
        refuseUndecodable(QDir::currentPath());
        QString line;
        try {
            line = m_host.settings().commandTemplate(config::Command::Terminal);
        } catch (const config::ConfigError &) {
            throw StatusFailure{QStringLiteral("Bu masaüstü için uçbirim komutu tanımlı değil")};
        }
        start(line, "Uçbirim başlatılamadı");
    });
}

void RunCommands::interpreter()
{
    // The line is built inside the body so that a StatusFailure from interpreterLine() also
    // reaches the status bar.
    tool("error interpreter",
         [this] { start(interpreterLine(m_host.settings()), "Yorumlayıcı başlatılamadı"); });
}

void RunCommands::flowchart()
{
    tool("error flowchart", [this] {
        const std::optional<QString> file = savedFile();
        if (!file)
            return;
        // An unreadable file has already left through sourceOf() with a status message; this box
        // is for a source that was read but gave no chart.
        if (!m_host.openFlowchart(sourceOf(*file)))
            m_host.showMessageBox(QString::fromUtf8(kNoChart), QStringLiteral("critical"));
    });
}

void RunCommands::debugger()
{
    tool("error debugger", [this] {
        const std::optional<QString> file = savedFile();
        if (!file)
            return;
        // Comes before the file is read and compiled, because the path has to go into the
        // debugger's command line.
        refuseUndecodable(*file);
        const QString source = sourceOf(*file);
        try {
            debugFrom(*file, source);
        } catch (const LaunchFailure &failure) {
            // The cause is escaped because message boxes are also given HTML, as with kGuiNotice;
            // a cause holding "<" could otherwise be taken for a tag.
            m_host.showMessageBox(QStringLiteral("Hata ayıklayıcı başlatılamadı: %1")
                                      .arg(failure.cause.toHtmlEscaped()),
                                  QStringLiteral("critical"));
        }
    });
}

// Goes from compiling to the marked line, then the window notice, then the launch. The first two
// end the attempt with a message box when they are not met, while the notice only informs and the
// launch goes on.
void RunCommands::debugFrom(const QString &file, const QString &source)
{
    bool compiles = false;
    try {
        // A false `ok` means the learner's code does not compile; an exception means the check
        // itself failed, so it becomes a LaunchFailure rather than a message about the code.
        compiles = core::PyHost::compile(source.toStdString()).ok;
    } catch (const std::exception &e) {
        throw LaunchFailure{QString::fromUtf8(e.what())};
    }
    if (!compiles) {
        // The Run command then reports the syntax error through its own road.
        m_host.showMessageBox(QString::fromUtf8(kCodeHasErrors), QStringLiteral("critical"));
        run();
        return;
    }
    // debugger() comes here only after savedFile() has found an editor.
    const std::optional<int> marked = m_host.breakpointLine(m_host.currentEditor());
    if (!marked) {
        m_host.showMessageBox(QString::fromUtf8(kNoMark), QStringLiteral("critical"));
        return;
    }
    // A plain text search in lower case: "from PyQt5 import QtWidgets" matches "pyqt", and so does
    // the word in a comment.
    const QString lower = source.toLower();
    for (const char *library : {"appjar", "pyqt", "tkinter"}) {
        if (lower.contains(QLatin1String(library))) {
            m_host.showMessageBox(QString::fromUtf8(kGuiNotice), QStringLiteral("information"));
            // One notice is enough, even for a program that names two of the libraries.
            break;
        }
    }
    // interpreterLine() and start() throw StatusFailure, which tool() would put in the status bar.
    // Rethrown as LaunchFailure it reaches debugger()'s message box instead: a failed start reads
    // "Hata ayıklayıcı başlatılamadı: kabuk başlatılamadı".
    try {
        start(debuggerCommandLine(interpreterLine(m_host.settings()), pdbCommands(*marked), file),
              "kabuk başlatılamadı");
    } catch (const StatusFailure &failure) {
        throw LaunchFailure{failure.text};
    }
}

} // namespace kelva::run
