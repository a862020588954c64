#pragma once
// A page on a printer printed line by line from a current position, as the
// reports set out their pages: positions in the printer's device units
// measured from the paper's top left corner, a font size and a bold switch,
// lines with tab stops every eight average characters, and a new page.
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <optional>

class QPrinter;

namespace Platform {

class PagePrinter {
public:
    explicit PagePrinter(QPrinter& printer) : printer_(printer) {}
    // Starts the job (Platform::BeginJob); why it did not start.
    std::optional<QString> begin();
    bool end() { return painter_.end(); }
    bool newPage();
    QPainter& painter() { return painter_; }
    QPrinter& printer() { return printer_; }
    // The paper's width and height in device units.
    double W() const { return w_; }
    double H() const { return h_; }
    // Device units of one point.
    double pointUnits() const;
    void setFont(double points, bool bold);
    void setBold(bool bold);
    double lineHeight() const;
    double mHeight() const;
    void moveTo(double x, double y) { x_ = x; y_ = y; }
    void setX(double x) { x_ = x; }
    void setY(double y) { y_ = y; }
    double x() const { return x_; }
    double y() const { return y_; }
    // Prints a line at the current position and moves down one line; a
    // line that would run past the printable area's right edge goes on
    // over the lines it needs, each from the same position.
    void line(const QString& text);
    // A text with its top left corner at (x, y); the position is not moved.
    void text(double x, double y, const QString& t);
    void drawLine(double x1, double y1, double x2, double y2);
    // The origin of the positions on the device.
    QPointF origin() const { return origin_; }
    // The part of the paper the printer prints on, in positions.
    QRectF printable() const { return printable_; }

private:
    QPrinter& printer_;
    QPainter painter_;
    QPointF origin_;
    QRectF printable_;
    double w_ = 0, h_ = 0, x_ = 0, y_ = 0;
};

}  // namespace Platform
