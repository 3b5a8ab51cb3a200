#pragma once

#include <QString>

namespace kelva::config {
class Settings;
}

namespace kelva::flowchart {

// The flowchart page: one self-contained HTML text that carries flowchart.js inline and
// the chart text in a hidden text area, and draws the chart as one SVG when it loads.
// "noGrab" is the plain page; "grab" adds a style and a script that let the learner drag
// the chart around inside a view-sized box.
//
// The chart text reaches the page only as the text area's content, with &, < and >
// written as character references, so no program text can end the element or become
// markup or script.
struct PagePieces
{
    QString start;   // doctype, head opening, charset, page style sheet
    QString grabcss; // the drag style sheet ("grab" only)
    QString grabjs;  // the drag script ("grab" only)
    QString middle;  // drawing script, end of head, body opening, text area opening
    QString end;     // end of text area, the chart division "canvas", end of document
};

const PagePieces &pageTemplate();

inline const QString kNoGrab = QStringLiteral("noGrab");
inline const QString kGrab = QStringLiteral("grab");

// The chart text as written between the text area's tags.
QString writtenChartText(const QString &chart);

// "<script>\n" + the library's text + "</script>\n".
QString scriptElement(const QString &library);

// The whole page for `situation` ("grab", anything else is the plain page).
QString buildPage(const QString &situation, const QString &library, const QString &chart);

// The help folder of the settings as they stand at the call, joined to the program
// folder; the flowchart's scripts, viewer and help pages lie below it.
QString flowchartHelpFolder(const config::Settings &settings);

// Where flowchart.js lies: flowchartHelpFolder + "FlowchartFiles/flowchart.js".
QString flowchartScriptPath(const config::Settings &settings);

// Reads flowchart.js whole as UTF-8. Throws std::runtime_error when the file is missing,
// unreadable or not UTF-8.
QString readFlowchartScript(const config::Settings &settings);

} // namespace kelva::flowchart
