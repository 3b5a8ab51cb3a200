#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

namespace kelva::flowchart {

// Node types; the value is what the chart text prints.
inline const QString START = QStringLiteral("start");
inline const QString END = QStringLiteral("end");
inline const QString OPERATION = QStringLiteral("operation");
inline const QString INPUTOUTPUT = QStringLiteral("inputoutput");
inline const QString CONDITION = QStringLiteral("condition");

// One drawn symbol, or a branch copy of a condition (same name, its own yesno). The no
// copy of an if also gathers the ends of that statement's branches in `terminal`.
struct FlowRecord
{
    QString name;
    QString type;
    QString text;
    QString stype;
    QString yesno;
    bool hasTerminal = false;
    std::vector<std::shared_ptr<FlowRecord>> terminal;
};
using RecordPtr = std::shared_ptr<FlowRecord>;

// An arrow of the chart. Its label is taken when the edge is made and never follows a
// later change of the record's yesno.
struct FlowEdge
{
    RecordPtr from;
    RecordPtr to;
    QString yesno;
};

// Turns a Python program into a flowchart graph and prints it in the text language of
// flowchart.js. The program is parsed by the embedded interpreter's ast module; the walk
// over its statements and the graph are built here. One converter per chart: made,
// walked once by dovisit(), then dropped.
//
// GUI thread only (the embedded interpreter's rule); the node counter is process-wide
// and never reset, so node names keep growing from one chart to the next.
class CodeflowVisitor
{
public:
    explicit CodeflowVisitor(const QString &source);

    // Parses, walks and closes the graph, then prints it. Throws core::PythonError when
    // the parser rejects the program (nothing is printed then).
    QString dovisit();

    // Parses and walks without printing; dovisit() is this plus print().
    void walk();
    // The chart text of the graph as it stands.
    QString print() const;

    // The graph, for the window's display words and for tests.
    const std::vector<RecordPtr> &nodes() const { return m_fnodes; }
    const std::vector<FlowEdge> &edges() const { return m_flines; }
    int stackSize() const { return int(m_fstack.size()); }

    // The exact source text of the item at these parser positions (lines from 1,
    // columns as byte offsets into the UTF-8 line).
    QString get_node_source(int lineno, int colOffset, int endLineno, int endColOffset) const;

    // The graph operations; public so that tests can drive them directly.
    RecordPtr _add_fnode(const QString &nodetype, const QString &text, const QString &stype);
    void _add_fline(const FlowEdge &edge);
    void _end_statement(const QString &stype, const QString &yesno = {});
    void _put_terminal_node(const RecordPtr &lastnode, const RecordPtr &ifnode);

private:
    void visitStatements(const nlohmann::ordered_json &list);
    void visit(const nlohmann::ordered_json &stmt);
    QString generic_visit(const nlohmann::ordered_json &item, bool addfnode = true);
    void visit_If(const nlohmann::ordered_json &stmt);
    void visit_For(const nlohmann::ordered_json &stmt);
    void visit_While(const nlohmann::ordered_json &stmt);
    QString sourceOf(const nlohmann::ordered_json &item) const;
    RecordPtr pop();

    QString m_source;
    std::vector<QByteArray> m_srclines;
    std::vector<RecordPtr> m_fnodes;
    std::vector<FlowEdge> m_flines;
    std::vector<RecordPtr> m_fstack;
};

// The chart text of a program: a new converter, walked and printed. Throws what the
// parser throws.
QString get_flowchart(const QString &source);

// The chart text with the window's display words: the start node reads "Başla", the end
// node "Son" and every node whose whole text is "pass" reads "Geç".
QString displayFlowchart(const QString &source);

// A node text made safe for the flowchart.js text language, which reads some character
// pairs inside a symbol's text as its own markup: ":>" makes a link and ":$" a function
// called on a click (program text must never become either), "=>", "->" and "@>" on a
// continuation line start a new declaration, and the last "|" starts a flow state. A
// zero-width space breaks each pair up without changing what is seen; a text holding
// "|" gets an empty flow state of its own unless `hasState`.
QString chartSafeText(const QString &text, bool hasState);

} // namespace kelva::flowchart
