// The diamond editor's list entries, file names and CSV export.
#include "streams/diamond_editing.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace DiamondEditing;

namespace {

// Builds a diamond whose 13 hours all hold direction 45, spring 1.25 and neap 0.5 kn, so records
// differ only in latitude and reference port.
Diamond Sample(float lat, float refPort)
{
    Diamond d;
    d.chartNumber = 75;
    d.DiaRef = 3;
    d.RefPort = refPort;
    d.Sprange = 4.6f;
    d.Nprange = 2.2f;
    d.lat = lat;
    d.Lon = -2.5f;
    for (int k = 1; k <= 13; ++k) {
        d.Direction(k) = 45;
        d.SpringRate(k) = 1.25f;
        d.NeapRate(k) = 0.5f;
    }
    return d;
}

}  // namespace

TEST(DiamondEditing, ListEntry)
{
    Diamond d = Sample(50.5f, 2);
    d.chartNumber = 2675;
    // Latitude 50.5 becomes 50 degrees 30 minutes north; longitude -2.5 gets three degree digits
    // and W.
    EXPECT_EQ(ListEntry(d), QStringLiteral("2675-3: \t50.30.00N,002.30.00W"));
}

TEST(DiamondEditing, SuffixIsChangedOnTheFileNameOnly)
{
    const struct {
        const char* path;
        const char* want;
    } cases[] = {
        {"/data/v1.2/area.txt", "/data/v1.2/area.l25"},
        {"/data/v1.2/area", "/data/v1.2/area.l25"},
        {"/data/area.l25", "/data/area.l25"},
        {"C:\\My.Files\\area", "C:\\My.Files\\area.l25"},
        {"/data/area.tar.gz", "/data/area.tar.l25"},
    };
    // Dots in directory names are never taken as a suffix, and only the last suffix is replaced,
    // so area.tar.gz keeps .tar.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(WithSuffix(QString::fromLatin1(c.path), QStringLiteral("l25")), QString::fromLatin1(c.want));
    }
    // Matching ignores case, and a suffix on a directory does not count.
    EXPECT_TRUE(HasSuffix(QStringLiteral("/a/b.L25"), QStringLiteral("l25")));
    EXPECT_FALSE(HasSuffix(QStringLiteral("/a.l25/b.tab"), QStringLiteral("l25")));
}

TEST(DiamondEditing, CsvExport)
{
    const QLocale old;
    // A German default locale would write decimal commas, yet the expected lines hold dots. The
    // old default is restored at once.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QVector<Diamond> records{Sample(50.5f, 2), Sample(25.0f, 2), Sample(50.6f, 8), Sample(80.0f, 2),
                                   Sample(51.0f, 77), Sample(51.5f, 12)};
    const CsvExport csv = DiamondsCsv(records);
    QLocale::setDefault(old);

    const QList<QByteArray> lines = csv.text.split('\n');
    ASSERT_EQ(lines.size(), 5) << "header, three lines, the empty end";
    EXPECT_TRUE(lines[0].startsWith("id,chartNumber,diaRef,lat,lon,refPort,npRange,spRange,dirM6,spM6,npM6,dirM5"));
    EXPECT_TRUE(lines[0].endsWith("dirP6,spP6,npP6\r"));
    // Eight fixed fields plus direction, spring and neap for each of 13 hours give 47.
    EXPECT_EQ(lines[0].count(',') + 1, 47);
    // Rates keep one decimal, so 1.25 is written 1.3; chart 75 is padded to 0075.
    EXPECT_TRUE(lines[1].startsWith("1,0075,3,50.5,-2.5,2,2.2,4.6,45.0,1.3,0.5,45.0")) << lines[1].toStdString();
    EXPECT_EQ(lines[1].count(',') + 1, 47);
    EXPECT_TRUE(lines[1].endsWith("\r"));
    // Latitude 25 and 80 are out and take no id; port 8 takes id 2 and
    // writes no line.
    EXPECT_TRUE(lines[2].startsWith("3,0075,3,51,-2.5,77,")) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].startsWith("4,0075,3,51.5,-2.5,12,"));
    EXPECT_EQ(csv.lines, 3);
    // Port 77 is listed as not found although its record still wrote a line.
    EXPECT_EQ(csv.notFound, QStringList{QStringLiteral("Port number 77 not found")});
    EXPECT_EQ(FourDigits(75), QStringLiteral("0075"));
    // Longer numbers are kept whole, not cut to four digits.
    EXPECT_EQ(FourDigits(12345), QStringLiteral("12345"));
}
