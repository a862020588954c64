#pragma once
// The chart catalogue ("Select Chart"): lists the sea areas installed in the
// program folder (one chart database each), the charts of the chosen area
// by name, searches chart names, previews the chosen chart and writes the
// chart list of an area as a CSV file. OK makes the chosen area and chart
// current in the configuration (the caller writes the file); it is enabled
// only while the chosen chart belongs to the sea area shown, so that the
// area, the chart table and the chart always agree. Cancel and the close box
// restore the configuration as it was when the window opened.
#include "charts/chart_calibration.h"
#include "core/config.h"

#include <QDialog>
#include <QImage>
#include <QVector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class SeaAreaState;

class frmLoadChart : public QDialog {
    Q_OBJECT
public:
    // Closing without a chart chosen reads the portfolio into `area`; the
    // configuration chosen in is `config`.
    frmLoadChart(SeaAreaState& area, ConfigRecord& config, QWidget* parent = nullptr);

    // Fills the area list and the chart list; also "Clear Search". The copy
    // of the configuration that Cancel restores is taken once, when the
    // window opens.
    void Form_Load();
    // Reads the charts of the configured ChartName's database into AreaCharts and
    // ListedCharts, ordered by name.
    void readChartData();
    // The area of the selected row of the area list becomes the configured ChartName
    // (in memory); the chart list shows its charts.
    void lstAreas_Click();
    void btnSearch_Click();
    void Command1_Click() { Form_Load(); }
    // The selected chart row: preview, number, scale.
    void ListResults_Click();
    void ListResults_DblClick();
    void cmdGenerateCSV_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    // The chart list CSV of an area: "<program folder>/<area>.csv".
    static QString ChartListCsvPath(const QString& areaName);

    const QVector<GeoTiffChartDeclares::ChartCalibration>& AreaCharts() const { return areaCharts_; }
    const QVector<GeoTiffChartDeclares::ChartCalibration>& ListedCharts() const { return listedCharts_; }
    const QString& SelectedChartPath() const { return selectedChartPath_; }
    const QString& SelectedChartLine() const { return selectedChartLine_; }
    // The area of the chosen chart; empty while no chart is chosen.
    const QString& SelectedArea() const { return selectedArea_; }
    bool OKPressed() const { return okPressed_; }
    const QImage& PreviewImage() const { return preview_; }

    QListWidget* lstAreas() const { return lstAreas_; }
    QListWidget* ListResults() const { return listResults_; }
    QLineEdit* searchTxt() const { return searchTxt_; }
    QLineEdit* txtScale() const { return txtScale_; }
    QLabel* lblChartNumber() const { return lblChartNumber_; }
    QPushButton* cmdOK() const { return cmdOK_; }

    // Selects a row as a click does (and runs its handler).
    void selectArea(int row);
    void selectChart(int row);

public slots:
    // The window closes: unless OK was pressed the configuration is restored
    // and the area's chart portfolio is checked.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The record of ListedCharts that a list row names (the last whose name
    // matches), or nothing.
    const GeoTiffChartDeclares::ChartCalibration* listedChartNamed(const QString& rowText) const;
    // Forgets the chosen chart: OK waits for a chart of the area shown.
    void clearChosenChart();
    // The area shown in the area list, as a configuration area name.
    QString shownArea() const;

    SeaAreaState& area_;
    ConfigRecord& config_;
    ConfigRecord savedConfig_;
    QVector<GeoTiffChartDeclares::ChartCalibration> areaCharts_;
    QVector<GeoTiffChartDeclares::ChartCalibration> listedCharts_;
    QString selectedChartPath_;
    QString selectedChartLine_;
    QString selectedArea_;
    QString selectedChartNumber_;
    bool okPressed_ = false;
    bool unloaded_ = false;
    QImage preview_;

    QListWidget* lstAreas_ = nullptr;
    QListWidget* listResults_ = nullptr;
    QLineEdit* searchTxt_ = nullptr;
    QPushButton* btnSearch_ = nullptr;
    QPushButton* command1_ = nullptr;
    QLabel* lblInstructions_ = nullptr;
    QLabel* gdViewer1_ = nullptr;
    QLabel* lblChartNumber_ = nullptr;
    QLineEdit* txtScale_ = nullptr;
    QPushButton* cmdGenerateCSV_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
};
