/*
 * Builds the fixed-size About dialog from a layout given in twips, turning each position and size
 * into pixels through px and rectTw, drawing the icon at the label's pixel width and centring the
 * dialog on the current screen. Open builds the dialog on the stack and runs it modally, so each
 * opening gets a fresh window, and its children go with it when Open returns.
 */
#include "core/ui/frm_about.h"

#include "core/ui/frmdisclaimer.h"
#include "platform/screen.h"
#include "platform/wrappers.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

namespace {

// Window layout as designed, in twips.
constexpr int kInsideWidthTw = 5730, kInsideHeightTw = 1890;

int px(int twips, int direction) { return Twips::TwipsToPixels(twips, direction); }

QRect rectTw(int left, int top, int width, int height)
{
    return {px(left, 0), px(top, 1), px(width, 0), px(height, 1)};
}

// The program's icon; the application's own when it has one, else a
// plain compass rose drawn here.
QPixmap programIcon(int size)
{
    const QIcon icon = QApplication::windowIcon();
    if (!icon.isNull())
        return icon.pixmap(size, size);
    // Fallback rose: a light circle inset by one pixel and a dark four-point needle. For a size of
    // 36, c is (18, 18) and r is 15, so the needle runs from (18, 3) to (18, 33), with side points
    // at (15, 18) and (21, 18).
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 128), 1));
    p.setBrush(QColor(205, 228, 246));
    p.drawEllipse(QRectF(1, 1, size - 2, size - 2));
    const QPointF c(size / 2.0, size / 2.0);
    const double r = size / 2.0 - 3;
    p.setBrush(QColor(0, 0, 128));
    p.drawPolygon(QPolygonF{c + QPointF(0, -r), c + QPointF(r / 5, 0), c + QPointF(0, r), c + QPointF(-r / 5, 0)});
    return pm;
}

}  // namespace

frmAbout::frmAbout(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About"));
    setFixedSize(px(kInsideWidthTw, 0), px(kInsideHeightTw, 1));

    picIcon = new QLabel(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    picIcon->setGeometry(rectTw(240, 240, 540, 540));
    // The geometry must be set first, because the pixmap takes the label's pixel width as its
    // size.
    picIcon->setPixmap(programIcon(picIcon->width()));

    lblTitle = new QLabel(Frmdisclaimer::ProgramTitle(), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setGeometry(rectTw(1050, 240, 3885, 480));
    QFont titleFont = lblTitle->font();
    titleFont.setBold(true);
    lblTitle->setFont(titleFont);

    // Two spaces between the word and the bracket.
    lblVersion = new QLabel(QStringLiteral("Version ") + QStringLiteral(" (v10.1.0.0)"), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setGeometry(rectTw(1050, 780, 3885, 225));

    Line1 = new QFrame(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::NoFrame);
    Line1->setAutoFillBackground(true);
    QPalette pal = Line1->palette();
    pal.setColor(QPalette::Window, QColor(128, 128, 128));
    Line1->setPalette(pal);
    // A height of 0 twips gives no pixels, so the rule is forced to one pixel tall. Its grey comes
    // from the filled Window background rather than from a frame.
    const QRect line = rectTw(240, 1200, 5804 - 240, 0);
    Line1->setGeometry(line.left(), line.top(), line.width(), 1);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(rectTw(4245, 1320, 1260, 345));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    const Platform::ScreenMetrics screen = Platform::CurrentScreenMetrics();
    move((screen.widthPx - width()) / 2, (screen.heightPx - height()) / 2);
}

void frmAbout::Open(QWidget* parent)
{
    frmAbout window(parent);
    window.exec();
}
