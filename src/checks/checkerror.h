#pragma once

#include "checks/outcome.h"
#include "checks/wordlist.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace kelva::checks {

class DatasetLines;

// The error-fix suggester: turns one faulty line of the learner's program into one
// Turkish answer text, appended to returnData(). The newest text tells the chat assistant
// what to do:
//   "#"                 nothing could be built; ask again for the line before
//   "# ..."             no fix found; offer to turn the line into a comment
//   "...."  (ends "..") an explanation, no fix
//   "girintihatasi..."  an indentation fix of the line
//   anything else       the corrected line
// Most lines go to the nearest-line search over Data/CodeDataset/CodeDataset.txt: the
// nearest correct lines are aligned token by token with the faulty one and the best one
// is filled with the learner's own names and strings.
//
// One object serves one explanation (and its one retry). GUI thread only: the search
// uses the embedded interpreter's tokeniser. Nothing is shown or logged here.
class checkError
{
public:
    // Fails with File when Data/CodeDataset or Data/Python_Words is missing under `root`.
    static Outcome<checkError> create(const QString &root = programRoot());

    // The program's folder (the one that holds Data), without a trailing "/".
    static QString programRoot();

    // text: the editor's lines; line: the 0-based index of the faulty line; rule and
    // message: those of the diagnostic (absent when it has none); errorLen: the number of
    // diagnostics not yet explained, this one included.
    // The value is returnData() with one more text at its end, or no value (no answer).
    // A failure is an error the caller must report (a missing dataset file, say).
    Outcome<std::optional<QStringList>> run(const QStringList &text, int line,
                                            const std::optional<QString> &rule,
                                            const std::optional<QString> &message, int errorLen);

    const QStringList &returnData() const { return m_returnData; }
    void setReturnData(QStringList data) { m_returnData = std::move(data); }

    const QString &parentDir() const { return m_parentDir; }
    const QStringList &keywordFile() const { return m_keywordFile; }

    // The line without its leading blanks (tabs and other white space stay).
    static QString space_checker(const QString &errorLine);

private:
    explicit checkError(QString parentDir, QStringList keywordFile);

    // A faulty line made ready for matching: transliterated outside string literals when
    // it holds Turkish letters, with the way back to the learner's own spelling.
    struct PreparedLine
    {
        QString original;                  // carriage returns and leading-tab tabs removed
        QString matching;                  // what is compared with the datasets
        QHash<QString, QString> spellings; // transliterated name -> the learner's name
    };
    PreparedLine prepare(QString line) const;

    using Answer = Outcome<std::optional<QStringList>>;
    Answer parse(const std::optional<QString> &rule, const std::optional<QString> &message,
                 int errorLen);
    Answer generalPath(const PreparedLine &line);
    Answer afterFailure(const Failure &failure);

    Outcome<QString> importSuggestion(const PreparedLine &line) const;
    Outcome<QString> kNN(const QString &errorLine, const QHash<QString, QString> &spellings);

    QStringList answer(const QString &text);

    QString m_parentDir;
    QStringList m_keywordFile;
    QStringList m_text;
    int m_line = 0;
    QStringList m_returnData;
};

// Transliteration to ASCII outside string literals: names and operators are
// transliterated, every quoted text keeps its own characters, nothing is deleted.
// `spellings` receives each changed name with its original spelling.
Outcome<QString> change_turkish_char(const QString &errorLine,
                                     QHash<QString, QString> *spellings = nullptr);

} // namespace kelva::checks
