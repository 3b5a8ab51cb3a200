/*
 * Assembles the flowchart page as one HTML string from five fixed pieces, the library's script and
 * the escaped chart text, and locates and reads that library below the help folder. The order of
 * the pieces matters: the first leaves the head open, the middle one closes it and opens the text
 * area, and the last closes that. buildPage reads no file, so the library text has to be fetched
 * first, for which readFlowchartScript serves. The pieces are converted once and then shared,
 * while the paths are worked out from the settings at each call.
 */
#include "flowchart/flowchartpage.h"

#include "config/configuration.h"
#include "config/settings.h"

#include <QFile>
#include <QTextCodec>

#include <stdexcept>

namespace kelva::flowchart {

namespace {

// The element classes coloured here are the ones that kMiddle assigns in its 'symbols' table, so a
// class renamed in one place has to be renamed in the other. #code is hidden because the text area
// only carries the chart's source.
const char *const kStart = R"HTML(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<style type="text/css">
body { margin: 0px; }
.start-element { fill: #d594f4; }
.end-element { fill: #00FF55; }
.condition-element { fill: #ffa0ea; }
.inputoutput-element { fill: #55FFFF; }
.operation-element { fill: #FFFF99; }
.subroutine-element { fill: #a0e0ff; }
.parallel-element { fill: #FFCCFF; }
#code { display: none; }
::-webkit-scrollbar { display: block; }
::-webkit-scrollbar-thumb { border: 1px solid #60a0e0; background: #c0e0ff; }
::-webkit-scrollbar-thumb:hover { background: #00ffff; }
</style>
)HTML";

// The fixed view-sized box with overflow is what makes dragging possible: a box that grew with the
// chart would have nothing to scroll, and kGrabJs moves the chart only through scrollTop and
// scrollLeft.
const char *const kGrabCss = R"HTML(<style type="text/css">
#canvas { cursor: move; height: 100vh; width: 100vw; overflow: auto; }
::-webkit-scrollbar { width: 0rem; height: 0rem; }
#canvas::-webkit-scrollbar { width: 1rem; height: 1rem; }
</style>
)HTML";

// Waits for DOMContentLoaded because the script stands in the head, before "canvas" exists. Move
// and release are listened for on the document, and only during a drag, so the drag goes on when
// the pointer leaves the box. Pressed at x 300 with scrollLeft 100 and moved to 250, dx is -50 and
// scrollLeft becomes 150: the chart follows the pointer.
const char *const kGrabJs = R"HTML(<script>
document.addEventListener('DOMContentLoaded', function () {
  var box = document.getElementById('canvas');
  box.style.cursor = 'move';
  var pos = { top: 0, left: 0, x: 0, y: 0 };
  var move = function (e) {
    var dx = e.clientX - pos.x;
    var dy = e.clientY - pos.y;
    box.scrollTop = pos.top - dy;
    box.scrollLeft = pos.left - dx;
  };
  var release = function () {
    box.style.cursor = 'move';
    box.style.removeProperty('user-select');
    document.removeEventListener('mousemove', move);
    document.removeEventListener('mouseup', release);
  };
  box.addEventListener('mousedown', function (e) {
    box.style.cursor = 'move';
    box.style.userSelect = 'none';
    pos = { left: box.scrollLeft, top: box.scrollTop, x: e.clientX, y: e.clientY };
    document.addEventListener('mousemove', move);
    document.addEventListener('mouseup', release);
  });
});
</script>
)HTML";

// Drawing waits for the load event since both the text area and "canvas" come later in the
// document. Reading `value` gives the chart with its character references decoded, so the parser
// sees the original text.
const char *const kMiddle = R"HTML(<script>
window.addEventListener('load', function () {
  var code = document.getElementById('code').value;
  var chart = flowchart.parse(code);
  chart.drawSVG('canvas', {
    'x': 20, 'y': 20,
    'roundness': 5,
    'arrow-end': 'diamond',
    'line-width': 1,
    'maxWidth': 80,
    'line-length': 40,
    'text-margin': 15,
    'font-size': 11,
    'font': 'normal',
    'font-family': 'Arial',
    'font-weight': 'normal',
    'font-color': 'black',
    'line-color': 'black',
    'element-color': 'black',
    'fill': 'white',
    'yes-text': 'Doğru',
    'no-text': 'Yanlış',
    'scale': 1,
    'symbols': {
      'start': { 'font-color': 'black', 'element-color': 'green', 'class': 'start-element' },
      'end': { 'class': 'end-element' },
      'condition': { 'class': 'condition-element' },
      'inputoutput': { 'class': 'inputoutput-element' },
      'operation': { 'class': 'operation-element' },
      'subroutine': { 'class': 'subroutine-element' },
      'parallel': { 'class': 'parallel-element' }
    },
    'flowstate': {
      'past': { 'fill': '#CCCCCC', 'font-size': 12 },
      'current': { 'fill': 'yellow', 'font-color': 'red', 'font-weight': 'bold' },
      'future': { 'fill': '#FFFF99' },
      'request': { 'fill': 'blue' },
      'invalid': { 'fill': '#444444' },
      'approved': { 'fill': '#58C4A3', 'font-size': 12, 'yes-text': 'APPROVED', 'no-text': 'n/a' },
      'rejected': { 'fill': '#C45879', 'font-size': 12, 'yes-text': 'n/a', 'no-text': 'REJECTED' }
    }
  });
});
</script>
</head>
<body>
<div><textarea id="code">)HTML";

const char *const kEnd = R"HTML(</textarea></div>
<div id="canvas" style="margin-left: 20px;"></div>
</body>
</html>
)HTML";

} // namespace

const PagePieces &pageTemplate()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The conversion has to be from UTF-8 because kMiddle holds Turkish letters.
    static const PagePieces pieces{QString::fromUtf8(kStart), QString::fromUtf8(kGrabCss),
                                   QString::fromUtf8(kGrabJs), QString::fromUtf8(kMiddle),
                                   QString::fromUtf8(kEnd)};
    return pieces;
}

QString writtenChartText(const QString &chart)
{
    QString out;
    out.reserve(chart.size() + 16);
    // One pass over the input, so the ampersands that the references bring in are not escaped
    // again. "a<b" grows from three characters to six.
    for (const QChar c : chart) {
        if (c == '&')
            out += QStringLiteral("&amp;");
        else if (c == '<')
            out += QStringLiteral("&lt;");
        else if (c == '>')
            out += QStringLiteral("&gt;");
        else
            out += c;
    }
    return out;
}

QString scriptElement(const QString &library)
{
    // The library is not escaped, because HTML does not decode character references inside a
    // script element. For the same reason its text must not contain a closing script tag.
    return QStringLiteral("<script>\n") + library + QStringLiteral("</script>\n");
}

QString buildPage(const QString &situation, const QString &library, const QString &chart)
{
    const PagePieces &p = pageTemplate();
    QString page = p.start;
    // Added while the head is still open. The comparison is case-sensitive, so "Grab" gives the
    // plain page.
    if (situation == kGrab)
        page += p.grabcss + p.grabjs;
    return page + scriptElement(library) + p.middle + writtenChartText(chart) + p.end;
}

QString flowchartHelpFolder(const config::Settings &settings)
{
    // Plain joining without a separator: the slash between the two parts has to come from one of
    // them, and the setting has to end in one for flowchartScriptPath.
    return config::Configuration::getHomeDir() + settings.text(config::keys::helpFolder);
}

QString flowchartScriptPath(const config::Settings &settings)
{
    return flowchartHelpFolder(settings) + QStringLiteral("FlowchartFiles/flowchart.js");
}

QString readFlowchartScript(const config::Settings &settings)
{
    const QString path = flowchartScriptPath(settings);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("%1: %2").arg(path, file.errorString()).toStdString());
    const QByteArray bytes = file.readAll();
    // Passing a state makes the codec count malformed bytes; without it they would silently turn
    // into replacement characters and reach the page.
    QTextCodec::ConverterState state;
    const QString text =
        QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    if (state.invalidChars > 0)
        throw std::runtime_error(QStringLiteral("%1: not UTF-8 text").arg(path).toStdString());
    return text;
}

} // namespace kelva::flowchart
