#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// A folder of small executable shell scripts standing in for programs on PATH. While it
// lives, PATH is the folder (first) and, unless isolated, the system folders after it.
class FakeBin
{
public:
    explicit FakeBin(bool isolated = false, const QString &subfolder = QString())
        : m_oldPath(qgetenv("PATH"))
    {
        m_path = m_dir.path() + (subfolder.isEmpty() ? QString() : '/' + subfolder);
        QDir().mkpath(m_path);
        qputenv("PATH",
                (m_path + (isolated ? QString() : QStringLiteral(":/usr/bin:/bin"))).toUtf8());
    }
    ~FakeBin() { qputenv("PATH", m_oldPath); }
    FakeBin(const FakeBin &) = delete;
    FakeBin &operator=(const FakeBin &) = delete;

    QString path() const { return m_path; }

    QString add(const QString &name, const QByteArray &body) const
    {
        const QString file = m_path + '/' + name;
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write("#!/bin/sh\n" + body + "\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return file;
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
    QByteArray m_oldPath;
};
