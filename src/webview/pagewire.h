#pragma once

// What the window and the page process say to each other over the page process's standard
// input and output: frames of a 32-bit length followed by a QDataStream of the kind, the
// view's number and the kind's own fields, in the order each kind lists them.

#include <QByteArray>
#include <QDataStream>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

namespace kelva::webview::wire {

enum class Kind : quint8 {
    // window → page process
    Create,      // —
    Embed,       // parent window id (quint64): the window the page is drawn into
    Resize,      // width, height (qint32)
    Load,        // url
    SetHtml,     // html, base url
    RunScript,   // call (quint32), script
    Background,  // colour (QRgb)
    PdfViewer,   // enabled
    Zoom,        // factor (double)
    PrintToPdf,  // path, layout
    Print,       // call (quint32), printer
    ContextMenu, // allowed
    Key,         // the key event's fields (see writeKey)
    Delete,      // —
    // page process → window
    Embedded,       // the page's own window id (quint64)
    LoadFinished,   // ok
    TitleChanged,   // title
    UrlChanged,     // url
    ZoomChanged,    // factor (double)
    PdfFinished,    // path, ok
    PrintRequested, // —
    ScriptFinished, // call (quint32), result (QVariant)
    PrintFinished,  // call (quint32), ok
    Pressed,        // — (a mouse button went down on the page)
    Copied,         // view 0; mode (qint32: QClipboard::Mode), has text, text, has html, html
};

// One message, written field by field: wire::Message(Kind::Load, view) << url.
class Message
{
public:
    Message(Kind kind, quint32 view)
        : m_out(&m_bytes, QIODevice::WriteOnly)
    {
        m_out.setVersion(QDataStream::Qt_5_15);
        m_out << quint8(kind) << view;
    }

    template <class T>
    Message &operator<<(const T &value)
    {
        m_out << value;
        return *this;
    }

    // The length and the message, ready for the pipe.
    QByteArray frame() const
    {
        QByteArray out;
        QDataStream length(&out, QIODevice::WriteOnly);
        length << quint32(m_bytes.size());
        return out + m_bytes;
    }

private:
    QByteArray m_bytes;
    QDataStream m_out;
};

// Takes every whole frame off the front of `buffer` and hands each to `take`.
template <class F>
void takeFrames(QByteArray &buffer, F &&take)
{
    int at = 0;
    while (buffer.size() - at >= 4) {
        QDataStream length(buffer.mid(at, 4));
        quint32 size = 0;
        length >> size;
        if (quint32(buffer.size() - at - 4) < size)
            break;
        take(buffer.mid(at + 4, int(size)));
        at += 4 + int(size);
    }
    buffer.remove(0, at);
}

// Reads a frame's kind and view; the stream is left at the kind's own fields.
struct Reader
{
    explicit Reader(const QByteArray &frame)
        : in(frame)
    {
        in.setVersion(QDataStream::Qt_5_15);
        quint8 k = 0;
        in >> k >> view;
        kind = Kind(k);
    }

    template <class T>
    T take()
    {
        T value{};
        in >> value;
        return value;
    }

    QDataStream in;
    Kind kind{};
    quint32 view = 0;
};

inline void writeLayout(Message &m, const QPageLayout &layout)
{
    const QPageSize size = layout.pageSize();
    m << size.definitionSize() << qint32(size.definitionUnits()) << size.name()
      << qint32(layout.orientation()) << qint32(layout.units()) << layout.margins()
      << layout.minimumMargins() << qint32(layout.mode()) << layout.isValid();
}

inline QPageLayout readLayout(Reader &r)
{
    const QSizeF definition = r.take<QSizeF>();
    const auto units = QPageSize::Unit(r.take<qint32>());
    const QString name = r.take<QString>();
    const auto orientation = QPageLayout::Orientation(r.take<qint32>());
    const auto layoutUnits = QPageLayout::Unit(r.take<qint32>());
    const QMarginsF margins = r.take<QMarginsF>();
    const QMarginsF minimum = r.take<QMarginsF>();
    const auto mode = QPageLayout::Mode(r.take<qint32>());
    if (!r.take<bool>())
        return QPageLayout();
    QPageLayout layout(QPageSize(definition, units, name, QPageSize::ExactMatch), orientation,
                       margins, layoutUnits, minimum);
    layout.setMode(mode);
    layout.setMargins(margins);
    return layout;
}

// What a print dialog may have set on the printer.
inline void writePrinter(Message &m, const QPrinter &printer)
{
    m << printer.printerName() << qint32(printer.outputFormat()) << printer.outputFileName()
      << printer.docName() << qint32(printer.copyCount()) << printer.collateCopies()
      << qint32(printer.duplex()) << qint32(printer.colorMode()) << printer.fullPage()
      << qint32(printer.printRange()) << qint32(printer.fromPage()) << qint32(printer.toPage())
      << qint32(printer.resolution());
    writeLayout(m, printer.pageLayout());
}

inline void readPrinter(Reader &r, QPrinter &printer)
{
    const QString name = r.take<QString>();
    const auto format = QPrinter::OutputFormat(r.take<qint32>());
    const QString file = r.take<QString>();
    printer.setOutputFormat(format);
    if (format == QPrinter::NativeFormat)
        printer.setPrinterName(name);
    printer.setOutputFileName(file);
    printer.setDocName(r.take<QString>());
    printer.setCopyCount(r.take<qint32>());
    printer.setCollateCopies(r.take<bool>());
    printer.setDuplex(QPrinter::DuplexMode(r.take<qint32>()));
    printer.setColorMode(QPrinter::ColorMode(r.take<qint32>()));
    printer.setFullPage(r.take<bool>());
    printer.setPrintRange(QPrinter::PrintRange(r.take<qint32>()));
    const qint32 from = r.take<qint32>();
    const qint32 to = r.take<qint32>();
    printer.setFromTo(from, to);
    printer.setResolution(r.take<qint32>());
    const QPageLayout layout = readLayout(r);
    if (layout.isValid())
        printer.setPageLayout(layout);
}

} // namespace kelva::webview::wire
