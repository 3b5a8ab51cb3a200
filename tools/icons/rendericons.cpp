// Renders the program's pictures from the manifest icons.txt: icons of the Breeze theme
// (from the Debian package breeze-icon-theme) and our own drawings under svg/, each at
// its exact pixel size. Animations and GIF pictures are written as numbered PNG frames
// with a delay list; make-icons.sh turns those into GIF files with ImageMagick.
//
//   rendericons <icons.txt> <theme folder> <own svg folder> <output folder>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>
#include <QTextStream>
#include <QtMath>

#include <cstdio>

namespace {

QString g_theme;
QString g_own;
QString g_out;

QByteArray recoloured(const QString &path, const QString &colour)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        std::exit(1);
    }
    QByteArray svg = f.readAll();
    if (!colour.isEmpty()) {
        for (const char *text : {"currentColor", "#232629", "#31363b", "#4d4d4d"})
            svg.replace(text, colour.toLatin1());
    }
    return svg;
}

// Draws an SVG into rect, keeping its aspect ratio, centred.
void drawFitted(QPainter &p, const QByteArray &svg, const QRectF &rect)
{
    QSvgRenderer renderer(svg);
    QSizeF size = renderer.defaultSize();
    if (size.isEmpty())
        size = renderer.viewBoxF().size();
    size.scale(rect.size(), Qt::KeepAspectRatio);
    const QRectF target(rect.center().x() - size.width() / 2, rect.center().y() - size.height() / 2,
                        size.width(), size.height());
    renderer.render(&p, target);
}

QImage blank(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

QRectF inset(int w, int h, double fraction)
{
    const double m = std::min(w, h) * fraction;
    return QRectF(m, m, w - 2 * m, h - 2 * m);
}

// A rounded tile in the given colour with the glyph in white on it.
QImage tile(int w, int h, const QString &themeIcon, const QColor &colour)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(w, h);
    const QRectF box = inset(w, h, 0.04);
    const double radius = side * 0.2;
    // A soft shadow under the tile.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawRoundedRect(box.translated(0, side * 0.015), radius, radius);
    QLinearGradient g(box.topLeft(), box.bottomLeft());
    g.setColorAt(0, colour.lighter(125));
    g.setColorAt(1, colour.darker(108));
    p.setBrush(g);
    p.drawRoundedRect(box, radius, radius);
    const double glyph = side * 0.56;
    drawFitted(p, recoloured(g_theme + "/" + themeIcon + ".svg", "#ffffff"),
               QRectF(w / 2.0 - glyph / 2, h / 2.0 - glyph / 2, glyph, glyph));
    return img;
}

QImage fitted(int w, int h, const QString &path, const QString &colour, double margin)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    drawFitted(p, recoloured(path, colour), inset(w, h, margin));
    return img;
}

// Our own drawings, fitted into the picture; the backgrounds are drawn at its exact ratio.
QImage own(int w, int h, const QString &file)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QByteArray svg = recoloured(g_own + "/" + file, {});
    if (!QSvgRenderer(svg).isValid()) {
        std::fprintf(stderr, "bad drawing %s\n", qPrintable(file));
        std::exit(1);
    }
    drawFitted(p, svg, QRectF(0, 0, w, h));
    return img;
}

QImage ball(int w, int h, const QColor &colour)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(QPointF(w * 0.35, h * 0.35), w * 0.7);
    g.setColorAt(0, colour.lighter(160));
    g.setColorAt(1, colour.darker(110));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QRectF(0.5, 0.5, w - 1, h - 1));
    return img;
}

// One piece of a chat balloon's border: a corner ("ust"/"alt" = top/bottom, "sol"/"sag" =
// left/right) or a one-pixel edge strip ("orta"). GIF knows no partial transparency, so
// the pieces are drawn without smoothing.
QImage balloonPiece(int w, int h, const QString &where, const QColor &fill, const QColor &edge)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    const bool left = where.startsWith("sol");
    if (where.endsWith("orta")) {
        p.fillRect(0, 0, w, h, fill);
        p.fillRect(left ? 0 : w - 2, 0, 2, h, edge);
        return img;
    }
    const bool top = where.endsWith("ust");
    // The rounded outer corner; the two outer sides carry the edge, the inner ones run on
    // into the balloon's body.
    auto shape = [&](double o) {
        const double r = std::min({w, h, 12}) - o;
        const QRectF box(left ? o : 0, top ? o : 0, w - o, h - o);
        const double cx = left ? box.left() + r : box.right() - r;
        const double cy = top ? box.top() + r : box.bottom() - r;
        QPainterPath circle;
        circle.addEllipse(QPointF(cx, cy), r, r);
        QPainterPath rounded;
        rounded.addRect(box);
        QPainterPath corner;
        corner.addRect(QRectF(left ? box.left() : cx, top ? box.top() : cy, r, r));
        return rounded.subtracted(corner).united(circle.intersected(corner));
    };
    p.setPen(Qt::NoPen);
    p.setBrush(edge);
    p.drawPath(shape(0));
    p.setBrush(fill);
    p.drawPath(shape(2));
    return img;
}

void save(const QImage &img, const QString &name)
{
    if (!img.save(g_out + "/" + name, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
        std::exit(1);
    }
}

// Writes frames as <base>.frames/NN.png and their delays (in ms) to <base>.frames/delays.
void saveFrames(const QList<QImage> &frames, const QList<int> &delays, const QString &base)
{
    const QString dir = g_out + "/" + base + ".frames";
    QDir().mkpath(dir);
    QFile list(dir + "/delays");
    list.open(QIODevice::WriteOnly | QIODevice::Truncate);
    QTextStream out(&list);
    for (int i = 0; i < frames.size(); ++i) {
        frames[i].save(QString("%1/%2.png").arg(dir).arg(i, 2, 10, QChar('0')), "PNG");
        out << delays[i] << "\n";
    }
}

// The waiting spinner: twelve dots fading round a circle, 28 steps of one turn.
void loadingFrames(int w, int h, const QString &base)
{
    QList<QImage> frames;
    QList<int> delays;
    const int steps = 28;
    for (int f = 0; f < steps; ++f) {
        QImage img(w, h, QImage::Format_ARGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(w / 2.0, h / 2.0);
        p.rotate(360.0 * f / steps);
        for (int d = 0; d < 12; ++d) {
            const double fade = 1.0 - d / 12.0;
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromRgbF(0.16, 0.55, 0.85, 0.15 + 0.85 * fade));
            const double angle = -2 * M_PI * d / 12;
            const double r = w * 0.34;
            const double dot = w * (0.045 + 0.04 * fade);
            p.drawEllipse(QPointF(r * std::cos(angle), r * std::sin(angle)), dot, dot);
        }
        p.end();
        frames << img;
        delays << 90;
    }
    saveFrames(frames, delays, base);
}

// The robot with a speech bubble whose dots appear one by one.
void typingFrames(int w, int h, const QString &robotSvg, const QString &base)
{
    QList<QImage> frames;
    for (int dots = 0; dots < 4; ++dots) {
        QImage img = own(w, h, robotSvg);
        img = img.convertToFormat(QImage::Format_ARGB32);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF bubble(w * 0.60, h * 0.06, w * 0.38, h * 0.30);
        p.setPen(QPen(QColor("#2a8bd8"), 1.2));
        p.setBrush(Qt::white);
        p.drawRoundedRect(bubble, bubble.height() / 2, bubble.height() / 2);
        for (int d = 0; d < 3; ++d) {
            p.setPen(Qt::NoPen);
            p.setBrush(d < dots ? QColor("#2a8bd8") : QColor("#cfd8e3"));
            p.drawEllipse(QPointF(bubble.left() + bubble.width() * (0.27 + 0.23 * d),
                                  bubble.center().y()), 2.6, 2.6);
        }
        p.end();
        frames << img;
    }
    saveFrames(frames, {20, 200, 200, 200}, base);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 5) {
        std::fprintf(stderr, "usage: rendericons <icons.txt> <theme> <svg> <out>\n");
        return 2;
    }
    g_theme = argv[2];
    g_own = argv[3];
    g_out = argv[4];
    QDir().mkpath(g_out);

    QFile manifest(argv[1]);
    if (!manifest.open(QIODevice::ReadOnly | QIODevice::Text))
        return 1;
    QTextStream in(&manifest);
    int count = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QStringList f = line.split(QRegExp("\\s+"));
        const QString name = f[0];
        const int w = f[1].toInt();
        const int h = f[2].toInt();
        const QString style = f[3];
        const QString source = f.value(4);
        const QString arg = f.value(5);
        // Single GIF pictures go through ImageMagick as one-frame lists.
        const bool gif = name.endsWith(".gif");
        const QString out = gif ? QString(name).replace(".gif", ".png") : name;
        QImage img;
        if (style == "tile")
            img = tile(w, h, source, QColor(arg));
        else if (style == "icon")
            img = fitted(w, h, g_theme + "/" + source + ".svg", {}, arg.isEmpty() ? 0.04 : arg.toDouble());
        else if (style == "glyph")
            img = fitted(w, h, g_theme + "/" + source + ".svg", arg, 0.12);
        else if (style == "own")
            img = own(w, h, source);
        else if (style == "ball")
            img = ball(w, h, QColor(source));
        else if (style == "balloon")
            img = balloonPiece(w, h, source, QColor(arg), QColor(f.value(6)));
        else if (style == "clear")
            img = blank(w, h);
        else if (style == "loading") {
            loadingFrames(w, h, QFileInfo(name).completeBaseName());
            ++count;
            continue;
        } else if (style == "typing") {
            typingFrames(w, h, source, QFileInfo(name).completeBaseName());
            ++count;
            continue;
        } else {
            std::fprintf(stderr, "unknown style %s for %s\n", qPrintable(style), qPrintable(name));
            return 1;
        }
        if (gif)
            saveFrames({img}, {0}, QFileInfo(name).completeBaseName());
        else
            save(img, out);
        ++count;
    }
    std::printf("%d pictures\n", count);
    return 0;
}
