#pragma once
// Small chart fixtures made by the tests: a program folder in a temporary
// directory with a chart database, and a chart with exact calibration.
#include "support/painting_app.h"
#include "charts/chart_calibration.h"
#include "charts/chart_database.h"
#include "charts/overlay_pipeline.h"
#include "platform/program_folder.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariantList>
#include <gtest/gtest.h>

namespace ChartFixtures {

inline void EnsureGuiApp() { TestSupport::EnsurePaintingApp(); }

// A program folder with an empty Charts folder, restored on destruction.
class ProgramFolder {
public:
    ProgramFolder()
    {
        QDir(dir_.path()).mkpath(QStringLiteral("Charts"));
        QDir(dir_.path()).mkpath(QStringLiteral("TS"));
        Platform::SetProgramFolder(dir_.path());
    }
    ~ProgramFolder() { Platform::SetProgramFolder({}); }
    QString path() const { return dir_.path(); }
    QString chartsPath(const QString& file) const { return dir_.path() + QStringLiteral("/Charts/") + file; }

private:
    QTemporaryDir dir_;
};

// Runs statements with bound values on a database file.
class Db {
public:
    explicit Db(const QString& path) : name_(QStringLiteral("fixture-%1").arg(++serial()))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(path);
        EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
    }
    ~Db()
    {
        {
            QSqlDatabase::database(name_, false).close();
        }
        QSqlDatabase::removeDatabase(name_);
    }
    void exec(const QString& sql, const QVariantList& values = {})
    {
        QSqlQuery q(QSqlDatabase::database(name_, false));
        ASSERT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString();
        for (const QVariant& v : values)
            q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString() << " in " << sql.toStdString();
    }
    void addChart(const QVariantList& v)  // 15 values in the column order below
    {
        exec(QStringLiteral("INSERT INTO charts (iD, chartName, chartNumber, chartScale, rank, TSArea, issueDate, "
                            "UpperLat, UpperPixels, LowerLat, LowerPixels, LeftLon, LeftPixels, rightLon, "
                            "RightPixels) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
             v);
    }

private:
    static int& serial()
    {
        static int s = 0;
        return s;
    }
    QString name_;
};

// A chart of 1 degree by 1 degree at 50-51 N, 2-1 W, calibration lines on
// rows 100 and 1100 and columns 50 and 700 of an 800 x 1200 image.
inline GeoTiffChartDeclares::ChartCalibration ExactChart()
{
    GeoTiffChartDeclares::ChartCalibration c;
    c.chartNumber = QStringLiteral("T1");
    c.chartName = QStringLiteral("Test Chart");
    c.UpperLat = 51.0f;
    c.UpperPixels = 100.0f;
    c.LowerLat = 50.0f;
    c.LowerPixels = 1100.0f;
    c.LeftLon = -2.0f;
    c.LeftPixels = 50.0f;
    c.rightLon = -1.0f;
    c.RightPixels = 700.0f;
    EXPECT_FALSE(GeoTiffChartDeclares::DeriveCalibration(c).has_value());
    return c;
}

// The whole of ExactChart's image shown pixel for pixel in an 800 x 1200
// view.
inline ChartOverlays::ViewGeometry ExactChartView()
{
    ChartOverlays::ViewGeometry view;
    view.chart = ExactChart();
    view.pixelsPerLonDegree = GeoTiffChartDeclares::PixelsPerLonDegreeOf(view.chart);
    view.W = 800;
    view.H = 1200;
    view.imageWidth = 800;
    view.imageHeight = 1200;
    view.visibleArea = QRect(0, 0, 800, 1200);
    return view;
}

}  // namespace ChartFixtures
