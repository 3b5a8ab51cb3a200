#pragma once

#include <QJsonObject>
#include <QString>
#include <QUrlQuery>

#include <optional>

namespace kelva::portal {

// One synchronous, form-encoded POST to the portal with the session token, as every
// portal call of the program is made: on the GUI thread, at most `timeoutMs` long (a
// local event loop keeps timers and painting alive meanwhile), only to an https address
// or to this machine. Gives the answer's JSON object, or nothing with `error` set when
// the call failed, timed out, was refused for its address or did not answer JSON.
std::optional<QJsonObject> postForm(const QString &address, const QString &token,
                                    const QUrlQuery &form, int timeoutMs, QString *error);

} // namespace kelva::portal
