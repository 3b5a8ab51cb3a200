#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>

namespace kelva::files {

// A failed read or write of a file. The text names the error the way the system reports
// it, "[Errno 2] No such file or directory: 'odev.py'", and is what the status bar shows.
class FileError : public std::runtime_error
{
public:
    explicit FileError(const QString &text, int error = 0)
        : std::runtime_error(text.toStdString()),
          m_error(error)
    {}
    QString text() const { return QString::fromStdString(what()); }
    // The errno value behind the failure; 0 when none is known.
    int error() const { return m_error; }

private:
    int m_error = 0;
};

// Reads a learner's program: the bytes must be valid UTF-8 (a byte-order mark stays as
// U+FEFF), and CR LF and lone CR become LF. Throws FileError, never returns mangled text.
QString readProgramText(const QString &path);

// The first fault of a byte string that is not UTF-8, as Python names it ("'utf-8' codec
// can't decode byte 0xff in position 3: invalid start byte"); empty when it is valid.
QString utf8Fault(const QByteArray &bytes);

// Replaces the file at `path` with `bytes` through a temporary file and a rename, so a
// failed write leaves the former file whole; an existing file keeps its permissions.
// Never writes in place: a folder that takes no new file fails the write with a Turkish
// text naming the folder (folderNotWritableText), a full disk with diskFullText. Throws
// FileError.
void writeFileAtomically(const QString &path, const QByteArray &bytes);

// The learner's texts for the two failures above.
QString folderNotWritableText(const QString &path);
QString diskFullText(const QString &path);

// What an errno value met while saving means, in the learner's words (Turkish, without a
// path): "diskte yer kalmadı", "bu klasöre yazma izniniz yok"...
QString osErrorText(int error);

// "[Errno N] <description>: '<path>'" for an errno value.
QString errnoText(int error, const QString &path);

} // namespace kelva::files
