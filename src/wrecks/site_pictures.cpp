/*
 * Path and image helpers for the dive-site picture viewer: they build and list a site's folder,
 * and they return new images that are turned, mirrored, rotated or scaled, leaving the images
 * passed in untouched.
 */
#include "wrecks/site_pictures.h"

#include "platform/file_names.h"

#include <QDir>
#include <QLocale>
#include <QPainter>
#include <QTransform>

#include <cmath>

namespace SitePictures {

QString PictureFolder(const QString& picturesFolder, const QString& siteName)
{
    const QString name = siteName.trimmed();
    if (Platform::BareFileNameProblem(name))
        return {};
    return QDir(QDir(picturesFolder).filePath(QStringLiteral("Dive Sites"))).filePath(name);
}

QStringList ListPictures(const QString& folder)
{
    if (folder.isEmpty())
        return {};
    QDir dir(folder);
    if (!dir.exists())
        return {};
    dir.setNameFilters({QStringLiteral("*.jpg")});
    dir.setFilter(QDir::Files | QDir::Readable);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    // Name filters ignore case here, as the file names of the cameras vary
    // (IMG_0001.JPG beside dive.jpg).
    return dir.entryList();
}

QImage RotateFlip(const QImage& image, int v)
{
    // A negative v returns the picture unturned and unmirrored.
    if (image.isNull() || v < 0)
        return image;
    QImage turned = image;
    // For example, v = 6 gives two quarter turns (180°) and, being 4 or more, a mirror; v = 4 only
    // mirrors.
    const int quarters = v % 4;
    if (quarters != 0)
        turned = image.transformed(QTransform().rotate(90.0 * quarters));
    if (v >= 4)
        turned = turned.mirrored(true, false);
    return turned;
}

QImage RotateBy(const QImage& image, double degrees, const QColor& corners)
{
    if (image.isNull() || !std::isfinite(degrees))
        return image;
    const QTransform turn = QTransform().rotate(degrees);
    // The turned rectangle's bounds, rounded out to whole pixels, size the canvas so that no
    // corner is cut; a 100 x 50 picture turned 90° needs 50 x 100.
    const QRect bounds = turn.mapRect(QRectF(image.rect())).toAlignedRect();
    QImage canvas(bounds.size(), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(corners);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    // Each drawn point is turned first and then shifted by minus the bounds' top left, which lands
    // the turned picture inside the canvas.
    p.translate(-bounds.topLeft());
    p.setTransform(turn, true);
    p.drawImage(0, 0, image);
    p.end();
    // RGB32 drops the alpha of the premultiplied canvas, and the corners keep the fill colour.
    return canvas.convertToFormat(QImage::Format_RGB32);
}

QImage Thumbnail(const QImage& image)
{
    if (image.isNull())
        return image;
    return image.scaled(150, 150, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QString ZoomText(double zoom)
{
    return QStringLiteral("Scale ") + QLocale().toString(zoom * 100.0, 'f', 1) + QLatin1Char('%');
}

}  // namespace SitePictures
