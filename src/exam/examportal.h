#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrlQuery>

#include <optional>

namespace kelva::exam {

// The two portal calls of an exam that the form-and-JSON call of the portal client does
// not cover: an image, whose answer body is taken whole, and the submission, a
// multipart upload. Both are made like every portal call: synchronous on the GUI thread
// with the session token as bearer, at most `timeoutMs` long (a local event loop keeps
// timers and painting alive meanwhile), only to an https address or to this machine.
// The token is never put into an error text.

// One file part of a multipart upload.
struct UploadFile
{
    QString field;       // the part's name
    QString fileName;    // the name the portal sees
    QString contentType;
    QByteArray content;
};

// A form POST whose answer body is returned as it came, whatever the status; nothing
// with `error` set when no answer arrived.
std::optional<QByteArray> postFormRaw(const QString &address, const QString &token,
                                      const QUrlQuery &form, int timeoutMs, QString *error);

// A multipart POST: the form fields first, then the files. The answer's JSON object,
// or nothing with `error` set when no answer arrived or it was not a JSON object.
std::optional<QJsonObject> postMultipart(const QString &address, const QString &token,
                                         const QList<QPair<QString, QString>> &fields,
                                         const QList<UploadFile> &files, int timeoutMs,
                                         QString *error);

} // namespace kelva::exam
