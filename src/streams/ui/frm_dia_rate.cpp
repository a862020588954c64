#include "streams/ui/frm_dia_rate.h"

#include "core/config.h"
#include "core/folders.h"
#include "core/program_state.h"
#include "platform/messages.h"
#include "streams/ui/diamond_printing.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

namespace {

const QColor kCurve(255, 0, 0);
const QColor kGrid(128, 128, 128);
const QColor kThreshold(0, 0, 255);

}  // namespace

DiamondRateGraph::DiamondRateGraph(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pctStreamRate"));
    setMouseTracking(true);
    setMinimumSize(409, 129);  // the design's 6,135 x 1,935 twips
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void DiamondRateGraph::setDay(const DiamondReports::DaySteps& steps, int scaleTop, std::optional<float> thresholdKn)
{
    steps_ = steps;
    top_ = std::max(1, scaleTop);
    threshold_ = thresholdKn;
    renderBackground();
    update();
}

QTransform DiamondRateGraph::scale() const
{
    // Left 0, top T, right 144, bottom 0.
    const double sx = width() / 144.0;
    const double sy = -height() / static_cast<double>(top_);
    return QTransform(sx, 0, 0, sy, 0, height());
}

QPointF DiamondRateGraph::toGraph(QPointF widgetPos) const { return scale().inverted().map(widgetPos); }
QPointF DiamondRateGraph::toWidget(QPointF graphPos) const { return scale().map(graphPos); }

void DiamondRateGraph::renderBackground()
{
    const qreal dpr = devicePixelRatioF();
    background_ = QPixmap(size() * dpr);
    background_.setDevicePixelRatio(dpr);
    background_.fill(Qt::white);
    QPainter p(&background_);
    const QTransform t = scale();
    auto line = [&](double x1, double y1, double x2, double y2) {
        p.drawLine(t.map(QPointF(x1, y1)), t.map(QPointF(x2, y2)));
    };
    p.setPen(QPen(kGrid, 0));
    for (int x = 18; x <= 126; x += 18)
        line(x, 0, x, top_);
    for (int i = 1; i < top_; ++i)
        line(0, i, 144, i);
    p.setPen(Qt::black);
    const QFontMetrics fm(font());
    for (int i = 0; i < top_; ++i) {
        const QPointF at = t.map(QPointF(1, i));
        p.drawText(QPointF(at.x(), at.y() - fm.descent() - 1),
                   QString::number(i) + QStringLiteral(".0kn."));
    }
    if (threshold_) {
        p.setPen(QPen(kThreshold, 0));
        line(0, *threshold_, 144, *threshold_);
    }
    // Sample k at x = k - 1, its own time.
    p.setPen(QPen(kCurve, 0));
    for (int k = 1; k < DiamondReports::kDaySamples; ++k)
        line(k - 1, steps_[size_t(k)].Rate, k, steps_[size_t(k + 1)].Rate);
}

void DiamondRateGraph::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawPixmap(0, 0, background_);
    if (cursorX_) {
        p.setPen(Qt::black);
        const double x = toWidget(QPointF(*cursorX_, 0)).x();
        p.drawLine(QPointF(x, 0), QPointF(x, height()));
    }
}

void DiamondRateGraph::mouseMoveEvent(QMouseEvent* e)
{
    const double x = toGraph(e->position()).x();
    const double oldX = cursorX_ ? toWidget(QPointF(*cursorX_, 0)).x() : -10;
    cursorX_ = x;
    // Only the strips of the old and the new line are painted again.
    update(QRect(int(oldX) - 2, 0, 5, height()));
    update(QRect(int(e->position().x()) - 2, 0, 5, height()));
    emit cursorMoved(x);
}

void DiamondRateGraph::resizeEvent(QResizeEvent*) { renderBackground(); }

frmDiaRate::Input frmDiaRate::FromState(const QString& refPortName, bool aboveBelowShown, float thresholdKn)
{
    Input in;
    for (int k = 0; k < kDiamondStepCount; ++k)
        in.steps[size_t(k)] = State.DiamondSteps[size_t(k)];
    in.dayText = State.DiamondTitle;
    in.diamond = State.DiamondDetail;
    in.lat = State.HighlightLat;
    in.lon = State.HighlightLon;
    in.refPortName = refPortName;
    in.aboveBelowShown = aboveBelowShown;
    in.thresholdKn = thresholdKn;
    return in;
}

frmDiaRate::frmDiaRate(const Input& in, QWidget* parent) : QDialog(parent), in_(in)
{
    setObjectName(QStringLiteral("frmDiaRate"));
    setWindowTitle(QStringLiteral("Graph of Time versus Rate ") + in_.dayText);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    QMenu* file = bar->addMenu(QStringLiteral("File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    QAction* exportCsv = file->addAction(QStringLiteral("Export as CSV (Excel compatible)"));
    exportCsv->setObjectName(QStringLiteral("mnuExport"));
    connect(exportCsv, &QAction::triggered, this, &frmDiaRate::ExportCsv);
    layout->setMenuBar(bar);

    auto* head = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("Predicted Stream"), this);
    title->setObjectName(QStringLiteral("Label10"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    lblstrTime_ = new QLabel(QStringLiteral("Time"), this);
    lblstrTime_->setObjectName(QStringLiteral("lblstrTime"));
    head->addWidget(title);
    head->addWidget(lblstrTime_, 1);
    layout->addLayout(head);

    graph_ = new DiamondRateGraph(this);
    layout->addWidget(graph_, 1);
    auto* timeScale = new QLabel(QStringLiteral("00:00      03:00      06:00       09:00       12:00        15:00         "
                                                "18:00         21:00   TIME"),
                                 this);
    timeScale->setObjectName(QStringLiteral("lblTimeScale"));
    layout->addWidget(timeScale);

    auto* buttons = new QHBoxLayout;
    auto* print = new QPushButton(QStringLiteral("Print"), this);
    print->setObjectName(QStringLiteral("cmdPrint"));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    buttons->addWidget(print);
    buttons->addStretch();
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    connect(print, &QPushButton::clicked, this, &frmDiaRate::PrintDiamondReport);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* explain = new QLabel(
        QStringLiteral("This graph displays tidal diamond data in a simplified presentation of rate and direction.\r\n"
                       " Linear interpolation is used between rates and tidal stream direction is preserved until "
                       "half way between hourly slots whereby it adopts the rate direction of the next slot.\r\n"
                       "The graph can often look erratic, always refer to the tidal diamond data."),
        this);
    explain->setObjectName(QStringLiteral("Label1"));
    explain->setWordWrap(true);
    layout->addWidget(explain);

    top_ = DiamondReports::ScaleTop(in_.steps);
    graph_->setDay(in_.steps, top_, in_.aboveBelowShown ? std::optional<float>(in_.thresholdKn) : std::nullopt);
    connect(graph_, &DiamondRateGraph::cursorMoved, this, &frmDiaRate::ShowStreamAtCursor);
    resize(560, 420);
}

QString frmDiaRate::ReadOutText() const { return lblstrTime_->text(); }

void frmDiaRate::ShowStreamAtCursor(double x) { lblstrTime_->setText(DiamondReports::ReadOut(in_.steps, x)); }

void frmDiaRate::PrintDiamondReport()
{
    DiamondPrinting::RateReport r;
    r.caption = windowTitle();
    r.diamond = in_.diamond;
    r.refPortName = in_.refPortName;
    r.steps = in_.steps;
    r.scaleTop = top_;
    r.thresholdKn = in_.thresholdKn;
    r.summerTime = Config.SummerTime;
    if (DiamondPrinting::PrintRateReport(r))
        Platform::MsgBox(QStringLiteral("printer error"), Platform::MsgButtons::Ok, Platform::kTitle,
                         Platform::MsgIcon::Warning);
}

void frmDiaRate::ExportCsv()
{
    const QString text = DiamondReports::StreamRateCsv(in_.steps, in_.dayText, in_.lat, in_.lon);
    QApplication::clipboard()->setText(text);
    Platform::FileDialogRequest req;
    req.kind = Platform::FileDialogRequest::Kind::Save;
    req.caption = QStringLiteral("Export as CSV");
    req.folder = CORE::QuorvelDocumentsFolder();
    req.filter = QStringLiteral("CSV files (*.csv)");
    const std::optional<QString> chosen = Platform::FileDialog(req);
    if (!chosen || chosen->trimmed().isEmpty())
        return;  // cancelled: nothing written, nothing said
    const QString path = DiamondReports::WithSuffix(*chosen, QStringLiteral("csv"));
    QSaveFile f(path);
    // The spreadsheet reads the single-byte code page: the degree sign is one byte.
    if (!f.open(QIODevice::WriteOnly) || f.write((text + QStringLiteral("\r\n")).toLatin1()) < 0 || !f.commit()) {
        Platform::MsgBox(QStringLiteral("An error occurred nothing was saved \r\n") + f.errorString());
        return;
    }
    Platform::MsgBox(QStringLiteral("File saved to \r\n") + path.left(path.size() - 4));
}
