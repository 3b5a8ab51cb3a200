/*
 * Reads program text as strict UTF-8 and writes files so that a failed write keeps the old
 * content. readProgramText loads the raw bytes, lets utf8Fault find the first invalid sequence and
 * decodes only when there is none. writeFileAtomically fills a temporary file and puts it in place
 * at the end. Both report failure as FileError, with a text built from errno where the system gave
 * a code.
 */
#include "files/fileio.h"

#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace kelva::files {

namespace {

// The range of bytes allowed right after a lead byte; later continuation bytes are
// always 0x80..0xBF. This keeps out overlong forms, surrogates and values past U+10FFFF.
struct Lead
{
    // Zero marks a byte that cannot start a sequence.
    int length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
};

// The narrowed ranges belong to the second byte: E0 9F BF would spell U+07FF, which fits in two
// bytes, and ED A0 80 would be the surrogate U+D800. C0, C1 and everything from F5 up match no
// case and get length 0.
Lead leadOf(unsigned char b)
{
    if (b >= 0xC2 && b <= 0xDF)
        return {2};
    if (b == 0xE0)
        return {3, 0xA0, 0xBF};
    if (b == 0xED)
        return {3, 0x80, 0x9F};
    if (b >= 0xE1 && b <= 0xEF)
        return {3};
    if (b == 0xF0)
        return {4, 0x90, 0xBF};
    if (b >= 0xF1 && b <= 0xF3)
        return {4};
    if (b == 0xF4)
        return {4, 0x80, 0x8F};
    return {};
}

// `good` counts the bytes from `start` that were still valid, lead byte included. With start 4, a
// count of 1 names "position 4" and a count of 2 gives "bytes in position 4-5".
QString decodeFault(const QByteArray &bytes, int start, int good, const char *reason)
{
    const QString where =
        good == 1 ? QStringLiteral("byte 0x%1 in position %2")
                        .arg(static_cast<unsigned char>(bytes.at(start)), 2, 16, QLatin1Char('0'))
                        .arg(start)
                  : QStringLiteral("bytes in position %1-%2").arg(start).arg(start + good - 1);
    return QStringLiteral("'utf-8' codec can't decode %1: %2").arg(where, QLatin1String(reason));
}

struct FileCloser
{
    void operator()(std::FILE *f) const { std::fclose(f); }
};

} // namespace

QString errnoText(int error, const QString &path)
{
    return QStringLiteral("[Errno %1] %2: '%3'")
        .arg(error)
        .arg(QString::fromLocal8Bit(std::strerror(error)), path);
}

// Returns an empty string for valid input, empty input included. For the bytes 61 E2 82, the lead
// E2 at index 1 wants three bytes, 82 is accepted, and then the data ends: "bytes in position 1-2:
// unexpected end of data".
QString utf8Fault(const QByteArray &bytes)
{
    const int size = bytes.size();
    int i = 0;
    while (i < size) {
        const auto b = static_cast<unsigned char>(bytes.at(i));
        if (b < 0x80) {
            ++i;
            continue;
        }
        const Lead lead = leadOf(b);
        if (lead.length == 0)
            return decodeFault(bytes, i, 1, "invalid start byte");
        int good = 1;
        for (; good < lead.length; ++good) {
            if (i + good >= size)
                return decodeFault(bytes, i, good, "unexpected end of data");
            const auto c = static_cast<unsigned char>(bytes.at(i + good));
            const unsigned char low = good == 1 ? lead.low : 0x80;
            const unsigned char high = good == 1 ? lead.high : 0xBF;
            if (c < low || c > high)
                return decodeFault(bytes, i, good, "invalid continuation byte");
        }
        i += lead.length;
    }
    return {};
}

QString readProgramText(const QString &path)
{
    errno = 0;
    std::unique_ptr<std::FILE, FileCloser> file(
        std::fopen(QFile::encodeName(path).constData(), "rb"));
    if (!file)
        throw FileError(errnoText(errno ? errno : ENOENT, path));
    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        const size_t n = std::fread(buffer, 1, sizeof buffer, file.get());
        bytes.append(buffer, static_cast<int>(n));
        // A short count means either the end of the file or an error, and ferror tells them apart.
        // On Linux a folder can be opened for reading and fails only here. A file of exactly 65536
        // bytes takes a second read that returns 0.
        if (n < sizeof buffer) {
            if (std::ferror(file.get()))
                throw FileError(errnoText(errno ? errno : EIO, path));
            break;
        }
    }
    // Checked before decoding, because fromUtf8 would silently put replacement characters in place
    // of bad bytes and a later save would write them to the file. Checked before the line ends
    // change, so that positions count the file's own bytes.
    const QString fault = utf8Fault(bytes);
    if (!fault.isEmpty())
        throw FileError(fault);
    // Every line end becomes a line feed: CR LF first, then the lone CRs that remain.
    bytes.replace("\r\n", "\n");
    // If this ran first, one CR LF would become two line feeds and "a\r\nb" would gain an empty
    // line.
    bytes.replace('\r', '\n');
    // fromUtf8 drops a leading byte-order mark; the program keeps it as its first character.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QChar(0xFEFF) + QString::fromUtf8(bytes.mid(3));
    return QString::fromUtf8(bytes);
}

QString folderNotWritableText(const QString &path)
{
    return QStringLiteral("Bu klasöre yazılamıyor: '%1'. Dosya kaydedilmedi; eski hâli olduğu "
                          "gibi duruyor. Yazma izniniz olan bir klasör seçin (Farklı Kaydet).")
        .arg(QFileInfo(path).absolutePath());
}

QString diskFullText(const QString &path)
{
    return QStringLiteral("Diskte yer kalmadı: '%1' kaydedilemedi; eski hâli olduğu gibi "
                          "duruyor. Yer açıp yeniden kaydedin.")
        .arg(path);
}

QString osErrorText(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return QStringLiteral("diskte yer kalmadı");
    case EACCES:
    case EPERM: return QStringLiteral("bu klasöre ya da dosyaya yazma izniniz yok");
    case EROFS: return QStringLiteral("disk yalnızca okunabilir durumda");
    case ENOENT:
    case ENOTDIR: return QStringLiteral("klasör bulunamadı");
    case EISDIR: return QStringLiteral("bu adda bir klasör var");
    case EIO: return QStringLiteral("disk okunurken ya da yazılırken bir donanım hatası oluştu");
    default:
        // Zero means that no code is known, so the text leaves the number out.
        return error
                   ? QStringLiteral("işletim sistemi işlemi kabul etmedi (hata kodu %1)").arg(error)
                   : QStringLiteral("işletim sistemi işlemi kabul etmedi");
    }
}

void writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    // Never the direct-write fallback: writing over the file in place loses the old text
    // whenever the write stops half-way (a full disk, a quota).
    QSaveFile out(path);
    errno = 0;
    // Unbuffered, so that a short write shows in write()'s result and is never committed.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        // Copied at once, since the file checks below can change errno.
        const int error = errno;
        const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
        // QSaveFile creates its temporary file beside the target, so the folder's permissions
        // decide, even when the file itself is writable. AT_EACCESS makes the check use the
        // effective user.
        const bool folderTakesNoFile =
            QFileInfo(QFile::decodeName(folder)).isDir() && !QFileInfo(path).isDir()
            && (error == EACCES || error == EPERM || error == EROFS
                || ::faccessat(AT_FDCWD, folder.constData(), W_OK | X_OK, AT_EACCESS) != 0);
        // The folder check alone can lead here with errno still 0; EACCES then stands in as the
        // code.
        if (folderTakesNoFile)
            throw FileError(folderNotWritableText(path), error ? error : EACCES);
        if (error == ENOSPC || error == EDQUOT)
            throw FileError(diskFullText(path), error);
        throw FileError(error ? errnoText(error, path)
                              : QStringLiteral("%1: '%2'").arg(out.errorString(), path),
                        error);
    }
    // A short write skips commit, which is the step that replaces the old file.
    if (out.write(bytes) != bytes.size() || !out.commit()) {
        // Saved before cancelWriting, whose own system calls may overwrite errno.
        const int error = errno;
        out.cancelWriting();
        if (error == ENOSPC || error == EDQUOT || error == EFBIG)
            throw FileError(diskFullText(path), error);
        throw FileError(error ? errnoText(error, path)
                              : QStringLiteral("%1: '%2'").arg(out.errorString(), path),
                        error);
    }
}

} // namespace kelva::files
