#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrlQuery>

#include <functional>
#include <optional>

class QObject;
class QUrl;

namespace kelva::portal {

// One file part of a multipart upload.
struct FilePart
{
    QString name;     // the form field
    QString fileName; // the file name the portal is told
    QByteArray content;
    QString contentType;
};

// What a portal call brought back: the HTTP status and the answer's JSON object.
struct PortalAnswer
{
    int status = 0;
    QJsonObject json;
};

// The most a portal answer may hold (a program, an exam image, a file list): a longer
// answer is cut off and counts as failed, so that a portal that answers without end
// cannot fill the memory.
constexpr qint64 MaxAnswerBytes = 32 * 1024 * 1024;

// The learner's sentences for the ways a portal call can fail. Each says what happened
// and what to do; the technical detail goes only to the printed line.
namespace failure {
QString notSafe();             // the address is neither https nor this machine
QString refused();             // nothing listens at the address
QString noHost();              // the server's name is unknown
QString timedOut();            // no whole answer within the time-out
QString tooLarge();            // the answer passed MaxAnswerBytes
QString certificate();         // the https certificate could not be checked
QString network();             // any other transport failure
QString httpError(int status); // an error status without a readable answer
QString notJson();             // the answer is not a JSON object
QString incomplete();          // a JSON answer without a member the call needs ("ok", "result"...)
QString noReason();            // a refusal without a "description"
} // namespace failure

// Whether a token may be sent to `address`: only over https (with the certificate
// checked), or over plain http to this machine itself (the local stand-in portal).
bool safeAddress(const QUrl &address);

// What a call hands back when it ends: the answer, or none and the learner's sentence.
using JsonDone =
    std::function<void(const std::optional<QJsonObject> &answer, const QString &error)>;
using AnswerDone =
    std::function<void(const std::optional<PortalAnswer> &answer, const QString &error)>;
using RawDone =
    std::function<void(const std::optional<QByteArray> &body, int status, const QString &error)>;

// Every portal call of the program is one form-encoded (or multipart) POST with the
// session token, started on the GUI thread and answered there later: the call returns at
// once and `done` runs exactly once from the event loop, with the answer or with the
// learner's sentence for its failure (the technical detail is printed). A call lasts at
// most `timeoutMs`, goes only to a safe address and takes an answer of at most
// MaxAnswerBytes. An empty token sends no Authorization header. When `context` is
// destroyed first, the call is dropped and `done` never runs.

// The answer's JSON object; none when the call failed, timed out, was refused for its
// address or did not answer JSON.
void postForm(const QString &address, const QString &token, const QUrlQuery &form, int timeoutMs,
              QObject *context, JsonDone done);

// The same call, also giving the HTTP status.
void postFormWithStatus(const QString &address, const QString &token, const QUrlQuery &form,
                        int timeoutMs, QObject *context, AnswerDone done);

// The same call, with the answer's body as it came, whatever it holds, and its HTTP
// status. None when no answer arrived.
void postFormRaw(const QString &address, const QString &token, const QUrlQuery &form, int timeoutMs,
                 QObject *context, RawDone done);

// A multipart POST: the text fields first, in their order, then the file parts.
void postMultipart(const QString &address, const QString &token,
                   const QList<QPair<QString, QString>> &fields, const QList<FilePart> &files,
                   int timeoutMs, QObject *context, JsonDone done);

// The same upload, also giving the HTTP status.
void postMultipartWithStatus(const QString &address, const QString &token,
                             const QList<QPair<QString, QString>> &fields,
                             const QList<FilePart> &files, int timeoutMs, QObject *context,
                             AnswerDone done);

// How many calls are started and not yet over (an answer's callback counts until it
// returns).
int callsUnderWay();

// The portal's mac_address field: "0x" and the lower-case hex digits of the machine's
// whole 48-bit network node number, without leading zeros.
QString macAddress();

// The answer's `ok` taken as the portal means it: JSON true or a number equal to 1.
bool answerOk(const QJsonObject &answer);

// A name the portal sent, fit to be shown or used as a file name: control characters
// (line ends and tabs included) are taken out, so that one name stays one line, and so
// are format characters (direction overrides among them), so that it reads as it is.
QString withoutControls(const QString &name);

} // namespace kelva::portal
