#include "graphics/AnalysisRendering.h"

#include "graphics/EmfTarget.h"
#include "graphics/PainterTarget.h"
#include "graphics/SheetRendering.h"
#include "platform/TextFile.h"

#include <QBuffer>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <stdexcept>

namespace exo {

namespace {

// The screen's look at a scale of `width` pixels across the area: the pages are drawn as
// on the window, whatever they are drawn into.
void UseAreaWidth(DrawingSurface& surface, int width) {
    surface.PageScale = width / kAnalysisAreaUnits;
    surface.FontBase = static_cast<float>(surface.PageScale * 3.7L);
    surface.Zoom = 1.0L;
    surface.OffsetX = surface.OffsetY = 0;
    surface.StretchH = surface.StretchV = 1.0L;
    surface.Printing = surface.MetafileOutput = false;
    surface.PrinterPresent = false;
    surface.BlackMode = false;
}

void Fill(QPainter& painter, int width) {
    painter.fillRect(0, 0, width, width, Qt::black);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
}

} // namespace

QImage RenderAnalysisImage(DrawingSurface& surface, int width,
                           const std::function<void(DrawingTarget&)>& draw) {
    const WholeSurfaceSaved scope(surface);
    width = std::max(width, 16);
    QImage image(width, width, QImage::Format_RGB32);
    UseAreaWidth(surface, width);
    QPainter painter(&image);
    Fill(painter, width);
    {
        PainterTarget target(painter);
        draw(target);
    }
    painter.end();
    return image;
}

void RenderAnalysisFile(const std::string& path, DrawingSurface& surface, int width,
                        const std::function<void(DrawingTarget&)>& draw) {
    const std::string extension = LowerExtension(path);
    QByteArray bytes;
    if (extension == ".png") {
        const QImage image = RenderAnalysisImage(surface, width, draw);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    } else if (extension == ".pdf") {
        const WholeSurfaceSaved scope(surface);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(600);
        writer.setCreator(QStringLiteral("ExOrvexEsp"));
        const qreal side = static_cast<qreal>(kAnalysisAreaUnits);
        writer.setPageLayout(QPageLayout(QPageSize(QSizeF(side, side), QPageSize::Millimeter),
                                         QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                         QPageLayout::Millimeter));
        UseAreaWidth(surface, writer.width());
        QPainter painter(&writer);
        Fill(painter, writer.width());
        {
            PainterTarget target(painter);
            draw(target);
        }
        painter.end();
    } else if (extension == ".emf") {
        const WholeSurfaceSaved scope(surface);
        width = std::max(width, 16);
        UseAreaWidth(surface, width);
        EmfTarget metafile(width, width);
        draw(metafile);
        const std::vector<std::uint8_t> data = metafile.finish();
        bytes = QByteArray(reinterpret_cast<const char*>(data.data()),
                           static_cast<qsizetype>(data.size()));
    } else {
        throw std::invalid_argument("extension");
    }
    ReplaceFileBytes(path, {bytes.constData(), static_cast<std::size_t>(bytes.size())}, "write");
}

} // namespace exo
