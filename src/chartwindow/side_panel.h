#pragma once
// The chart window's side panel. It holds the toolbar groups and labels and,
// above them, prints the cursor read-out: "Cursor", the position and perhaps
// a range and bearing line, 2 pixels from the left edge with their tops at
// 20, 35 and 50 pixels, in the panel's text colour on its background (the
// night and normal views change both through the palette).
#include <QStringList>
#include <QWidget>

class ChartSidePanel : public QWidget {
    Q_OBJECT
public:
    explicit ChartSidePanel(QWidget* parent = nullptr);

    // Clears the read-out and prints these lines (at most three are shown).
    void setReadoutLines(const QStringList& lines);
    const QStringList& readoutLines() const { return lines_; }
    // Height the read-out takes at the top of the panel; the panel's layout
    // starts its widgets below it.
    static constexpr int kReadoutHeight = 68;

signals:
    // The pointer moved over the panel.
    void pointerMoved();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QStringList lines_;
};
