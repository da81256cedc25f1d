#include "app/program_icon.h"

#include <QIconEngine>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QString>

#include <algorithm>
#include <map>

namespace revo::app {

namespace {

// The renderings decoded so far, by size, for every copy of the icon. Images rather than
// pixmaps, which may outlive the application.
const QImage& Rendering(int size) {
    static std::map<int, QImage> decoded;
    auto it = decoded.find(size);
    if (it == decoded.end()) {
        // A PNG, read by Qt's own reader: left to find the format itself, the reader would load
        // every image format plugin (and Qt Svg with one of them) to ask it first.
        QImageReader reader(QStringLiteral(":/icons/%1x%1/revororer.png").arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        it = decoded.emplace(size, reader.read()).first;
    }
    return it->second;
}

// The rendering that gives a square of `side` pixels: that size's own, else the next larger one
// (the largest for any side beyond it).
int RenderingFor(int side) {
    for (const int size : kProgramIconSizes) {
        if (size >= side) return size;
    }
    return kProgramIconSizes[std::size(kProgramIconSizes) - 1];
}

class ProgramIconEngine final : public QIconEngine {
  public:
    QSize actualSize(const QSize& size, QIcon::Mode /*mode*/, QIcon::State /*state*/) override {
        const int side = std::min(
            {size.width(), size.height(), RenderingFor(std::max(size.width(), size.height()))});
        return side > 0 ? QSize(side, side) : QSize();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        const QSize actual = actualSize(size, mode, state);
        if (actual.isEmpty()) return {};
        const QImage& image = Rendering(RenderingFor(actual.width()));
        if (image.isNull()) return {};
        if (image.size() == actual) return QPixmap::fromImage(image);
        return QPixmap::fromImage(
            image.scaled(actual, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        QPixmap picture = pixmap(rect.size() * ratio, mode, state);
        picture.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect.topLeft(), picture);
    }

    QList<QSize> availableSizes(QIcon::Mode /*mode*/, QIcon::State /*state*/) override {
        return {QSize(kWindowIconSize, kWindowIconSize)};
    }

    QIconEngine* clone() const override { return new ProgramIconEngine; }
    QString key() const override { return QStringLiteral("revororer-program-icon"); }
};

}  // namespace

QIcon ProgramIcon() {
    return QIcon(new ProgramIconEngine);
}

}  // namespace revo::app
