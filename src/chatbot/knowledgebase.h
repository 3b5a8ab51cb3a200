#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>
#include <vector>

struct sqlite3;

namespace kelva::chatbot {

// A failure while reading the knowledge base; its text is the database library's own
// message, or the reader's description of a malformed row.
class KnowledgeBaseError : public std::runtime_error
{
public:
    explicit KnowledgeBaseError(const QString &what)
        : std::runtime_error(what.toStdString())
    {}
    QString text() const { return QString::fromStdString(what()); }
};

// Where the chat knowledge base lies: Config/chatbot-database.db in the program folder.
QString knowledgeBasePath();

// One read-only connection to the knowledge base. The file is never created or written:
// a missing file fails to open instead of leaving an empty database behind. Every value
// put into a statement is a bound parameter. Rows come in storage order.
class KnowledgeBaseReader
{
public:
    using Row = QStringList; // a NULL column is a null QString
    using Rows = std::vector<Row>;

    // Throws KnowledgeBaseError when the file cannot be opened.
    explicit KnowledgeBaseReader(const QString &path = knowledgeBasePath());
    ~KnowledgeBaseReader();
    KnowledgeBaseReader(const KnowledgeBaseReader &) = delete;
    KnowledgeBaseReader &operator=(const KnowledgeBaseReader &) = delete;

    // Runs one statement and returns all its rows; throws KnowledgeBaseError. In the
    // columns named by `textColumns` a value that is not text comes back as a null QString.
    Rows select(const char *sql, const QStringList &params = {},
                std::vector<int> textColumns = {}) const;

private:
    sqlite3 *m_db = nullptr;
};

} // namespace kelva::chatbot
