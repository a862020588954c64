#pragma once
// "Read Manual": one of the program's manuals (or any PDF file the user
// opens) page by page, with zoom and printing. It stays open beside the
// chart window; the help commands keep one at a time.
#include <QMainWindow>
#include <QString>

class QAction;
class QLabel;
class QPdfDocument;
class QPdfView;

class frmPDFReader : public QMainWindow {
    Q_OBJECT
public:
    explicit frmPDFReader(QWidget* parent = nullptr);

    // Opens `fileName` from the manual folders (Help::ManualPath); when it
    // does not open, the caption names the failure and the view is empty.
    void openManual(const QString& fileName);
    // The manual document last asked for (its file name), empty before.
    const QString& manualFileName() const { return manualFileName_; }
    // Opens a PDF file by its full path; false when it did not open.
    bool openFile(const QString& path);
    void closeDocument();

    // File menu and toolbar commands.
    void openPdf();
    void selectPrinter();
    void print();
    void firstPage();
    void previousPage();
    void nextPage();
    void lastPage();
    void zoomIn();
    void zoomOut();

    // What the window shows, for its tests and its label.
    int currentPage() const;  // from 1; 0 without a document
    int pageCount() const;
    QString pageText() const;
    double effectiveZoom() const;  // the view's scale of the page, fitted or chosen
    QPdfDocument* document() const { return document_; }
    QPdfView* view() const { return view_; }
    QLabel* pageLabel() const { return lblPage_; }
    QAction* action(const QString& name) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void goToPage(int page);
    void setZoom(double factor);
    void refreshPageLabel();

    QPdfDocument* document_ = nullptr;
    QPdfView* view_ = nullptr;
    QLabel* lblPage_ = nullptr;
    QString manualFileName_;
};
