/*
 * Draws the optimum-departure graph, one bar per departure time with the height giving the passage
 * time, and lets the navigator read and act on it. PlaceOptimumGraph works out the bar rectangles
 * and where the labels go, and PaintOptimumGraph draws them once into an image that
 * OptimumGraphView keeps. frmOptResults builds the graph from the route's departures, maps pointer
 * pixels to bars in PointerAt, and keeps the last bar in lastBar. That bar is used by the toolbar,
 * the pop-up menu and double-click to open the course-to-steer calculator for that departure.
 */
#include "passage/ui/frmoptresults.h"

#include "core/route_state.h"

#include "core/route_records.h"
#include "passage/ui/frmcalcroute.h"
#include "passage/ui/passage_windows.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>

namespace PassageWindows {

namespace {

constexpr int kW = OptimumGraphView::kWidth;
constexpr int kH = OptimumGraphView::kHeight;

double PixelX(const Passage::OptimumGraph& g, double x)
{
    // Maps graph x from 0..n onto 0..kW pixels; for example, with n = 48, x = 12 lands at kW/4.
    // When there are no bars, x is 0.
    return g.n > 0 ? x * kW / g.n : 0.0;
}

// Graph y in pixels: the longest time at the foot of the label band.
double PixelY(const Passage::OptimumGraph& g, int bandPx, double y)
{
    // y = 0 maps to the bottom (kH) and y = maxTime maps to bandPx, leaving the band above for
    // labels. For example, with kH − bandPx = 100, y = maxTime/2 lies 50 px above the bottom. When
    // maxTime ≤ 0, every y maps to the bottom.
    return g.maxTime > 0 ? kH - y * (kH - bandPx) / g.maxTime : kH;
}

}  // namespace

OptimumGraphPlaces PlaceOptimumGraph(const Passage::OptimumGraph& g, const QFont& font)
{
    const QFontMetrics fm(font);
    OptimumGraphPlaces places;
    constexpr int kGapPx = 2;
    // The band holds two text lines with a gap above, between and below them.
    places.bandPx = 2 * fm.height() + 3 * kGapPx;
    // Bar i covers x from i to i+1, from its time down to zero; bars are made only for indices
    // that have a time.
    for (int i = 0; i < g.n && i < g.times.size(); ++i)
        places.bars << QRectF(QPointF(PixelX(g, i), PixelY(g, places.bandPx, g.times[i])),
                              QPointF(PixelX(g, i + 1), PixelY(g, places.bandPx, 0)));
    // A label starts at its bar, or further left where its end would leave
    // the picture ("05Hrs 30Min  (Min. t").
    const auto label = [&](double graphX, const QString& text, int top) {
        const int width = fm.horizontalAdvance(text);
        // The upper bound is kept at least kGapPx, so that std::clamp still gets lo ≤ hi when a
        // label is wider than the picture.
        const double left = std::clamp(PixelX(g, graphX), double(kGapPx), double(std::max(kGapPx, kW - width - kGapPx)));
        return QRectF(left, top, width, fm.height());
    };
    places.maxLabel = label(g.maxLabelX, g.MaxLabel(), kGapPx);
    // The minimum label goes on the second line of the band, below the maximum label.
    places.minLabel = label(g.minLabelX, g.MinLabel(), 2 * kGapPx + fm.height());
    return places;
}

QImage PaintOptimumGraph(const Passage::OptimumGraph& g)
{
    QImage img(kW, kH, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    // With no data, only a centred notice is drawn, and no places are computed.
    if (g.Empty()) {
        p.setPen(Qt::black);
        p.drawText(img.rect(), Qt::AlignCenter, QStringLiteral("No passage time"));
        return img;
    }
    const OptimumGraphPlaces places = PlaceOptimumGraph(g, p.font());
    const QColor bar(0, 51, 153);
    for (int i = 0; i <= g.n && i < g.times.size(); ++i) {
        const QRectF r(QPointF(PixelX(g, i), PixelY(g, places.bandPx, g.times[i])),
                       QPointF(PixelX(g, i + 1), PixelY(g, places.bandPx, 0)));
        p.fillRect(r, bar);
        p.setPen(Qt::white);
        // A white outline separates neighbouring bars of the same colour.
        p.drawRect(r);
    }
    p.setPen(QPen(Qt::black, 1, Qt::DashLine));
    // Because y = maxTime maps to the band's foot, this dashed line marks the top of the tallest
    // bar.
    p.drawLine(QPointF(0, PixelY(g, places.bandPx, g.maxTime)), QPointF(kW, PixelY(g, places.bandPx, g.maxTime)));
    p.setPen(QPen(Qt::white, 1, Qt::DashLine));
    // The minimum line is white so that it shows across the blue bars it crosses.
    p.drawLine(QPointF(0, PixelY(g, places.bandPx, g.minTime)), QPointF(kW, PixelY(g, places.bandPx, g.minTime)));
    // Both labels in the band above the bars, grey on white, never over a
    // bar where grey on blue cannot be read.
    const QColor grey(128, 128, 128);
    p.setPen(grey);
    p.drawText(places.maxLabel, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, g.MaxLabel());
    p.drawText(places.minLabel, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, g.MinLabel());
    return img;
}

QImage PaintTimeScale(const Passage::OptimumGraph& g, const QColor& text)
{
    // The scale strip is 17 px high with a transparent background, so it takes the colour of the
    // window behind it.
    QImage img(kW, 17, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setPen(text);
    const QFontMetrics fm(p.font());
    for (const Passage::ScaleLabel& l : g.scale)
        p.drawText(QPointF(PixelX(g, l.x), fm.ascent()), l.text);
    return img;
}

OptimumGraphView::OptimumGraphView(const Passage::OptimumGraph& graph, QWidget* parent)
    : QWidget(parent), image_(PaintOptimumGraph(graph))
{
    setObjectName(QStringLiteral("pctResults"));
    setFixedSize(kW, kH);
    setCursor(Qt::CrossCursor);
    // With mouse tracking on, moves arrive without a button held, so the read-out follows the
    // pointer.
    setMouseTracking(true);
}

QImage OptimumGraphView::ImageWithPointer() const
{
    // Drawing works on a copy, so the stored image never keeps an old pointer line. Both the
    // screen and the clipboard copy show the current pointer.
    QImage img = image_;
    if (pointerX) {
        QPainter p(&img);
        p.setPen(QColor(255, 0, 0));
        p.drawLine(*pointerX, 0, *pointerX, kH);
    }
    return img;
}

double OptimumGraphView::GraphX(int pixelX) const
{
    return static_cast<double>(pixelX);  // scaled by the window, which knows n
}

void OptimumGraphView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, ImageWithPointer());
}

}  // namespace PassageWindows

frmOptResults::frmOptResults(RouteState& route, SettingsState& settings, TidalModelState& model,
                             InstrumentReadings& running, ChartViewState& chartView, SelectedTimeState& time,
                             const SeaAreaState& area, QWidget* parent)
    : QDialog(parent),
      graph_(Passage::MakeOptimumGraph(route.Departures().times, route.Departures().startHour)),
      route_(route),
      settings_(settings), model_(model), running_(running), chartView_(chartView),
      time_(time),
      area_(area)
{
    setObjectName(QStringLiteral("frmOptResults"));
    setWindowTitle(QStringLiteral("Optimum Results"));
    setModal(true);
    auto* top = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    QMenu* file = bar->addMenu(QStringLiteral("File"));
    QMenu* edit = bar->addMenu(QStringLiteral("Edit"));
    top->setMenuBar(bar);
    QStyle* st = style();
    const QIcon copyIcon = st->standardIcon(QStyle::SP_FileDialogDetailedView);
    const QIcon imageIcon = st->standardIcon(QStyle::SP_DesktopIcon);
    const QIcon printIcon = st->standardIcon(QStyle::SP_DialogSaveButton);
    const QIcon calcIcon = st->standardIcon(QStyle::SP_MediaPlay);
    file->addAction(QStringLiteral("Print Results"), this, &frmOptResults::Print);
    edit->addAction(QStringLiteral("Copy Graph As Image"), this, &frmOptResults::CopyGraph);
    edit->addAction(QStringLiteral("Copy All"), this, &frmOptResults::CopyAll);
    edit->addAction(QStringLiteral("Copy Selected"), this, &frmOptResults::CopySelected);

    Toolbar1 = new QToolBar(this);
    const auto tool = [&](const QIcon& icon, const char* key, const char* tip, auto slot) {
        QAction* a = Toolbar1->addAction(icon, QString::fromLatin1(key));
        a->setObjectName(QString::fromLatin1(key));
        a->setToolTip(QString::fromLatin1(tip));
        connect(a, &QAction::triggered, this, slot);
    };
    tool(copyIcon, "COPYTEXT", "Copy Text", [this] { CopyAll(); });
    tool(imageIcon, "COPYIMG", "Copy Graph", [this] { CopyGraph(); });
    tool(printIcon, "PRINT", "Print", [this] { Print(); });
    tool(calcIcon, "CALC", "Calculate Course to Steer", [this] { CalculateFromToolbar(); });
    top->addWidget(Toolbar1);

    mnuPopUp = new QMenu(this);
    mnuGraphCopy = mnuPopUp->addAction(imageIcon, QStringLiteral("Copy Graph As Image"), this, &frmOptResults::CopyGraph);
    mnuPopUpCopyAsText = mnuPopUp->addAction(copyIcon, QStringLiteral("Copy Results As Text"), this, &frmOptResults::CopyAll);
    mnuPopUpCTS = mnuPopUp->addAction(calcIcon, QStringLiteral("Calculate Course to Steer for this time"), this, [this] {
        // The bar picked by the right-click is preferred, then the last bar under the pointer,
        // then the bar with the shortest time.
        CalculateCourseToSteer(popUpBar_.value_or(lastBar.value_or(graph_.minIndex)));
    });

    lstResults = new QListWidget(this);
    lstResults->setObjectName(QStringLiteral("lstResults"));
    lstResults->setFixedSize(561, 223);
    PassageWindows::SetUpResultList(lstResults);
    // The list shows the route's result lines as they were when the window opened.
    lstResults->addItems(route_.RouteResults);
    lstResults->installEventFilter(this);
    top->addWidget(lstResults, 0, Qt::AlignHCenter);
    lblCursor = new QLabel(this);
    lblCursor->setObjectName(QStringLiteral("lblCursor"));
    lblCursor->setFixedWidth(337);
    top->addWidget(lblCursor, 0, Qt::AlignHCenter);
    pctResults = new PassageWindows::OptimumGraphView(graph_, this);
    pctResults->installEventFilter(this);
    top->addWidget(pctResults, 0, Qt::AlignHCenter);
    pctScale = new QLabel(this);
    pctScale->setObjectName(QStringLiteral("pctScale"));
    pctScale->setPixmap(QPixmap::fromImage(PassageWindows::PaintTimeScale(graph_, palette().color(QPalette::WindowText))));
    top->addWidget(pctScale, 0, Qt::AlignHCenter);
    top->setSpacing(0);
}

void frmOptResults::PointerAt(int pixelX)
{
    if (graph_.n <= 0)
        return;
    // Pixels are scaled back to graph x; for example, with n = 24, the middle pixel kW/2 gives x =
    // 12, which BarAt turns into a bar index.
    const double x = static_cast<double>(pixelX) * graph_.n / PassageWindows::OptimumGraphView::kWidth;
    const int k = Passage::BarAt(graph_, x);
    // lastBar is kept for the toolbar, the pop-up menu and double-click.
    lastBar = k;
    lblCursor->setText(Passage::ReadOut(graph_, k));
    pctResults->pointerX = pixelX;
    pctResults->update();
}

bool frmOptResults::eventFilter(QObject* o, QEvent* e)
{
    if (o == pctResults) {
        if (e->type() == QEvent::MouseMove) {
            PointerAt(static_cast<QMouseEvent*>(e)->position().toPoint().x());
        } else if (e->type() == QEvent::MouseButtonPress) {
            auto* m = static_cast<QMouseEvent*>(e);
            if (m->button() == Qt::RightButton) {
                PointerAt(m->position().toPoint().x());
                // The bar is frozen at the moment of the right-click, so the menu's calculation
                // uses the bar that was clicked even if lastBar changes later.
                popUpBar_ = lastBar;
                mnuPopUpCTS->setEnabled(graph_.n > 0);
                mnuPopUp->popup(m->globalPosition().toPoint());
            }
        } else if (e->type() == QEvent::MouseButtonDblClick) {
            auto* m = static_cast<QMouseEvent*>(e);
            PointerAt(m->position().toPoint().x());
            if (lastBar)
                CalculateCourseToSteer(*lastBar);
            // The double-click is consumed after it has started the calculation.
            return true;
        }
    } else if (o == lstResults) {
        // Any key that produces text copies the whole list; the key is still passed on afterwards.
        if (e->type() == QEvent::KeyPress && !static_cast<QKeyEvent*>(e)->text().isEmpty()) {
            CopyAll();
        } else if (e->type() == QEvent::ContextMenu) {
            // A menu opened from the list has no bar chosen, so the course-to-steer entry is
            // disabled there.
            popUpBar_.reset();
            mnuPopUpCTS->setEnabled(false);
            mnuPopUp->popup(static_cast<QContextMenuEvent*>(e)->globalPos());
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void frmOptResults::CopyAll()
{
    PassageWindows::CopyLines(PassageWindows::ListLines(lstResults, false));
}

void frmOptResults::CopySelected()
{
    PassageWindows::CopyLines(PassageWindows::ListLines(lstResults, true));
}

void frmOptResults::CopyGraph()
{
    QClipboard* cb = QApplication::clipboard();
    // The clipboard is cleared first, so only the image is left on it.
    cb->clear();
    cb->setImage(pctResults->ImageWithPointer());
}

void frmOptResults::Print()
{
    PassageWindows::PrintLines(PassageWindows::ListLines(lstResults, false), this);
}

void frmOptResults::CalculateFromToolbar()
{
    CalculateCourseToSteer(lastBar.value_or(graph_.minIndex));
}

void frmOptResults::CalculateCourseToSteer(int bar)
{
    if (graph_.n <= 0)
        return;
    // The bar is clamped to a valid index, so a stale or default bar still gives a departure hour
    // within the graph.
    bar = std::clamp(bar, 0, graph_.n - 1);
    hide();
    // Route drag mode is turned off before the calculator opens.
    chartView_.RouteDragMode = false;
    frmcalcroute calc(route_, settings_, model_, running_, chartView_, time_, area_, parentWidget(),
                      static_cast<float>(Passage::DepartureHourOf(graph_, bar)));
    calc.setServices(services_);
    // The calculator runs modally, opened with the chosen bar's departure hour; this window closes
    // only after the calculator returns.
    calc.exec();
    accept();
}
