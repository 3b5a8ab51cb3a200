#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

class QsciScintilla;

namespace kelva::run {

class WarmChecker;

// Keeps the warm checker told of what the learner's tabs hold, so that a Run's check
// finds its file already checked: an editor's text when it is first followed, and again
// once the learner has stopped changing it: when an editor that tells so says its text
// has settled, else after kQuietMs without a change (a change then only marks the editor
// and reads the clock). The text is taken once per pause, as the editor holds it, and the
// checker encodes it off the GUI thread. An editor that is destroyed, or that
// has been saved under another name, is closed in the checker. GUI thread only.
class OpenDocuments : public QObject
{
    Q_OBJECT
public:
    using FileName = std::function<std::optional<QString>(QsciScintilla *)>;
    explicit OpenDocuments(FileName fileName, QObject *parent = nullptr);

    // The checker to tell; the editors followed so far are told to it now.
    void setChecker(WarmChecker *warm);
    void follow(QsciScintilla *editor);
    static constexpr int kQuietMs = 200;

    // The editor's text in UTF-8, as the saved file holds it.
    static QByteArray utf8Text(QsciScintilla *editor);

private slots:
    void editorSettled();

private:
    void changed(QsciScintilla *editor);
    void settle();
    void tell(QsciScintilla *editor);
    void forget(QsciScintilla *editor);

    FileName m_fileName;
    QPointer<WarmChecker> m_warm;
    struct Followed
    {
        QString file; // the name it was told under; empty before
        bool changed = false;
    };
    QHash<QsciScintilla *, Followed> m_editors;
    QElapsedTimer m_lastChange;
    QTimer m_quiet;
};

} // namespace kelva::run
