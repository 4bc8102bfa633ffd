// rawart OUTDIR PICTURE.png...: writes each picture's pixels as they decode, uncompressed, to
// OUTDIR/PICTURE.png (same name), for the pictures a program shows as it starts: loading one
// is a copy, where the PNG takes a decoder's set-up and an inflate. The layout is
// platform/RawPicture.h's: the four bytes "KRW1", then width, height and the image format
// (QImage::Format) as 32-bit numbers in the machine's order, then the rows, 4 bytes a pixel.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>

#include <cstdint>
#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: rawart OUTDIR PICTURE.png...\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    for (int i = 2; i < argc; ++i) {
        const QString from = QString::fromLocal8Bit(argv[i]);
        const QImage image(from);
        if (image.isNull() || image.depth() != 32) {
            std::fprintf(stderr, "rawart: %s is no 32-bit picture\n", argv[i]);
            return 1;
        }
        QFile file(out.filePath(QFileInfo(from).fileName()));
        if (!file.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "rawart: cannot write %s\n", qPrintable(file.fileName()));
            return 1;
        }
        const uint32_t header[3] = {static_cast<uint32_t>(image.width()),
                                    static_cast<uint32_t>(image.height()),
                                    static_cast<uint32_t>(image.format())};
        file.write("KRW1", 4);
        file.write(reinterpret_cast<const char*>(header), sizeof header);
        const qsizetype row = static_cast<qsizetype>(image.width()) * 4;
        for (int y = 0; y < image.height(); ++y)
            file.write(reinterpret_cast<const char*>(image.constScanLine(y)), row);
        if (!file.flush())
            return 1;
    }
    return 0;
}
