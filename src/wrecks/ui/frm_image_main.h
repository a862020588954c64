#pragma once
// "Quorvel Image viewer": the photographs of one dive site's picture folder
// (its ".jpg" files, in name order), one at a time, zoomed and panned, with
// a thumbnail of the whole picture framing the part shown. The Rotate menu
// turns and mirrors the picture in memory; no picture file is ever written.
// "Open..." shows any other picture. Modal over the dive-site editor.
#include <QDialog>
#include <QImage>
#include <QStringList>

class QAction;
class QLabel;
class QLineEdit;
class PictureView;

class frmImageMain : public QDialog {
    Q_OBJECT
public:
    // The folder of the dive site `siteName` under `picturesFolder` (the
    // settings' PicturesFolder).
    frmImageMain(const QString& picturesFolder, const QString& siteName, QWidget* parent = nullptr);

    // Commands.
    void openPicture();
    void copyPicture();
    void rotateFlip(int v);
    void defineAngle();
    void toggleThumbnail();
    void showPreviousPicture();
    void showNextPicture();
    void toolbarButton(const QString& tag);

    QAction* action(const QString& name) const;
    const QImage& currentPicture() const { return current_; }
    int pictureIndex() const { return pictureIndex_; }
    const QStringList& pictureList() const { return pictures_; }
    QString listFolder() const { return folder_; }
    bool thumbnailShown() const { return thumbnailShown_; }

    PictureView* view = nullptr;       // GdViewer1
    QLabel* thumbnail = nullptr;       // GdViewer2
    QLineEdit* txtImageName = nullptr;
    QLineEdit* txtZoomLevel = nullptr;

private:
    bool loadPicture(const QString& path);
    void showCurrentPicture();
    void makeThumbnail();
    void drawThumbnailFrame();
    void closePictures();
    void stepTo(int index);

    QString folder_;
    QStringList pictures_;
    int pictureIndex_ = -1;
    bool thumbnailShown_ = true;
    QImage current_;
    QImage thumbnailImage_;
};
