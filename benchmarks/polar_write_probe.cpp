// One column of a polar table written in a process of its own: the database
// opened, the set-up's table read and the 31 boxes written in one
// transaction. bench_polar_windows times this whole process against sqlite3's
// whole process running the same 31 UPDATEs in one transaction.
//   polar_write_probe DATABASE SETUP WIND_KN BOX1 ... BOX31
#include "polars/polar_database.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 4 + 31) {
        std::fprintf(stderr, "usage: polar_write_probe DATABASE SETUP WIND_KN BOX1 ... BOX31\n");
        return 2;
    }
    QStringList boxes;
    for (int k = 4; k < argc; ++k)
        boxes << QString::fromLocal8Bit(argv[k]);
    int status = 1;
    {
        Polars::PolarDatabase db;
        if (db.Open(QString::fromLocal8Bit(argv[1])).ok && db.OpenSetUp(QString::fromLocal8Bit(argv[2])).ok &&
            db.WriteColumn(QByteArray(argv[3]).toInt(), boxes).ok)
            status = 0;
    }
    return status;
}
