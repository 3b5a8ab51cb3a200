#pragma once

#include <QString>
#include <QUrl>

namespace kelva::config {
class Settings;
}

namespace kelva::packages {

// The package index to ask, and the address configured for it when that was refused.
struct IndexBase
{
    QUrl url;        // no trailing "/"
    QString refused; // the refused address, or empty
};

// Where the package index is asked: the environment variable KELVA_PACKAGE_INDEX when
// set, else the setting [PackageIndex] index_url when present, else the public index
// https://pypi.org. Only https is accepted, and plain http for a loopback host (a local
// index stand-in); anything else falls back to the public index and is named in
// `refused`, for the caller to report.
IndexBase packageIndexBase(const config::Settings &settings);

// The report line for a refused index address.
QString refusedIndexLine(const QString &refused);

// Whether `url` may serve as the index base by the rule above.
bool isAcceptableIndexUrl(const QUrl &url);

// Whether `version` is a plain release number (1.2, 0.94.0, 2.0rc1, 1.0.post2, 3.1.dev4):
// the only form that may go into a pip requirement.
bool isPlainVersion(const QString &version);

} // namespace kelva::packages
