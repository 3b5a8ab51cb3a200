#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace kelva::packages {

// Pure helpers of the package manager: reading pip's and the index's answers and writing
// what the info page shows. No widgets, no processes; usable on any thread.

// One package as `pip list --format json` names it.
struct InstalledPackage
{
    QString name;
    QString version;
};

// The array of `pip list --format json`; nothing when the text is not a JSON array of
// objects that each carry a text `name` and `version`.
std::optional<QList<InstalledPackage>> parsePipList(const QByteArray &json);

// What the info page uses of the index's JSON document of one package.
struct PackageDocument
{
    QStringList releases; // the keys of `releases`, in the document's order
    QVariant author, name, version, summary, homePage; // text, or null
    QVariant requiresDist;                             // a list of texts, or null
};

// Nothing when the body is not JSON or has no `releases` object; `error` then says why.
std::optional<PackageDocument> parsePackageDocument(const QByteArray &body, QString *error);

// Natural order of version texts: digit runs compare by value, other runs by character
// code, a leading digit run sorts before any other character, a prefix sorts first.
bool naturalLess(const QString &a, const QString &b);
// The release keys newest first: natural order, equal texts in document order, reversed.
QStringList newestFirst(const QStringList &releases);

// A list of texts in Python's own notation, as pip's users know it: ['a', "b'c"].
QString pythonListRepr(const QStringList &entries);

// The name percent-encoded for one path segment of the index address: every byte but
// ASCII letters, digits and "-._~" becomes %XX.
QString encodedName(const QString &name);

// Whether `name` is a package name pip may be given: letters, digits, ".", "_" and "-",
// beginning and ending with a letter or digit.
bool isProjectName(const QString &name);

// One line of pip's output told in Turkish for the info pane ("Successfully installed
// demo-1.0" as "Kuruldu: demo-1.0"), or an empty text for a line the learner need not
// read: pip's notes, hints, warnings and progress details stay out of the pane.
QString pipLineInTurkish(const QString &line);

} // namespace kelva::packages
