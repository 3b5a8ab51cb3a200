#pragma once

// Small helpers of the file-command tests: captured standard output, a Python oracle,
// and stand-ins for the desktop's helper programs on a temporary PATH.

#include "support/capturedstdout.h"
#include "support/modalanswer.h"

#include <QAbstractButton>
#include <QByteArray>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

#include <unistd.h>

namespace kelva::test {

// Collects what the program prints on standard output (its reports) while it lives. The
// first look at it ends the capture, so that the test's own verdicts are not swallowed;
// the messages QtTest prints there meanwhile (QWARN and the like) are left out.
class CapturedOutput
{
public:
    QString text() const
    {
        if (!m_text) {
            static const QRegularExpression ownLine(
                QStringLiteral("^(QWARN|QDEBUG|QINFO|QSYSTEM|QFATAL|QCRITICAL) *: [^\n]*\n?"),
                QRegularExpression::MultilineOption);
            m_text = m_out.text().remove(ownLine);
        }
        return *m_text;
    }
    QStringList lines() const { return text().split(QLatin1Char('\n'), Qt::SkipEmptyParts); }

private:
    mutable CapturedStdout m_out;
    mutable std::optional<QString> m_text;
};

// Runs /usr/bin/python3 with a script and arguments; its standard output.
inline QByteArray python(const QString &script, const QStringList &args = {})
{
    QProcess proc;
    proc.start(QStringLiteral("/usr/bin/python3"),
               QStringList{QStringLiteral("-c"), script} + args);
    proc.waitForFinished(20000);
    return proc.readAllStandardOutput();
}

// Answers the next modal message box with `button` and keeps its text in *text.
inline void answerBox(const QString &button, QString *text = nullptr)
{
    widgets::testing::onNextModal([=](QWidget *box) {
        if (auto *message = qobject_cast<QMessageBox *>(box); message && text)
            *text = message->text();
        for (auto *b : box->findChildren<QAbstractButton *>())
            if (b->text() == button)
                QMetaObject::invokeMethod(b, "click", Qt::QueuedConnection);
    });
}

// Folder permissions do not bind the superuser: while this lives, a test run as root acts
// as the unprivileged user "nobody" (its files and folders must be open to others).
class UnprivilegedUser
{
public:
    UnprivilegedUser()
        : m_switched(::geteuid() == 0 && ::seteuid(65534) == 0)
    {}
    ~UnprivilegedUser()
    {
        if (m_switched)
            (void)::seteuid(0);
    }

private:
    bool m_switched;
};

// A folder put first on PATH for the test's lifetime, holding stand-in programs.
class FakeBin
{
public:
    FakeBin()
        : m_oldPath(qgetenv("PATH"))
    {
        qputenv("PATH", m_dir.path().toUtf8() + ':' + m_oldPath);
    }
    ~FakeBin() { qputenv("PATH", m_oldPath); }

    // A shell script named `name` with the given body.
    void add(const QString &name, const QByteArray &body) const
    {
        QFile f(m_dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write("#!/bin/sh\n" + body + '\n');
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString file(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldPath;
};

} // namespace kelva::test
