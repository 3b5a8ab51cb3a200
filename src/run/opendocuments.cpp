/*
 * Passes the texts of followed editors to the checker and closes them there when an editor goes
 * away or changes its name. Edits reach it by one of two paths: an editor's own settled signal, or
 * a change mark plus a shared timer that waits for a pause. Both end in the same step, which looks
 * up the file name afresh and sends the whole text.
 */
#include "run/opendocuments.h"

#include "run/warmchecker.h"

#include <Qsci/qsciscintilla.h>

#include <QMetaMethod>

namespace kelva::run {

OpenDocuments::OpenDocuments(FileName fileName, QObject *parent)
    : QObject(parent),
      m_fileName(std::move(fileName))
{
    m_quiet.setSingleShot(true);
    connect(&m_quiet, &QTimer::timeout, this, &OpenDocuments::settle);
}

// Marking every editor makes the new checker receive all texts, also those unchanged since the
// last one. If a change is younger than kQuietMs, settle() puts the sending off until the pause is
// over.
void OpenDocuments::setChecker(WarmChecker *warm)
{
    m_warm = warm;
    for (auto it = m_editors.begin(); it != m_editors.end(); ++it)
        it->changed = true;
    settle();
}

void OpenDocuments::follow(QsciScintilla *editor)
{
    if (!editor || m_editors.contains(editor))
        return;
    m_editors.insert(editor, Followed{QString(), true});
    // The program's editor tells itself when its text has been left alone after a
    // change: then a key costs nothing here at all.
    const QMetaObject *meta = editor->metaObject();
    // Looked up by name at run time, so a plain QsciScintilla without this signal works too and
    // falls back to textChanged.
    const int settled = meta->indexOfSignal("textSettled()");
    if (settled >= 0)
        connect(editor, meta->method(settled), this,
                metaObject()->method(metaObject()->indexOfSlot("editorSettled()")));
    else
        connect(editor, &QsciScintilla::textChanged, this, [this, editor] { changed(editor); });
    connect(editor, &QObject::destroyed, this, [this, editor] { forget(editor); });
    // Its text and name are set once the tab is in place.
    QTimer::singleShot(0, this, [this, editor] {
        // The editor may be destroyed before this call comes round; forget() has then removed its
        // key, and the pointer must not be used.
        if (m_editors.contains(editor))
            tell(editor);
    });
}

void OpenDocuments::changed(QsciScintilla *editor)
{
    // Called for every key: nothing but a mark and the clock.
    m_editors[editor].changed = true;
    // A running timer isn't restarted; settle() works out the rest. With changes at 0 and 150 ms
    // it fires at 200, finds 50 ms elapsed, waits 150 more and sends at 350.
    m_lastChange.start();
    if (!m_quiet.isActive())
        m_quiet.start(kQuietMs);
}

void OpenDocuments::editorSettled()
{
    // sender() is valid only while a signal is being delivered, so this slot must not be called
    // directly.
    auto *editor = static_cast<QsciScintilla *>(sender());
    if (m_editors.contains(editor))
        tell(editor);
}

void OpenDocuments::settle()
{
    if (m_lastChange.isValid() && m_lastChange.elapsed() < kQuietMs) {
        m_quiet.start(int(kQuietMs - m_lastChange.elapsed()));
        return;
    }
    for (auto it = m_editors.begin(); it != m_editors.end(); ++it)
        if (it->changed)
            tell(it.key());
}

QByteArray OpenDocuments::utf8Text(QsciScintilla *editor)
{
    if (!editor->isUtf8())
        return editor->text().toUtf8();
    // The length is in bytes, and the buffer is already UTF-8, so it is copied without a detour
    // through QString.
    const long length = editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    QByteArray text(int(length), Qt::Uninitialized);
    // Scintilla writes the terminating zero too, into the array's own.
    editor->SendScintilla(QsciScintillaBase::SCI_GETTEXT, static_cast<unsigned long>(length + 1),
                          static_cast<void *>(text.data()));
    return text;
}

void OpenDocuments::tell(QsciScintilla *editor)
{
    Followed &followed = m_editors[editor];
    if (!m_warm)
        return;
    followed.changed = false;
    const QString file = m_fileName(editor).value_or(QString());
    // The old name is closed before the new one is opened. An editor that no longer has a name is
    // closed and not reopened.
    if (file != followed.file && !followed.file.isEmpty())
        m_warm->closeDocument(followed.file);
    followed.file = file;
    if (!file.isEmpty())
        m_warm->openDocument(file, utf8Text(editor));
}

// Runs while the editor is being destroyed, so the pointer serves only as a key and the file name
// comes from the stored entry.
void OpenDocuments::forget(QsciScintilla *editor)
{
    const auto it = m_editors.find(editor);
    if (it == m_editors.end())
        return;
    if (m_warm && !it->file.isEmpty())
        m_warm->closeDocument(it->file);
    m_editors.erase(it);
}

} // namespace kelva::run
