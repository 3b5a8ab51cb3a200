#pragma once

// Small helpers of the file-command tests: captured standard output, a Python oracle,
// and stand-ins for the desktop's helper programs on a temporary PATH.

#include "support/modalanswer.h"

#include <QAbstractButton>
#include <QByteArray>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <iostream>
#include <sstream>

#include <unistd.h>

namespace kelva::test {

// Collects what std::cout receives while it lives.
class CapturedOutput
{
public:
    CapturedOutput() : m_old(std::cout.rdbuf(m_buffer.rdbuf())) {}
    ~CapturedOutput() { std::cout.rdbuf(m_old); }
    QString text() const { return QString::fromStdString(m_buffer.str()); }
    QStringList lines() const { return text().split(QLatin1Char('\n'), Qt::SkipEmptyParts); }

private:
    std::ostringstream m_buffer;
    std::streambuf *m_old;
};

// Runs /usr/bin/python3 with a script and arguments; its standard output.
inline QByteArray python(const QString &script, const QStringList &args = {})
{
    QProcess proc;
    proc.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), script} + args);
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
    UnprivilegedUser() : m_switched(::geteuid() == 0 && ::seteuid(65534) == 0) {}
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
    FakeBin() : m_oldPath(qgetenv("PATH"))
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
