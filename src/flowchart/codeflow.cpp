/*
 * Draws a Python program as flowchart.js text. parseTree() has the embedded interpreter turn the
 * source into JSON statements, visit() walks them, _add_fnode() and _add_fline() collect symbols
 * and arrows, and print() writes both out. What joins the steps is m_fstack, the stack of open
 * ends: its top record is where the next arrow starts, while the records of enclosing ifs and
 * loops wait below. Each condition added must therefore be closed by its own _end_statement()
 * calls, in order. walk() can run once per converter, since closing the program empties the stack.
 */
#include "flowchart/codeflow.h"

#include "core/pyhost.h"

#include <stdexcept>

namespace kelva::flowchart {

namespace {

// Shared by every converter of the process (GUI thread only).
int fnode_id = 0;

const char *const kModule = "kelva_flowchart_ast";

// The parser's side: the statements of the program as plain data. Only what the walk
// reads is carried: positions of every statement, the test of if and while, the target
// and iterable of for, and the nested statement lists that are drawn.
const char *const kModuleSource = R"PY(
import ast
import gc

def _pos(n):
    return [n.lineno, n.col_offset, n.end_lineno, n.end_col_offset]

def _stmts(body):
    return [_stmt(s) for s in body]

def _stmt(n):
    d = {"kind": type(n).__name__, "pos": _pos(n)}
    if isinstance(n, ast.FunctionDef):
        d["body"] = _stmts(n.body)
    elif isinstance(n, ast.If):
        d["test"] = {"pos": _pos(n.test)}
        d["body"] = _stmts(n.body)
        d["orelse"] = _stmts(n.orelse)
    elif isinstance(n, ast.While):
        d["test"] = {"pos": _pos(n.test)}
        d["body"] = _stmts(n.body)
    elif isinstance(n, ast.For):
        t, it = n.target, n.iter
        d["target"] = {"pos": _pos(t), "name": t.id if isinstance(t, ast.Name) else None}
        call = isinstance(it, ast.Call)
        d["iter"] = {
            "pos": _pos(it),
            "call": call,
            "func": it.func.id if call and isinstance(it.func, ast.Name) else None,
            "nargs": len(it.args) if call else 0,
        }
        d["body"] = _stmts(n.body)
    elif isinstance(n, ast.Expr):
        d["value"] = {"pos": _pos(n.value), "call": isinstance(n.value, ast.Call)}
    return d

def tree(source):
    # The tree holds no reference cycles; the collector, which would walk the growing heap
    # of nodes again and again, is of no use while it is built.
    collecting = gc.isenabled()
    gc.disable()
    try:
        return _stmts(ast.parse(source).body)
    finally:
        if collecting:
            gc.enable()
)PY";

nlohmann::ordered_json parseTree(const QString &source)
{
    // The flag is set only after defineModule() has returned, so a definition that throws is tried
    // again at the next chart.
    static bool defined = false;
    if (!defined) {
        core::PyHost::defineModule(kModule, kModuleSource);
        defined = true;
    }
    return core::PyHost::call(kModule, "tree", {source.toStdString()});
}

// The copy keeps the name, and print() writes arrows by name, so it stands for the same symbol;
// its own yesno lets the two branches leave with different labels.
RecordPtr copyOf(const RecordPtr &r, const QString &yesno)
{
    auto c = std::make_shared<FlowRecord>(*r);
    c->yesno = yesno;
    return c;
}

bool isBlock(const QString &stype)
{
    return stype == QLatin1String("if") || stype == QLatin1String("for")
           || stype == QLatin1String("while");
}

// The parser counts lines at "\n", "\r\n" and "\r" only; splitting anywhere else (a form
// feed, a line separator inside a string) would cut the wrong line.
std::vector<QByteArray> splitLines(const QByteArray &text)
{
    // "a\r\n\rb" gives "a", "" and "b": the pair counts as one line end, the lone "\r" as another.
    // A line end at the very end of the text adds no empty last line.
    std::vector<QByteArray> lines;
    int start = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || text[i] == '\r') {
            lines.push_back(text.mid(start, i - start));
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < text.size())
        lines.push_back(text.mid(start));
    return lines;
}

} // namespace

CodeflowVisitor::CodeflowVisitor(const QString &source)
    : m_source(source),
      m_srclines(splitLines(source.toUtf8()))
{
    auto start = std::make_shared<FlowRecord>();
    start->name = start->type = start->text = START;
    m_fnodes.push_back(start);
    // The stack gets a copy, so a change to the open end cannot reach the start node that is
    // printed.
    m_fstack.push_back(std::make_shared<FlowRecord>(*start));
}

// Running out of open ends means that the graph calls came out of order or that walk() was run a
// second time.
RecordPtr CodeflowVisitor::pop()
{
    if (m_fstack.empty())
        throw std::logic_error("flowchart: the stack of open ends is empty");
    RecordPtr r = m_fstack.back();
    m_fstack.pop_back();
    return r;
}

RecordPtr CodeflowVisitor::_add_fnode(const QString &nodetype, const QString &text,
                                      const QString &stype)
{
    ++fnode_id;
    auto node = std::make_shared<FlowRecord>();
    node->name = nodetype + QString::number(fnode_id);
    node->type = nodetype;
    node->text = text;
    node->stype = stype;
    m_fnodes.push_back(node);
    // The new node takes the place of the open end on top and the arrow takes that end's label:
    // after "if a", the first body node pops the yes copy and gives condition1(yes)->operation2.
    const RecordPtr before = pop();
    _add_fline({before, node, before->yesno});
    if (isBlock(stype)) {
        // The no copy goes below the yes copy because the body is drawn first; the no copy then
        // waits until the body is closed.
        m_fstack.push_back(copyOf(node, QStringLiteral("no")));
        m_fstack.push_back(copyOf(node, QStringLiteral("yes")));
    } else {
        m_fstack.push_back(node);
    }
    return node;
}

void CodeflowVisitor::_add_fline(const FlowEdge &edge)
{
    const FlowRecord &from = *edge.from;
    if (from.type == CONDITION && from.yesno == QLatin1String("terminal")) {
        // A finished if has no single exit, so the one arrow asked for becomes one from each
        // gathered branch end. A plain end gives an unlabelled arrow; a loop that ended a branch
        // is left by its no copy and keeps "no".
        for (const RecordPtr &end : from.terminal) {
            const bool labelled =
                end->yesno == QLatin1String("yes") || end->yesno == QLatin1String("no");
            m_flines.push_back({end, edge.to, labelled ? end->yesno : QString()});
        }
        return;
    }
    m_flines.push_back(edge);
}

void CodeflowVisitor::_end_statement(const QString &stype, const QString &yesno)
{
    if (stype == QLatin1String("for") || stype == QLatin1String("while")) {
        // The body's last end is joined back to the head, whose no copy stays on the stack as the
        // way out. For "while a: b" followed by "c" the arrows are condition1(yes)->operation2,
        // operation2(left)->condition1 and condition1(no)->operation3. A body ending in an if
        // passes "terminal" as the label, and _add_fline() draws its branch ends separately.
        const RecordPtr bodyEnd = pop();
        if (m_fstack.empty())
            throw std::logic_error("flowchart: a loop closed without its head");
        const RecordPtr head = m_fstack.back();
        _add_fline(
            {bodyEnd, head, bodyEnd->yesno.isEmpty() ? QStringLiteral("left") : bodyEnd->yesno});
    } else if (stype == QLatin1String("if")) {
        // An if is closed in three calls: "yes", "no", "terminal". With body b and else part c the
        // stack goes from [no, b] to [no, no] after "yes", to [no, c] while the else part is
        // drawn, and to [no] after "no". That one record then holds b and c in `terminal`, and the
        // next statement gets an arrow from both.
        if (yesno == QLatin1String("yes")) {
            const RecordPtr branchEnd = pop();
            if (m_fstack.empty())
                throw std::logic_error("flowchart: an if closed without its head");
            // The same no copy once more: the else part starts on its "no" edge, and the
            // copy left below collects the else part's ends.
            const RecordPtr ifnode = m_fstack.back();
            _put_terminal_node(branchEnd, ifnode);
            m_fstack.push_back(ifnode);
        } else if (yesno == QLatin1String("no")) {
            const RecordPtr branchEnd = pop();
            if (m_fstack.empty())
                throw std::logic_error("flowchart: an if closed without its head");
            _put_terminal_node(branchEnd, m_fstack.back());
        } else {
            if (m_fstack.empty())
                throw std::logic_error("flowchart: an if closed without its head");
            // The arrow into the else part took its "no" label when it was made, so overwriting
            // yesno here affects only the arrows still to come.
            m_fstack.back()->yesno = QStringLiteral("terminal");
        }
    } else if (stype == QLatin1String("prog")) {
        auto end = std::make_shared<FlowRecord>();
        end->name = end->type = end->text = END;
        const RecordPtr last = pop();
        m_fnodes.push_back(end);
        _add_fline({last, end, last->yesno});
    }
}

void CodeflowVisitor::_put_terminal_node(const RecordPtr &lastnode, const RecordPtr &ifnode)
{
    ifnode->hasTerminal = true;
    // An inner if that ends a branch hands over its own gathered ends instead of itself, so the
    // list stays flat however deep the ifs or elifs nest.
    if (lastnode->yesno != QLatin1String("terminal"))
        ifnode->terminal.push_back(lastnode);
    else
        ifnode->terminal.insert(ifnode->terminal.end(), lastnode->terminal.begin(),
                                lastnode->terminal.end());
}

QString CodeflowVisitor::get_node_source(int lineno, int colOffset, int endLineno,
                                         int endColOffset) const
{
    const int line0 = lineno - 1;
    const int line1 = endLineno - 1;
    const int count = int(m_srclines.size());
    if (line0 < 0 || line1 < line0 || line1 >= count)
        return {};
    // The cut is made on bytes before decoding, since the parser's columns are byte offsets: in x
    // = "ş" the end column is 8 although the line has 7 characters. Positions outside the source
    // gave an empty text above.
    if (line0 == line1)
        return QString::fromUtf8(m_srclines[line0].mid(colOffset, endColOffset - colOffset));
    QByteArray out = m_srclines[line0].mid(colOffset);
    out += '\n';
    for (int i = line0 + 1; i < line1; ++i)
        out += m_srclines[i] + '\n';
    out += m_srclines[line1].left(endColOffset);
    return QString::fromUtf8(out);
}

QString CodeflowVisitor::sourceOf(const nlohmann::ordered_json &item) const
{
    const auto &p = item.at("pos");
    return get_node_source(p.at(0).get<int>(), p.at(1).get<int>(), p.at(2).get<int>(),
                           p.at(3).get<int>());
}

QString CodeflowVisitor::generic_visit(const nlohmann::ordered_json &item, bool addfnode)
{
    const QString text = sourceOf(item);
    if (addfnode) {
        // A plain search of the statement's text: "x = input()" becomes an inputoutput symbol, and
        // so does any statement with one of the markers inside a longer name or a string.
        bool io = false;
        for (const char *marker : {"input(", "print(", "write(", "read("})
            io = io || text.contains(QLatin1String(marker));
        _add_fnode(io ? INPUTOUTPUT : OPERATION, text, QString());
    }
    return text;
}

void CodeflowVisitor::visitStatements(const nlohmann::ordered_json &list)
{
    for (const auto &stmt : list)
        visit(stmt);
}

void CodeflowVisitor::visit(const nlohmann::ordered_json &stmt)
{
    // A def gets no symbol of its own; its body is drawn in line where it stands. Kinds without a
    // branch here, such as with, try or class, become one symbol holding their whole source,
    // nested lines included.
    const std::string kind = stmt.at("kind").get<std::string>();
    if (kind == "FunctionDef")
        visitStatements(stmt.at("body"));
    else if (kind == "If")
        visit_If(stmt);
    else if (kind == "For")
        visit_For(stmt);
    else if (kind == "While")
        visit_While(stmt);
    else
        generic_visit(stmt); // an expression statement reads as its whole statement too
}

void CodeflowVisitor::visit_If(const nlohmann::ordered_json &stmt)
{
    const QString test = generic_visit(stmt.at("test"), false);
    _add_fnode(CONDITION, QStringLiteral("if ") + test, QStringLiteral("if"));
    visitStatements(stmt.at("body"));
    _end_statement(QStringLiteral("if"), QStringLiteral("yes"));
    // An elif arrives as an If inside `orelse` and is drawn as a nested if. An empty else part
    // gets a "pass" symbol so that the no branch has an end of its own; without it the no copy
    // would be gathered into its own `terminal` list.
    if (!stmt.at("orelse").empty())
        visitStatements(stmt.at("orelse"));
    else
        _add_fnode(OPERATION, QStringLiteral("pass"), QStringLiteral("pass"));
    _end_statement(QStringLiteral("if"), QStringLiteral("no"));
    _end_statement(QStringLiteral("if"), QStringLiteral("terminal"));
}

void CodeflowVisitor::visit_For(const nlohmann::ordered_json &stmt)
{
    const auto &target = stmt.at("target");
    const auto &iter = stmt.at("iter");
    QString head;
    const bool nameTarget = target.at("name").is_string();
    // A call without positional arguments is put together from the names alone, so "for x in f( )"
    // reads "for x in f()".
    if (nameTarget && iter.at("call").get<bool>() && iter.at("func").is_string()
        && iter.at("nargs").get<int>() == 0) {
        head = QStringLiteral("for %1 in %2()")
                   .arg(QString::fromStdString(target.at("name").get<std::string>()),
                        QString::fromStdString(iter.at("func").get<std::string>()));
    } else if (nameTarget && !iter.at("call").get<bool>()) {
        head = QStringLiteral("for %1 in %2")
                   .arg(QString::fromStdString(target.at("name").get<std::string>()),
                        generic_visit(iter, false));
    } else {
        // Covers tuple targets, calls with arguments and calls on anything but a plain name: "for
        // i, j in pairs(a)" is shown as written. The two-argument arg() fills both places in one
        // pass, so a "%2" inside the program text is left alone.
        head = QStringLiteral("for %1 in %2").arg(sourceOf(target), sourceOf(iter));
    }
    _add_fnode(CONDITION, head, QStringLiteral("for"));
    visitStatements(stmt.at("body"));
    _end_statement(QStringLiteral("for"));
}

void CodeflowVisitor::visit_While(const nlohmann::ordered_json &stmt)
{
    const QString test = generic_visit(stmt.at("test"), false);
    _add_fnode(CONDITION, QStringLiteral("while ") + test, QStringLiteral("while"));
    visitStatements(stmt.at("body"));
    _end_statement(QStringLiteral("while"));
}

void CodeflowVisitor::walk()
{
    // A program the parser rejects throws here, before any statement has been added to the graph.
    visitStatements(parseTree(m_source));
    _end_statement(QStringLiteral("prog"));
}

QString CodeflowVisitor::print() const
{
    QString out = QStringLiteral("\n");
    // Symbols are written before arrows, one declaration each, such as "operation2=>operation: b".
    // Loop heads are recognised by their text and get the "past" state; chartSafeText() is told
    // so, because that state brings the last "|" itself.
    for (const RecordPtr &n : m_fnodes) {
        const bool past = n->text.startsWith(QLatin1String("for "))
                          || n->text.startsWith(QLatin1String("while "));
        out += n->name + QStringLiteral("=>") + n->type + QStringLiteral(": ")
               + chartSafeText(n->text, past);
        if (past)
            out += QStringLiteral("|past");
        out += '\n';
    }
    for (const FlowEdge &e : m_flines) {
        out += e.from->name;
        if (!e.yesno.isEmpty())
            out += '(' + e.yesno + ')';
        out += QStringLiteral("->") + e.to->name + '\n';
    }
    out += '\n';
    return out;
}

QString CodeflowVisitor::dovisit()
{
    walk();
    return print();
}

QString chartSafeText(const QString &text, bool hasState)
{
    static const QChar zwsp(0x200B);
    QString out;
    out.reserve(text.size() + 4);
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        out += c;
        if (i + 1 < text.size()) {
            const QChar next = text[i + 1];
            // The pair is tested against the original text, not against `out`, so an inserted
            // space never hides the next pair. "a->b" comes out with the space between "-" and
            // ">".
            const bool pair = (next == '>' && (c == ':' || c == '=' || c == '-' || c == '@'))
                              || (c == ':' && next == '$');
            if (pair)
                out += zwsp;
        }
    }
    // "a|b" becomes "a|b|", so that the last bar is the added one and "b" stays part of the text.
    if (!hasState && text.contains('|'))
        out += '|';
    return out;
}

QString get_flowchart(const QString &source)
{
    CodeflowVisitor visitor(source);
    return visitor.dovisit();
}

QString displayFlowchart(const QString &source)
{
    CodeflowVisitor visitor(source);
    visitor.walk();
    // The words are changed after the walk and only in `text`; arrows refer to nodes by name, so
    // they still match. A "pass" written in the program and one added for an empty else part are
    // treated alike.
    for (const RecordPtr &n : visitor.nodes()) {
        if (n->type == START && n->name == START)
            n->text = QStringLiteral("Başla");
        else if (n->type == END && n->name == END)
            n->text = QStringLiteral("Son");
        else if (n->text == QLatin1String("pass"))
            n->text = QStringLiteral("Geç");
    }
    return visitor.print();
}

} // namespace kelva::flowchart
