/*
 * A manual reader window: a QPdfView over a QPdfDocument, one page at a time, with a "Page n of m"
 * label under it. A File menu opens another PDF, chooses a printer, prints or exits, and a toolbar
 * turns pages and zooms. openManual takes a manual's file name and finds it through
 * Help::ManualPath, while openFile takes any path; both clear the shown document first through
 * closeDocument. Each path that changes the document, page or zoom ends in refreshPageLabel, which
 * shows nothing while no document is loaded. Key presses on the view are caught by eventFilter for
 * paging and scrolling.
 */
#include "help/ui/frm_pdf_reader.h"

#include "help/manual_documents.h"
#include "platform/messages.h"
#include "platform/ui/printing.h"
#include "platform/ui/window_fit.h"

#include <QAction>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfView>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {
// openManual restores this caption before each load, because a failed load replaces it with the
// status text.
const QString kCaption = QStringLiteral("Read Manual");
// Each Zoom In multiplies the zoom by this and each Zoom Out divides by it: from 1.0, two steps in
// give 1.5625.
constexpr double kZoomStep = 1.25;
// setZoom clamps every factor into 0.05 to 20, so steps stop at the ends: from 17, Zoom In gives
// 21.25, which is held at 20.
constexpr double kSmallestZoom = 0.05;
constexpr double kLargestZoom = 20.0;
constexpr int kKeyScroll = 20;   // pixels per Up or Down key
// Caps the resolution pages are rendered at for print, so a 600 dpi printer still gets images made
// at 300 dpi, scaled to the sheet.
constexpr int kMostPrintDpi = 300;
}  // namespace

frmPDFReader::frmPDFReader(QWidget* parent)
    : QMainWindow(parent)
{
    // Qt::Window makes it a top-level window even with a parent. WA_DeleteOnClose destroys it on
    // Exit or close, so any pointer kept to it is left dangling after that.
    setWindowFlag(Qt::Window);
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmPDFReader"));
    setWindowTitle(kCaption);

    // The document and the view are children of the window and are destroyed with it.
    document_ = new QPdfDocument(this);
    view_ = new QPdfView(this);
    view_->setObjectName(QStringLiteral("GdViewer1"));
    view_->setDocument(document_);
    // Single-page fit-in-view mode shows the whole current page, and the navigator's current page
    // is the one on screen.
    view_->setPageMode(QPdfView::PageMode::SinglePage);
    view_->setZoomMode(QPdfView::ZoomMode::FitInView);
    view_->setStyleSheet(QStringLiteral("QPdfView { background: white; }"));
    // Filtered on both the view and its viewport, since the key press goes to whichever of them
    // has focus.
    view_->installEventFilter(this);
    view_->viewport()->installEventFilter(this);
    // Page changes made by scrolling as well as by jumps keep the label current.
    connect(view_->pageNavigator(), &QPdfPageNavigator::currentPageChanged, this,
            [this] { refreshPageLabel(); });

    lblPage_ = new QLabel(this);
    lblPage_->setObjectName(QStringLiteral("lblPage"));
    lblPage_->setAlignment(Qt::AlignCenter);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_, 1);
    layout->addWidget(lblPage_);
    setCentralWidget(central);

    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    // Each action gets an object name so that action() can find it with findChild.
    auto addItem = [this](QMenu* menu, const char* name, const QString& caption, void (frmPDFReader::*run)()) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, run);
    };
    addItem(file, "mnuOpenPDF", QStringLiteral("Open PDF"), &frmPDFReader::openPdf);
    addItem(file, "mnuSelectPrinter", QStringLiteral("Select Printer"), &frmPDFReader::selectPrinter);
    addItem(file, "mnuPrint", QStringLiteral("Print"), &frmPDFReader::print);
    QAction* exit = file->addAction(QStringLiteral("Exit"));
    exit->setObjectName(QStringLiteral("mnuExit"));
    // With WA_DeleteOnClose set, Exit closes the window and also deletes it.
    connect(exit, &QAction::triggered, this, &QWidget::close);

    QToolBar* tools = addToolBar(QStringLiteral("Toolbar1"));
    tools->setObjectName(QStringLiteral("Toolbar1"));
    tools->setMovable(false);
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The toolbar actions are text only; their object names ("FIRST", "ZOOMIN", ...) are the keys
    // that action() looks up.
    auto addButton = [this, tools](const char* key, const QString& caption, const QString& tip,
                                   void (frmPDFReader::*run)()) {
        QAction* a = tools->addAction(caption);
        a->setObjectName(QString::fromLatin1(key));
        a->setToolTip(tip);
        connect(a, &QAction::triggered, this, run);
    };
    addButton("FIRST", QStringLiteral("First Page"), QStringLiteral("First Page"), &frmPDFReader::firstPage);
    addButton("BACK", QStringLiteral("Prev Page"), QStringLiteral("Previous Page"), &frmPDFReader::previousPage);
    addButton("NEXT", QStringLiteral("Next Page"), QStringLiteral("Next Page"), &frmPDFReader::nextPage);
    addButton("LAST", QStringLiteral("Last Page"), QStringLiteral("Last Page"), &frmPDFReader::lastPage);
    tools->addSeparator();
    addButton("ZOOMIN", QStringLiteral("Zoom In"), QStringLiteral("Zoom in"), &frmPDFReader::zoomIn);
    addButton("ZOOMOUT", QStringLiteral("Zoom Out"), QStringLiteral("Zoom out"), &frmPDFReader::zoomOut);

    // The whole screen less the task bar, from its top left corner.
    move(0, 0);
    resize(Platform::WindowRoom(*this));
    // The label starts empty, because no document is loaded yet and pageText returns nothing for 0
    // pages.
    refreshPageLabel();
}

// Returns a menu or toolbar action by the object name it was given, such as "mnuPrint" or
// "ZOOMIN", or null when no action has that name.
QAction* frmPDFReader::action(const QString& name) const
{
    return findChild<QAction*>(name);
}

void frmPDFReader::openManual(const QString& fileName)
{
    // A new request names its own document: the caption of an earlier
    // failure does not stay.
    setWindowTitle(kCaption);
    // Kept even when the load fails.
    manualFileName_ = fileName;
    const QString path = Help::ManualPath(fileName);
    // The earlier document and the navigator's page and history go before the new load.
    closeDocument();
    const QPdfDocument::Error status = document_->load(path);
    if (status != QPdfDocument::Error::None) {
        // A failed load is closed again, so pageCount reads 0: the label stays empty and page
        // moves do nothing. The caption then shows QPdfDocument's error code as a number, followed
        // by the name.
        document_->close();
        setWindowTitle(QStringLiteral("PDF NOT FOUND STATUS = %1 %2").arg(static_cast<int>(status)).arg(fileName));
    }
    // The view goes back to fit-in-view, page 1 and the top of the page, even when the earlier
    // document was zoomed or scrolled.
    view_->setZoomMode(QPdfView::ZoomMode::FitInView);
    goToPage(1);
    view_->verticalScrollBar()->setValue(0);
    refreshPageLabel();
}

// Loads any PDF by path and returns whether it loaded. Unlike openManual, it leaves the caption
// and the zoom mode as they were.
bool frmPDFReader::openFile(const QString& path)
{
    closeDocument();
    const bool opened = document_->load(path) == QPdfDocument::Error::None;
    if (!opened)
        document_->close();
    goToPage(1);
    refreshPageLabel();
    return opened;
}

void frmPDFReader::closeDocument()
{
    document_->close();
    // clear() resets the navigator's current page and history, so the next document does not start
    // from them.
    view_->pageNavigator()->clear();
    refreshPageLabel();
}

void frmPDFReader::openPdf()
{
    // The shown document goes first: after Cancel the view is empty.
    closeDocument();
    Platform::FileDialogRequest request;
    request.kind = Platform::FileDialogRequest::Kind::Open;
    request.caption = QStringLiteral("Open PDF");
    request.filter = QStringLiteral("PDF (*.pdf)");
    const std::optional<QString> chosen = Platform::FileDialog(request);
    // An empty path counts as Cancel. A file that does not load leaves the view empty.
    if (chosen && !chosen->isEmpty())
        openFile(*chosen);
    refreshPageLabel();
}

void frmPDFReader::selectPrinter()
{
    Platform::SelectPrinter(this);
}

void frmPDFReader::print()
{
    const int pages = document_->pageCount();
    // No document is loaded, or it has no pages.
    if (pages <= 0) {
        Platform::MsgBox(QStringLiteral("There is no document to print."));
        return;
    }
    QPrinter& printer = Platform::Printer();
    QPainter painter;
    // BeginJob gives a reason when the job cannot start, and nothing is drawn then.
    if (const std::optional<QString> refused = Platform::BeginJob(painter, printer)) {
        Platform::MsgBox(QStringLiteral("The manual could not be printed: ") + *refused + QLatin1Char('.'));
        return;
    }
    // Each page rendered at the printer's resolution (at most 300 dpi) and
    // fitted, in proportion, to the sheet.
    const int dpi = std::min(printer.resolution(), kMostPrintDpi);
    // The painter's origin is the printable area's corner; the sheet starts
    // above and left of it.
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    const QRectF printable = printer.pageRect(QPrinter::DevicePixel);
    // Shifts the paper rectangle into painter coordinates. For example, a printable area starting
    // at 50,50 puts the sheet's corner at -50,-50, so drawing from sheet.x() reaches the paper's
    // left edge.
    const QRect sheet = paper.translated(-printable.topLeft()).toRect();
    QString failure;
    // The loop stops at the first failure, and painter.end() runs after it in every case.
    for (int page = 0; page < pages && failure.isEmpty(); ++page) {
        // Every page but the first needs newPage, because the job opens on page one.
        if (page > 0 && !printer.newPage()) {
            failure = QStringLiteral("the printer refused page %1").arg(page + 1);
            break;
        }
        const QSizeF points = document_->pagePointSize(page);
        // PDF page sizes are in points, 72 to the inch. An A4 page of 595x842 points at 300 dpi
        // renders as 2479x3508 pixels.
        const QSize pixels(qRound(points.width() * dpi / 72.0), qRound(points.height() * dpi / 72.0));
        const QImage image = document_->render(page, pixels);
        if (image.isNull()) {
            failure = QStringLiteral("page %1 could not be drawn").arg(page + 1);
            break;
        }
        // On the whole sheet, as the page was laid out (the manual's own
        // margins keep its text off the printer's unprintable edge).
        const QSize fitted = image.size().scaled(sheet.size(), Qt::KeepAspectRatio);
        // Centred across the sheet and set at its top. A page that is tall for the sheet's
        // proportions gets equal side margins, and a wide one leaves room at the bottom.
        const QRect target(sheet.x() + (sheet.width() - fitted.width()) / 2, sheet.y(), fitted.width(),
                           fitted.height());
        painter.drawImage(target, image);
    }
    painter.end();
    // The printer's error state is read only after end() and only when no earlier failure was
    // found.
    if (failure.isEmpty() && printer.printerState() == QPrinter::Error)
        failure = QStringLiteral("the printer reported an error");
    if (!failure.isEmpty())
        Platform::MsgBox(QStringLiteral("The manual could not be printed: %1.").arg(failure));
}

// Returns 1-based numbers for the label and goToPage, and 0 with no document; the navigator counts
// from 0.
int frmPDFReader::currentPage() const
{
    if (document_->pageCount() <= 0)
        return 0;
    return view_->pageNavigator()->currentPage() + 1;
}

int frmPDFReader::pageCount() const
{
    // Never below 0, whatever the document returns.
    return std::max(0, document_->pageCount());
}

QString frmPDFReader::pageText() const
{
    if (pageCount() == 0)
        return {};
    return QStringLiteral("Page %1 of %2").arg(currentPage()).arg(pageCount());
}

// Takes a 1-based page and clamps it into 1..count, so Previous on page 1 and Next on the last
// page stay put. For example, Next on page 5 of 5 asks for 6 and lands on 5. The current zoom is
// passed on, so a jump keeps it.
void frmPDFReader::goToPage(int page)
{
    const int count = pageCount();
    if (count == 0)
        return;
    page = std::clamp(page, 1, count);
    view_->pageNavigator()->jump(page - 1, QPointF(), view_->pageNavigator()->currentZoom());
    refreshPageLabel();
}

void frmPDFReader::firstPage() { goToPage(1); }
void frmPDFReader::previousPage() { goToPage(currentPage() - 1); }
void frmPDFReader::nextPage() { goToPage(currentPage() + 1); }
void frmPDFReader::lastPage() { goToPage(pageCount()); }

// In a fit mode the zoom on screen is worked out from the page and viewport sizes, so a zoom step
// starts from what is seen. For example, at 96 dpi an A4 page is 793x1123 pixels; in 800x600 of
// room, across is 1.008 and down is 0.534. FitInView takes 0.534, and Zoom In then gives 0.668.
double frmPDFReader::effectiveZoom() const
{
    if (view_->zoomMode() == QPdfView::ZoomMode::Custom || pageCount() == 0)
        return view_->zoomFactor();
    // The view fits the page to its viewport less its margins, from the
    // page's size on screen at zoom 1.
    const qreal screenScale = QGuiApplication::primaryScreen()->logicalDotsPerInch() / 72.0;
    // currentPage is 1-based, and 0 with no pages, so this takes 1 away and never goes below index
    // 0.
    const QSizeF page = document_->pagePointSize(std::max(0, currentPage() - 1)) * screenScale;
    // A page with no size falls back to the stored factor rather than dividing by zero.
    if (page.isEmpty())
        return view_->zoomFactor();
    const QMargins m = view_->documentMargins();
    const QSizeF room(view_->viewport()->width() - m.left() - m.right(),
                      view_->viewport()->height() - m.top() - m.bottom());
    const double across = room.width() / page.width();
    const double down = room.height() / page.height();
    return view_->zoomMode() == QPdfView::ZoomMode::FitToWidth ? across : std::min(across, down);
}

void frmPDFReader::setZoom(double factor)
{
    // Custom mode is needed, because the view applies zoomFactor only in that mode; in a fit mode
    // it would keep fitting.
    view_->setZoomMode(QPdfView::ZoomMode::Custom);
    view_->setZoomFactor(std::clamp(factor, kSmallestZoom, kLargestZoom));
}

void frmPDFReader::zoomIn() { setZoom(effectiveZoom() * kZoomStep); refreshPageLabel(); }
void frmPDFReader::zoomOut() { setZoom(effectiveZoom() / kZoomStep); refreshPageLabel(); }

void frmPDFReader::refreshPageLabel()
{
    lblPage_->setText(pageText());
}

bool frmPDFReader::eventFilter(QObject* watched, QEvent* event)
{
    // Returns true for every key press on the view or its viewport, handled or not, so the view's
    // own key handling never runs. Events of other types go on to QMainWindow.
    if ((watched == view_ || watched == view_->viewport()) && event->type() == QEvent::KeyPress) {
        // Page Up and Page Down turn the page, Up and Down scroll a little;
        // every other key is left alone.
        auto* key = static_cast<QKeyEvent*>(event);
        QScrollBar* bar = view_->verticalScrollBar();
        switch (key->key()) {
        case Qt::Key_PageUp: previousPage(); break;
        case Qt::Key_PageDown: nextPage(); break;
        // setValue keeps the scroll bar within its range, so Up at the top or Down at the bottom
        // does nothing.
        case Qt::Key_Up: bar->setValue(bar->value() - kKeyScroll); break;
        case Qt::Key_Down: bar->setValue(bar->value() + kKeyScroll); break;
        default: break;
        }
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}
