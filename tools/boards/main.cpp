// kelvira_boards OUTDIR: renders table boards of a few game states to PNG files, so anyone
// can look at the board without playing.

#include "BoardScenes.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: kelvira_boards OUTDIR\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(dir.path())) {
        std::fprintf(stderr, "kelvira_boards: cannot create %s\n", argv[1]);
        return 1;
    }
    for (const SceneFile& scene : RenderScenes()) {
        if (!scene.picture.save(dir.filePath(scene.name), "PNG")) {
            std::fprintf(stderr, "kelvira_boards: cannot write %s\n", qPrintable(scene.name));
            return 1;
        }
        std::printf("%s\n", qPrintable(dir.filePath(scene.name)));
    }
    return 0;
}
