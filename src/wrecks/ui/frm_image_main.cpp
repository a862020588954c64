/*
 * Builds and runs the site picture viewer dialog. The constructor makes menus and a toolbar whose
 * actions lead to the command methods, lays a PictureView under them with a thumbnail label
 * floating on it, and opens the first listed picture. The picture shown lives in current_:
 * loadPicture fills it and showCurrentPicture hands it to the view. The view's pictureChanged,
 * painted and zoomChanged signals drive the thumbnail, its frame and the zoom read-out. Turns
 * replace current_ itself, so successive turns build on one another until another picture is
 * loaded.
 */
#include "wrecks/ui/frm_image_main.h"

#include "platform/messages.h"
#include "platform/ui/window_fit.h"
#include "wrecks/site_pictures.h"
#include "wrecks/ui/picture_view.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// A box that shows a text and takes none typed.
QLineEdit* ReadOut(QWidget* parent, const char* name, int chars)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    // `chars` widths of the digit '0' plus a fixed 12 pixels; for example, 16 chars of an 8-pixel
    // '0' give 140.
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('0')) * chars + 12);
    return e;
}

}  // namespace

frmImageMain::frmImageMain(const QString& picturesFolder, const QString& siteName, QWidget* parent)
    : QDialog(parent), folder_(SitePictures::PictureFolder(picturesFolder, siteName))
{
    setObjectName(QStringLiteral("frmImageMain"));
    setWindowTitle(QStringLiteral("Quorvel Image viewer"));
    setModal(true);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QMenuBar(this);
    outer->setMenuBar(bar);
    // Each item gets an object name so that action() and findChild can reach it, and it is
    // connected with this dialog as the context object, so the connection ends with the dialog.
    auto item = [this](QMenu* menu, const char* name, const QString& caption, std::function<void()> run) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, std::move(run));
        return a;
    };
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    item(file, "mnopen", QStringLiteral("Open..."), [this] { openPicture(); });
    item(file, "mnExit", QStringLiteral("Exit"), [this] { accept(); });
    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    item(edit, "mnSetclipboard", QStringLiteral("Copy image to clipboard"), [this] { copyPicture(); });
    QMenu* rotate = edit->addMenu(QStringLiteral("Rotate"));
    const struct { const char* name; const char* caption; int v; } turns[] = {
        {"mnRotation90", "90°", 1},          {"mnRotation180", "180°", 2},        {"mnRotation270", "270°", 3},
        {"mnrotflipx", "Flip X", 4},         {"mnrot97flipx", "90° Flip X", 5},   {"mnrot180flipx", "180° Flip X", 6},
        {"mnrot270flipx", "270° Flip X", 7},
    };
    for (const auto& t : turns) {
        // v is copied out of the table for the lambda; the values 1 to 7 become RotateFlip's
        // quarter turns and mirror.
        const int v = t.v;
        item(rotate, t.name, QString::fromUtf8(t.caption), [this, v] { rotateFlip(v); });
    }
    item(rotate, "mnrotateangle", QStringLiteral("Define Angle..."), [this] { defineAngle(); });
    QMenu* viewMenu = bar->addMenu(QStringLiteral("&View"));
    // The menu command toggles the thumbnail and then asks the view to repaint; the toolbar's
    // Thumbnail button only toggles.
    QAction* thumb = item(viewMenu, "mnuShowThumbnail", QStringLiteral("Show Thumbnail"), [this] {
        toggleThumbnail();
        view->viewport()->update();
    });
    thumb->setCheckable(true);
    // Starts checked to match thumbnailShown_, which starts true; toggleThumbnail keeps the two in
    // step afterwards.
    thumb->setChecked(true);
    QMenu* zoom = bar->addMenu(QStringLiteral("&Zoom"));
    for (int percent : {10, 50, 100, 200}) {
        // This yields the names mnZoom10 to mnZoom200, and the zoom set is the percent over 100;
        // for example, 50 gives 0.5.
        const QByteArray name = "mnZoom" + QByteArray::number(percent);
        item(zoom, name.constData(), QStringLiteral("Zoom %1%").arg(percent),
             [this, percent] { view->setZoom(percent / 100.0); });
    }

    auto* tools = new QToolBar(QStringLiteral("Toolbar1"), this);
    tools->setObjectName(QStringLiteral("Toolbar1"));
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const struct { const char* tag; const char* caption; const char* tip; } buttons[] = {
        {"Open", "Open", "Open the image selection dialog"},
        {"Thumbnail", "Thumbnail", "Toggle thumbnail on and off"},
        {"Pan", "Pan", "Pan"},
        {"ZoomFullScale", "1:1", "Displays image at full scale"},
        {"ZoomToWindow", "Zoom Box", "Drag and zoom to selection"},
        {"ZoomHeight", "Height", "Zoom to height"},
        {"ZoomWidth", "Width", "Zoom to width"},
        {"ZoomIn", "+", "Zoom in"},
        {"ZoomOut", "-", "Zoom out"},
        {"Previous", "<", "Previous image"},
        {"Next", ">", "Next image"},
    };
    for (const auto& b : buttons) {
        QAction* a = tools->addAction(QString::fromLatin1(b.caption));
        a->setObjectName(QString::fromLatin1(b.tag));
        a->setToolTip(QString::fromLatin1(b.tip));
        const QString tag = QString::fromLatin1(b.tag);
        // The tag, not the caption, selects the command in toolbarButton.
        connect(a, &QAction::triggered, this, [this, tag] { toolbarButton(tag); });
    }
    // Only Zoom Box is checkable; its check follows the view's zoom-rectangle mouse mode, set in
    // toolbarButton and cleared on mouse release.
    action(QStringLiteral("ZoomToWindow"))->setCheckable(true);
    tools->addSeparator();
    txtImageName = ReadOut(tools, "txtImageName", 16);
    txtZoomLevel = ReadOut(tools, "txtZoomLevel", 12);
    tools->addWidget(txtImageName);
    tools->addWidget(txtZoomLevel);
    outer->addWidget(tools);

    view = new PictureView(this);
    view->setObjectName(QStringLiteral("GdViewer1"));
    outer->addWidget(view, 1);
    // As a child of the view, the thumbnail floats over the view's top left corner rather than
    // taking a place in the layout.
    thumbnail = new QLabel(view);
    thumbnail->setObjectName(QStringLiteral("GdViewer2"));
    thumbnail->setGeometry(8, 8, 171, 125);
    thumbnail->setAlignment(Qt::AlignCenter);
    thumbnail->setStyleSheet(QStringLiteral("QLabel { background: #404040; }"));
    // A new picture rebuilds the thumbnail, and every paint of the view redraws its frame, so the
    // frame follows pans and zooms.
    connect(view, &PictureView::pictureChanged, this, [this] { makeThumbnail(); });
    connect(view, &PictureView::painted, this, [this] { drawThumbnailFrame(); });
    connect(view, &PictureView::zoomChanged, this, [this](double z) { txtZoomLevel->setText(SitePictures::ZoomText(z)); });
    connect(view, &PictureView::mouseReleased, this, [this] { action(QStringLiteral("ZoomToWindow"))->setChecked(false); });

    // 99 % of the room the screen gives a window, from its top left corner.
    const QSize room = Platform::WindowRoom(*this);
    resize(room.width() * 99 / 100, room.height() * 99 / 100);
    move(0, 0);

    // If the list is empty or the first picture does not load, pictureIndex_ stays −1 and the view
    // stays empty; Next then steps to index 0, and Previous clamps to 0 as well.
    pictures_ = SitePictures::ListPictures(folder_);
    if (!pictures_.isEmpty() && loadPicture(QDir(folder_).filePath(pictures_.front()))) {
        pictureIndex_ = 0;
        view->setZoomMode(PictureView::ZoomMode::FitHeight);
        showCurrentPicture();
        txtImageName->setText(pictures_.front());
    }
}

QAction* frmImageMain::action(const QString& name) const
{
    // Searches all descendants by object name and gives nullptr when no action carries it, so
    // callers depend on the names set in the constructor.
    return findChild<QAction*>(name);
}

bool frmImageMain::loadPicture(const QString& path)
{
    QImageReader reader(path);
    // Camera pictures carry their orientation; show them as taken.
    reader.setAutoTransform(true);
    QImage picture = reader.read();
    // A failed read leaves current_ as it was, so the caller decides what the view keeps showing.
    if (picture.isNull())
        return false;
    current_ = std::move(picture);
    return true;
}

void frmImageMain::showCurrentPicture()
{
    view->setPicture(current_);
}

void frmImageMain::closePictures()
{
    // With current_ null, Copy, the Rotate menu and Define Angle do nothing until a picture loads
    // again.
    current_ = QImage();
    view->setPicture(QImage());
}

void frmImageMain::makeThumbnail()
{
    thumbnail->clear();
    // Scaled from the picture the view holds, in proportion within 150 x 150 pixels.
    thumbnailImage_ = SitePictures::Thumbnail(view->picture());
    drawThumbnailFrame();
}

void frmImageMain::drawThumbnailFrame()
{
    // The label is cleared when there is no thumbnail or the view holds nothing, for example after
    // closePictures.
    if (thumbnailImage_.isNull() || !view->hasPicture()) {
        thumbnail->clear();
        return;
    }
    // The part the main view shows, framed in red on the thumbnail.
    QImage framed = thumbnailImage_.convertToFormat(QImage::Format_RGB32);
    // The thumbnail keeps the picture's proportions, so one scale serves both axes. A picture 3000
    // pixels wide in a thumbnail 150 wide gives 0.05, so a shown area 1000 wide at x = 600 is
    // framed from 30 and is 50 wide.
    const double scale = double(framed.width()) / view->picture().width();
    const QRectF shown = view->visibleArea();
    QPainter p(&framed);
    p.setPen(QPen(QColor(255, 0, 0), 1));
    // One pixel less in width and height keeps the 1-pixel pen's right and bottom edges inside the
    // shown part.
    p.drawRect(QRectF(shown.x() * scale, shown.y() * scale, shown.width() * scale - 1, shown.height() * scale - 1));
    p.end();
    thumbnail->setPixmap(QPixmap::fromImage(framed));
}

void frmImageMain::stepTo(int index)
{
    if (pictures_.isEmpty())
        return;
    // Clamped, so Previous at the first picture and Next at the last reload that same picture; for
    // example, −1 becomes 0.
    index = std::clamp(index, 0, int(pictures_.size()) - 1);
    // The index moves even when the load fails, so the next step goes on from the picture that
    // failed.
    pictureIndex_ = index;
    if (!loadPicture(QDir(folder_).filePath(pictures_.at(index))))
        return;  // passed over quietly: the view keeps what it shows
    // Stepping shows each picture at full scale, while the first one opened in the constructor is
    // fitted to height.
    view->setZoomMode(PictureView::ZoomMode::FullScale);
    showCurrentPicture();
    txtImageName->setText(pictures_.at(index));
}

void frmImageMain::showPreviousPicture() { stepTo(pictureIndex_ - 1); }
void frmImageMain::showNextPicture() { stepTo(pictureIndex_ + 1); }

void frmImageMain::openPicture()
{
    // The shown picture is closed before the dialog opens, so a cancelled or failed open leaves
    // the viewer empty. pictureIndex_ is kept, so Next and Previous resume in the folder list.
    closePictures();
    Platform::FileDialogRequest request;
    request.kind = Platform::FileDialogRequest::Kind::Open;
    request.caption = QStringLiteral("Open");
    request.folder = folder_;
    request.filter = QStringLiteral("Graphic Files (*.bmp *.gif *.jpg);;All Files (*)");
    const std::optional<QString> chosen = Platform::FileDialog(request);
    // An opened picture is shown, while txtImageName and pictureIndex_ are left as they were.
    if (chosen && !chosen->isEmpty() && loadPicture(*chosen))
        showCurrentPicture();
}

void frmImageMain::copyPicture()
{
    if (!current_.isNull())
        QApplication::clipboard()->setImage(current_);
}

void frmImageMain::rotateFlip(int v)
{
    if (current_.isNull())
        return;
    // Each turn applies to the picture as already turned: 90° twice gives 180°.
    current_ = SitePictures::RotateFlip(current_, v);
    showCurrentPicture();
}

void frmImageMain::defineAngle()
{
    Platform::InputRequest request;
    request.prompt = QStringLiteral("Angle : ");
    request.title = QString();
    const std::optional<QString> text = Platform::InputBox(request);
    if (!text)
        return;
    bool ok = false;
    // Read with the C locale, so the decimal mark is a point whatever the desktop's language; for
    // example, "12.5" gives 12.5.
    const double degrees = QLocale::c().toDouble(text->trimmed(), &ok);
    if (!ok || current_.isNull())
        return;  // no number: the picture stays as it is
    // The canvas grows to hold the turned picture and its corners take the view's background, so a
    // turn that is no multiple of 90° enlarges the picture.
    current_ = SitePictures::RotateBy(current_, degrees, PictureView::Background());
    showCurrentPicture();
}

void frmImageMain::toggleThumbnail()
{
    thumbnailShown_ = !thumbnailShown_;
    thumbnail->setVisible(thumbnailShown_);
    // Keeps the menu's check mark in step whether the menu or the toolbar did the toggling.
    action(QStringLiteral("mnuShowThumbnail"))->setChecked(thumbnailShown_);
}

void frmImageMain::toolbarButton(const QString& tag)
{
    // A tag matching none of these runs nothing but still resyncs the Zoom Box check below.
    if (tag == QLatin1String("Open"))
        openPicture();
    else if (tag == QLatin1String("Thumbnail"))
        toggleThumbnail();
    else if (tag == QLatin1String("Pan"))
        view->setMouseMode(PictureView::MouseMode::Pan);
    else if (tag == QLatin1String("ZoomFullScale"))
        view->setZoomMode(PictureView::ZoomMode::FullScale);
    else if (tag == QLatin1String("ZoomToWindow"))
        view->setMouseMode(PictureView::MouseMode::ZoomRectangle);
    else if (tag == QLatin1String("ZoomHeight"))
        view->setZoomMode(PictureView::ZoomMode::FitHeight);
    else if (tag == QLatin1String("ZoomWidth"))
        view->setZoomMode(PictureView::ZoomMode::FitWidth);
    else if (tag == QLatin1String("ZoomIn"))
        view->zoomIn();
    else if (tag == QLatin1String("ZoomOut"))
        view->zoomOut();
    else if (tag == QLatin1String("Previous"))
        showPreviousPicture();
    else if (tag == QLatin1String("Next"))
        showNextPicture();
    // Recomputed after every button, so Pan unchecks Zoom Box and Zoom Box checks itself, while
    // other buttons leave the check as the mouse mode stands.
    action(QStringLiteral("ZoomToWindow"))->setChecked(view->mouseMode() == PictureView::MouseMode::ZoomRectangle);
}
