#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrlQuery>

#include <optional>

class QUrl;

namespace kelva::portal {

// One file part of a multipart upload.
struct FilePart
{
    QString name;        // the form field
    QString fileName;    // the file name the portal is told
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
QString notSafe();     // the address is neither https nor this machine
QString refused();     // nothing listens at the address
QString noHost();      // the server's name is unknown
QString timedOut();    // no whole answer within the time-out
QString tooLarge();    // the answer passed MaxAnswerBytes
QString certificate(); // the https certificate could not be checked
QString network();     // any other transport failure
QString httpError(int status); // an error status without a readable answer
QString notJson();     // the answer is not a JSON object
QString incomplete();  // a JSON answer without a member the call needs ("ok", "result"...)
QString noReason();    // a refusal without a "description"
} // namespace failure

// Whether a token may be sent to `address`: only over https (with the certificate
// checked), or over plain http to this machine itself (the local stand-in portal).
bool safeAddress(const QUrl &address);

// One synchronous, form-encoded POST to the portal with the session token, as every
// portal call of the program is made: on the GUI thread, at most `timeoutMs` long (a
// local event loop keeps timers and painting alive meanwhile), only to a safe address,
// its answer at most MaxAnswerBytes long. An empty token sends no Authorization header.
// Gives the answer's JSON object, or nothing with `error` set to the learner's sentence
// when the call failed, timed out, was refused for its address or did not answer JSON
// (the technical detail is printed).
std::optional<QJsonObject> postForm(const QString &address, const QString &token,
                                    const QUrlQuery &form, int timeoutMs, QString *error);

// The same call, also giving the HTTP status.
std::optional<PortalAnswer> postFormWithStatus(const QString &address, const QString &token,
                                               const QUrlQuery &form, int timeoutMs,
                                               QString *error);

// The same call, with the answer's body as it came, whatever it holds; `status`, when
// given, receives the HTTP status. Nothing, with `error` set, when no answer arrived.
std::optional<QByteArray> postFormRaw(const QString &address, const QString &token,
                                      const QUrlQuery &form, int timeoutMs, QString *error,
                                      int *status = nullptr);

// A multipart POST: the text fields first, in their order, then the file parts.
std::optional<QJsonObject> postMultipart(const QString &address, const QString &token,
                                         const QList<QPair<QString, QString>> &fields,
                                         const QList<FilePart> &files, int timeoutMs,
                                         QString *error);

// The portal's mac_address field: "0x" and the lower-case hex digits of the machine's
// whole 48-bit network node number, without leading zeros.
QString macAddress();

// The answer's `ok` taken as the portal means it: JSON true or a number equal to 1.
bool answerOk(const QJsonObject &answer);

// A name the portal sent, fit to be shown or used as a file name: control characters
// (line ends and tabs included) are taken out, so that one name stays one line.
QString withoutControls(const QString &name);

} // namespace kelva::portal
