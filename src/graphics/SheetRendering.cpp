/*
 * Renders a chart sheet as a PNG image, a one-page PDF or an enhanced metafile, and writes one of
 * them to a file chosen by its extension. Each renderer first snapshots the shared DrawingSurface
 * in a WholeSurfaceSaved. It then sets the page scale, zoom, pan and output flags for its target,
 * and hands surface and target to DrawCurrentSheet through Draw. The snapshot is declared first,
 * so it is destroyed last: it restores the surface after every local target is gone, keeping only
 * the pen, brush and font slots the drawing left.
 */
#include "graphics/SheetRendering.h"

#include "graphics/EmfTarget.h"
#include "graphics/PainterTarget.h"
#include "platform/TextFile.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace exo {

namespace {

// Logical width of a sheet page; the height is 202 of these units in landscape and 405 in
// portrait.
constexpr long double kPageWidthUnits = 279;
// Dots per inch of the PDF device, so writer.width() is counted in these dots.
constexpr int kPdfResolution = 600;

int PageHeightPixels(std::int32_t layout, int width) {
    // Keeps the page's proportions: 1600 pixels across gives lround(1600 × 202 / 279) = 1158 in
    // landscape and lround(1600 × 405 / 279) = 2323 in portrait.
    const long double units = SheetIsLandscape(layout) ? 202 : 405;
    return static_cast<int>(std::lround(width * units / kPageWidthUnits));
}

// The screen scale of a page `width` pixels across.
void UsePageWidth(DrawingSurface& surface, int width) {
    // Pixels per logical unit, about 5.735 for 1600 pixels; FontBase is 3.7 times that, about
    // 21.2.
    surface.PageScale = width / kPageWidthUnits;
    surface.FontBase = static_cast<float>(surface.PageScale * 3.7L);
    // Zoom and pan are reset so that whatever the window had set neither scales nor shifts the
    // picture.
    surface.Zoom = 1.0L;
    surface.OffsetX = surface.OffsetY = 0;
}

void Draw(DrawingSurface& surface, DrawingTarget& target, const NatalSheetState& state,
          const SheetInputs& inputs) {
    DrawCurrentSheet(surface, target, state, inputs, SheetIsLandscape(state.SummaryLayout));
}

} // namespace

WholeSurfaceSaved::~WholeSurfaceSaved() {
    // The pen, brush and font slots refer to the targets of this drawing: they were
    // released by the drawing itself.
    const SelectedObject pen = surface_.CurrentPen, brush = surface_.CurrentBrush,
                         font = surface_.CurrentFont;
    // Copying the whole snapshot back also restores ActiveChartWindow and MetafileCanvas, which
    // the renderers point at targets that live only inside them.
    surface_ = saved_;
    surface_.CurrentPen = pen;
    surface_.CurrentBrush = brush;
    surface_.CurrentFont = font;
}

std::string LowerExtension(const std::string& path) {
    // Without any dot the result is empty, so RenderSheetFile rejects the path.
    const std::size_t dot = path.find_last_of('.');
    std::string extension = dot == std::string::npos ? std::string() : path.substr(dot);
    // Each char goes through unsigned char so that bytes above 127 are valid input to
    // std::tolower.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

bool SheetIsLandscape(std::int32_t layout) {
    return SheetOrientationOf(layout) == "L";
}

QImage RenderSheetImage(DrawingSurface& surface, const NatalSheetState& state,
                        const SheetInputs& inputs, const SheetRenderOptions& options) {
    const WholeSurfaceSaved scope(surface);
    // Widths below 16, zero and negatives included, are raised to 16.
    const int width = std::max(options.width, 16);
    QImage image(width, PageHeightPixels(state.SummaryLayout, width), QImage::Format_RGB32);
    // The unpainted page is black, as the screen shows it.
    image.fill(Qt::black);
    UsePageWidth(surface, width);
    surface.Printing = surface.MetafileOutput = false;
    surface.PrinterPresent = false; // no page frame on the picture
    surface.BlackMode = options.blackMode;
    surface.NatalChartActive = true;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    {
        // The target lives in its own block so it is destroyed while the painter is still active,
        // before painter.end().
        PainterTarget target(painter);
        // The surface points at this local target only until the snapshot restores the previous
        // pointer on return.
        surface.ActiveChartWindow = &target;
        Draw(surface, target, state, inputs);
    }
    painter.end();
    return image;
}

std::vector<char> RenderSheetPdf(DrawingSurface& surface, const NatalSheetState& state,
                                 const SheetInputs& inputs, const SheetRenderOptions& options) {
    const WholeSurfaceSaved scope(surface);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer sits in an inner block so the PDF is finished and the writer destroyed before
        // the buffer's bytes are copied out.
        QPdfWriter writer(&buffer);
        writer.setResolution(kPdfResolution);
        writer.setCreator(QStringLiteral("ExOrvexEsp"));
        // A4 with zero margins, turned to match the sheet, so the drawing gets the whole page.
        writer.setPageLayout(QPageLayout(
            QPageSize(QPageSize::A4),
            SheetIsLandscape(state.SummaryLayout) ? QPageLayout::Landscape : QPageLayout::Portrait,
            QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
        surface.Zoom = 1.0L;
        surface.OffsetX = surface.OffsetY = 0;
        surface.PrinterPresent = true;
        surface.BlackMode = options.blackMode;
        QPainter painter(&writer);
        {
            PainterTarget target(painter);
            SurfaceMode mode(surface);
            // Here the scale comes from SurfaceMode's onPrinter with the writer's width in device
            // dots, not from UsePageWidth.
            mode.onPrinter(target, writer.width());
            Draw(surface, target, state, inputs);
        }
        painter.end();
    }
    return {bytes.begin(), bytes.end()};
}

std::vector<std::uint8_t> RenderSheetMetafile(DrawingSurface& surface, const NatalSheetState& state,
                                              const SheetInputs& inputs,
                                              const SheetRenderOptions& options) {
    const WholeSurfaceSaved scope(surface);
    const int width = std::max(options.width, 16);
    // The metafile takes the same pixel size a PNG of this width and layout would have.
    const int height = PageHeightPixels(state.SummaryLayout, width);
    UsePageWidth(surface, width);
    surface.MetafileOutput = true;
    surface.Printing = false;
    surface.PrinterPresent = true;
    surface.BlackMode = options.blackMode;
    EmfTarget metafile(width, height);
    // The snapshot puts back the previous canvas pointer when this function returns.
    surface.MetafileCanvas = &metafile;
    Draw(surface, metafile, state, inputs);
    return metafile.finish();
}

void RenderSheetFile(const std::string& path, DrawingSurface& surface, const NatalSheetState& state,
                     const SheetInputs& inputs, const SheetRenderOptions& options) {
    const std::string extension = LowerExtension(path);
    // The PNG is encoded into memory first, so the file is replaced only with complete bytes.
    if (extension == ".png") {
        const QImage image = RenderSheetImage(surface, state, inputs, options);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        ReplaceFileBytes(path, {bytes.constData(), static_cast<std::size_t>(bytes.size())},
                         "write");
    } else if (extension == ".pdf") {
        const std::vector<char> bytes = RenderSheetPdf(surface, state, inputs, options);
        ReplaceFileBytes(path, {bytes.data(), bytes.size()}, "write");
    } else if (extension == ".emf") {
        const std::vector<std::uint8_t> bytes =
            RenderSheetMetafile(surface, state, inputs, options);
        ReplaceFileBytes(path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()},
                         "write");
    } else {
        // Reached after lower-casing, so "X.PDF" is accepted, while "x.jpg" or a name without an
        // extension ends here.
        throw std::invalid_argument("the file must end in .png, .pdf or .emf: " + path);
    }
}

} // namespace exo
