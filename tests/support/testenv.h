#pragma once

#include <QString>
#include <QTemporaryDir>

namespace kelva::test {

// A throw-away program folder for one test: a copy of the shipped data tree in a
// temporary folder, with HOME pointed at a second temporary folder and XDG_DATA_HOME at
// its .local/share (so nothing reaches the user's own data folder). programDir()
// answers the copy while the object lives.
class ProgramFolder
{
public:
    // withData=false lays out only the empty top folders (Config, Data, ...).
    explicit ProgramFolder(bool withData = true);
    ~ProgramFolder();
    ProgramFolder(const ProgramFolder &) = delete;
    ProgramFolder &operator=(const ProgramFolder &) = delete;

    QString path() const; // with a trailing "/"
    QString home() const; // the temporary HOME
    QString file(const QString &relative) const { return path() + relative; }

    // Writes a file below the program folder, creating its folders.
    void write(const QString &relative, const QByteArray &bytes) const;
    QByteArray read(const QString &relative) const;

private:
    QTemporaryDir m_dir;
    QTemporaryDir m_home;
    QByteArray m_oldHome;
    QByteArray m_oldDataHome;
    bool m_hadDataHome = false;
};

// Copies a folder tree; returns false when anything could not be copied.
bool copyTree(const QString &from, const QString &to);

} // namespace kelva::test
