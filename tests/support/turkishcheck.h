#pragma once

// Whether a text shown to a learner is Turkish: no common English word in it (markup left
// out), and at least one Turkish word. Names the checks need to let through (program,
// package and product names) are given as `allowed`.

#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTextDocumentFragment>

namespace kelva::test {

inline const QSet<QString> &englishWords()
{
    static const QSet<QString> words{
        "the",          "a",          "an",          "is",         "are",       "was",
        "were",         "be",         "been",        "not",        "no",        "could",
        "can",          "cannot",     "did",         "does",       "has",       "have",
        "had",          "of",         "to",          "for",        "from",      "with",
        "by",           "this",       "that",        "its",        "and",       "or",
        "but",          "as",         "into",        "than",       "error",     "errors",
        "failed",       "failure",    "fail",        "found",      "refused",   "connection",
        "connect",      "timeout",    "timed",       "answer",     "answered",  "version",
        "versions",     "package",    "packages",    "permission", "denied",    "network",
        "host",         "unknown",    "invalid",     "unable",     "missing",   "file",
        "directory",    "such",       "requirement", "satisfies",  "matching",  "distribution",
        "externally",   "managed",    "environment", "process",    "crashed",   "started",
        "start",        "exit",       "code",        "reply",      "request",   "server",
        "note",         "subprocess", "originates",  "install",    "installed", "uninstall",
        "successfully", "warning",    "retrying",    "time",       "out",       "remote",
        "closed",       "operation",  "canceled",    "cancelled",  "read",      "write",
        "access",       "exists",     "exist",       "none",       "null",      "true",
        "false",        "ok"};
    return words;
}

// The words of `text` that make it not Turkish, empty when it is Turkish.
inline QStringList notTurkish(const QString &shown, const QStringList &allowed = {})
{
    const QString text = QTextDocumentFragment::fromHtml(shown).toPlainText();
    static const QRegularExpression wordPattern(QStringLiteral("[A-Za-zÇĞİÖŞÜçğıöşüÂâÎîÛû]+"));
    static const QRegularExpression turkishLetter(QStringLiteral("[ÇĞİÖŞÜçğıöşü]"));
    QStringList faults;
    bool turkish = false;
    auto it = wordPattern.globalMatch(text);
    while (it.hasNext()) {
        const QString word = it.next().captured();
        if (allowed.contains(word, Qt::CaseInsensitive))
            continue;
        if (englishWords().contains(word.toLower()))
            faults << word;
        if (word.contains(turkishLetter))
            turkish = true;
    }
    if (!turkish)
        faults << QStringLiteral("(no Turkish word)");
    return faults;
}

} // namespace kelva::test
