#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrlQuery>

#include <optional>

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

// One synchronous, form-encoded POST to the portal with the session token, as every
// portal call of the program is made: on the GUI thread, at most `timeoutMs` long (a
// local event loop keeps timers and painting alive meanwhile), only to an https address
// (with the certificate checked) or to this machine. An empty token sends no
// Authorization header. Gives the answer's JSON object, or nothing with `error` set when
// the call failed, timed out, was refused for its address or did not answer JSON.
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

} // namespace kelva::portal
