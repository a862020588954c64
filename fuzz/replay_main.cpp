// Replays inputs through a fuzz target's entry function in the ordinary
// build, with the ordinary compiler: every file named on the command line,
// and every file of every folder named, in name order. A fault that the
// fuzzer once found shows here as a crash or a failed check of the test.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

bool replayFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return false;
    }
    const QByteArray bytes = f.readAll();
    // A copy the size of the input, so that a read past its end is a read
    // past an allocation, as under the fuzzer.
    QByteArray copy(bytes.constData(), bytes.size());
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(copy.constData()), static_cast<size_t>(copy.size()));
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    int replayed = 0;
    bool ok = true;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        const QFileInfo info(arg);
        if (info.isDir()) {
            const QStringList names = QDir(arg).entryList(QDir::Files | QDir::Hidden, QDir::Name);
            for (const QString& n : names) {
                ok = replayFile(QDir(arg).filePath(n)) && ok;
                ++replayed;
            }
        } else if (info.exists()) {
            ok = replayFile(arg) && ok;
            ++replayed;
        } else {
            std::fprintf(stderr, "no input %s\n", argv[i]);
            ok = false;
        }
    }
    std::printf("%d inputs replayed\n", replayed);
    return ok && replayed > 0 ? 0 : 1;
}
