#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrlQuery>

#include <optional>

namespace kelva::exam {

// The portal call of an exam that the form-and-JSON call of the portal client does not
// cover: an image, whose answer body is taken whole. It is made like every portal call: synchronous on the GUI thread
// with the session token as bearer, at most `timeoutMs` long (a local event loop keeps
// timers and painting alive meanwhile), only to an https address or to this machine.
// The token is never put into an error text.

// A form POST whose answer body is returned as it came, whatever the status; nothing
// with `error` set when no answer arrived.
std::optional<QByteArray> postFormRaw(const QString &address, const QString &token,
                                      const QUrlQuery &form, int timeoutMs, QString *error);

} // namespace kelva::exam
