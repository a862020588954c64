/*
 * The tide window: a modal dialog that builds its labels, picture, progress bar, buttons and menus
 * in code, opens a port and a day, and keeps the state its commands read: port_, day_, shown_ (the
 * computed day), scale_, month_ and sun_. PredictHeights is the hub. It computes shown_ from port_
 * and day_, fills the readouts and renders the plot into the cached image plot_. TidePicture draws
 * that image with a red line over it. Mouse moves over the picture go to PointerAt, and clicks
 * freeze or unfreeze the readout. The menu commands copy, save and print from shown_, month_ and
 * sun_, and refuse when the table they need has not been calculated.
 */
#include "tidewindow/ui/frm_quorvel_tides.h"

#include "charts/tidal_data_loading.h"
#include "charts/sea_area_state.h"
#include "core/area_clock.h"
#include "core/position_text.h"
#include "core/config.h"
#include "core/settings_state.h"
#include "core/startup.h"
#include "platform/messages.h"
#include "platform/program_folder.h"
#include "platform/ui/window_fit.h"
#include "platform/wrappers.h"
#include "tidewindow/tide_layout.h"
#include "tidewindow/ui/sun_dialogs.h"
#include "tidewindow/ui/tide_dialogs.h"
#include "tidewindow/ui/tide_printing.h"
#include "core/folders.h"
#include "exchange/gpx_route_file.h"
#include "platform/ui/clipboard.h"
#include "tides/ui/frm_harm_edit.h"
#include "tides/ui/frm_hc_copy.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <cmath>

// The picture: the plot painted once into an image, and over it the one red
// line of the readout (or, without a readout, of the time cursor).
class TidePicture : public QWidget {
public:
    // Mouse tracking delivers moves with no button held, so the readout follows the pointer.
    explicit TidePicture(frmQuorvelTides* w) : QWidget(w), w_(w)
    {
        setObjectName(QStringLiteral("Picture1"));
        setMouseTracking(true);
    }

protected:
    // Only the cached image and one line are drawn here, so pointer moves never re-render the
    // plot.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        if (!w_->plot_.isNull())
            p.drawImage(0, 0, w_->plot_);
        else
            p.fillRect(rect(), Qt::white);
        // The line sits at the pointer's time while a readout is held, otherwise at the cursor
        // time. It is drawn only while a day is shown.
        if (w_->shown_)
            TideWindow::PaintTimeLine(p, size(), w_->scale_, w_->readoutTime_.value_or(w_->cursorTime_));
    }
    // Turns the pointer's x into hours: on a 480-pixel picture, x = 300 gives 15.0 h. The width
    // check avoids dividing by zero.
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (width() > 0)
            w_->PointerAt(e->position().x() * 24.0 / width());
    }
    void mousePressEvent(QMouseEvent*) override { w_->PointerPressed(); }
    // A new size needs a new image of that size.
    void resizeEvent(QResizeEvent*) override { w_->RenderPlot(); }

private:
    frmQuorvelTides* w_;
};

namespace {

// The present moment on the clock of the loaded area, one hour on with the
// configuration's summer time.
QDateTime AreaNow(const SeaAreaState& area, const ConfigRecord& config)
{
    return CMQuorvel1::AreaClockNow(area.LoadedAreaClock, config.SummerTime);
}

// Hours as a fraction, seconds dropped: 14:30 gives 14.5.
double PresentTimeOfDay(const SeaAreaState& area, const ConfigRecord& config)
{
    const QTime t = AreaNow(area, config).time();
    return t.hour() + t.minute() / 60.0;
}

// The date is rebuilt from year and day of year. A year of 0 or less, a day below 1, or a day past
// the year's end (2023 day 366 becomes 1 Jan 2024, whose year differs) falls back to today on the
// area's clock.
QDate ChartSelectedDate(const SeaAreaState& area, const ConfigRecord& config, const Moment& selected)
{
    const QDate d = QDate(selected.year(), 1, 1).addDays(selected.dayOfYear() - 1);
    if (selected.year() > 0 && selected.dayOfYear() >= 1 && d.isValid() && d.year() == selected.year())
        return d;
    return AreaNow(area, config).date();
}

// Object names and captions, in the index order of PlotOptions::layers. kLayerText gives the
// caption colours for the same indices.
const char* kLayerNames[7][2] = {{"chkZ0", "Z0(...)"}, {"chkM2", "M2"}, {"chkS2", "S2"}, {"chkK1", "K1(...)"},
                                 {"chkO1", "O1"},      {"chkf4", "f4"}, {"chkf6", "f6"}};
const char* kLayerValueNames[7] = {"lblHtZ0", "lblHtM2", "lblHtS2", "lblHtK1", "lblHtO1", "lblHtf4", "lblHtf6"};
const QColor kLayerText[7] = {QColor(255, 0, 0), QColor(0, 0, 255), QColor(255, 0, 0), QColor(0, 0, 0),
                              QColor(255, 255, 0), QColor(0, 192, 0), QColor(192, 0, 192)};

}  // namespace

// BuildMenus must run before Form_Load, because PlaceControls, called there, sizes the window from
// the menu bar's height.
frmQuorvelTides::frmQuorvelTides(SeaAreaState& area, SettingsState& settings, const Moment& selected,
                                 QWidget* parent)
    : QDialog(parent), area_(area), settings_(settings), selected_(selected)
{
    setObjectName(QStringLiteral("frmQuorvelTides"));
    setModal(true);
    BuildControls();
    BuildMenus();
    Form_Load();
}

void frmQuorvelTides::BuildControls()
{
    // Every control is a child of body_ and has an object name, because PlaceControls finds the
    // controls among body_'s direct children and places them by name.
    body_ = new QWidget(this);
    auto label = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, body_);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    // The picture is created with the window as its owner pointer, then reparented to body_ so it
    // is placed like the other controls.
    Picture1 = new TidePicture(this);
    Picture1->setParent(body_);
    daystide1 = label("daystide1", QStringLiteral("Predicted Tides      "));
    daystide1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    portbox = label("portbox", QString());
    tidedatebox = label("tidedatebox", QString());
    disclaimer = label("disclaimer", QStringLiteral("All data"));
    disclaimer->setWordWrap(true);
    timelabel = label("timelabel", QStringLiteral("Time   :"));
    timeval = label("timeval", QString());
    hitelabel = label("hitelabel", QStringLiteral("Height :"));
    hiteval = label("hiteval", QString());
    lblrate = label("lblrate", QString());
    lblmousestatus = label("lblmousestatus", QStringLiteral("(Click curve to change)"));
    lblSprings = label("lblSprings", QStringLiteral("Springs"));
    lblNeap = label("lblNeap", QStringLiteral("Neaps"));
    ProgressBar = new QProgressBar(body_);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 39);
    ProgressBar->setTextVisible(false);
    Nextday = new QPushButton(QStringLiteral("Next day"), body_);
    Nextday->setObjectName(QStringLiteral("Nextday"));
    Previousday = new QPushButton(QStringLiteral("Prev day"), body_);
    Previousday->setObjectName(QStringLiteral("Previousday"));
    connect(Nextday, &QPushButton::clicked, this, &frmQuorvelTides::NextDay);
    connect(Previousday, &QPushButton::clicked, this, &frmQuorvelTides::PreviousDay);
    monthspredictions = new QListWidget(body_);
    monthspredictions->setObjectName(QStringLiteral("monthspredictions"));

    // The constituent panel.
    levelControls_ << label("Label1", QStringLiteral("Tide Raising Constituent"))
                   << label("Label3", QStringLiteral("Contribution to Height (M)"));
    for (int i = 0; i < 7; ++i) {
        auto* box = new QCheckBox(QLatin1String(kLayerNames[i][1]), body_);
        box->setObjectName(QLatin1String(kLayerNames[i][0]));
        // M2, S2, K1 and O1 are ticked on opening.
        box->setChecked(i >= 1 && i <= 4);
        QPalette pal = box->palette();
        pal.setColor(QPalette::WindowText, kLayerText[i]);
        box->setPalette(pal);
        // A tick or untick re-renders the plot with the new set of layers.
        connect(box, &QCheckBox::toggled, this, [this] { RenderPlot(); });
        layerBoxes_[i] = box;
        layerValues_[i] = label(kLayerValueNames[i], QString());
        layerValues_[i]->setStyleSheet(QStringLiteral("color: %1").arg(kLayerText[i].name()));
        levelControls_ << box << layerValues_[i];
    }
    lblSumHt = label("lblSumHt", QString());
    levelControls_ << label("lblSum", QStringLiteral("Sum")) << lblSumHt;
    // All seven hour labels share one object name. PlaceControls positions them by their index
    // below the picture.
    for (const char* n : {"03:00", "06:00", "09:00", "12:00", "15:00", "18:00", "21:00 Hours"})
        hourLabels_ << label("hourlabel", QLatin1String(n));

    // Refreshes the caption once a minute, so the present time shown in it moves on.
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(60000);
    connect(Timer2, &QTimer::timeout, this, &frmQuorvelTides::RefreshCaption);
    Timer2->start();
}

void frmQuorvelTides::BuildMenus()
{
    menu_ = new QMenuBar(this);
    // A null slot gives a disabled action. `if constexpr` keeps connect from being compiled for
    // std::nullptr_t.
    auto add = [this](QMenu* m, const QString& text, const char* name, auto slot) {
        QAction* a = m->addAction(text);
        a->setObjectName(QLatin1String(name));
        if constexpr (!std::is_same_v<decltype(slot), std::nullptr_t>)
            connect(a, &QAction::triggered, this, slot);
        else
            a->setEnabled(false);  // no window stands behind it yet
        return a;
    };
    QMenu* file = menu_->addMenu(QStringLiteral(" &File"));
    QMenu* save = file->addMenu(QStringLiteral("&Save"));
    add(save, QStringLiteral("&Months Table"), "mnusavmonth", &frmQuorvelTides::SaveMonth);
    add(save, QStringLiteral("&Hourly Details"), "mnusaveday", &frmQuorvelTides::SaveDay);
    add(save, QStringLiteral("&Sun times"), "mnusavesun", &frmQuorvelTides::SaveSunTimes);
    QMenu* print = file->addMenu(QStringLiteral("&Print"));
    add(print, QStringLiteral("&Months Table"), "mnumonthprint", &frmQuorvelTides::PrintMonth);
    add(print, QStringLiteral("&Hourly Details"), "mnuhrprint", &frmQuorvelTides::PrintHourly);
    add(print, QStringLiteral("&Curve"), "mnudayprint", &frmQuorvelTides::PrintCurve);
    add(print, QStringLiteral("&Suntimes/Lunar phases"), "mnusunprint", &frmQuorvelTides::PrintSunTable);
    add(file, QStringLiteral("E&xit"), "mnuexit", &QDialog::close);

    QMenu* date = menu_->addMenu(QStringLiteral("&Date"));
    add(date, QStringLiteral("&Select Date"), "mnutidedate", &frmQuorvelTides::SelectDate);

    QMenu* port = menu_->addMenu(QStringLiteral("  &Select Port "));
    port->setObjectName(QStringLiteral("mnutides"));
    add(port, QStringLiteral("Port by &Name"), "mnuPortList", &frmQuorvelTides::PortByName);
    port->addSeparator();
    add(port, QStringLiteral("Sea &Area"), "mnuArea", &frmQuorvelTides::SeaArea);

    QMenu* calc = menu_->addMenu(QStringLiteral("&Calculate  "));
    add(calc, QStringLiteral("&Months Tide"), "mnumonth", &frmQuorvelTides::MonthsTide);
    add(calc, QStringLiteral("&Sunrise/Lunar phases"), "mnusunrise", &frmQuorvelTides::SunriseLunarPhases);

    QMenu* clip = menu_->addMenu(QStringLiteral("Clip&board"));
    add(clip, QStringLiteral("C&opy Days Tides"), "mnuCopyDaysTides", &frmQuorvelTides::CopyDaysTides);
    add(clip, QStringLiteral("Copy &Months Tides"), "mnuCopyMonth", &frmQuorvelTides::CopyMonthsTides);
    add(clip, QStringLiteral("Copy &Sunrise && Sunset Times"), "mnuCopySunTimes", &frmQuorvelTides::CopySunTimes);

    QMenu* conf = menu_->addMenu(QStringLiteral("C&onfigure"));
    add(conf, QStringLiteral("&Tide Display Options"), "mnuoutputoptions", &frmQuorvelTides::DisplayOptions);
    conf->addSeparator()->setVisible(false);
    add(conf, QStringLiteral("Enter Tidal Offset"), "mnuchartdepth", nullptr)->setVisible(false);

    // Maintenance of the port files, shown with the maintenance tools.
    QMenu* maint = menu_->addMenu(QStringLiteral("&Maintenance"));
    maint->setObjectName(QStringLiteral("mnuMaintenance"));
    add(maint, QStringLiteral("&Correct Port Constants"), "mnuharmedit", &frmQuorvelTides::CorrectPortConstants);
    add(maint, QStringLiteral("&Copy ports"), "mnuHCcopy", &frmQuorvelTides::CopyPorts);
    add(maint, QStringLiteral("Copy &Tidal Diamonds"), "mnuCopyDiamonds", nullptr)->setVisible(false);
    // The Maintenance menu is visible only while the settings show the maintenance tools, and it
    // follows every change to the settings.
    maintenance_ = maint->menuAction();
    maintenance_->setVisible(settings_.MaintenanceToolsShown());
    connect(&settings_, &SettingsState::changed, this,
            [this] { maintenance_->setVisible(settings_.MaintenanceToolsShown()); });

    QMenu* adv = menu_->addMenu(QStringLiteral(" &Advanced"));
    mnuLayersShow = add(adv, QStringLiteral("&Show Tides Constituents"), "mnuLayersShow",
                        &frmQuorvelTides::ToggleConstituents);
    mnuLayersShow->setCheckable(true);
    add(adv, QStringLiteral("&Interpolate Between Ports"), "mnuInterpolate", nullptr)->setVisible(false);
    menu_->addAction(QStringLiteral("     "));
}

void frmQuorvelTides::PlaceControls()
{
    using Twips::TwipsToPixels;
    // The layout is computed in twips for the opening size, using the measured text widths. The
    // lambda converts each rectangle, with 0 for x values and 1 for y values.
    const TideWindow::TideLayout l = TideWindow::ArrangeControls(
        TideWindow::kOpeningWidthTwips, TideWindow::kOpeningHeightTwips, TextWidthsTwips());
    auto px = [](const QRectF& r) {
        return QRect(TwipsToPixels(int(std::lround(r.left())), 0), TwipsToPixels(int(std::lround(r.top())), 1),
                     TwipsToPixels(int(std::lround(r.width())), 0), TwipsToPixels(int(std::lround(r.height())), 1));
    };
    // Only direct children of body_ whose name the layout knows are moved.
    for (QWidget* w : body_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (l.controls.contains(w->objectName()))
            w->setGeometry(px(l.at(w->objectName())));
    // The disclaimer wraps, so its height is fixed after its width is set.
    Platform::GrowLabelToItsLines(*disclaimer);
    const QRectF pic = l.at(QStringLiteral("Picture1"));
    // Label n belongs to hour 3n, which lies at n/8 of the picture's width. Each label starts 200
    // twips left of its line and 5 twips under the picture.
    for (int n = 1; n <= 7; ++n) {
        const QRectF r(pic.left() + pic.width() * n / 8.0 - 200, pic.top() + pic.height() + 5, 1400, 255);
        hourLabels_[n - 1]->setGeometry(px(r));
    }
    // The menu bar takes its own height above body_. The window is that much taller and is centred
    // on the available screen area.
    const int mh = menu_->sizeHint().height();
    const int w = TwipsToPixels(int(TideWindow::kOpeningWidthTwips), 0);
    const int h = TwipsToPixels(int(TideWindow::kOpeningHeightTwips), 1);
    menu_->setGeometry(0, 0, w, mh);
    body_->setGeometry(0, mh, w, h);
    resize(w, h + mh);
    if (QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
}

QHash<QString, double> frmQuorvelTides::TextWidthsTwips() const
{
    // Each read-out is measured with the longest text it shows, in the
    // window's font; a pixel more keeps the rounding to twips and back from
    // taking the text's last pixel.
    const QFontMetrics fm = timelabel->fontMetrics();
    auto widest = [&fm](std::initializer_list<QString> texts) {
        int px = 0;
        for (const QString& t : texts)
            px = std::max(px, fm.horizontalAdvance(t));
        return double(Twips::PixelsToTwips(px + 1, 0));
    };
    // The widest digit is used, so that any "hh:mm" fits in a proportional font.
    int digit = 0;
    for (char d = '0'; d <= '9'; ++d)
        digit = std::max(digit, fm.horizontalAdvance(QLatin1Char(d)));
    const double captions = widest({timelabel->text(), hitelabel->text()});
    const double springsNeaps = widest({QStringLiteral("Springs "), QStringLiteral("Neaps ")});
    return {
        {QStringLiteral("timelabel"), captions},
        {QStringLiteral("hitelabel"), captions},
        // The time of day, "hh:mm".
        {QStringLiteral("timeval"), double(Twips::PixelsToTwips(4 * digit + fm.horizontalAdvance(QLatin1Char(':')) + 1, 0))},
        {QStringLiteral("lblmousestatus"),
         widest({QStringLiteral("(Click curve to change)"), QStringLiteral("(Click mouse to freeze)"),
                 QStringLiteral("(Click mouse to unfreeze)")})},
        {QStringLiteral("lblSprings"), springsNeaps},
        {QStringLiteral("lblNeap"), springsNeaps},
    };
}

void frmQuorvelTides::ShowDisclaimer()
{
    // The text depends on summer time, and its length can change, so the label is grown again.
    disclaimer->setText(TideWindow::Disclaimer(settings_.Config.SummerTime));
    Platform::GrowLabelToItsLines(*disclaimer);
}

void frmQuorvelTides::Form_Load()
{
    setWindowTitle(QStringLiteral("Quorvel Tides"));
    // The plain view, with the month list hidden and the readout unfrozen. The controls are placed
    // before texts that depend on their size are set.
    layersShown_ = false;
    ShowLevelControls(false);
    monthspredictions->hide();
    PlaceControls();
    timelabel->show();
    hitelabel->show();
    frozen_ = false;
    lblmousestatus->setText(QStringLiteral("(Click mouse to freeze)"));
    ShowDisclaimer();
    sun_ = {};

    // The port: a station picked on the chart, else the configured one. The
    // pick is the window's port only; the configuration keeps its own.
    const std::optional<int> fromChart = area_.TidePortFromChart();
    // A chart station numbered 0 or below is ignored in favour of the configured port number.
    const int wanted = fromChart && *fromChart > 0 ? *fromChart : settings_.Config.PortNumber;
    const TideWindow::PortOpening opening = TideWindow::OpenPort(settings_.Config.PortFile, wanted);
    port_ = opening.choice;
    portbox->setText(QStringLiteral("Port    : ") + (port_ ? port_->port.PortName.trimmed() : QString()));

    day_ = ChartSelectedDate(area_, settings_.Config, selected_);
    cursorTime_ = PresentTimeOfDay(area_, settings_.Config);
    // Runs even without a port, so the day's labels are emptied before the message tells why.
    PredictHeights();
    if (!port_)
        Platform::MsgBox(opening.problem + QStringLiteral("\rNo tide can be shown."));
    RefreshCaption();
}

void frmQuorvelTides::ShowDay(const QDate& day)
{
    // An invalid date, such as one stepped out of QDate's range, leaves the window as it is.
    if (!day.isValid())
        return;
    day_ = day;
    PredictHeights();
}

void frmQuorvelTides::SetPort(const QString& portFilePath, int record)
{
    QString refusal;
    const std::optional<TidePorts::PortRecord> p = TidePorts::ReadPortRecord(portFilePath, record, &refusal);
    // On failure the window keeps its previous port and day.
    if (!p) {
        Platform::MsgBox(refusal.isEmpty() ? QStringLiteral("Port %1 of %2 could not be read.").arg(record).arg(portFilePath)
                                           : refusal);
        return;
    }
    // The count is whole records: the file size divided by the record size.
    const int count = int(QFileInfo(portFilePath).size() / TidePorts::kPortRecordBytes);
    port_ = TideWindow::PortChoice{portFilePath, record, count, *p};
    portbox->setText(QStringLiteral("Port    : ") + p->PortName.trimmed());
    // A new port brings the cursor back to the present time.
    cursorTime_ = PresentTimeOfDay(area_, settings_.Config);
    PredictHeights();
}

void frmQuorvelTides::PredictHeights()
{
    // The date line is updated in both branches. Clearing readoutTime_ brings the red line back to
    // the cursor.
    tidedatebox->setText(TideWindow::DateLine(day_, settings_.ShortDateFormat));
    readoutTime_.reset();
    // Without a port the day is dropped, so the picture paints white and the copy, save and print
    // commands for the day do nothing.
    if (!port_) {
        shown_.reset();
        daystide1->clear();
        timeval->clear();
        hiteval->clear();
        lblSprings->clear();
        lblNeap->clear();
        RenderPlot();
        return;
    }
    // The curve is computed on the loaded area's clock, shifted for summer time as configured.
    // scale_ is taken from the new curve, so every later paint uses it.
    shown_ = TideWindow::ComputeDay(port_->port, day_, settings_.Config.SummerTime, area_.LoadedAreaClock.HoursFromUT);
    scale_ = TideWindow::ScaleFor(shown_->curve);
    daystide1->setText(TideWindow::HighLowLabel(*shown_));
    if (const auto sn = TideWindow::SpringsNeapsFor(shown_->curve)) {
        ProgressBar->setValue(sn->barValue);
        lblSprings->setText(sn->leftText);
        lblNeap->setText(sn->rightText);
    } else {
        lblSprings->clear();
        lblNeap->clear();
    }
    // The time cursor: time and height of the nearest 10-minute point.
    lblrate->clear();
    if (const auto r = TideWindow::ReadoutAt(shown_->curve, cursorTime_)) {
        timeval->setText(r->timeText);
        hiteval->setText(r->heightText);
    }
    RenderPlot();
    RefreshCaption();
}

// Called from resizes, ticks and commands, possibly before the picture exists. Every option is
// read fresh from the configuration on each render.
void frmQuorvelTides::RenderPlot()
{
    if (!Picture1)
        return;
    const QSize size = Picture1->size();
    if (!shown_ || size.isEmpty()) {
        plot_ = QImage();
        Picture1->update();
        return;
    }
    // An opaque format is enough, because PaintDayPlot fills the whole area first.
    plot_ = QImage(size, QImage::Format_RGB32);
    QPainter p(&plot_);
    TideWindow::PlotOptions o;
    o.displayOption = settings_.Config.TideDisplayOption;
    o.draughtM = settings_.Config.Draught;
    o.clearanceM = settings_.Config.UnderKeelClearance;
    o.layersShown = layersShown_;
    for (int i = 0; i < 7; ++i)
        o.layers[i] = layerBoxes_[i]->isChecked();
    TideWindow::PaintDayPlot(p, QSizeF(size), *shown_, scale_, o);
    p.end();
    Picture1->update();
}

// Grabs the widget as shown, red line included.
QImage frmQuorvelTides::PictureImage() const { return Picture1->grab().toImage(); }

void frmQuorvelTides::NextDay() { ShowDay(day_.addDays(1)); }
void frmQuorvelTides::PreviousDay() { ShowDay(day_.addDays(-1)); }

void frmQuorvelTides::PointerAt(double timeH)
{
    // Moves are ignored while frozen or while no day is shown.
    if (frozen_ || !shown_)
        return;
    const std::optional<TideWindow::Readout> r = TideWindow::ReadoutAt(shown_->curve, timeH);
    if (!r)
        return;  // outside the day: nothing to read
    timeval->setText(r->timeText);
    hiteval->setText(r->heightText);
    if (layersShown_)
        ShowLayerValues(r->point);
    // A point without a rate updates time and height but leaves the rate text and the red line
    // where they were.
    if (!r->rateMPerH)
        return;
    lblrate->setText(TideWindow::RateText(*r));
    // From here until the next PredictHeights, the picture's line follows the pointer and not the
    // cursor.
    readoutTime_ = timeH;
    Picture1->update();
}

// k is the index of a 10-minute point, and a curve too short for it counts as 0. The Z0 box shows
// the curve's mean level. The sum, which adds the z0 curve's value at k, replaces the height
// readout.
void frmQuorvelTides::ShowLayerValues(int k)
{
    const TideHtPrediction::TideDayCurve& c = shown_->curve;
    const QVector<TideHtPrediction::CurvePoint>* curves[7] = {&c.z0, &c.m2, &c.s2, &c.k1, &c.o1, &c.f4, &c.f6};
    const QLocale locale = QLocale::system();
    double sum = 0;
    for (int i = 0; i < 7; ++i) {
        const double v = k < curves[i]->size() ? double((*curves[i])[k].valueM) : 0.0;
        sum += v;
        layerValues_[i]->setText(locale.toString(i == 0 ? double(c.meanLevelM) : v, 'f', 2));
    }
    lblSumHt->setText(locale.toString(sum, 'f', 2));
    hiteval->setText(locale.toString(sum, 'f', 2));
}

void frmQuorvelTides::PointerPressed()
{
    // While frozen, PointerAt leaves every readout as it is.
    frozen_ = !frozen_;
    lblmousestatus->setText(frozen_ ? QStringLiteral("(Click mouse to unfreeze)")
                                    : QStringLiteral("(Click mouse to freeze)"));
}

void frmQuorvelTides::RefreshCaption()
{
    // Without a shown day, Caption gets a null curve.
    setWindowTitle(TideWindow::Caption(shown_ ? &shown_->curve : nullptr, AreaNow(area_, settings_.Config).time()));
}

void frmQuorvelTides::ShowLevelControls(bool on)
{
    for (QWidget* w : levelControls_)
        w->setVisible(on);
}

void frmQuorvelTides::ToggleConstituents()
{
    // Switching views hides the month listing and re-renders the plot in the chosen view.
    layersShown_ = !layersShown_;
    mnuLayersShow->setChecked(layersShown_);
    ShowLevelControls(layersShown_);
    monthspredictions->hide();
    RenderPlot();
}

void frmQuorvelTides::MonthsTide()
{
    // A month computation switches back to the plain view.
    layersShown_ = false;
    mnuLayersShow->setChecked(false);
    ShowLevelControls(false);
    monthspredictions->hide();
    if (!port_) {
        Platform::MsgBox(QStringLiteral("No tide port could be read; no month can be calculated."));
        return;
    }
    // The month is computed from day_'s date on the configured summer time, and is kept in month_
    // for the copy, save and print commands.
    month_ = TideWindow::MonthTides(port_->port, day_, settings_.Config.SummerTime);
    monthspredictions->clear();
    monthspredictions->addItems(month_.lines);
    // Down to half a button below the picture.
    QRect g = monthspredictions->geometry();
    // The list is stretched down to half a button's height below the picture's bottom.
    g.setBottom(Picture1->geometry().bottom() + Nextday->height() / 2);
    monthspredictions->setGeometry(g);
    // The day is then recomputed with the cursor at the present time.
    cursorTime_ = PresentTimeOfDay(area_, settings_.Config);
    PredictHeights();
    monthspredictions->show();
}

void frmQuorvelTides::CopyMonthsTides()
{
    // MonthCopyText returns nothing until a month has been calculated.
    const std::optional<QString> text = TideWindow::MonthCopyText(month_);
    if (!text) {
        Platform::MsgBox(QStringLiteral("Calculate a months tides\rbefore choosing this option"));
        return;
    }
    if (const std::optional<QString> failure = Platform::CopyTextToClipboard(*text))
        Platform::MsgBox(QStringLiteral("The month's tides were not copied: ") + *failure);
    // After the copy, the list's last row is selected.
    if (monthspredictions->count() > 0)
        monthspredictions->setCurrentRow(monthspredictions->count() - 1);
}

void frmQuorvelTides::SelectDate()
{
    // The dialog shows each date it is given at once through ShowDay, so even a cancel can leave
    // the window on a new day.
    frmTidesTimeDate d(this, AreaNow(area_, settings_.Config).date(), [this](const QDate& day) { ShowDay(day); });
    if (d.exec() == QDialog::Accepted) {
        // On OK, the month and sun tables are cleared, and the commands that need them ask for a
        // new calculation.
        monthspredictions->clear();
        monthspredictions->hide();
        month_ = {};
        sun_ = {};
    }
}

void frmQuorvelTides::PortByName()
{
    // The dialog reports a problem before it opens, such as a port list it cannot offer. A chosen
    // port arrives through SetPort.
    frmPortName d(settings_, this, [this](const QString& path, int record) { SetPort(path, record); });
    if (!d.Problem().isEmpty()) {
        Platform::MsgBox(d.Problem());
        return;
    }
    d.exec();
    RenderPlot();
}

void frmQuorvelTides::SeaArea()
{
    {
        frmTidesSeaArea d(settings_, this);
        d.exec();
    }
    // A port of the area now configured; cancelling it keeps the window's port.
    PortByName();
    GeoTiffChartDeclares::LoadPortsFile(area_, settings_.Config);
}

void frmQuorvelTides::DisplayOptions()
{
    frmTideOptions d(settings_, this);
    d.exec();
    // Either button: the window is refreshed for the settings as they now are,
    // on its own port and day.
    monthspredictions->clear();
    monthspredictions->hide();
    month_ = {};
    ShowDisclaimer();
    PredictHeights();
}

void frmQuorvelTides::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Rendered again once shown, when the picture has its final size.
    RenderPlot();
    RefreshCaption();
}

void frmQuorvelTides::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // The caption is refreshed whenever the window becomes active, as well as by the minute timer.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        RefreshCaption();
}

namespace {

// The hourglass while a page is made, put back however the command ends.
struct BusyPointer {
    BusyPointer() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QGuiApplication::restoreOverrideCursor(); }
    // Copying is deleted so that only one restore answers each set.
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

const QString kCalculateMonth = QStringLiteral("Calculate a months tides\rbefore choosing this option");

}  // namespace

bool frmQuorvelTides::Ask(const QString& question, const QString& title)
{
    // True only for Yes.
    return Platform::MsgBox(question, Platform::MsgButtons::YesNo, title) == Platform::MsgResult::Yes;
}

void frmQuorvelTides::Printed(const std::optional<QString>& failure)
{
    // The picture is rendered again after every print attempt. A failure is reported as a warning.
    RenderPlot();
    if (failure)
        Platform::MsgBox(QStringLiteral("Nothing more was printed: ") + *failure, Platform::MsgButtons::Ok,
                         QStringLiteral("Print"), Platform::MsgIcon::Warning);
}

void frmQuorvelTides::CopyDaysTides()
{
    if (!shown_ || !port_)
        return;
    // A lag is passed only when the springs and neaps were computed; without one the phase line is
    // empty.
    const std::optional<TideWindow::SpringsNeaps> sn = TideWindow::SpringsNeapsFor(shown_->curve);
    const QString text = TideWindow::DayCopyText(TideWindow::DayTextLines(*shown_, port_->port.PortName),
                                                 shown_->summerTime,
                                                 sn ? std::optional<double>(sn->lagHours) : std::nullopt);
    if (const std::optional<QString> failure = Platform::CopyTextToClipboard(text))
        Platform::MsgBox(QStringLiteral("The day's tides were not copied: ") + *failure);
}

void frmQuorvelTides::CopySunTimes()
{
    if (!shown_ || !port_)
        return;
    const QString text = TideWindow::SunCopyText(port_->port.PortName, shown_->date, shown_->sunrise, shown_->sunset);
    if (const std::optional<QString> failure = Platform::CopyTextToClipboard(text))
        Platform::MsgBox(QStringLiteral("The sun times were not copied: ") + *failure);
}

void frmQuorvelTides::SaveText(const QString& caption, const QString& proposedName, const QString& text)
{
    Platform::FileDialogRequest r;
    r.kind = Platform::FileDialogRequest::Kind::Save;
    r.caption = caption;
    r.folder = CORE::QuorvelDocumentsFolder(settings_.DocumentsFolder);
    r.fileName = proposedName;
    r.filter = QStringLiteral("Tables (*.txt)");
    const std::optional<QString> chosen = Platform::FileDialog(r);
    // A cancelled or empty choice writes nothing.
    if (!chosen || chosen->isEmpty())
        return;
    // The path gets the ".txt" extension through WithExtension before the text is written as
    // UTF-8. A failure names only the file.
    const QString path = GPXBits::WithExtension(*chosen, QStringLiteral(".txt"));
    if (const std::optional<QString> failure = GPXBits::WriteWholeFile(path, text.toUtf8()))
        Platform::MsgBox(QFileInfo(path).fileName() + QStringLiteral(" was not saved: ") + *failure,
                         Platform::MsgButtons::Ok, Platform::kTitle, Platform::MsgIcon::Warning);
}

void frmQuorvelTides::SaveDay()
{
    if (!shown_)
        return;
    // The label texts become the file's first lines, "Port    : " prefix included. No name is
    // proposed.
    const QString text = TideWindow::HourlyFileText(portbox->text(), tidedatebox->text(), shown_->curve);
    SaveText(QStringLiteral("Save hourly details"), QString(), text);
}

void frmQuorvelTides::SaveSunTimes()
{
    if (!sun_.calculated()) {
        Platform::MsgBox(QStringLiteral("Calculate a months suntimes\rbefore choosing this option"));
        return;
    }
    SaveText(QStringLiteral("Save Sun's Data To Text File"), QString(), TideWindow::SunFileText(sun_));
}

void frmQuorvelTides::SaveMonth()
{
    // Nothing is returned for a listing of 10 lines or fewer, which is taken as no month
    // calculated.
    const std::optional<QString> text = TideWindow::MonthFileText(month_);
    if (!text) {
        Platform::MsgBox(kCalculateMonth);
        return;
    }
    SaveText(QStringLiteral("Save Months Tides To Text File"), TideWindow::MonthFileName(month_), *text);
    // As after a copy, the listing's last row is selected.
    if (monthspredictions->count() > 0)
        monthspredictions->setCurrentRow(monthspredictions->count() - 1);
}

namespace {

// Collects everything a printed day page needs: the captions, a copy of the curve, and the display
// option, draught and clearance from the configuration.
TidePrinting::DayPage DayPageOf(const TideWindow::TideDay& day, const ConfigRecord& config, const QString& port,
                                const QString& date, const QString& highLow)
{
    TidePrinting::DayPage p;
    p.portCaption = port;
    p.dateCaption = date;
    p.highLowText = highLow;
    p.curve = day.curve;
    p.displayOption = config.TideDisplayOption;
    p.draughtM = config.Draught;
    p.clearanceM = config.UnderKeelClearance;
    p.summerTime = day.summerTime;
    return p;
}

}  // namespace

void frmQuorvelTides::PrintCurve()
{
    // Asks before printing; nothing shown, or No, prints nothing.
    if (!shown_ || !Ask(QStringLiteral("Print curve?"), QStringLiteral("Print")))
        return;
    std::optional<QString> failure;
    {
        // The busy pointer lives only in this block, so it is put back before any message about a
        // failure.
        BusyPointer busy;
        failure = TidePrinting::PrintTideCurve(
            DayPageOf(*shown_, settings_.Config, portbox->text(), tidedatebox->text(), daystide1->text()));
    }
    Printed(failure);
}

void frmQuorvelTides::PrintHourly()
{
    if (!shown_ || !Ask(QStringLiteral("Print rise at 10 minute intervals?"), QStringLiteral("Print")))
        return;
    std::optional<QString> failure;
    {
        BusyPointer busy;
        failure = TidePrinting::PrintHourlyHeights(
            DayPageOf(*shown_, settings_.Config, portbox->text(), tidedatebox->text(), daystide1->text()));
    }
    Printed(failure);
}

void frmQuorvelTides::PrintMonth()
{
    if (!Ask(QStringLiteral("Print Months Tide Table?"), QStringLiteral("Print Monthly Calculation")))
        return;
    // Asks first, then applies the same 10-line rule as MonthFileText.
    if (month_.lines.size() <= 10) {
        Platform::MsgBox(kCalculateMonth);
        return;
    }
    std::optional<QString> failure;
    {
        BusyPointer busy;
        failure = TidePrinting::PrintMonthTable(month_, settings_.Config.TideDisplayOption);
    }
    if (monthspredictions->count() > 0)
        monthspredictions->setCurrentRow(monthspredictions->count() - 1);
    Printed(failure);
}

void frmQuorvelTides::PrintSunTable()
{
    // Unlike the other print commands, this one checks for its table before asking.
    if (!sun_.calculated()) {
        Platform::MsgBox(QStringLiteral("Calculate suntimes\rbefore choosing this option"));
        return;
    }
    if (!Ask(QStringLiteral("Print Sun and Lunar times?"), QStringLiteral("Monthly Calculation")))
        return;
    std::optional<QString> failure;
    {
        BusyPointer busy;
        failure = TidePrinting::PrintSunTable(sun_);
    }
    Printed(failure);
}

void frmQuorvelTides::SunriseLunarPhases()
{
    // Without a port, the dialog gets the area's clock and no place or position.
    SunDialogInput in;
    in.year = day_.year();
    in.month = day_.month();
    in.day = day_.day();
    in.summerTime = settings_.Config.SummerTime;
    in.clockHoursFromUT = area_.LoadedAreaClock.HoursFromUT;
    if (port_) {
        in.place = port_->port.PortName.trimmed();
        in.latitudeText = CMQuorvel1::LatitudeToText(port_->port.Lat);
        in.longitudeText = CMQuorvel1::LongitudeToText(port_->port.Lon);
        // With a port, the clock is the port's own zone on the loaded area's clock.
        in.clockHoursFromUT = TideHtPrediction::PortClockHoursFromUT(area_.LoadedAreaClock.HoursFromUT,
                                                                     port_->port.TimeZone);
    }
    // The first callback keeps the table and prints it; the second enables or disables the day
    // buttons while the dialog runs.
    Frmsunrise d(
        in,
        [this](const TideWindow::SunMonth& table) {
            sun_ = table;
            PrintSunTable();
        },
        [this](bool on) {
            Previousday->setEnabled(on);
            Nextday->setEnabled(on);
        },
        this);
    d.exec();
    // The dialog's result, if it has one, replaces sun_. Otherwise sun_ keeps whatever the print
    // callback stored.
    if (d.Result())
        sun_ = *d.Result();
    RenderPlot();
}

// The port files' folder: "TS" under the program folder.
QString frmQuorvelTides::TsFolder() { return QDir(Platform::ProgramFolder()).filePath(QStringLiteral("TS")); }

void frmQuorvelTides::CorrectPortConstants()
{
    QVector<PortEditing::PortFileEdit> edits;
    {
        // The editor is destroyed before its edits are followed, and the same holds for CopyPorts.
        frmharmedit d(TsFolder(), this);
        d.exec();
        edits = d.Edits();
    }
    FollowPortEdits(edits);
}

void frmQuorvelTides::CopyPorts()
{
    QVector<PortEditing::PortFileEdit> edits;
    {
        frmHCcopy d(TsFolder(), this);
        d.exec();
        edits = d.Edits();
    }
    FollowPortEdits(edits);
}

void frmQuorvelTides::FollowPortEdits(const QVector<PortEditing::PortFileEdit>& edits)
{
    // The configured port keeps its port when ports before it come or go,
    // and the chart's stations are read again from the changed file.
    if (const std::optional<QString> configured = TideWindow::PortFilePath(settings_.Config.PortFile);
        configured && PortEditing::FileEdited(*configured, edits)) {
        // The configuration is written only when the number actually changes. If writing fails,
        // the number still holds in memory, as the message says.
        const int moved = PortEditing::NumberAfterEdits(*configured, settings_.Config.PortNumber, edits);
        if (moved != settings_.Config.PortNumber) {
            if (const auto saved = settings_.ChangeConfiguration([this, moved] { settings_.Config.PortNumber = int16_t(moved); });
                !saved)
                Platform::MsgBox(QStringLiteral("The configuration file could not be written (%1); the port number "
                                                "holds until the program ends.")
                                     .arg(saved.reason()));
        }
        GeoTiffChartDeclares::LoadPortsFile(area_, settings_.Config);
    }
    // The window's own port, read again (its constants may have changed).
    if (port_) {
        const QString path = port_->path;
        // The window's port is renumbered in its own file and clamped to the records now present:
        // 15 in a file now holding 14 becomes 14. A result below 1 drops the port.
        int record = PortEditing::NumberAfterEdits(path, port_->record, edits);
        const int count = int(QFileInfo(path).size() / TidePorts::kPortRecordBytes);
        if (record > count)
            record = count;
        if (record >= 1)
            SetPort(path, record);
        else {
            port_.reset();
            portbox->setText(QStringLiteral("Port    : "));
            PredictHeights();
        }
    } else {
        // Without a port, the window tries the configured port again, because the edits may have
        // made it readable.
        const int wanted = settings_.Config.PortNumber;
        const TideWindow::PortOpening opening = TideWindow::OpenPort(settings_.Config.PortFile, wanted);
        port_ = opening.choice;
        portbox->setText(QStringLiteral("Port    : ") + (port_ ? port_->port.PortName.trimmed() : QString()));
        PredictHeights();
    }
}
